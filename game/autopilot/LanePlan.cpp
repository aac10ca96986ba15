#include "game/autopilot/LanePlan.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "game/autopilot/AutopilotGoal.h"
#include "game/jobs/MissionPoint.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/Waypoint.h"
#include "game/truck/GasRepairStation.h"
#include "game/world/City.h"
#include "game/world/Tile.h"

namespace haulway {
namespace {

constexpr float Unreached = std::numeric_limits<float>::infinity();
constexpr float StartReach = 30.f;     // metres from the truck to a waypoint to start at
constexpr float PlaceReach = 40.f;     // metres from a waypoint to a place it turns in to
constexpr float LeftTurnIn = 12.f;     // metres a place on the left costs: across the lane
constexpr float LongestLink = 40.f;    // a longer link is to a piece parked elsewhere
constexpr float TurnRoundCost = 60.f;  // metres a turn round on the spot counts for
constexpr float TurnRadius = 7.5f;

float FlatDistance(const hw::Vec3& a, const hw::Vec3& b) {
    return glm::length(hw::Vec3(a.x - b.x, 0.f, a.z - b.z));
}

hw::Vec3 Flat(hw::Vec3 v) {
    v.y = 0.f;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : hw::Vec3(0.f, 0.f, 1.f);
}

// The shown waypoints and the links between them that lead on.
struct Graph {
    std::vector<hw::GameObject*> nodes;
    std::vector<hw::Vec3> at, forward;
    std::vector<std::vector<std::pair<int, float>>> next;
    std::unordered_map<const hw::GameObject*, int> index;
    std::vector<bool> crossing;  // a stop line before a crossing
    std::vector<bool> inCity;

    // `truck`: where the truck stands; a place it stands on it may leave as it likes.
    Graph(hw::Engine& engine, const hw::Vec3& truck) {
        nodes = engine.findAllWithTag("Node");
        auto keep = [&](const hw::Vec3& place) {
            if (FlatDistance(place, truck) > 8.f) keepClear.push_back(place);
        };
        for (const MissionPoint* m : engine.findObjectsOfType<MissionPoint>(true))
            keep(m->transform().position());
        for (const GasRepairStation* g : engine.findObjectsOfType<GasRepairStation>(true))
            keep(g->transform().position());
        for (size_t i = 0; i < nodes.size(); ++i) {
            index[nodes[i]] = static_cast<int>(i);
            at.push_back(nodes[i]->transform().position());
            forward.push_back(Flat(nodes[i]->transform().forward()));
            inCity.push_back(PieceOf(*nodes[i]).city != nullptr);
            const Waypoint* w = nodes[i]->getComponent<Waypoint>();
            crossing.push_back(w && w->trafficNode);
        }
        next.resize(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Waypoint* w = nodes[i]->getComponent<Waypoint>();
            if (!w) continue;
            for (const auto& option : w->possibleNodes) {
                auto it = option ? index.find(option.get()) : index.end();
                if (it == index.end()) continue;
                const hw::Vec3 d = at[static_cast<size_t>(it->second)] - at[i];
                const float length = glm::length(d);
                if (length < 1e-3f || length > LongestLink) continue;
                // Only on along the lane or through a turn, never back along it (a street's
                // turn back at its end is too tight for a truck: it turns round before).
                if (glm::dot(Flat(d), forward[i]) < 0.2f) continue;
                next[i].push_back({it->second, length});
            }
        }
        // In a city the truck may turn round on the open ground beside a street: onto the
        // lane running back, a little behind where it turns, away from the crossing and the
        // street's ends.
        std::vector<bool> away(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            away[i] = inCity[i] && awayFromEnds(i);
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!away[i] || crossing[i] || !roomToTurn(i)) continue;
            for (size_t j = 0; j < nodes.size(); ++j) {
                if (!away[j] || glm::dot(forward[j], forward[i]) > -0.9f) continue;
                hw::Vec3 d = at[j] - at[i];
                d.y = 0.f;
                const float ahead = glm::dot(d, forward[i]);
                const float left = -glm::cross(forward[i], d).y;
                if (left < 2.f || left > 7.f || ahead > -10.f || ahead < -24.f) continue;
                next[i].push_back({static_cast<int>(j), TurnRoundCost});
                turns.push_back({static_cast<int>(i), static_cast<int>(j)});
            }
        }
    }

    std::vector<std::pair<int, int>> turns;  // the turn-round links

    bool turnsRound(int u, int v) const {
        return std::find(turns.begin(), turns.end(), std::pair{u, v}) != turns.end();
    }

