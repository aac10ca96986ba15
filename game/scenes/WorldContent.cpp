/*
 * Loads tiles, cities and roads from three JSON files into one WorldContent and throws a
 * ContentError at the first fault, so a caller gets a complete world or none. Each reader goes
 * through Reader, which checks type and presence and knows the path to name in the message. The
 * order is fixed: roads refer to cities and tile kinds by name, and ReadRoads turns those names
 * into indices of the lists filled before it. WorldContent::check then tests the rules that span
 * the files.
 */
#include "game/scenes/WorldContent.h"

#include <fstream>
#include <set>
#include <utility>

#include "game/Source/Utilities/ContentFile.h"

namespace haulway {
namespace {

using Json = hw::Json;

// Reads one content file and names the file and the JSON path in every complaint.
class Reader {
  public:
    // Parsing runs with exceptions off, so broken JSON comes back as a discarded value and is
    // reported like any other content fault.
    Reader(const std::filesystem::path& folder, std::string file) : file_(std::move(file)) {
        std::ifstream in(folder / file_);
        if (!in) fail("", "cannot be opened");
        root_ = Json::parse(in, nullptr, false);
        if (root_.is_discarded()) fail("", "is not valid JSON");
        if (!root_.is_object()) fail("/", "should be a record");
    }

    const Json& root() const { return root_; }

    // An empty path means the file as a whole. Otherwise the message reads like "tiles.json:
    // /lanes/spacing should be a number". It never returns, so code after a failed test can rely
    // on what was tested.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        throw ContentError(file_ + ": " + (path.empty() ? "" : path + " ") + problem);
    }

    // The key is tested before record[key], because indexing a const JSON object with a missing
    // key is undefined. The result refers into the parsed document, so it must not outlive the
    // Reader.
    const Json& at(const Json& record, const std::string& key, const std::string& path) const {
        if (!record.is_object()) fail(path, "should be a record");
        if (!record.contains(key)) fail(path + "/" + key, "is missing");
        return record[key];
    }
    const Json& list(const Json& record, const std::string& key, const std::string& path) const {
        const Json& j = at(record, key, path);
        if (!j.is_array()) fail(path + "/" + key, "should be a list");
        return j;
    }
    // Whole numbers pass as well as fractions, but a number written as text is refused.
    float number(const Json& record, const std::string& key, const std::string& path) const {
        const Json& j = at(record, key, path);
        if (!j.is_number()) fail(path + "/" + key, "should be a number");
        return j.get<float>();
    }
    bool flag(const Json& record, const std::string& key, const std::string& path) const {
        const Json& j = at(record, key, path);
        if (!j.is_boolean()) fail(path + "/" + key, "should be true or false");
        return j.get<bool>();
    }
    std::string text(const Json& record, const std::string& key, const std::string& path) const {
        const Json& j = at(record, key, path);
        if (!j.is_string()) fail(path + "/" + key, "should be a text");
        return j.get<std::string>();
    }
    // Demands exactly `count` entries, so callers may index the result without a test of their
    // own.
    std::vector<float> numbers(const Json& j, size_t count, const std::string& path) const {
        if (!j.is_array() || j.size() != count)
            fail(path, "should be a list of " + std::to_string(count) + " numbers");
        std::vector<float> out;
        for (auto& v : j) {
            if (!v.is_number())
                fail(path, "should be a list of " + std::to_string(count) + " numbers");
            out.push_back(v.get<float>());
        }
        return out;
    }
    hw::Vec2 vec2(const Json& record, const std::string& key, const std::string& path) const {
        auto v = numbers(at(record, key, path), 2, path + "/" + key);
        return {v[0], v[1]};
    }
    hw::Vec3 vec3(const Json& record, const std::string& key, const std::string& path) const {
        auto v = numbers(at(record, key, path), 3, path + "/" + key);
        return {v[0], v[1], v[2]};
    }

