/*
 * Feeds .NET BinaryFormatter streams to NrbfReader and checks the object graph it builds or the
 * NrbfError it throws. Input is one recorded stream plus streams made by Stream, which appends
 * bytes in call order and checks nothing, so it makes broken streams as easily as good ones.
 * Values refer to objects by id: the tests go from an ObjectRef through findClass, findArray or
 * findString to the object, and from a class object through its layout to names and types.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfReader.h"

namespace hw::nrbf {
namespace {

// A stream Mono's BinaryFormatter wrote for a class with an int, two enum fields,
// a float[3], a TruckData[3] with a null, a string[5] with a run of two nulls and a
// string shared with another field, and a nested UpgradesData record.
const std::string MonoStream(
    "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x0c\x02\x00\x00\x00\x38"
    "\x70"
    "\x2c\x20\x56\x65\x72\x73\x69\x6f\x6e\x3d\x30\x2e\x30\x2e\x30\x2e\x30\x2c\x20\x43\x75\x6c\x74"
    "\x75"
    "\x72\x65\x3d\x6e\x65\x75\x74\x72\x61\x6c\x2c\x20\x50\x75\x62\x6c\x69\x63\x4b\x65\x79\x54\x6f"
    "\x6b"
    "\x65\x6e\x3d\x6e\x75\x6c\x6c\x05\x01\x00\x00\x00\x24\x49\x6e\x74\x65\x72\x6f\x70\x2e\x44\x61"
    "\x74"
    "\x61\x43\x6f\x6e\x74\x61\x69\x6e\x65\x72\x2b\x47\x61\x6d\x65\x44\x61\x74\x61\x4f\x62\x6a\x65"
    "\x63"
    "\x74\x07\x00\x00\x00\x08\x75\x73\x65\x72\x43\x61\x73\x68\x0b\x63\x6f\x6e\x74\x72\x6f\x6c\x54"
    "\x79"
    "\x70\x65\x07\x6c\x61\x73\x74\x50\x6f\x73\x02\x63\x32\x0a\x74\x72\x75\x63\x6b\x73\x44\x61\x74"
    "\x61"
    "\x05\x63\x61\x72\x67\x6f\x01\x73\x00\x04\x07\x04\x04\x06\x01\x08\x22\x49\x6e\x74\x65\x72\x6f"
    "\x70"
    "\x2e\x44\x61\x74\x61\x43\x6f\x6e\x74\x61\x69\x6e\x65\x72\x2b\x43\x6f\x6e\x74\x72\x6f\x6c\x54"
    "\x79"
    "\x70\x65\x73\x02\x00\x00\x00\x0b\x22\x49\x6e\x74\x65\x72\x6f\x70\x2e\x44\x61\x74\x61\x43\x6f"
    "\x6e"
    "\x74\x61\x69\x6e\x65\x72\x2b\x43\x6f\x6e\x74\x72\x6f\x6c\x54\x79\x70\x65\x73\x02\x00\x00\x00"
    "\x13"
    "\x49\x6e\x74\x65\x72\x6f\x70\x2e\x54\x72\x75\x63\x6b\x44\x61\x74\x61\x5b\x5d\x02\x00\x00\x00"
    "\x02"
    "\x00\x00\x00\x84\x03\x00\x00\x05\xfd\xff\xff\xff\x22\x49\x6e\x74\x65\x72\x6f\x70\x2e\x44\x61"
    "\x74"
    "\x61\x43\x6f\x6e\x74\x61\x69\x6e\x65\x72\x2b\x43\x6f\x6e\x74\x72\x6f\x6c\x54\x79\x70\x65\x73"
    "\x01"
    "\x00\x00\x00\x07\x76\x61\x6c\x75\x65\x5f\x5f\x00\x08\x02\x00\x00\x00\x01\x00\x00\x00\x09\x04"
    "\x00"
    "\x00\x00\x01\xfb\xff\xff\xff\xfd\xff\xff\xff\x02\x00\x00\x00\x09\x06\x00\x00\x00\x09\x07\x00"
    "\x00"
    "\x00\x06\x08\x00\x00\x00\x06\x50\x45\x54\x52\x4f\x4c\x0f\x04\x00\x00\x00\x03\x00\x00\x00\x0b"
    "\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07\x06\x00\x00\x00\x00\x01\x00\x00\x00\x03\x00"
    "\x00"
    "\x00\x04\x11\x49\x6e\x74\x65\x72\x6f\x70\x2e\x54\x72\x75\x63\x6b\x44\x61\x74\x61\x02\x00\x00"
    "\x00"
    "\x09\x09\x00\x00\x00\x0a\x09\x0a\x00\x00\x00\x11\x07\x00\x00\x00\x05\x00\x00\x00\x09\x08\x00"
    "\x00"
    "\x00\x06\x0c\x00\x00\x00\x01\x58\x0d\x02\x09\x08\x00\x00\x00\x05\x09\x00\x00\x00\x11\x49\x6e"
    "\x74"
    "\x65\x72\x6f\x70\x2e\x54\x72\x75\x63\x6b\x44\x61\x74\x61\x03\x00\x00\x00\x04\x6e\x61\x6d\x65"
    "\x05"
    "\x70\x72\x69\x63\x65\x07\x75\x70\x67\x44\x61\x74\x61\x01\x00\x04\x08\x1e\x49\x6e\x74\x65\x72"
    "\x6f"
    "\x70\x2e\x54\x72\x75\x63\x6b\x44\x61\x74\x61\x2b\x55\x70\x67\x72\x61\x64\x65\x73\x44\x61\x74"
    "\x61"
    "\x02\x00\x00\x00\x02\x00\x00\x00\x06\x0e\x00\x00\x00\x01\x41\x05\x00\x00\x00\x09\x0f\x00\x00"
    "\x00"
    "\x01\x0a\x00\x00\x00\x09\x00\x00\x00\x09\x0e\x00\x00\x00\x00\x00\x00\x00\x09\x11\x00\x00\x00"
    "\x05"
    "\x0f\x00\x00\x00\x1e\x49\x6e\x74\x65\x72\x6f\x70\x2e\x54\x72\x75\x63\x6b\x44\x61\x74\x61\x2b"
    "\x55"
    "\x70\x67\x72\x61\x64\x65\x73\x44\x61\x74\x61\x01\x00\x00\x00\x06\x65\x6e\x67\x69\x6e\x65\x00"
    "\x08"
    "\x02\x00\x00\x00\x00\x00\x00\x00\x01\x11\x00\x00\x00\x0f\x00\x00\x00\x00\x00\x00\x00\x0b",
    694);

// Builds hand-made streams record by record.
class Stream {
  public:
    // Keeps the low 8 bits of v. Like the other calls it returns the stream, so a record can be
    // written as one chain.
    Stream& u8(int v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Low byte first. The cast to unsigned keeps the shift free of sign bits: -3 becomes FD FF FF
    // FF.
    Stream& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length goes first, in groups of seven bits with the lowest group first and 0x80 set
    // while more follow. A length of 300 gives AC 02: 300 & 0x7F is 0x2C, plus the flag, then 300
    // >> 7 is 2. It counts bytes, not characters, and the do-while makes an empty string still
    // write its one zero byte.
    Stream& str(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            u8((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
            n >>= 7;
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Writes no length, for values of a fixed size and for text that is meant not to match the
    // length written before it.
    Stream& raw(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Record 0 with the root id, header id -1 and version 1.0. The graph starts at the root id, so
    // a test whose main object is not 1 has to pass its own.
    Stream& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    // Record 12. intClass points at library 2 unless told otherwise, so tests write library(2)
    // ahead of it.
    Stream& library(std::int32_t id, const std::string& name = "Lib") {
        return u8(12).i32(id).str(name);
    }
    // ClassWithMembersAndTypes with Int32 members.
    Stream& intClass(std::int32_t id, const std::string& name, std::vector<std::string> members,
                     std::int32_t library = 2) {
        // The metadata runs in columns and not member by member: the count, the names, a 0 per
        // member for "primitive", an 8 per member for Int32, then the library id. Member values
        // are left to the caller, as in intClass(1, "A", {"x"}).i32(5).
        u8(5).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members)
            str(m);
        for (size_t i = 0; i < members.size(); ++i)
            u8(0);
        for (size_t i = 0; i < members.size(); ++i)
            u8(8);
        return i32(library);
    }
    // Record 11, MessageEnd, which closes a stream.
    Stream& end() { return u8(11); }

    std::vector<std::uint8_t> bytes;
};

// Makes a new reader for each stream, so nothing carries over from one case to the next.
Graph Read(const std::vector<std::uint8_t>& bytes, ReadLimits limits = {}) {
    return NrbfReader(limits).read(bytes);
}

// Goes by the string's stored length, so zero bytes inside the stream are kept.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Follows a reference that must lead to a class object. A value that is no ObjectRef makes
// std::get throw, and an object of another kind throws below, so a wrong graph fails the test
// instead of dereferencing null.
const ClassObject& Class(const Graph& g, const Value& v) {
    const ClassObject* c = g.findClass(std::get<ObjectRef>(v).id);
    if (!c) throw std::runtime_error("not a class");
    return *c;
}

TEST(NrbfReader, ReadsWhatMonoWrites) {
    Graph g = Read(Bytes(MonoStream));
    const ClassObject& root = *g.findClass(g.root());
    const ClassLayout& layout = g.layout(root.layout);
    EXPECT_EQ(layout.name, "Interop.DataContainer+GameDataObject");
    EXPECT_EQ(layout.library, "p, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    ASSERT_EQ(layout.memberNames.size(), 7u);
    EXPECT_EQ(std::get<Primitive>(root.members[0]).integer(), 900);

    // Enumerations are inline one-member records; the second reuses the first's metadata.
    const ClassObject& control = Class(g, root.members[1]);
    const ClassObject& c2 = Class(g, root.members[3]);
    EXPECT_EQ(control.layout, c2.layout);
    EXPECT_EQ(g.layout(control.layout).memberNames, std::vector<std::string>{"value__"});
    EXPECT_EQ(std::get<Primitive>(control.members[0]).integer(), 1);
    EXPECT_EQ(std::get<Primitive>(c2.members[0]).integer(), 2);

    // lastPos is referenced before its record follows.
    const ArrayObject* pos = g.findArray(std::get<ObjectRef>(root.members[2]).id);
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->elements.size(), 3u);
    EXPECT_EQ(std::get<Primitive>(pos->elements[0]).single(), 0.f);

    const ArrayObject* trucks = g.findArray(std::get<ObjectRef>(root.members[4]).id);
    ASSERT_TRUE(trucks);
    EXPECT_EQ(trucks->element.binary, BinaryType::Class);
    EXPECT_EQ(trucks->element.className, "Interop.TruckData");
    ASSERT_EQ(trucks->elements.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<Null>(trucks->elements[1]));
    const ClassObject& t2 = Class(g, trucks->elements[2]);
    const StringObject* t2name = g.findString(std::get<ObjectRef>(t2.members[0]).id);
    ASSERT_TRUE(t2name);
    EXPECT_EQ(t2name->value, "A");
    const ClassObject& upg = Class(g, t2.members[2]);
    EXPECT_EQ(g.layout(upg.layout).name, "Interop.TruckData+UpgradesData");

    const ArrayObject* cargo = g.findArray(std::get<ObjectRef>(root.members[5]).id);
    ASSERT_TRUE(cargo);
    ASSERT_EQ(cargo->elements.size(), 5u);
    // A run of nulls takes up one record in the stream but one slot per null in the array, so the
    // next value lands in slot 4.
    EXPECT_TRUE(std::holds_alternative<Null>(cargo->elements[2]));
    EXPECT_TRUE(std::holds_alternative<Null>(cargo->elements[3]));
    EXPECT_EQ(g.findString(std::get<ObjectRef>(cargo->elements[4]).id)->value, "PETROL");
    // Equal ids, not just equal text: a string shared in the stream stays one object in the graph.
    EXPECT_EQ(std::get<ObjectRef>(cargo->elements[4]).id, std::get<ObjectRef>(root.members[6]).id);
}

TEST(NrbfReader, ReadsUntypedAndSystemClassesAndEveryPrimitive) {
    Stream s;
    s.header().library(2);
    // ClassWithMembers: every value is a record, primitives as MemberPrimitiveTyped.
    s.u8(3).i32(1).str("Untyped").i32(9);
    for (const char* m : {"b", "c", "d", "dbl", "i16", "i64", "u64", "sys", "multi"})
        s.str(m);
    s.i32(2);
    // Without member types in the layout, each primitive brings its own: 8 opens the record, the
    // next byte is the type code and the rest is the value. The sizes differ, with one byte for a
    // Boolean, one to four for a UTF-8 Char and a length-prefixed text for a Decimal, so the type
    // code is what tells the reader how far to go.
    s.u8(8).u8(1).u8(1);                                        // Boolean true
    s.u8(8).u8(3).raw("\xE2\x9C\x93");                          // Char U+2713
    s.u8(8).u8(5).str("-12.5");                                 // Decimal
    // The explicit length of 8 is needed because a plain literal would end at its first zero byte.
    s.u8(8).u8(6).raw(std::string("\0\0\0\0\0\0\xF8\x3F", 8));  // Double 1.5
    s.u8(8).u8(7).raw("\xFE\xFF");                              // Int16 -2
    s.u8(8).u8(9).raw("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF");      // Int64 -1
    s.u8(8).u8(16).raw("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F");     // UInt64 max int64
    // SystemClassWithMembersAndTypes inline.
    s.u8(4).i32(3).str("System.Version").i32(1).str("_Major").u8(0).u8(8).i32(4);
    // A rectangular 2x2 Int32 BinaryArray with lower bounds.
    s.u8(7).i32(4).u8(5).i32(2).i32(2).i32(2).i32(1).i32(1).u8(0).u8(8).i32(1).i32(2).i32(3).i32(4);
    s.end();
    Graph g = Read(s.bytes);
    const ClassObject& root = *g.findClass(1);
    EXPECT_FALSE(g.layout(root.layout).hasTypes);
    auto p = [&](int i) { return std::get<Primitive>(root.members[static_cast<size_t>(i)]); };
    EXPECT_EQ(p(0).integer(), 1);
    EXPECT_EQ(p(1).integer(), 0x2713);
    EXPECT_EQ(g.decimalText(p(2)), "-12.5");
    EXPECT_EQ(p(3).real(), 1.5);
    EXPECT_EQ(p(4).integer(), -2);
    EXPECT_EQ(p(5).integer(), -1);
    EXPECT_EQ(p(6).integer(), INT64_MAX);
    const ClassObject& version = Class(g, root.members[7]);
    EXPECT_TRUE(g.layout(version.layout).system);
    EXPECT_EQ(std::get<Primitive>(version.members[0]).integer(), 4);
    // This array was written inline as the last member of the root, yet it is also found under its
    // own id.
    const ArrayObject* grid = g.findArray(4);
    ASSERT_TRUE(grid);
    // The lower bounds of 1 do not appear in lengths. Elements lie in one run with the last index
    // moving fastest, so the second row's second cell is 1 * 2 + 1 = 3.
    EXPECT_EQ(grid->lengths, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(std::get<Primitive>(grid->elements[3]).integer(), 4);
}

TEST(NrbfReader, ArraysOfObjectsAndStringsWithNullRuns) {
    Stream s;
    // The 300 slots are filled by 1 string, runs of 2 and 296 nulls and 1 reference: 1 + 2 + 296 +
    // 1. The short form of a run keeps its count in one byte and ends at 255, so the run of 296
    // needs the four-byte form.
    s.header().u8(16).i32(1).i32(300);
    s.u8(6).i32(2).str("first");
    s.u8(13).u8(2);     // two nulls
    s.u8(14).i32(296);  // 296 nulls
    s.u8(9).i32(3);     // a string defined further on
    // Id 3 is a string array holding a single null. It comes after the array that points at it, so
    // a reference may be read before its object exists.
    s.u8(17).i32(3).i32(1).u8(10);
    s.end();
    Graph g = Read(s.bytes);
    const ArrayObject* a = g.findArray(1);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->elements.size(), 300u);
    EXPECT_TRUE(std::holds_alternative<Null>(a->elements[298]));
    EXPECT_EQ(std::get<ObjectRef>(a->elements[299]).id, 3);
    EXPECT_TRUE(g.findArray(3));
}

// Streams that are not well formed; each must give NrbfError with a message.
struct BadStream {
    // Shown by SCOPED_TRACE, to tell which stream a failure belongs to.
    const char* name;
    std::vector<std::uint8_t> bytes;
};

std::vector<BadStream> BadStreams() {
    std::vector<BadStream> cases;
    // The chained calls return a Stream&, so the argument is copied into s, and its bytes are then
    // moved into the case.
    auto add = [&](const char* name, Stream s) { cases.push_back({name, std::move(s.bytes)}); };
    add("empty", Stream());
    add("no header", Stream().u8(12).i32(2).str("Lib").end());
    add("wrong version", Stream().u8(0).i32(1).i32(-1).i32(2).i32(0).end());
    // Everything is complete except the closing record, which is required even when no object is
    // unfinished.
    add("no MessageEnd", Stream().header().library(2).intClass(1, "A", {"x"}).i32(5));
    add("root missing", Stream().header(7).library(2).intClass(1, "A", {"x"}).i32(5).end());
    add("unresolved reference",
        Stream().header().library(2).u8(16).i32(1).i32(1).u8(9).i32(99).end());
    add("duplicate object id",
        Stream().header().library(2).intClass(1, "A", {"x"}).i32(5).u8(6).i32(1).str("s").end());
    add("duplicate library id", Stream().header().library(2).library(2).end());
    add("unknown library", Stream().header().intClass(1, "A", {"x"}, 5).i32(5).end());
    add("ClassWithId before its metadata", Stream().header().u8(1).i32(1).i32(9).end());
    // The prefix FF FF 7F is 21 set bits, a length of 2097151, with three bytes left in the
    // stream.
    add("string longer than the stream",
        Stream().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0x7F).raw("ab").end());
    // Five groups of seven bits make 35, and here they are all set, past the 31 bits a length may
    // use.
    add("string length over 31 bits",
        Stream().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).end());
    // The length is only a claim by the stream: 0x7FFFFFFF Int32 values would need about 8 GB. It
    // has to be held against the bytes that are left before memory is set aside for it.
    add("huge primitive array", Stream().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).end());
    add("negative array length", Stream().header().u8(16).i32(1).i32(-1).end());
    add("huge member count",
        Stream().header().library(2).u8(5).i32(1).str("A").i32(0x7FFFFFF0).end());
    // Nulls in a run take no bytes of their own, so five bytes here ask for 2147483647 elements.
    // The bytes left say nothing about such an array, and a limit on elements has to stop it.
    add("huge null run",
        Stream().header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end());
    add("null run past the array", Stream().header().u8(16).i32(1).i32(2).u8(13).u8(3).end());
    add("rank over 32", Stream().header().u8(7).i32(1).u8(0).i32(40).end());
    // Four lengths of 0x7FFFFFFF multiply to about 2^124, far past 64 bits, so a plain product
    // would wrap before it could be compared with a limit.
    add("dimensions overflow", Stream()
                                   .header()
                                   .u8(7)
                                   .i32(1)
                                   .u8(2)
                                   .i32(4)
                                   .i32(0x7FFFFFFF)
                                   .i32(0x7FFFFFFF)
                                   .i32(0x7FFFFFFF)
                                   .i32(0x7FFFFFFF)
                                   .u8(0)
                                   .u8(8)
                                   .end());
    add("invalid primitive code", Stream().header().u8(15).i32(1).i32(1).u8(18).end());
    add("invalid member type",
        Stream().header().library(2).u8(5).i32(1).str("A").i32(1).str("x").u8(9).end());
    // 0xFF cannot begin a character in UTF-8, so the size of the Char cannot be told.
    add("invalid UTF-8 char", Stream().header().u8(15).i32(1).i32(1).u8(3).u8(0xFF).end());
    add("MemberReference at the top level", Stream().header().u8(9).i32(1).end());
    // The array still waits for its one element when the 11 arrives, so the closing record does
    // not count as an end here.
    add("MessageEnd as a member value", Stream().header().u8(16).i32(1).i32(1).u8(11));
    // A run may fill array slots only. The count of 1 makes it look like a single null, and it is
    // refused all the same.
    add("null run as a class member",
        Stream().header().u8(2).i32(1).str("S").i32(1).str("m").u8(13).u8(1).end());
    add("method call record", Stream().header().u8(21).end());
    {
        // Object arrays nested inline 10000 deep.
        Stream s;
        // Each array has one slot, which holds the next array in place. A reader that recurses
        // uses stack for every level, so it has to stop at a depth limit and not run to the
        // innermost null.
        s.header();
        for (int i = 1; i <= 10000; ++i)
            s.u8(16).i32(i).i32(1);
        s.u8(10).end();
        add("deep nesting", std::move(s));
    }
    return cases;
}

TEST(NrbfReader, RejectsMalformedStreams) {
    for (const BadStream& c : BadStreams()) {
        SCOPED_TRACE(c.name);
        // An exception of another type, such as std::bad_alloc for a huge length, is not caught
        // here and fails the test.
        try {
            Read(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const NrbfError& e) {
            EXPECT_GT(std::strlen(e.what()), 10u);
        }
    }
}

TEST(NrbfReader, EveryPrefixOfAStreamIsRejected) {
    const std::vector<std::uint8_t> whole = Bytes(MonoStream);
    // Stops one short of the full size, since the whole stream is valid. Cutting at every byte
    // lands inside ids, lengths and names as well as between records.
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_THROW(Read({whole.begin(), whole.begin() + static_cast<long>(n)}), NrbfError) << n;
}

TEST(NrbfReader, ElementBudgetBoundsNullRuns) {
    Stream s;
    s.header().u8(16).i32(1).i32(1000).u8(14).i32(1000).end();
    EXPECT_NO_THROW(Read(s.bytes));
    // The array has 1000 elements, one more than the 999 allowed. The same bytes pass above with
    // the default limits.
    EXPECT_THROW(Read(s.bytes, ReadLimits{64, 999}), NrbfError);
}

TEST(NrbfReader, StopsAtMessageEnd) {
    std::vector<std::uint8_t> bytes = Bytes(MonoStream);
    // Two bytes after the closing record must be neither read nor counted, so consumed() tells
    // where the stream ended: 694, not 696.
    bytes.insert(bytes.end(), {0xDE, 0xAD});
    NrbfReader reader;
    reader.read(bytes);
    EXPECT_EQ(reader.consumed(), MonoStream.size());
}

}  // namespace
}  // namespace hw::nrbf