    // Far enough from its city's crossing and edges for a turn round, and from the places
    // beside the street (a mission point, a station) that the turn would sweep.
    bool awayFromEnds(size_t i) const {
        const PieceOf piece(*nodes[i]);
        if (!piece.city) return false;
        const hw::Vec3 c = piece.city->transform().position();
        const float out = std::max(std::abs(at[i].x - c.x), std::abs(at[i].z - c.z));
        return out > 30.f && out < 90.f;
    }
    bool roomToTurn(size_t i) const {
        if (!awayFromEnds(i)) return false;
        for (const hw::Vec3& place : keepClear) {
            hw::Vec3 d = place - at[i];
            d.y = 0.f;
            const float ahead = glm::dot(d, forward[i]);
            const float left = -glm::cross(forward[i], d).y;  // the turn sweeps the left
            if (ahead > -32.f && ahead < 20.f && left > -5.f && left < 22.f) return false;
        }
        return true;
    }
    std::vector<hw::Vec3> keepClear;

    // The waypoints the truck may start at, with what reaching each costs: ahead of the
    // truck and running its way; any near one when none is.
    std::vector<std::pair<int, float>> starts(const hw::Vec3& p, const hw::Vec3& f) const {
        std::vector<std::pair<int, float>> out;
        // Off the lanes far from them (after a knock), any lane within reach will do.
        for (int pass = 0; pass < 3 && out.empty(); ++pass)
            for (size_t i = 0; i < nodes.size(); ++i) {
                const hw::Vec3 d = at[i] - p;
                const float ahead = glm::dot(Flat(d), f) * glm::length(hw::Vec3(d.x, 0.f, d.z));
                const float across = glm::length(hw::Vec3(d.x, 0.f, d.z) - ahead * f);
                const float reach = pass == 0 ? StartReach : pass == 1 ? 2.f * StartReach : 90.f;
                if (glm::length(d) > reach) continue;
                if (pass == 0 && (ahead < 2.f || glm::dot(forward[i], f) < 0.3f)) continue;
                if (pass == 1 && (ahead < -3.f || glm::dot(forward[i], f) < -0.3f)) continue;
                if (pass == 2 && ahead < 3.f) continue;
                out.push_back({static_cast<int>(i), glm::length(d) + 3.f * across});
            }
        return out;
    }

    bool limited(size_t i) const {
        const PieceOf piece(*nodes[i]);
        return piece.city != nullptr || (piece.tile && piece.tile->speedLimit);
    }

    LanePlan::Point point(size_t i) const {
        LanePlan::Point p;
        p.node = nodes[i];
        p.at = at[i];
        p.limited = limited(i);
        if (const Waypoint* w = nodes[i]->getComponent<Waypoint>(); w && w->trafficNode)
            if (w->trafficLight) p.light = w->trafficLight->getComponent<TrafficLight>();
        return p;
    }

    // Dijkstra from the starts; `goal` gives the cost of ending at a waypoint (infinite
    // where the way cannot end). Returns the waypoints of the cheapest way, or nothing.
    template <class Goal>
    std::vector<int> search(const std::vector<std::pair<int, float>>& from, Goal goal) const {
        const size_t n = nodes.size();
        std::vector<float> cost(n, Unreached);
        std::vector<int> back(n, -1);
        using Entry = std::pair<float, int>;  // cost, node; n+1 for the end
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        for (auto [i, c] : from)
            if (c < cost[static_cast<size_t>(i)]) {
                cost[static_cast<size_t>(i)] = c;
                open.push({c, i});
            }
        float best = Unreached;
        int bestEnd = -1;
        while (!open.empty()) {
            auto [c, u] = open.top();
            open.pop();
            if (c >= best) break;
            if (c > cost[static_cast<size_t>(u)]) continue;
            const float end = goal(static_cast<size_t>(u));
            if (c + end < best) {
                best = c + end;
                bestEnd = u;
            }
            for (auto [v, step] : next[static_cast<size_t>(u)]) {
                if (c + step < cost[static_cast<size_t>(v)]) {
                    cost[static_cast<size_t>(v)] = c + step;
                    back[static_cast<size_t>(v)] = u;
                    open.push({c + step, v});
                }
            }
        }
        std::vector<int> way;
        for (int v = bestEnd; v >= 0; v = back[static_cast<size_t>(v)])
            way.push_back(v);
        return {way.rbegin(), way.rend()};
    }

    // The points of `way`, a turn round drawn out where the way takes one.
    void lay(LanePlan& plan, const std::vector<int>& way) const;

