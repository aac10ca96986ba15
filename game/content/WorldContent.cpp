/*
 * Loads the world's content from its JSON files and refuses content that does not fit together.
 * Load fetches the files and Read parses them in a fixed order: tiles, cities, roads, the
 * cross-check, then zones. The order matters because each reader looks names up in what earlier
 * ones stored in the shared WorldContent. Roads keep cities, sides and tile kinds as indices into
 * those lists, so the lists must keep their order afterwards. Problems are reported with a path to
 * the offending entry.
 */
#include "game/content/WorldContent.h"

#include <set>
#include <utility>

#include "game/base/ContentFile.h"
#include "game/base/ContentReader.h"

namespace haulway {
namespace {

using Json = hw::Json;

using Reader = ContentReader;

// Bounds of the world's numbers: places within a thousand kilometres of the origin,
// lengths and sizes of pieces within ten kilometres, colours from 0 to 1.
constexpr float Far = 1e6f;
constexpr float Long = 1e4f;

std::string Item(const std::string& path, size_t i) {
    return ContentReader::Item(path, i);
}

// Gives the position of the name in SideNames, or -1 for an unknown one. It reports nothing
// itself, so that each caller can fail with its own path.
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

// The lane numbers come first because the length test on each kind depends on the spacing.
void ReadTiles(WorldContent& w, const Reader& r) {
    const Json& lanes = r.at(r.root(), "lanes", "");
    w.lanes.laneOffset = r.number(lanes, "laneOffset", "/lanes", 0.f, 20.f);
    w.lanes.spacing = r.number(lanes, "spacing", "/lanes", -Long, Long);
    w.lanes.triggerInset = r.number(lanes, "triggerInset", "/lanes", 0.f, 100.f);
    w.lanes.triggerHalfWidth = r.number(lanes, "triggerHalfWidth", "/lanes", 0.f, 100.f);
    // The range given above is wide on purpose: zero and negative spacings get past it and meet
    // this narrower test with its own message. Exactly 8 passes.
    if (w.lanes.spacing <= 0.f || w.lanes.spacing > 8.f)
        r.fail("/lanes/spacing", "should be more than 0 and at most 8 metres");
    const Json& grid = r.at(r.root(), "grid", "");
    w.tileGridOrigin = r.vec3(grid, "origin", "/grid", -Far, Far);
    w.tileGridStep = r.number(grid, "step", "/grid", 1.f, Long);
    const Json& kinds = r.list(r.root(), "kinds", "", 1);
    std::set<std::string> names;
    for (size_t i = 0; i < kinds.size(); ++i) {
        std::string path = Item("/kinds", i);
        WorldContent::TileKind k;
        k.name = r.text(kinds[i], "name", path);
        k.length = r.number(kinds[i], "length", path, 0.f, Long);
        k.turn = r.number(kinds[i], "turn", path, -180.f, 180.f);
        k.rise = r.number(kinds[i], "rise", path, -100.f, 100.f);
        k.speedLimit = r.flag(kinds[i], "speedLimit", path);
        k.decor = r.text(kinds[i], "decor", path);
        // With a spacing of 5, a length of 10 passes and 9.9 is refused.
        if (k.length < 2.f * w.lanes.spacing)
            r.fail(path + "/length", "is too short for two waypoints");
        if (k.decor != "trees" && k.decor != "village" && k.decor != "station")
            r.fail(path + "/decor", "should be trees, village or station");
        // Roads refer to kinds by name, so a repeated name would make that lookup ambiguous.
        if (!names.insert(k.name).second) r.fail(path + "/name", "'" + k.name + "' is named twice");
        w.kinds.push_back(k);
    }
}

// Needs nothing from the tiles, but must run before the roads, which look cities up by name.
void ReadCities(WorldContent& w, const Reader& r) {
    const Json& cities = r.list(r.root(), "cities", "", 1);
    std::set<int> seen;
    for (size_t i = 0; i < cities.size(); ++i) {
        std::string path = Item("/cities", i);
        const Json& j = cities[i];
        WorldContent::City c;
        c.name = r.text(j, "location", path);
        int location = -1;
        // A city's name has to match one of the DataContainer locations. The search counts through
        // the enum's values from 0 up to LocationCount, and -1 is left when none matches.
        for (int l = 0; l < DataContainer::LocationCount; ++l)
            if (DataContainer::LocationName(static_cast<DataContainer::Location>(l)) == c.name)
                location = l;
        if (location < 0) r.fail(path + "/location", "'" + c.name + "' is not a location");
        // One city per location also means city names are unique, so a road end or a school zone
        // can match only one city.
        if (!seen.insert(location).second) r.fail(path + "/location", c.name + " is there twice");
        c.location = static_cast<DataContainer::Location>(location);
        hw::Vec2 place = r.vec2(j, "place", path, -Far, Far);
        // The file gives a place as two numbers on the ground. The second becomes z and the height
        // is 0, so (300, -200) is stored as (300, 0, -200).
        c.place = {place.x, 0.f, place.y};
        c.size = r.number(j, "size", path, 10.f, Long);
        const Json& sides = r.list(j, "sides", path);
        for (size_t s = 0; s < sides.size(); ++s) {
            std::string at = Item(path + "/sides", s);
            // An entry that is not a string becomes -1 as well, so it gets the same message as an
            // unknown side and is never converted.
            int side = sides[s].is_string() ? SideIndex(sides[s].get<std::string>()) : -1;
            if (side < 0) r.fail(at, "should be N, E, S or W");
            for (int other : c.sides)
                if (other == side) r.fail(at, "names a side twice");
            c.sides.push_back(side);
        }
        c.spawn = r.vec3(j, "spawn", path, -Far, Far);
        const Json& points = r.list(j, "missionPoints", path);
        for (size_t p = 0; p < points.size(); ++p) {
            float v[2];
            // Each point is a bare pair of numbers inside the list, with no key of its own, so it
            // is read by value under the item's path.
            r.numbersValue(points[p], Item(path + "/missionPoints", p), v, 2, -Far, Far);
            c.missionPoints.push_back({v[0], v[1]});
        }
        if (c.missionPoints.size() < 3)
            r.fail(path + "/missionPoints", "should hold at least 3 points");
        c.fuel = r.vec2(j, "fuel", path, -Far, Far);
        c.repair = r.vec2(j, "repair", path, -Far, Far);
        c.mapPoint = r.vec2(j, "mapPoint", path, -Far, Far);
        c.colour = r.vec3(j, "colour", path, 0.f, 1.f);
        w.cities.push_back(c);
    }
}

// Turns the names in each road into indices. Whether the two ends and the tiles make a usable road
// is left to check, which needs all roads at once.
void ReadRoads(WorldContent& w, const Reader& r) {
    const Json& roads = r.list(r.root(), "roads", "");
    // Reads one end of a road, used for both start and finish. The caller passes a path that
    // already includes the end's key, so messages tell the two apart.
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
            // Kind names are unique by now, so at most one index matches. The same kind may appear
            // many times in a road, and the order of the list is kept.
            int found = -1;
            for (size_t k = 0; k < w.kinds.size(); ++k)
                if (w.kinds[k].name == kind) found = static_cast<int>(k);
            if (found < 0) r.fail(at, "'" + kind + "' is not a tile kind of tiles.json");
            road.tiles.push_back(found);
        }
        w.roads.push_back(road);
    }
}

