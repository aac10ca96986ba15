/*
 * Builds object graphs in memory, has NrbfWriter turn them into bytes, and checks these by reading
 * them back with NrbfReader and by searching them for expected records. Sample is the graph most
 * checks share. Its layouts are added first because objects name them by what addLayout returns,
 * and an object is added before those that refer to it because a reference needs the id that add
 * returns. Graphs that contradict themselves must be refused with NrbfError.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

namespace hw::nrbf {
namespace {

const std::string Lib = "Test, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// A graph with the shapes the save file uses and a few it does not: two objects of
// one class, an enumeration box, strings shared and not, null runs of every length
// encoding, primitive, string, object, class and rectangular arrays, a system class,
// a class without member types, and a Decimal and a Char.
struct Sample {
    Graph g;
    // Id of a string used in five places: an item's name, twice in names, in loose, and as the
    // root's text.
    std::int32_t shared = 0;

    Sample() {
        // The first flag marks a system class and the second says that member types are given. The
        // third is set for Kind alone, whose boxes are the objects that get negative ids when
        // written.
        ClassLayout item{"Ns.Outer+Item",
                         Lib,
                         false,
                         true,
                         false,
                         {"name", "count", "kind"},
                         {MemberType::Of(BinaryType::String), MemberType::Of(PrimitiveType::Int32),
                          MemberType::UserClass("Ns.Outer+Kind", Lib)}};
        ClassLayout kind{"Ns.Outer+Kind",
                         Lib,
                         false,
                         true,
                         true,
                         {"value__"},
                         {MemberType::Of(PrimitiveType::Int32)}};
        ClassLayout untyped{"Loose", Lib, false, false, false, {"a", "b"}, {}};
        ClassLayout system{"System.Version",
                           "",
                           true,
                           true,
                           false,
                           {"_Major"},
                           {MemberType::Of(PrimitiveType::Int32)}};
        // Names, types and the values given further down are matched by position, ten of each, so
        // a new member has to go into the same place in all three.
        ClassLayout root{
            "Root",
            Lib,
            false,
            true,
            false,
            {"items", "floats", "names", "objects", "grid", "loose", "version", "dec", "ch",
             "text"},
            {MemberType::UserClass("Ns.Outer+Item[]", Lib),
             MemberType::ArrayOf(PrimitiveType::Single), MemberType::Of(BinaryType::StringArray),
             MemberType::Of(BinaryType::ObjectArray), MemberType::Of(BinaryType::Object),
             MemberType::UserClass("Loose", Lib),
             MemberType{BinaryType::SystemClass, PrimitiveType::Int32, "System.Version", ""},
             MemberType::Of(PrimitiveType::Decimal), MemberType::Of(PrimitiveType::Char),
             MemberType::Of(BinaryType::String)}};
        auto lItem = g.addLayout(item), lKind = g.addLayout(kind), lUntyped = g.addLayout(untyped),
             lSystem = g.addLayout(system), lRoot = g.addLayout(root);

        shared = g.addString("shared \xC3\xA9");
        std::vector<Value> items;
        for (int i = 0; i < 3; ++i) {
            // Each item gets a box of its own, which makes the three Kind objects that a later
            // test counts.
            auto k = g.add(ClassObject{lKind, {Primitive::Int32(i)}});
            auto name = i == 1 ? shared : g.addString("item" + std::to_string(i));
            items.push_back(ObjectRef{g.add(
                ClassObject{lItem, {ObjectRef{name}, Primitive::Int32(i * 10), ObjectRef{k}}})});
        }
        // The slots become item0, null, item1 and item2, to fit the length of 4 below. This is the
        // lone null, beside the runs in names.
        items.insert(items.begin() + 1, Null{});
        auto itemArray =
            g.add(ArrayObject{MemberType::UserClass("Ns.Outer+Item", Lib), {4}, items});
        auto floats = g.add(ArrayObject{
            MemberType::Of(PrimitiveType::Single),
            {3},
            {Primitive::Single(1.5f), Primitive::Single(-0.f), Primitive::Single(3e38f)}});
        // Gives a run of 2 nulls, which fits a one-byte count, and one of 300 + 1 = 301, which
        // does not. With the three strings that are not null, the array has 306 elements.
        std::vector<Value> names{ObjectRef{shared}};
        names.insert(names.end(), 2, Null{});
        names.push_back(ObjectRef{shared});
        names.insert(names.end(), 300, Null{});
        names.push_back(Null{});
        names.push_back(ObjectRef{g.addString("")});
        auto nameArray = g.add(ArrayObject{
            MemberType::Of(BinaryType::String), {static_cast<std::int32_t>(names.size())}, names});
        // The item array is also a member of the root, so the graph reaches it by two paths.
        auto objects = g.add(ArrayObject{MemberType::Of(BinaryType::Object),
                                         {3},
                                         {Primitive::Double(2.5), Null{}, ObjectRef{itemArray}}});
        // The lengths 2 and 3 must multiply to the number of values, 6, listed row by row.
        auto grid =
            g.add(ArrayObject{MemberType::Of(PrimitiveType::Int32),
                              {2, 3},
                              {Primitive::Int32(1), Primitive::Int32(2), Primitive::Int32(3),
                               Primitive::Int32(4), Primitive::Int32(5), Primitive::Int32(6)}});
        auto loose = g.add(ClassObject{lUntyped, {Primitive::Boolean(true), ObjectRef{shared}}});
        auto version = g.add(ClassObject{lSystem, {Primitive::Int32(4)}});
        // 2^96 - 1, the largest Decimal. It has more digits than a double or a 64-bit integer can
        // hold, so the text has to come through digit by digit.
        Primitive dec = g.addDecimal("79228162514264337593543950335");
        // A code point above 0xFFFF takes four bytes in UTF-8, the longest form a Char can have.
        Primitive ch{PrimitiveType::Char, 0x1F600};
        // Added last on purpose of position: the test for refused graphs finds the root as the
        // last node.
        auto r = g.add(ClassObject{
            lRoot,
            {ObjectRef{itemArray}, ObjectRef{floats}, ObjectRef{nameArray}, ObjectRef{objects},
             ObjectRef{grid}, ObjectRef{loose}, ObjectRef{version}, dec, ch, ObjectRef{shared}}});
        g.setRoot(r);
    }
};

// Compares two graphs by walking both from the root: ids may differ, shapes may not.
void ExpectSameValue(const Graph& a, const Value& va, const Graph& b, const Value& vb,
                     int depth = 0) {
    // The walk keeps no record of objects it has seen, so a cycle would never end without this
    // bound. A failed ASSERT leaves only the current call, and the caller goes on with its next
    // member.
    ASSERT_LT(depth, 20);
    // The same index means the same kind of value, which the std::get calls on vb below depend on.
    ASSERT_EQ(va.index(), vb.index());
    if (const auto* p = std::get_if<Primitive>(&va)) {
        const auto& q = std::get<Primitive>(vb);
        ASSERT_EQ(p->type, q.type);
        // The text of a Decimal is looked up through a graph, so each value is read with its own.
        // Other primitives are compared by bits, which tells -0.0 from 0.0 where a float
        // comparison would not.
        if (p->type == PrimitiveType::Decimal)
            EXPECT_EQ(a.decimalText(*p), b.decimalText(q));
        else
            EXPECT_EQ(p->bits, q.bits);
        return;
    }
    // What remains is Null, which holds nothing to compare beyond its kind.
    if (!std::holds_alternative<ObjectRef>(va)) return;
    const Object& oa = *a.find(std::get<ObjectRef>(va).id);
    const Object& ob = *b.find(std::get<ObjectRef>(vb).id);
    ASSERT_EQ(oa.index(), ob.index());
    if (const auto* s = std::get_if<StringObject>(&oa)) {
        EXPECT_EQ(s->value, std::get<StringObject>(ob).value);
    } else if (const auto* c = std::get_if<ClassObject>(&oa)) {
        const auto& d = std::get<ClassObject>(ob);
        const ClassLayout &la = a.layout(c->layout), &lb = b.layout(d.layout);
        EXPECT_EQ(la.name, lb.name);
        EXPECT_EQ(la.library, lb.library);
        EXPECT_EQ(la.memberNames, lb.memberNames);
        ASSERT_EQ(c->members.size(), d.members.size());
        for (size_t i = 0; i < c->members.size(); ++i)
            ExpectSameValue(a, c->members[i], b, d.members[i], depth + 1);
    } else {
        const auto& x = std::get<ArrayObject>(oa);
        const auto& y = std::get<ArrayObject>(ob);
        EXPECT_EQ(x.lengths, y.lengths);
        EXPECT_EQ(x.element.binary, y.element.binary);
        EXPECT_EQ(x.element.className, y.element.className);
        ASSERT_EQ(x.elements.size(), y.elements.size());
        for (size_t i = 0; i < x.elements.size(); ++i)
            ExpectSameValue(a, x.elements[i], b, y.elements[i], depth + 1);
    }
}

TEST(NrbfWriter, WhatItWritesReadsBackAsTheSameGraph) {
    Sample s;
    std::vector<std::uint8_t> bytes = NrbfWriter().write(s.g);
    Graph back = NrbfReader().read(bytes);
    ExpectSameValue(s.g, ObjectRef{s.g.root()}, back, ObjectRef{back.root()});
    // Writing what was read gives the same bytes: ids follow the writing order only.
    EXPECT_EQ(NrbfWriter().write(back), bytes);
}

TEST(NrbfWriter, LaysOutRecordsAsTheFormatterDoes) {
    Sample s;
    std::vector<std::uint8_t> bytes = NrbfWriter().write(s.g);
    // The bytes are copied by range, so zero bytes do not cut the text short.
    auto count = [&](std::string_view needle) {
        std::string text(bytes.begin(), bytes.end());
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    };
    // Each class name and the library appear once: later objects use ClassWithId.
    EXPECT_EQ(count("Ns.Outer+Kind"), 2u);  // the Kind layout and the Item member type
    // The layouts that belong to the library give its id, so its name need not appear again.
    EXPECT_EQ(count(Lib), 1u);
    // The graph walk compares contents only. This check shows that the shared string is written
    // once and referred to elsewhere.
    EXPECT_EQ(count("shared \xC3\xA9"), 1u);
    // Header: root id 1, header id -1, version 1.0; then the library, id 2.
    const std::vector<std::uint8_t> head{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,
                                         0, 0, 0, 0, 0, 0,    12,   2,    0,    0, 0};
    // The 22 bytes are 1 + 4 * 4 = 17 for the header, then 12 and the four-byte id 2 that begin
    // the library record.
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_EQ(bytes.back(), 11);

    Graph back = NrbfReader().read(bytes);
    // The enumeration boxes got negative ids, as value types do in .NET streams.
    size_t negative = 0;
    // The comparison adds 1 for a negative id and 0 otherwise.
    for (const auto& node : back.nodes())
        negative += node.id < 0;
    EXPECT_EQ(negative, 3u);
    // The 2x3 grid needs a BinaryArray, the item array one with a class element type.
    const auto* root = back.findClass(back.root());
    EXPECT_EQ(back.findArray(std::get<ObjectRef>(root->members[0]).id)->element.className,
              "Ns.Outer+Item");
}

TEST(NrbfWriter, RejectsGraphsItCannotExpress) {
    {
        Sample s;
        // The root is the last node, and its first member now points at an id that no object has.
        // Its layout still fits, so the reference is the only thing wrong.
        std::get<ClassObject>(s.g.node(s.g.nodes().size() - 1).object).members[0] = ObjectRef{9999};
        EXPECT_THROW(NrbfWriter().write(s.g), NrbfError);
    }
    {
        Graph g;
        auto l = g.addLayout(
            {"A", Lib, false, true, false, {"x"}, {MemberType::Of(PrimitiveType::Int32)}});
        // The layout says Int32 but the value is a Single. Typed members are written without their
        // own type, so a reader would take the bits of 1.0, 0x3F800000, for the integer
        // 1065353216.
        g.setRoot(g.add(ClassObject{l, {Primitive::Single(1.f)}}));
        EXPECT_THROW(NrbfWriter().write(g), NrbfError);
    }
    {
        Graph g;
        // The length says 2 and there is one element. Written as it stands, a reader would take
        // the bytes of whatever follows for the second value.
        g.setRoot(
            g.add(ArrayObject{MemberType::Of(PrimitiveType::Int32), {2}, {Primitive::Int32(1)}}));
        EXPECT_THROW(NrbfWriter().write(g), NrbfError);
    }
}

}  // namespace
}  // namespace hw::nrbf