    // The link that leads most straight on from `i`, or -1.
    int straightOn(size_t i) const {
        int best = -1;
        float bestDot = -2.f;
        for (auto [v, step] : next[i]) {
            const float d = glm::dot(Flat(at[static_cast<size_t>(v)] - at[i]), forward[i]);
            if (d > bestDot) {
                bestDot = d;
                best = v;
            }
        }
        return best;
    }
};

// What stopping on `place` costs from waypoint position `at` facing `f`: infinite where
// the turn in would be too sharp or the place too far.
float TurnIn(const hw::Vec3& at, const hw::Vec3& f, const hw::Vec3& place) {
    hw::Vec3 d = place - at;
    d.y = 0.f;
    const float distance = glm::length(d);
    const float ahead = glm::dot(d, f);
    const float across = glm::length(d - ahead * f);
    if (distance > PlaceReach || ahead < std::max(3.f, 1.5f * across)) return Unreached;
    const bool left = glm::cross(f, d).y < 0.f;
    return distance + (left && across > 3.f ? LeftTurnIn : 0.f);
}

// A turn round to the left from `p` facing `f`: a little to the right first, then a
// half circle onto the lane running back, which it joins further on.
void AddTurnRound(LanePlan& plan, const hw::Vec3& p, const hw::Vec3& f) {
    const hw::Vec3 left(-f.z, 0.f, f.x);
    const hw::Vec3 start = p + 6.f * f - 2.f * left;
    const hw::Vec3 centre = start + TurnRadius * left;
    for (int step = 0; step <= 6; ++step) {
        const float a = glm::pi<float>() * static_cast<float>(step) / 6.f;
        LanePlan::Point pt;
        pt.at = centre - TurnRadius * left * std::cos(a) + TurnRadius * f * std::sin(a);
        pt.at.y = p.y;
        pt.limited = true;
        pt.turnRound = step == 0;
        plan.points.push_back(pt);
    }
}

void Graph::lay(LanePlan& plan, const std::vector<int>& way) const {
    for (size_t k = 0; k < way.size(); ++k) {
        const size_t i = static_cast<size_t>(way[k]);
        plan.points.push_back(point(i));
        if (k + 1 < way.size() && turnsRound(way[k], way[k + 1]))
            AddTurnRound(plan, at[i], forward[i]);
    }
}

}  // namespace

std::optional<LanePlan> LanePlan::ToNode(hw::Engine& engine, const hw::Vec3& from,
                                         const hw::Vec3& forward, const hw::GameObject& node,
                                         float beyond) {
    const Graph g(engine, from);
    auto target = g.index.find(&node);
    if (target == g.index.end()) return std::nullopt;
    const size_t goal = static_cast<size_t>(target->second);
    const hw::Vec3 f = Flat(forward);
    const std::vector<int> way =
        g.search(g.starts(from, f), [goal](size_t i) { return i == goal ? 0.f : Unreached; });
    if (way.empty()) return std::nullopt;
    LanePlan plan;
    g.lay(plan, way);
    // On along the lane, so that the road ahead is seen before the next plan.
    float more = 0.f;
    for (int i = way.back(); more < beyond;) {
        const int v = g.straightOn(static_cast<size_t>(i));
        if (v < 0) break;
        more += glm::distance(g.at[static_cast<size_t>(i)], g.at[static_cast<size_t>(v)]);
        plan.points.push_back(g.point(static_cast<size_t>(v)));
        i = v;
        if (plan.points.size() > 400) break;
    }
    return plan;
}

std::optional<LanePlan> LanePlan::ToPlace(hw::Engine& engine, const hw::Vec3& from,
                                          const hw::Vec3& forward, const hw::Vec3& place) {
    LanePlan plan;
    plan.stops = true;
    Point end;
    end.at = place;
    const hw::Vec3 f = Flat(forward);
    // Near enough to turn in from where the truck is.
    if (TurnIn(from, f, place) < Unreached && glm::distance(from, place) < 25.f) {
        plan.points.push_back(end);
        return plan;
    }
    const Graph g(engine, from);
    const std::vector<int> way = g.search(g.starts(from, f), [&](size_t i) {
        return g.crossing[i] ? Unreached : TurnIn(g.at[i], g.forward[i], place);
    });
    if (way.empty()) return std::nullopt;
    g.lay(plan, way);
    end.limited = plan.points.back().limited;
    plan.points.push_back(end);
    return plan;
}

bool LanePlan::refresh() {
    for (Point& p : points) {
        if (!p.node) continue;
        if (!p.node->activeInHierarchy()) return false;
        p.at = p.node->transform().position();
    }
    return true;
}

float LanePlan::lengthFrom(size_t i) const {
    float sum = 0.f;
    for (size_t k = i; k + 1 < points.size(); ++k)
        sum += glm::distance(points[k].at, points[k + 1].at);
    return sum;
}

}  // namespace haulway
