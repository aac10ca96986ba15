#include "game/jobs/RoadRoute.h"

#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "game/jobs/MissionPoint.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

constexpr float Unreached = std::numeric_limits<float>::infinity();

hw::Vec3 At(const hw::Handle<Connector>& c) {
    return c->transform().position();
}

// The distance between two connectors. Those of one piece lie still in it, whatever
// its place: read from their places in the piece, without working out where it is.
float Apart(const Connector& a, const Connector& b) {
    const hw::Transform* piece = a.transform().parent();
    if (piece && piece == b.transform().parent()) {
        const hw::Vec3 s = piece->lossyScale();
        if (s.x == s.y && s.x == s.z)
            return glm::distance(a.transform().localPosition(), b.transform().localPosition()) *
                   std::abs(s.x);
    }
    return glm::distance(a.transform().position(), b.transform().position());
}

float TilesBetween(const Road& road, size_t from, size_t to) {
    float sum = 0.f;
    for (size_t i = from; i < to; ++i)
        if (road.tiles[i]) sum += RoadRoute::TileLength(*road.tiles[i]);
    return sum;
}

// The same from a map's lengths of the road's tiles, summed in the same order.
float TilesBetween(const std::vector<float>& lengths, size_t from, size_t to) {
    float sum = 0.f;
    for (size_t i = from; i < to; ++i)
        sum += lengths[i];
    return sum;
}

}  // namespace

float RoadRoute::TileLength(const Tile& tile) {
    const Connector* front = tile.frontCon.get();
    const Connector* rear = tile.rearCon.get();
    return front && rear ? Apart(*front, *rear) : 0.f;
}

float RoadRoute::Length(const Road& road) {
    return TilesBetween(road, 0, road.tiles.size());
}

RoadRoute::Map RoadRoute::MapOf(const TilesMaster& tm) {
    Map map;
    map.world = &tm;
    for (size_t r = 0; r < tm.roads.size(); ++r) {
        const Road& road = tm.roads[r];
        std::vector<float>& lengths = map.tileLength.emplace_back(road.tiles.size(), 0.f);
        for (size_t i = 0; i < road.tiles.size(); ++i)
            if (road.tiles[i]) lengths[i] = TileLength(*road.tiles[i]);
        map.roadLength.push_back(TilesBetween(lengths, 0, lengths.size()));
        map.ends.push_back({road.startCityCon.get(), road.startCity(), static_cast<int>(r), {}});
        map.ends.push_back({road.finishCityCon.get(), road.finishCity(), static_cast<int>(r), {}});
    }
    for (size_t u = 0; u < map.ends.size(); ++u) {
        Map::End& e = map.ends[u];
        if (!e.connector || !e.city) continue;
        for (size_t v = 0; v < map.ends.size(); ++v)
            if (v != u && map.ends[v].connector && map.ends[v].city == e.city)
                e.across.emplace_back(v, Apart(*e.connector, *map.ends[v].connector));
    }
    return map;
}

std::optional<RoadRoute::Way> RoadRoute::Find(const TilesMaster& tm, const hw::Vec3& truck,
                                              const City& destination, const MissionPoint& point) {
    return Find(MapOf(tm), tm, truck, destination, point.transform().position());
}

std::optional<RoadRoute::Way> RoadRoute::Find(const TilesMaster& tm, const hw::Vec3& truck,
                                              const City& destination, const hw::Vec3& goal) {
    return Find(MapOf(tm), tm, truck, destination, goal);
}

std::optional<RoadRoute::Way> RoadRoute::Find(const Map& map, const TilesMaster& tm,
                                              const hw::Vec3& truck, const City& destination,
                                              const MissionPoint& point) {
    return Find(map, tm, truck, destination, point.transform().position());
}

