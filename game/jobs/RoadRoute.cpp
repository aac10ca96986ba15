#include "game/jobs/RoadRoute.h"

#include <limits>
#include <vector>

#include "game/jobs/MissionPoint.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

constexpr float Unreached = std::numeric_limits<float>::infinity();

hw::Vec3 At(const hw::Handle<Connector>& c) {
    return c->transform().position();
}

// Each road end is a node: 2r is road r's start end, 2r + 1 its finish end.
struct RoadEnd {
    Connector* connector = nullptr;
    City* city = nullptr;
    int road = 0;
};

float TilesBetween(const Road& road, size_t from, size_t to) {
    float sum = 0.f;
    for (size_t i = from; i < to; ++i)
        if (road.tiles[i]) sum += RoadRoute::TileLength(*road.tiles[i]);
    return sum;
}

}  // namespace

float RoadRoute::TileLength(const Tile& tile) {
    if (!tile.frontCon || !tile.rearCon) return 0.f;
    return glm::distance(At(tile.frontCon), At(tile.rearCon));
}

float RoadRoute::Length(const Road& road) {
    return TilesBetween(road, 0, road.tiles.size());
}

std::optional<RoadRoute::Way> RoadRoute::Find(const TilesMaster& tm, const hw::Vec3& truck,
                                              const City& destination, const MissionPoint& point) {
    return Find(tm, truck, destination, point.transform().position());
}

std::optional<RoadRoute::Way> RoadRoute::Find(const TilesMaster& tm, const hw::Vec3& truck,
                                              const City& destination, const hw::Vec3& goal) {
    if (tm.activeCity.get() == &destination)
        return Way{glm::distance(truck, goal), nullptr, false, {}};

    std::vector<RoadEnd> ends;
    std::vector<float> roadLength;
    for (size_t r = 0; r < tm.roads.size(); ++r) {
        const Road& road = tm.roads[r];
        roadLength.push_back(Length(road));
        ends.push_back({road.startCityCon.get(), road.startCity(), static_cast<int>(r)});
        ends.push_back({road.finishCityCon.get(), road.finishCity(), static_cast<int>(r)});
    }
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
        if (r < 0 || k == road.tiles.size() || !tile->frontCon || !tile->rearCon) return {};
        const size_t start = 2 * static_cast<size_t>(r), finish = start + 1;
        cost[start] = glm::distance(truck, At(tile->rearCon)) + TilesBetween(road, 0, k);
        cost[finish] =
            glm::distance(truck, At(tile->frontCon)) + TilesBetween(road, k + 1, road.tiles.size());
        via[start] = start;
        via[finish] = finish;
    } else {
        return {};
    }

    // Dijkstra over the road ends: along a road, or across a city between two of its exits.
    std::vector<bool> done(n, false);
    for (;;) {
        size_t u = n;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && cost[i] < Unreached && (u == n || cost[i] < cost[u])) u = i;
        if (u == n) break;
        done[u] = true;
        auto relax = [&](size_t v, float step) {
            if (cost[u] + step < cost[v]) {
                cost[v] = cost[u] + step;
                via[v] = via[u];
                from[v] = u;
            }
        };
        relax(u ^ 1u, roadLength[static_cast<size_t>(ends[u].road)]);
        if (!ends[u].connector || !ends[u].city) continue;
        for (size_t v = 0; v < n; ++v)
            if (v != u && ends[v].connector && ends[v].city == ends[u].city)
                relax(v, glm::distance(ends[u].connector->transform().position(),
                                       ends[v].connector->transform().position()));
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
