// Every value the game accepts, it saves and loads again: random `set`s on every
// field of the game-data record (many refused by the field's rules, the rest taken),
// then a save, then a new game process on the same data folder, which must give back
// the same record. HAULWAY_PROPERTY_RUNS and HAULWAY_PROPERTY_SEED change the number
// of runs and the first seed; the test prints both. A slow build (sanitizers, emulation)
// makes a quarter of the runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/GameSession.h"
#include "tests/support/SlowBuild.h"

using haulway::testing::GameSession;
using haulway::testing::TempFolder;
using nlohmann::json;

namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// One value of the record by its console path ("trucksData[1].upgData.engine"), with
// the field's name for the coverage count ("upgData.engine").
struct Node {
    std::string path;
    std::string field;
    json value;
};

void Collect(const json& value, const std::string& path, const std::string& field,
             std::vector<Node>& out) {
    out.push_back({path, field, value});
    if (value.is_object()) {
        for (auto& [name, member] : value.items())
            Collect(member, path + "." + name, field.empty() ? name : field + "." + name, out);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            Collect(value[i], path + "[" + std::to_string(i) + "]", field, out);
    }
}

// Draws values of every shape a field may take, and some it may not.
class Values {
  public:
    explicit Values(std::uint64_t seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }

    json like(const json& current, int depth = 0) {
        // Now and then a value of another shape: the field must refuse it.
        if (chance(4)) return odd();
        if (current.is_boolean()) return chance(80) ? json(chance(50)) : json(below(2));
        if (current.is_number_integer()) return whole();
        if (current.is_number_float()) return real();
        if (current.is_string()) return text();
        if (current.is_array()) return list(current, depth);
        if (current.is_object()) {
            json changed = current;
            if (!changed.empty() && depth < 3) {
                auto it = changed.begin();
                std::advance(it, below(static_cast<int>(changed.size())));
                *it = like(*it, depth + 1);
            }
            return changed;
        }
        return odd();
    }

  private:
    json whole() {
        static const std::int64_t picks[] = {
            0,  1,   2,  3,  4,   5,          6,         9,         10,          63,         64,
            99, 100, -1, -5, 900, 1000000000, INT32_MAX, INT32_MIN, 10000000000, -2147483649};
        if (chance(25)) return std::uniform_int_distribution<std::int32_t>()(random_);
        return picks[below(std::size(picks))];
    }
    json real() {
        static const double picks[] = {0.0,   -0.0,   1.5,     0.1,  -273.15, 1e-45,
                                       1e-38, 3.4e38, -3.4e38, 1e39, 1e300,   100.0};
        if (chance(40)) return std::uniform_real_distribution<double>(-1e6, 1e6)(random_);
        if (chance(10))
            return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random_),
                              below(260) - 130);
        return picks[below(std::size(picks))];
    }
    std::string text() {
        static const char* pieces[] = {"a",  "Z", " ",  "#",  "\"",     "\\",          "\xc3\xa9",
                                       "漢", "🚚", "\t", "\n", "\x01",   "\x7f",        "{}",
                                       "[",  "0", "é",  "-",  "TRUCK ", "\xe2\x80\xae"};
        static const std::size_t lengths[] = {0, 1, 5, 12, 40, 250, 255, 256, 257, 300, 2000};
        const std::size_t length = lengths[below(std::size(lengths))];
        std::string s;
        while (s.size() < length)
            s += pieces[below(std::size(pieces))];
        if (chance(50) && s.size() > length) {
            // Exactly at the rule's edge, cut between characters.
            std::size_t cut = length;
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
                --cut;
            s.resize(cut);
        }
        return s;
    }
    json list(const json& current, int depth) {
        json out = json::array();
        const int lengths[] = {0, 1, 2, 3, 3, 4, 5, 8, 64, 65};
        const int n = current.empty() || chance(20) ? lengths[below(std::size(lengths))]
                                                    : static_cast<int>(current.size());
        for (int i = 0; i < n; ++i) {
            const json& pattern = current.empty() ? json("x") : current[i % current.size()];
            out.push_back(depth < 2 && chance(30) ? like(pattern, depth + 1) : pattern);
        }
        return out;
    }
    json odd() {
        const json picks[] = {nullptr, "x", json::array(), json::object(), true, 1.5, -1, "[1"};
        return picks[below(std::size(picks))];
    }

    std::mt19937_64 random_;
};

json Record(GameSession& game) {
    const json dump = game.send("dump");
    return dump.is_object() && dump.contains("data") ? dump["data"] : json(nullptr);
}

TEST(SaveRoundTrip, EveryAcceptedValueIsSavedAndLoadedAgainInANewProcess) {
    const std::uint64_t runs =
        FromEnvironment("HAULWAY_PROPERTY_RUNS", haulway::testing::SlowBuild() ? 25 : 100);
    const std::uint64_t seed = FromEnvironment("HAULWAY_PROPERTY_SEED", 2611);
    constexpr int SetsPerRun = 60;
    int accepted = 0, refused = 0;
    std::set<std::string> fields, takenFields;
    for (std::uint64_t run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(seed + run));
        Values values(seed + run);
        TempFolder work;
        const std::string args = "--data-dir " + work.path().string();
        json saved;
        {
            GameSession game(args, work);
            json record = Record(game);
            ASSERT_TRUE(record.is_object());
            for (int i = 0; i < SetsPerRun; ++i) {
                std::vector<Node> nodes;
                Collect(record, "", "", nodes);
                // A field first, then one of its places: every field is drawn as often.
                std::map<std::string, std::vector<const Node*>> byField;
                for (const Node& n : nodes)
                    if (!n.field.empty()) byField[n.field].push_back(&n);
                for (const auto& [field, places] : byField)
                    fields.insert(field);
                auto group = byField.begin();
                std::advance(group, values.below(static_cast<int>(byField.size())));
                const Node& node =
                    *group->second[values.below(static_cast<int>(group->second.size()))];
                const json value = values.like(node.value);
                const std::string path = node.path.substr(1);
                const json reply =
                    game.send("set - DataContainer." + path + " " +
                              value.dump(-1, ' ', false, json::error_handler_t::replace));
                ASSERT_TRUE(reply.is_object()) << path;
                if (reply.contains("error")) {
                    ++refused;
                } else {
                    ++accepted;
                    takenFields.insert(node.field);
                    record = Record(game);
                }
                // Whatever was taken, a save must write it.
                if (values.chance(10)) {
                    const json save = game.send("call - DataContainer.saveContainer");
                    ASSERT_TRUE(save.contains("result")) << save.dump() << " after " << path;
                }
            }
            const json save = game.send("call - DataContainer.saveContainer");
            ASSERT_TRUE(save.contains("result")) << save.dump();
            saved = Record(game);
            EXPECT_EQ(saved, record);
            game.send("quit");
        }
        GameSession again(args, work, "again-stderr.txt");
        const json loaded = Record(again);
        again.send("quit");
        EXPECT_EQ(loaded, saved) << "saved:  " << saved.dump() << "\nloaded: " << loaded.dump();
        EXPECT_EQ(again.finish(), 0);
    }
    std::printf("save round trip: %llu runs from seed %llu, %d sets taken and %d refused\n",
                static_cast<unsigned long long>(runs), static_cast<unsigned long long>(seed),
                accepted, refused);
    // Every field of the record took values: none was left out.
    for (const std::string& f : fields)
        EXPECT_TRUE(takenFields.count(f)) << "no value was taken for " << f;
    EXPECT_GT(accepted, refused / 4);
}

}  // namespace