std::optional<RoadRoute::Way> RoadRoute::Find(const Map& map, const TilesMaster& tm,
                                              const hw::Vec3& truck, const City& destination,
                                              const hw::Vec3& goal) {
    if (tm.activeCity.get() == &destination)
        return Way{glm::distance(truck, goal), nullptr, false, {}};

    const std::vector<Map::End>& ends = map.ends;
    const size_t n = ends.size();
    std::vector<float> cost(n, Unreached);
    // The road end by which the way to each node leaves the truck's piece, and the node
    // the way came from (n: it starts there).
    std::vector<size_t> via(n, n), from(n, n);

    if (const City* here = tm.activeCity.get()) {
        for (size_t i = 0; i < n; ++i)
            if (ends[i].connector && ends[i].city == here) {
                cost[i] = glm::distance(truck, ends[i].connector->transform().position());
                via[i] = i;
            }
    } else if (const Tile* tile = tm.activeTile.get(); tile && tile->parentRoad) {
        const Road& road = *tile->parentRoad;
        const int r = tm.roadIndex(&road);
        size_t k = road.tiles.size();
        for (size_t i = 0; i < road.tiles.size(); ++i)
            if (road.tiles[i].get() == tile) k = i;
        if (r < 0 || k == road.tiles.size() || !tile->frontCon || !tile->rearCon ||
            2 * static_cast<size_t>(r) + 1 >= n)
            return {};
        const size_t start = 2 * static_cast<size_t>(r), finish = start + 1;
        // The tiles' lengths from the map while it has the road as it is (a missing tile
        // adds nothing either way).
        const size_t ri = static_cast<size_t>(r);
        const bool mapped =
            ri < map.tileLength.size() && map.tileLength[ri].size() == road.tiles.size();
        const size_t count = road.tiles.size();
        cost[start] = glm::distance(truck, At(tile->rearCon)) +
                      (mapped ? TilesBetween(map.tileLength[ri], 0, k) : TilesBetween(road, 0, k));
        cost[finish] = glm::distance(truck, At(tile->frontCon)) +
                       (mapped ? TilesBetween(map.tileLength[ri], k + 1, count)
                               : TilesBetween(road, k + 1, count));
        via[start] = start;
        via[finish] = finish;
    } else {
        return {};
    }

    // Dijkstra over the road ends: along a road, or across a city between two of its exits.
    // The nearest open end is taken next (the lowest-numbered among equals), from a heap
    // whose stale entries are passed over; it stops once every end in the destination
    // city is reached, since no later step shortens the way to a reached end.
    using Open = std::pair<float, size_t>;
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    size_t goalsLeft = 0;
    for (size_t i = 0; i < n; ++i) {
        if (cost[i] < Unreached) open.emplace(cost[i], i);
        if (ends[i].connector && ends[i].city == &destination) ++goalsLeft;
    }
    std::vector<char> done(n, 0);
    while (!open.empty() && goalsLeft > 0) {
        // Plain copies rather than a structured binding, which some compilers' lambdas
        // cannot capture.
        const float reached = open.top().first;
        const size_t u = open.top().second;
        open.pop();
        if (done[u] || reached != cost[u]) continue;
        done[u] = 1;
        if (ends[u].connector && ends[u].city == &destination) --goalsLeft;
        auto relax = [&](size_t v, float step) {
            if (cost[u] + step < cost[v]) {
                cost[v] = cost[u] + step;
                via[v] = via[u];
                from[v] = u;
                open.emplace(cost[v], v);
            }
        };
        relax(u ^ 1u, map.roadLength[static_cast<size_t>(ends[u].road)]);
        for (const auto& [v, step] : ends[u].across)
            relax(v, step);
    }

    std::optional<Way> best;
    size_t arrival = n;
    for (size_t i = 0; i < n; ++i) {
        if (cost[i] == Unreached || ends[i].city != &destination || !ends[i].connector) continue;
        const float metres =
            cost[i] + glm::distance(ends[i].connector->transform().position(), goal);
        if (!best || metres < best->metres) {
            best =
                Way{metres, &tm.roads[static_cast<size_t>(ends[via[i]].road)], via[i] % 2 == 0, {}};
            arrival = i;
        }
    }
    if (!best) return best;
    // Back from the end of arrival: a step from one end of a road to its other end drives
    // the road, and so does the first step from a tile, along the truck's own road.
    std::vector<const Road*> roads;
    const bool fromTile = !tm.activeCity;
    for (size_t v = arrival; v != n; v = from[v]) {
        const size_t u = from[v];
        if (u == (v ^ 1u) || (u == n && fromTile))
            roads.push_back(&tm.roads[static_cast<size_t>(ends[v].road)]);
    }
    best->roads.assign(roads.rbegin(), roads.rend());
    return best;
}

}  // namespace haulway