  private:
    std::string file_;
    Json root_;
};

// Entries count from 0: "/kinds" and 2 give "/kinds/2".
std::string Item(const std::string& path, size_t i) {
    return path + "/" + std::to_string(i);
}

// The position in SideNames is the form in which sides are stored and compared from here on. An
// unknown name gives -1, and the caller decides how to report it.
int SideIndex(const std::string& name) {
    for (size_t i = 0; i < WorldContent::SideNames.size(); ++i)
        if (name == WorldContent::SideNames[i]) return static_cast<int>(i);
    return -1;
}

int SideOf(const Reader& r, const Json& record, const std::string& key, const std::string& path) {
    std::string name = r.text(record, key, path);
    int side = SideIndex(name);
    if (side < 0) r.fail(path + "/" + key, "'" + name + "' is not a side (N, E, S or W)");
    return side;
}

void ReadTiles(WorldContent& w, const std::filesystem::path& folder) {
    Reader r(folder, "tiles.json");
    const Json& lanes = r.at(r.root(), "lanes", "");
    w.lanes.laneOffset = r.number(lanes, "laneOffset", "/lanes");
    w.lanes.spacing = r.number(lanes, "spacing", "/lanes");
    w.lanes.triggerInset = r.number(lanes, "triggerInset", "/lanes");
    w.lanes.triggerHalfWidth = r.number(lanes, "triggerHalfWidth", "/lanes");
    // The lower bound matters below too: with a spacing of 0 the length test would let a tile of
    // length 0 through.
    if (w.lanes.spacing <= 0.f || w.lanes.spacing > 8.f)
        r.fail("/lanes/spacing", "should be more than 0 and at most 8 metres");
    const Json& grid = r.at(r.root(), "grid", "");
    w.tileGridOrigin = r.vec3(grid, "origin", "/grid");
    w.tileGridStep = r.number(grid, "step", "/grid");
    const Json& kinds = r.list(r.root(), "kinds", "");
    std::set<std::string> names;
    for (size_t i = 0; i < kinds.size(); ++i) {
        std::string path = Item("/kinds", i);
        WorldContent::TileKind k;
        k.name = r.text(kinds[i], "name", path);
        k.length = r.number(kinds[i], "length", path);
        k.turn = r.number(kinds[i], "turn", path);
        k.rise = r.number(kinds[i], "rise", path);
        k.speedLimit = r.flag(kinds[i], "speedLimit", path);
        k.decor = r.text(kinds[i], "decor", path);
        // With a spacing of 5 a tile must be at least 10 long.
        if (k.length < 2.f * w.lanes.spacing)
            r.fail(path + "/length", "is too short for two waypoints");
        if (k.decor != "trees" && k.decor != "village" && k.decor != "station")
            r.fail(path + "/decor", "should be trees, village or station");
        // Roads pick their tiles by this name, so two kinds sharing one could not be told apart.
        if (!names.insert(k.name).second) r.fail(path + "/name", "'" + k.name + "' is named twice");
        w.kinds.push_back(k);
    }
    if (w.kinds.empty()) r.fail("/kinds", "holds no tile kind");
}

void ReadCities(WorldContent& w, const std::filesystem::path& folder) {
    Reader r(folder, "cities.json");
    const Json& cities = r.list(r.root(), "cities", "");
    std::set<int> seen;
    for (size_t i = 0; i < cities.size(); ++i) {
        std::string path = Item("/cities", i);
        const Json& j = cities[i];
        WorldContent::City c;
        c.name = r.text(j, "location", path);
        // Finds the enum value by comparing the name with that of each location in turn. It stays
        // -1 when none matches.
        int location = -1;
        for (int l = 0; l < DataContainer::LocationCount; ++l)
            if (DataContainer::LocationName(static_cast<DataContainer::Location>(l)) == c.name)
                location = l;
        if (location < 0) r.fail(path + "/location", "'" + c.name + "' is not a location");
        // One city per location: the set holds the locations already taken by earlier entries.
        if (!seen.insert(location).second) r.fail(path + "/location", c.name + " is there twice");
        c.location = static_cast<DataContainer::Location>(location);
        hw::Vec2 place = r.vec2(j, "place", path);
        // The file gives a place as two numbers on the ground plane: the second becomes z, and the
        // height is 0.
        c.place = {place.x, 0.f, place.y};
        c.size = r.number(j, "size", path);
        const Json& sides = r.list(j, "sides", path);
        for (size_t s = 0; s < sides.size(); ++s) {
            std::string at = Item(path + "/sides", s);
            // The type is tested first, since get<std::string>() on another type would throw the
            // JSON library's own error, without the file and path.
            int side = sides[s].is_string() ? SideIndex(sides[s].get<std::string>()) : -1;
            if (side < 0) r.fail(at, "should be N, E, S or W");
            // A repeated side is refused here, because a connector stands for one road and check()
            // looks sides up as (city, side) pairs.
            for (int other : c.sides)
                if (other == side) r.fail(at, "names a side twice");
            c.sides.push_back(side);
        }
        c.spawn = r.vec3(j, "spawn", path);
        const Json& points = r.list(j, "missionPoints", path);
        for (size_t p = 0; p < points.size(); ++p) {
            auto v = r.numbers(points[p], 2, Item(path + "/missionPoints", p));
            c.missionPoints.push_back({v[0], v[1]});
        }
        if (c.missionPoints.size() < 3)
            r.fail(path + "/missionPoints", "should hold at least 3 points");
        c.fuel = r.vec2(j, "fuel", path);
        c.repair = r.vec2(j, "repair", path);
        c.mapPoint = r.vec2(j, "mapPoint", path);
        c.colour = r.vec3(j, "colour", path);
        w.cities.push_back(c);
    }
    if (w.cities.empty()) r.fail("/cities", "holds no city");
}

// Needs w.kinds and w.cities to be filled already. Called earlier, it would reject the first name
// it looked up.
void ReadRoads(WorldContent& w, const std::filesystem::path& folder) {
    Reader r(folder, "roads.json");
    const Json& roads = r.list(r.root(), "roads", "");
    // Turns one end of a road from city and side names into indices. Whether that city has a
    // connector on that side is left to check().
    auto readEnd = [&](const Json& j, const std::string& path) {
        WorldContent::RoadEnd end;
        std::string city = r.text(j, "city", path);
        end.city = -1;
        for (size_t c = 0; c < w.cities.size(); ++c)
            if (w.cities[c].name == city) end.city = static_cast<int>(c);
        if (end.city < 0) r.fail(path + "/city", "'" + city + "' is not a city of cities.json");
        end.side = SideOf(r, j, "side", path);
        return end;
    };
    for (size_t i = 0; i < roads.size(); ++i) {
        std::string path = Item("/roads", i);
        WorldContent::Road road;
        road.name = r.text(roads[i], "name", path);
        road.start = readEnd(r.at(roads[i], "start", path), path + "/start");
        road.finish = readEnd(r.at(roads[i], "finish", path), path + "/finish");
        const Json& tiles = r.list(roads[i], "tiles", path);
        for (size_t t = 0; t < tiles.size(); ++t) {
            std::string at = Item(path + "/tiles", t);
            if (!tiles[t].is_string()) r.fail(at, "should be a tile kind's name");
            std::string kind = tiles[t].get<std::string>();
            // The road keeps the index into w.kinds, not the name, so the order of w.kinds must
            // not change afterwards.
            int found = -1;
            for (size_t k = 0; k < w.kinds.size(); ++k)
                if (w.kinds[k].name == kind) found = static_cast<int>(k);
            if (found < 0) r.fail(at, "'" + kind + "' is not a tile kind of tiles.json");
            road.tiles.push_back(found);
        }
        w.roads.push_back(road);
    }
}

}  // namespace