// Runs on content that has passed check. School zones keep the city's name and works keep the
// road's name, not an index.
void ReadZones(WorldContent& w, const Reader& r) {
    const Json& schools = r.list(r.root(), "schoolZones", "");
    for (size_t i = 0; i < schools.size(); ++i) {
        const std::string path = Item("/schoolZones", i);
        WorldContent::SchoolZone z;
        z.city = r.text(schools[i], "city", path);
        bool known = false;
        for (const auto& c : w.cities)
            known = known || c.name == z.city;
        if (!known) r.fail(path + "/city", "'" + z.city + "' is not a city of cities.json");
        z.at = r.vec2(schools[i], "at", path, -Long, Long);
        z.size = r.vec2(schools[i], "size", path, 1.f, Long);
        w.schoolZones.push_back(z);
    }
    const Json& works = r.list(r.root(), "works", "");
    for (size_t i = 0; i < works.size(); ++i) {
        const std::string path = Item("/works", i);
        WorldContent::RoadWorks z;
        z.road = r.text(works[i], "road", path);
        const WorldContent::Road* road = nullptr;
        for (const auto& candidate : w.roads)
            if (candidate.name == z.road) road = &candidate;
        if (!road) r.fail(path + "/road", "'" + z.road + "' is not a road of roads.json");
        // The check has refused roads without tiles, so this is at least 0. A road of five tiles
        // accepts tile numbers 0 to 4.
        const int last = static_cast<int>(road->tiles.size()) - 1;
        // A missing share leaves the default that RoadWorks starts with.
        z.tile = r.whole(works[i], "tile", path, 0, last);
        // The works cover this share of the tile's length, in its middle.
        if (works[i].contains("share")) z.share = r.number(works[i], "share", path, 0.05f, 1.f);
        w.works.push_back(z);
    }
}

}  // namespace

