/*
 * Exercises saving and loading of game records through bytes, binary files, XML files and
 * hand-built object graphs. The good cases compare what comes back with the known save or with the
 * first bytes written. The bad cases start from a valid save or stream, spoil one thing, and
 * expect a SerializationError rather than another exception or a silent success. Graph cases go
 * from record to graph, edit it in place, write it to bytes and read those as a record, so reader
 * and binding are both passed. The last test kills real child processes in the middle of saving.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/GraphBinding.h"
#include "game/save/StoredRecords.h"
#include "tests/interop/KnownSave.h"
#include "tests/support/TempFolder.h"

namespace haulway {
namespace {

namespace fs = std::filesystem;
namespace nrbf = hw::nrbf;
using GameData = DataContainer::GameDataObject;
using testing::KnownSave;

// Truncates first, so loops can reuse one path without bytes of an earlier, longer case staying
// behind. The stream closes on return, before the caller reads the file.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Googletest builds a new fixture for each test. The path is only a name until a test writes to
// it, which the missing-file case relies on. The folder is declared first because the path's
// initialiser uses it.
class DataSerializerTest : public ::testing::Test {
  protected:
    testing::TempFolder folder;
    std::string path = (folder / "GameData.dat").string();
};

TEST_F(DataSerializerTest, FullSaveRoundTripsInMemoryAndThroughTheFile) {
    const GameData known = KnownSave();
    testing::ExpectSameSave(known,
                            DataSerializer::FromBytes<GameData>(DataSerializer::ToBytes(known)));

    DataSerializer::WriteToBinaryFile(path, known, false);
    testing::ExpectSameSave(known, DataSerializer::ReadFromBinaryFile<GameData>(path));
    // A save that succeeded must not leave its temporary neighbour behind.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(DataSerializerTest, ReplacingCutsALongerFileAndAppendingAddsAfterIt) {
    GameData big = KnownSave();
    // The known save has 5 trucks, so this appends 35 copies of the first and makes the file
    // clearly longer than the small one.
    big.trucksData.resize(40, big.trucksData[0]);
    DataSerializer::WriteToBinaryFile(path, big, false);
    const GameData small = KnownSave();
    DataSerializer::WriteToBinaryFile(path, small, false);
    // Had the second save only written over the start of the file, the size would still be that of
    // the big one.
    EXPECT_EQ(fs::file_size(path), DataSerializer::ToBytes(small).size());

    DataSerializer::WriteToBinaryFile(path, big, true);
    EXPECT_EQ(fs::file_size(path),
              DataSerializer::ToBytes(small).size() + DataSerializer::ToBytes(big).size());
    // One graph is read: the first.
    testing::ExpectSameSave(small, DataSerializer::ReadFromBinaryFile<GameData>(path));
}

TEST_F(DataSerializerTest, FilesThatCannotBeOpenedOrWritten) {
    // Three different failures: no file yet, a folder in place of a file, and below a target whose
    // parent folder does not exist.
    EXPECT_THROW(DataSerializer::ReadFromBinaryFile<GameData>(path), SerializationError);
    EXPECT_THROW(DataSerializer::ReadFromBinaryFile<GameData>(folder.path().string()),
                 SerializationError);
    const std::string nowhere = (folder / "missing" / "GameData.dat").string();
    EXPECT_THROW(DataSerializer::WriteToBinaryFile(nowhere, KnownSave(), false),
                 SerializationError);
    EXPECT_THROW(DataSerializer::WriteToXmlFile(nowhere, KnownSave(), true), SerializationError);
}

// A record's bytes read back, as a general graph and as the record, and written again
// give the same bytes: the reader and the one writer agree on every form a save takes.
TEST(GraphBindingTest, WrittenBytesReadBackAndWriteAgainTheSame) {
    // Generic over the record type, so the whole save and its parts pass through the same two
    // checks.
    auto same = [](const auto& record) {
        using R = std::decay_t<decltype(record)>;
        const std::vector<std::uint8_t> bytes = DataSerializer::ToBytes(record);
        // This trip stops at the general graph and needs no knowledge of the record. The next one
        // goes through the binding in both directions, so a failure in only one of them shows
        // which layer differs.
        EXPECT_EQ(nrbf::NrbfWriter().write(nrbf::NrbfReader().read(bytes)), bytes);
        EXPECT_EQ(DataSerializer::ToBytes(DataSerializer::FromBytes<R>(bytes)), bytes);
    };
    same(KnownSave());
    same(GameData{});
    GameData empty = KnownSave();
    empty.trucksData.clear();
    empty.missions.clear();
    empty.lastPos.clear();
    // Clearing and then resizing gives two default missions instead of the known ones, so default
    // values and empty arrays are written inside a filled save.
    empty.missions.resize(2);
    empty.missions[1].cargoTypes.clear();
    // Lengths are stored seven bits at a time, low group first: 300 is 2 * 128 + 44, giving the
    // bytes 0xAC 0x02. Up to 127 one byte would do.
    empty.missions[0].cargoType = std::string(300, 'x');  // a two-byte length prefix
    same(empty);
    GameData many = KnownSave();
    many.trucksData.resize(40, many.trucksData[1]);
    same(many);
    // Any of these records can be the root of a stream, not just the whole save.
    same(KnownSave().trucksData[2]);
    same(KnownSave().trucksData[2].upgData);
    same(KnownSave().tsd);
    same(KnownSave().missions[0]);
}

// Another program's stream: its own library and namespace, classes nested elsewhere,
// members in another order, auto-property backing fields, members we do not know, and
// integers and floats of other widths.
TEST(GraphBindingTest, MapsForeignNamesAndOrder) {
    const std::string lib =
        "Other.Game, Version=2.3.0.0, Culture=neutral, PublicKeyToken=0123456789abcdef";
    nrbf::Graph g;
    using nrbf::MemberType;
    using nrbf::PrimitiveType;
    // Names and types are parallel lists, and the object's values below must follow the same
    // order.
    auto upgLayout =
        g.addLayout({"Vendor.Save.TruckData+UpgradesData",
                     lib,
                     false,
                     true,
                     false,
                     {"capacity", "<fuel>k__BackingField", "engine"},
                     {MemberType::Of(PrimitiveType::Int16), MemberType::Of(PrimitiveType::Int64),
                      MemberType::Of(PrimitiveType::Byte)}});
    // No member types are given here, so the primitive tag on each value is what tells its width.
    // "colour" has no counterpart in the record and must be passed over.
    auto truckLayout = g.addLayout(
        {"Vendor.Save.Shop+TruckData",
         lib,
         false,
         false,
         false,
         {"upgData", "accel", "health", "speed", "isUnlocked", "price", "name", "colour"},
         {}});
    // Added before the truck because the truck's first member needs its id. By layout order
    // capacity is 7, fuel 8 and engine 9.
    auto upg = g.add(nrbf::ClassObject{
        upgLayout,
        {nrbf::Primitive{PrimitiveType::Int16, 7}, nrbf::Primitive{PrimitiveType::Int64, 8},
         nrbf::Primitive{PrimitiveType::Byte, 9}}});
    auto truck = g.add(nrbf::ClassObject{
        truckLayout,
        {nrbf::ObjectRef{upg}, nrbf::Primitive::Double(2.5), nrbf::Primitive::Single(150.f),
         nrbf::Primitive::Single(90.f), nrbf::Primitive::Boolean(true),
         nrbf::Primitive::Int32(12000), nrbf::ObjectRef{g.addString("Hauler")},
         nrbf::ObjectRef{g.addString("red")}}});
    g.setRoot(truck);

    TruckData t = DataSerializer::FromBytes<TruckData>(nrbf::NrbfWriter().write(g));
    EXPECT_EQ(t.name, "Hauler");
    EXPECT_EQ(t.price, 12000);
    EXPECT_TRUE(t.isUnlocked);
    EXPECT_EQ(t.speed, 90.f);
    EXPECT_EQ(t.health, 150.f);
    // Stored as a double and narrowed to float. 2.5 is exact in both, so plain equality holds.
    EXPECT_EQ(t.accel, 2.5f);
    EXPECT_EQ(t.upgData.engine, 9);
    EXPECT_EQ(t.upgData.fuel, 8);
    EXPECT_EQ(t.upgData.capacity, 7);
}

// Edits of the graph of a good save, each of which the binding must refuse.
struct GraphEdit {
    // Shown by SCOPED_TRACE, so a failure names the edit that caused it.
    const char* name;
    std::function<void(nrbf::Graph&)> edit;
};

// Returns a reference into the graph, so callers edit in place. The root must exist and be a class
// object; std::get throws for another kind.
nrbf::ClassObject& Root(nrbf::Graph& g) {
    return std::get<nrbf::ClassObject>(*g.find(g.root()));
}

// Finds the position by name in the object's layout, then takes the value at that position. The
// value belongs to this object alone, but the layout may be shared, so renaming or retyping a
// member there affects each object that uses it.
nrbf::Value& Member(nrbf::Graph& g, nrbf::ClassObject& o, std::string_view name) {
    return o.members.at(*g.layout(o.layout).memberIndex(name));
}

// Follows a reference to its object. The value must hold an ObjectRef: a null or a primitive makes
// std::get throw.
nrbf::ClassObject& ClassAt(nrbf::Graph& g, const nrbf::Value& v) {
    return std::get<nrbf::ClassObject>(*g.find(std::get<nrbf::ObjectRef>(v).id));
}

nrbf::ArrayObject& ArrayAt(nrbf::Graph& g, const nrbf::Value& v) {
    return std::get<nrbf::ArrayObject>(*g.find(std::get<nrbf::ObjectRef>(v).id));
}

// Fixed indexes into memberNames and memberTypes follow the member order that ToGraph gives, so
// reordering a record's members means updating them here.
std::vector<GraphEdit> BadEdits() {
    return {
        {"root of another class",
         [](nrbf::Graph& g) {
             g.setRoot(std::get<nrbf::ObjectRef>(Member(g, Root(g), "tsd")).id);
         }},
        {"root is a string", [](nrbf::Graph& g) { g.setRoot(g.addString("GameDataObject")); }},
        {"lastPos missing",
         [](nrbf::Graph& g) { g.layout(Root(g).layout).memberNames[3] = "lastPosition"; }},
        {"lastPos of ints",
         [](nrbf::Graph& g) {
             // Element type and values change together, so the array is a consistent one of
             // integers and only its mismatch with a float array is left to refuse.
             auto& a = ArrayAt(g, Member(g, Root(g), "lastPos"));
             a.element = nrbf::MemberType::Of(nrbf::PrimitiveType::Int32);
             for (auto& e : a.elements)
                 e = nrbf::Primitive::Int32(1);
         }},
        {"lastRot is a string",
         [](nrbf::Graph& g) {
             Member(g, Root(g), "lastRot") = nrbf::ObjectRef{g.addString("0,0,0,1")};
         }},
        {"userCash is a string",
         [](nrbf::Graph& g) {
             // The declared type has to change too, since a member declared as a primitive cannot
             // hold a reference to a string.
             auto& l = g.layout(Root(g).layout);
             l.memberTypes[0] = nrbf::MemberType::Of(nrbf::BinaryType::Object);
             Member(g, Root(g), "userCash") = nrbf::ObjectRef{g.addString("900")};
         }},
        {"price beyond 32 bits",
         [](nrbf::Graph& g) {
             auto& truck = ClassAt(g, ArrayAt(g, Member(g, Root(g), "trucksData")).elements[0]);
             // Typed as Object, every truck's price becomes a MemberPrimitiveTyped record.
             g.layout(truck.layout).memberTypes[1] = nrbf::MemberType::Of(nrbf::BinaryType::Object);
             // 2^40 is 1099511627776, above the 32-bit limit of 2147483647. An Int64 is accepted
             // elsewhere when its value fits, so it is the range that is refused here, not the
             // width.
             Member(g, truck, "price") = nrbf::Primitive{nrbf::PrimitiveType::Int64, 1ull << 40};
         }},
        {"loadGame is an integer",
         [](nrbf::Graph& g) {
             // A 1 does not pass for true: integers may change width, but they do not turn into
             // booleans.
             g.layout(Root(g).layout).memberTypes[6] =
                 nrbf::MemberType::Of(nrbf::PrimitiveType::Int32);
             Member(g, Root(g), "loadGame") = nrbf::Primitive::Int32(1);
         }},
        {"tsd is null", [](nrbf::Graph& g) { Member(g, Root(g), "tsd") = nrbf::Null{}; }},
        {"a truck is null",
         [](nrbf::Graph& g) {
             // A null array is read as an empty one, but a null in place of a record has no such
             // reading.
             ArrayAt(g, Member(g, Root(g), "trucksData")).elements[2] = nrbf::Null{};
         }},
        {"a truck is a mission",
         [](nrbf::Graph& g) {
             auto& trucks = ArrayAt(g, Member(g, Root(g), "trucksData"));
             // The array now points at an object that exists and is complete, but of the wrong
             // class.
             trucks.elements[1] = ArrayAt(g, Member(g, Root(g), "missions")).elements[0];
         }},
        {"enumeration without value__",
         [](nrbf::Graph& g) {
             // The number of an enumeration is looked up under the name value__, so the renamed
             // member is not found.
             g.layout(ClassAt(g, Member(g, Root(g), "controlType")).layout).memberNames[0] =
                 "value";
         }},
        {"trucksData of two dimensions",
         [](nrbf::Graph& g) {
             // 1 * 5 still matches the five elements, which leaves the number of dimensions as the
             // only thing wrong.
             ArrayAt(g, Member(g, Root(g), "trucksData")).lengths = {1, 5};
         }},
        {"tsd refers to the root",
         [](nrbf::Graph& g) { Member(g, Root(g), "tsd") = nrbf::ObjectRef{g.root()}; }},
        {"a truck's upgrades refer to the truck",
         [](nrbf::Graph& g) {
             // A loop from the truck through its own member. Following it without a check of class
             // or depth would never end.
             auto& first = ArrayAt(g, Member(g, Root(g), "trucksData")).elements[0];
             Member(g, ClassAt(g, first), "upgData") = first;
         }},
        {"trucksData contains itself",
         [](nrbf::Graph& g) {
             // Taken by value, so the array's own reference can be stored as its first element.
             auto ref = Member(g, Root(g), "trucksData");
             ArrayAt(g, ref).elements[0] = ref;
         }},
        {"tsd.pos is tsd",
         [](nrbf::Graph& g) {
             auto ref = Member(g, Root(g), "tsd");
             Member(g, ClassAt(g, ref), "pos") = ref;
         }},
    };
}

TEST(GraphBindingTest, RefusesGraphsThatDoNotFitTheRecords) {
    for (const GraphEdit& c : BadEdits()) {
        SCOPED_TRACE(c.name);
        // A fresh graph for each edit, so no case inherits the damage of the one before.
        nrbf::Graph g = GraphBinding::ToGraph(KnownSave());
        c.edit(g);
        // Written outside the try block, so an exception from the writer fails the test instead of
        // counting as a refusal by the reader.
        std::vector<std::uint8_t> bytes = nrbf::NrbfWriter().write(g);
        try {
            DataSerializer::FromBytes<GameData>(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const SerializationError& e) {
            // The message must say something: more than ten characters.
            EXPECT_GT(std::string(e.what()).size(), 10u) << e.what();
        }
    }
}

TEST(GraphBindingTest, ShortAndNullArraysArriveAsTheyAre) {
    // The container decides what a short lastPos means; the binding hands it over.
    nrbf::Graph g = GraphBinding::ToGraph(KnownSave());
    // Elements and lengths must change together, or the array would announce a different count
    // from the one it holds.
    ArrayAt(g, Member(g, Root(g), "lastPos")).elements.resize(2);
    ArrayAt(g, Member(g, Root(g), "lastPos")).lengths = {2};
    Member(g, Root(g), "lastRot") = nrbf::Null{};
    GameData d = DataSerializer::FromBytes<GameData>(nrbf::NrbfWriter().write(g));
    EXPECT_EQ(d.lastPos, (std::vector<float>{1234.5f, -0.001f}));
    EXPECT_TRUE(d.lastRot.empty());
}

TEST(GraphBindingTest, ManyReferencesToOneLargeStringHitTheCopyBudget) {
    nrbf::Graph g = GraphBinding::ToGraph(KnownSave());
    // The stream stores this 1 MiB string once, but each of the 64 references would become a
    // string of its own in the record. A file of little over 1 MiB would thus grow to 64 MiB in
    // memory.
    auto big = g.addString(std::string(1 << 20, 'x'));
    auto& cargo =
        ArrayAt(g, Member(g, ClassAt(g, ArrayAt(g, Member(g, Root(g), "missions")).elements[0]),
                          "cargoTypes"));
    cargo.elements.assign(64, nrbf::ObjectRef{big});
    cargo.lengths = {64};
    EXPECT_THROW(DataSerializer::FromBytes<GameData>(nrbf::NrbfWriter().write(g)),
                 SerializationError);
}

// Damaged copies of a real save: the reader may accept a flipped bit that lands in a
// value, but anything else must be a SerializationError.
TEST(DamagedSaveTest, EveryCutAndEveryFlippedBitIsHandled) {
    const std::vector<std::uint8_t> whole = DataSerializer::ToBytes(KnownSave());
    // Runs from zero bytes to one short of the whole, so even a save lacking just its last byte
    // must be refused.
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_THROW(DataSerializer::FromBytes<GameData>(std::span(whole.data(), n)),
                     SerializationError)
            << n;

    size_t refused = 0;
    for (size_t bit = 0; bit < whole.size() * 8; ++bit) {
        std::vector<std::uint8_t> bytes = whole;
        // Flips one bit per round: bit 13 is in byte 1 with mask 1 << 5, or 0x20. Any exception
        // other than SerializationError escapes the handler below and fails the test.
        bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        try {
            DataSerializer::FromBytes<GameData>(bytes);
        } catch (const SerializationError&) {
            ++refused;
        }
    }
    // There are eight flips per byte, so this bound asks for more than one refusal in eight.
    EXPECT_GT(refused, whole.size());  // most flips break the structure
}

TEST_F(DataSerializerTest, ForeignFilesAreRefused) {
    // The mission and the truck are well-formed streams, so they must fail on the class of their
    // root, the others on their bytes.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"a mission", DataSerializer::ToBytes(Mission())},
        {"a truck", DataSerializer::ToBytes(TruckData())},
        {"xml",
         [] {
             std::string x = "<?xml version=\"1.0\"?><GameDataObject/>";
             return std::vector<std::uint8_t>(x.begin(), x.end());
         }()},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        WriteBytes(path, bytes);
        EXPECT_THROW(DataSerializer::ReadFromBinaryFile<GameData>(path), SerializationError);
    }
}

TEST_F(DataSerializerTest, XmlFormRoundTripsAndRefusesBadDocuments) {
    const GameData known = KnownSave();
    const std::string xml = (folder / "GameData.xml").string();
    DataSerializer::WriteToXmlFile(xml, known, false);
    testing::ExpectSameSave(known, DataSerializer::ReadFromXmlFile<GameData>(xml));

    std::ifstream in(xml);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("<GameDataObject>"), std::string::npos);
    // Enumerations are written by name, not by number.
    EXPECT_NE(text.find("<controlType>GYRO</controlType>"), std::string::npos);
    // The line breaks and the two spaces per level are part of what is checked: an element inside
    // lastPos is at depth two, hence four spaces.
    EXPECT_NE(text.find("<lastPos>\n    <float>1234.5</float>"), std::string::npos);
    EXPECT_NE(text.find("<trucksData>\n    <TruckData>\n      <name>Truck 1</name>"),
              std::string::npos);
    EXPECT_NE(text.find("<cargoTypes>\n        <string>GOLD</string>"), std::string::npos);

    // Each document has one fault. "12x" shows that leading digits are not enough, and 99999999999
    // does not fit in 32 bits.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"not XML", "<GameDataObject><userCash>1</GameDataObject>"},
        {"another root", "<Mission/>"},
        {"empty document", ""},
        {"bad integer", "<GameDataObject><userCash>12x</userCash></GameDataObject>"},
        {"integer too large", "<GameDataObject><userCash>99999999999</userCash></GameDataObject>"},
        {"bad float", "<GameDataObject><fuel>full</fuel></GameDataObject>"},
        {"bad boolean", "<GameDataObject><day>yes</day></GameDataObject>"},
        {"bad enumeration", "<GameDataObject><location>PARIS</location></GameDataObject>"},
    };
    for (const auto& [name, doc] : bad) {
        SCOPED_TRACE(name);
        WriteBytes(xml, {doc.begin(), doc.end()});
        EXPECT_THROW(DataSerializer::ReadFromXmlFile<GameData>(xml), SerializationError);
    }
}

// Saves killed at random moments: whatever is left on disk is always one whole save.
TEST_F(DataSerializerTest, KilledWhileSavingLeavesAWholeFile) {
    GameData a = KnownSave();
    GameData b = KnownSave();
    // The two saves differ in both cash and truck count, so a mixture of them can be told from
    // either one.
    b.userCash = 5;
    b.trucksData.resize(12, b.trucksData[1]);
    // A child may be killed before its first write is done, so a whole save has to be there from
    // the start.
    DataSerializer::WriteToBinaryFile(path, a, false);

    // A fixed seed repeats the same delays, though where the kill lands still depends on
    // scheduling.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit of its own; the child saves b and a in turn until the signal
            // ends it.
            for (int i = 0;; ++i)
                DataSerializer::WriteToBinaryFile(path, i % 2 ? a : b, false);
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
        // SIGKILL cannot be caught, so no destructor or handler gets to tidy up a half-done save.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing is still writing when the file is read, and no
        // zombie is left for each round.
        waitpid(child, &status, 0);
        GameData left;
        ASSERT_NO_THROW(left = DataSerializer::ReadFromBinaryFile<GameData>(path))
            << "round " << round;
        EXPECT_TRUE(left.userCash == a.userCash || left.userCash == b.userCash);
        // Cash of 5 must come with 12 trucks and any other with 5, which catches a file put
        // together from both saves.
        EXPECT_EQ(left.trucksData.size(), left.userCash == 5 ? 12u : 5u);
    }
}

}  // namespace
}  // namespace haulway