// The three readers fill the same object in the order their names depend on each other, and
// check() runs last because it needs all the lists.
WorldContent WorldContent::Load(const std::filesystem::path& folder) {
    WorldContent w;
    ReadTiles(w, folder);
    ReadCities(w, folder);
    ReadRoads(w, folder);
    w.check();
    return w;
}

// Works only on the finished lists, so it holds for content however it was filled. Within a road
// the order of tests matters: the tiles must be present and in range before front(), back() and
// kinds[t] are used below.
void WorldContent::check() const {
    auto fail = [](const std::string& where, const std::string& problem) {
        throw ContentError("roads.json: " + where + " " + problem);
    };
    // The (city, side) pairs taken by roads so far. The road loop fills it, and the loop over the
    // cities at the end reads it.
    std::set<std::pair<int, int>> used;
    for (size_t i = 0; i < roads.size(); ++i) {
        const Road& road = roads[i];
        std::string path = "/roads/" + std::to_string(i);
        if (road.tiles.empty()) fail(path + "/tiles", "holds no tile");
        for (int t : road.tiles)
            if (t < 0 || t >= static_cast<int>(kinds.size()))
                fail(path + "/tiles", "names no tile kind");
        // Runs the same tests on both ends, with the JSON key to name in the message.
        for (auto [end, key] :
             {std::pair{road.start, "/start"}, std::pair{road.finish, "/finish"}}) {
            // Must come before cities[end.city], which has no bounds check.
            if (end.city < 0 || end.city >= static_cast<int>(cities.size()))
                fail(path + key + "/city", "names no city");
            const City& city = cities[end.city];
            bool has = false;
            for (int s : city.sides)
                has = has || s == end.side;
            if (!has)
                fail(path + key + "/side", std::string(SideNames[end.side]) + ": " + city.name +
                                               " has no connector there");
            // insert() reports false for a pair already there, so a connector takes one road. This
            // also stops a road from starting and finishing at the same connector.
            if (!used.insert({end.city, end.side}).second)
                fail(path + key + "/side",
                     std::string(SideNames[end.side]) + " of " + city.name + " already has a road");
        }
        // End tiles run straight out of their cities, so the end tiles of roads
        // meeting at one city never reach into each other.
        for (int t : {road.tiles.front(), road.tiles.back()})
            if (kinds[t].turn != 0.f)
                fail(path + "/tiles", "should begin and end with a tile that does not turn");
    }
    // The reverse of the test above: each connector must be used. A city 0 with sides N and E
    // needs both (0, N) and (0, E) in the set. With both tests passed, connectors and road ends
    // match one to one.
    for (size_t c = 0; c < cities.size(); ++c)
        for (int side : cities[c].sides)
            if (!used.count({static_cast<int>(c), side}))
                throw ContentError("cities.json: /cities/" + std::to_string(c) + "/sides " +
                                   cities[c].name + " has a connector " + SideNames[side] +
                                   " that no road of roads.json uses");
}

}  // namespace haulway