// FileNames and Files run in parallel: the slot a file lands in decides which reader in Read gets
// it.
WorldContent WorldContent::Load(const std::filesystem::path& folder) {
    Files files;
    for (size_t i = 0; i < FileNames.size(); ++i)
        files[i] = ContentFile::LoadFrom(folder, FileNames[i]);
    return Read(files);
}

// Works on documents already loaded, without touching the disk. The content is returned only after
// every reader has finished, so a thrown error leaves the caller with no half-filled world.
WorldContent WorldContent::Read(const Files& files) {
    WorldContent w;
    ReadTiles(w, Reader(FileNames[0], files[0]));
    ReadCities(w, Reader(FileNames[1], files[1]));
    ReadRoads(w, Reader(FileNames[2], files[2]));
    w.check();
    // After the check: the zones name cities and roads that are known to be sound.
    ReadZones(w, Reader(FileNames[3], files[3]));
    return w;
}

// Tests what no single record can show: that road ends and city connectors pair up one to one. It
// stops at the first problem by throwing ContentError.
void WorldContent::check() const {
    auto fail = [](const std::string& where, const std::string& problem) {
        throw ContentError("roads.json: " + where + " " + problem);
    };
    // Pairs of city index and side index that a road end has already taken.
    std::set<std::pair<int, int>> used;
    for (size_t i = 0; i < roads.size(); ++i) {
        const Road& road = roads[i];
        std::string path = "/roads/" + std::to_string(i);
        if (road.tiles.empty()) fail(path + "/tiles", "holds no tile");
        for (int t : road.tiles)
            if (t < 0 || t >= static_cast<int>(kinds.size()))
                fail(path + "/tiles", "names no tile kind");
        // Both ends go through the same tests, with the key kept beside each for the message. The
        // two literals differ in length but both decay to const char*, which gives the pairs one
        // common type.
        for (auto [end, key] :
             {std::pair{road.start, "/start"}, std::pair{road.finish, "/finish"}}) {
            // This must come before the city is looked up by that index just below.
            if (end.city < 0 || end.city >= static_cast<int>(cities.size()))
                fail(path + key + "/city", "names no city");
            const City& city = cities[end.city];
            bool has = false;
            for (int s : city.sides)
                has = has || s == end.side;
            if (!has)
                fail(path + key + "/side", std::string(SideNames[end.side]) + ": " + city.name +
                                               " has no connector there");
            // Insertion fails when the pair is already present. If one road ends at city 2 on side
            // 1, a second end there is refused, even when it is the other end of the same road.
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
    // The opposite direction: the loop above proved that each road end has a connector, and this
    // proves that each connector has a road end. Together they mean three roads need exactly six
    // connectors over all cities.
    for (size_t c = 0; c < cities.size(); ++c)
        for (int side : cities[c].sides)
            if (!used.count({static_cast<int>(c), side}))
                throw ContentError("cities.json: /cities/" + std::to_string(c) + "/sides " +
                                   cities[c].name + " has a connector " + SideNames[side] +
                                   " that no road of roads.json uses");
}

}  // namespace haulway
