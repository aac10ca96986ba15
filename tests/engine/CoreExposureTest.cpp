/*
 * Checks that C++ objects can be read, written and called by text through a table describing their
 * members. Small sample types each build such a table once, and the tests pass it an object
 * pointer with a path such as trucksData[1].price, exchanging values as JSON. The first tests
 * cover plain records: reads, writes that touch one value, errors that leave the record as it was,
 * and calls with text arguments. The later ones use components living in an engine, where handles
 * read as object paths and the component pointer must be adjusted before the table can use it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Exposure.h"

using namespace hw;

namespace {

enum class Kind { Small = 0, Big = 1 };

struct Truck {
    std::string name;
    int price = 0;
    bool owned = false;
    int serial = 0;  // read-only

    // The table is a local static, built on the first call and kept until the program ends, so the
    // returned reference stays valid.
    static const ExposedType& Exposed() {
        static const auto table = Exposure<Truck>("Truck")
                                      .field("name", &Truck::name)
                                      .field("price", &Truck::price)
                                      .field("owned", &Truck::owned)
                                      .readOnly("serial", &Truck::serial);
        return table;
    }
};

// Holds one member of each shape a path can meet: plain numbers, an enum, a vector, a list of
// records, a list of lists and an optional. lastPayee is left out of the table, so the tests read
// it from the object itself.
struct Record {
    int cash = 100;
    float ratio = 0.5f;
    Kind kind = Kind::Small;
    Vec3 spot{1, 2, 3};
    std::vector<Truck> trucksData;
    std::vector<std::vector<int>> grid;
    std::optional<int> bonus;
    int version = 7;

    void Pay(int amount, const std::string& to) {
        cash -= amount;
        lastPayee = to;
    }
    float Half(float v) { return v / 2; }
    void Reset() { cash = 0; }
    std::string lastPayee;

    // richest has a getter and no setter, which makes it read-only. cashTimesTwo stores nothing of
    // its own: writing 500 to it puts 250 into cash.
    static const ExposedType& Exposed() {
        static const auto table =
            Exposure<Record>("Record")
                .field("cash", &Record::cash)
                .field("ratio", &Record::ratio)
                .field("kind", &Record::kind)
                .field("spot", &Record::spot)
                .field("trucksData", &Record::trucksData)
                .field("grid", &Record::grid)
                .field("bonus", &Record::bonus)
                .readOnly("version", &Record::version)
                .property("richest", [](const Record& r) { return r.cash > 1000; })
                .property(
                    "cashTimesTwo", [](const Record& r) { return r.cash * 2; },
                    [](Record& r, int v) { r.cash = v / 2; })
                .operation("Pay", &Record::Pay)
                .operation("Half", &Record::Half)
                .operation("Reset", &Record::Reset);
        return table;
    }
};

// Gives each test the same starting values, so expected results can be worked out from here: two
// trucks with serials 11 and 12, and a two by two grid.
Record MakeRecord() {
    Record r;
    r.trucksData = {{"Hauler", 1000, true, 11}, {"Titan", 25000, false, 12}};
    r.grid = {{1, 2}, {3, 4}};
    return r;
}

}  // namespace

TEST(CoreExposure, GetByPathIntoRecordsAndArrays) {
    Record r = MakeRecord();
    const ExposedType& t = Record::Exposed();
    struct Case {
        std::string path;
        Json value;
    };
    // The enum reads as its number, the vector as an array of three and the empty optional as
    // null. The fractions are values a float holds exactly, such as 0.5, so they compare equal
    // after becoming JSON numbers.
    const std::vector<Case> cases = {
        {"cash", 100},
        {"ratio", 0.5},
        {"kind", 0},
        {"spot", Json::array({1.0, 2.0, 3.0})},
        {"trucksData[1].price", 25000},
        {"trucksData[0].name", "Hauler"},
        {"trucksData[1].serial", 12},
        {"grid[1][0]", 3},
        {"bonus", nullptr},
        {"version", 7},
        {"richest", false},
        {"cashTimesTwo", 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.get(&r, c.path), c.value) << c.path;
    EXPECT_EQ(t.get(&r, "trucksData").size(), 2u);
    EXPECT_EQ(t.toJson(&r)["trucksData"][0]["owned"], true);
}

TEST(CoreExposure, SetByPathChangesOnlyThatValue) {
    const ExposedType& t = Record::Exposed();
    struct Case {
        std::string path;
        Json value;
    };
    const std::vector<Case> cases = {
        {"cash", 250},
        {"ratio", 0.25},
        {"kind", 1},
        {"spot", Json::array({4.0, 5.0, 6.0})},
        {"trucksData[1].price", 30000},
        {"trucksData[0].owned", false},
        {"grid[0][1]", 9},
        {"bonus", 5},
        {"cashTimesTwo", 500},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps one write from hiding the effect of another.
        Record r = MakeRecord();
        Json before = t.toJson(&r);
        t.set(&r, c.path, c.value);
        EXPECT_EQ(t.get(&r, c.path), c.value) << c.path;
        Json after = t.toJson(&r);
        // Nothing else moved (the computed values follow cash).
        for (auto& [key, value] : before.items()) {
            // Cash and the two values computed from it are left out, because writing any one of
            // them may move the others: cash 250 makes cashTimesTwo 500. The prefix test also
            // leaves out the top-level member being written, so trucksData[1].price skips
            // trucksData and compares the rest.
            bool followsCash = key == "richest" || key == "cashTimesTwo" || key == "cash";
            if (!followsCash && c.path.rfind(key, 0) != 0) {
                EXPECT_EQ(after[key], value) << c.path << " changed " << key;
            }
        }
    }
    // The loop above skips the whole list when one of its trucks is written, so the neighbouring
    // values inside the list are checked here.
    Record r = MakeRecord();
    t.set(&r, "trucksData[1].price", 30000);
    EXPECT_EQ(r.trucksData[1].price, 30000);
    EXPECT_EQ(r.trucksData[1].name, "Titan");
    EXPECT_EQ(r.trucksData[1].serial, 12);
    EXPECT_EQ(r.trucksData[0].price, 1000);
    // Null is the way to empty an optional through its path.
    t.set(&r, "bonus", nullptr);
    EXPECT_FALSE(r.bonus.has_value());
}

TEST(CoreExposure, BadPathsAndValuesThrowAndChangeNothing) {
    const ExposedType& t = Record::Exposed();
    struct Case {
        std::string path;
        Json value;
    };
    // The cases fail for different reasons: unknown names, values without write access, bad or
    // unclosed indexes, a step into a plain number, an empty path, and values of the wrong type or
    // length. The enum takes its number, so its name as text is refused.
    const std::vector<Case> cases = {
        {"missing", 1},
        {"version", 8},                // read-only
        {"richest", true},             // computed, no setter
        {"trucksData[1].serial", 99},  // read-only inside a record
        {"trucksData[5].price", 1},
        {"trucksData[x].price", 1},
        {"trucksData[1].nothing", 1},
        {"trucksData[1", 1},
        {"cash.more", 1},
        {"", 1},
        {"cash", "lots"},
        {"cash", Json::array({1})},
        {"trucksData[1].price", "free"},
        {"spot", Json::array({1.0, 2.0})},
        {"kind", "Big"},
    };
    for (const Case& c : cases) {
        Record r = MakeRecord();
        Json before = t.toJson(&r);
        EXPECT_THROW(t.set(&r, c.path, c.value), ExposureError) << c.path;
        // Comparing the whole record shows that a failed write leaves no partial result. An array
        // of two numbers for spot, for instance, must not change its first two coordinates before
        // throwing.
        EXPECT_EQ(t.toJson(&r), before) << c.path;
    }
    Record r = MakeRecord();
    for (const char* path : {"missing", "trucksData[2]", "cash[0]", "trucksData[0].x", "a..b"})
        EXPECT_THROW(t.get(&r, path), ExposureError) << path;
}

// An index past a list's end, however many digits it has, names the element and the
// list's range.
TEST(CoreExposure, IndexErrorsNameTheFieldAndItsRange) {
    const ExposedType& t = Record::Exposed();
    Record r = MakeRecord();
    // The first index has twenty digits and is larger than a 64-bit integer can hold, so it must
    // be reported with its digits intact instead of wrapping round to some other element.
    const std::pair<std::string, std::string> cases[] = {
        {"trucksData[99999999999999999999].price",
         "trucksData[99999999999999999999] is out of range: trucksData has 2 elements (0 to 1)"},
        {"trucksData[2]", "trucksData[2] is out of range: trucksData has 2 elements (0 to 1)"},
        {"grid[1][7]", "grid[1][7] is out of range: grid[1] has 2 elements (0 to 1)"},
        {"cash[0]", "cash[0]: cash is not a list"},
    };
    for (const auto& [path, message] : cases) {
        // Reading and writing must give the same message. The value written is 1 even where the
        // element is a whole truck, so the index error has to come before any complaint about the
        // value.
        for (bool set : {false, true}) {
            try {
                if (set)
                    t.set(&r, path, 1);
                else
                    t.get(&r, path);
                // Reached only if the call did not throw, which would otherwise let the case pass
                // unnoticed.
                ADD_FAILURE() << path;
            } catch (const ExposureError& e) {
                EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            }
        }
    }
    r.trucksData.clear();
    // The inner catch compares the full text and then rethrows, so that the outer check still sees
    // the exception and its type. An empty list has no range to give, hence the different wording.
    EXPECT_THROW(
        {
            try {
                t.get(&r, "trucksData[0]");
            } catch (const ExposureError& e) {
                EXPECT_STREQ(e.what(), "trucksData[0] is out of range: trucksData has no elements");
                throw;
            }
        },
        ExposureError);
}

TEST(CoreExposure, OperationsTakeArgumentsAsText) {
    const ExposedType& t = Record::Exposed();
    Record r = MakeRecord();
    // An operation that returns nothing answers null. Cash starts at 100, so paying 30 leaves 70.
    EXPECT_EQ(t.call(&r, "Pay", {"30", "Lyon depot"}), nullptr);
    EXPECT_EQ(r.cash, 70);
    EXPECT_EQ(r.lastPayee, "Lyon depot");
    // Text in JSON quotes loses them, while plain text such as Lyon depot is taken as it is.
    t.call(&r, "Pay", {"5", "\"quoted\""});
    EXPECT_EQ(r.lastPayee, "quoted");
    t.call(&r, "Pay", {"5", "123"});  // digits stay text for a text argument
    EXPECT_EQ(r.lastPayee, "123");
    EXPECT_EQ(t.call(&r, "Half", {"3"}), 1.5);
    t.call(&r, "Reset", {});
    EXPECT_EQ(r.cash, 0);

    EXPECT_THROW(t.call(&r, "Pay", {"1"}), ExposureError);         // too few
    EXPECT_THROW(t.call(&r, "Reset", {"1"}), ExposureError);       // too many
    // The last check of cash, still 0 after the reset, shows that these refused calls did not run
    // the method with some of their arguments.
    EXPECT_THROW(t.call(&r, "Pay", {"ten", "x"}), ExposureError);  // not a number
    EXPECT_THROW(t.call(&r, "Explode", {}), ExposureError);
    EXPECT_EQ(r.cash, 0);
}

namespace {
// A component with a handle to another object, exposed read-only, so a path can be read from it
// but not assigned.
class Gauge : public Behaviour {
  public:
    float level = 0.25f;
    Handle<GameObject> target;
    static const ExposedType& Exposed() {
        static const auto table = Exposure<Gauge>("Gauge")
                                      .field("level", &Gauge::level)
                                      .readOnly("target", &Gauge::target);
        return table;
    }
    const ExposedType* exposed() const override { return &Exposed(); }
};
}  // namespace

TEST(CoreExposure, ComponentsNameTheirTypeAndHandlesReadAsPaths) {
    Engine engine;
    GameObject& root = engine.createObject("Truck");
    GameObject& wheel = engine.createObject("Wheel", &root.transform());
    Gauge& g = root.addComponent<Gauge>();
    EXPECT_EQ(g.typeName(), "Gauge");
    EXPECT_EQ(g.exposed()->get(&g, "target"), nullptr);
    g.target = &wheel;
    // A live handle reads as the object's path from its root, here the parent's name and then its
    // own.
    EXPECT_EQ(g.exposed()->get(&g, "target"), "Truck/Wheel");
    EXPECT_THROW(g.exposed()->set(&g, "target", "Truck"), ExposureError);
    // The handle in the component is not reset by the test; it reads as null because its object is
    // gone.
    engine.destroyImmediate(wheel);
    EXPECT_EQ(g.exposed()->get(&g, "target"), nullptr);

    // Without a table of its own, a component still gets its type name from its class.
    class Plain : public Behaviour {};
    EXPECT_EQ(root.addComponent<Plain>().typeName(), "Plain");
}

namespace {
// The virtual functions and the data member give this base a size, which moves the component base
// behind it to a different address.
struct Singleton {
    virtual ~Singleton() = default;
    virtual int singleton() const { return 1; }
    long padding = 0;
};
// The interface comes first, so the component part does not start at the object.
class Manager : public Singleton, public Behaviour {
  public:
    int count = 3;
    void Bump() { ++count; }
    static const ExposedType& Exposed() {
        static const auto table = Exposure<Manager>("Manager")
                                      .field("count", &Manager::count)
                                      .operation("Bump", &Manager::Bump);
        return table;
    }
    const ExposedType* exposed() const override { return &Exposed(); }
};
}  // namespace

TEST(CoreExposure, ComponentsBehindAnotherBaseAreReachedThroughTheirTable) {
    Engine engine;
    Manager& m = engine.createObject("Game").addComponent<Manager>();
    Component& asComponent = m;
    const ExposedType* table = asComponent.exposed();
    // The two addresses must differ, or the adjustment checked below would prove nothing.
    ASSERT_NE(static_cast<void*>(&asComponent), static_cast<void*>(&m));
    // The table's members belong to Manager, so the component pointer has to be turned into a
    // Manager pointer before get, set or call may use it.
    void* target = table->target(&asComponent);
    EXPECT_EQ(target, static_cast<void*>(&m));
    EXPECT_EQ(table->get(target, "count"), 3);
    table->set(target, "count", 5);
    table->call(target, "Bump", {});
    EXPECT_EQ(m.count, 6);

    // Timers by name go through the same table.
    m.InvokeRepeating("Bump", 0.f, 1.f);
    // The delay of 0 makes the timer due in this step and the period of 1 is longer than the 0.5
    // that passes, so Bump runs once: 6 becomes 7.
    engine.step(0.5);
    EXPECT_EQ(m.count, 7);
    EXPECT_EQ(Record::Exposed().target(nullptr), nullptr);  // records need no adjusting
}
