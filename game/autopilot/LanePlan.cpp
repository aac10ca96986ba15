#include "game/autopilot/LanePlan.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "game/autopilot/AutopilotGoal.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/Waypoint.h"
#include "game/world/City.h"
#include "game/world/Tile.h"

namespace haulway {
namespace {

constexpr float Unreached = std::numeric_limits<float>::infinity();
constexpr float StartReach = 30.f;  // metres from the truck to a waypoint to start at
constexpr float PlaceReach = 50.f;  // metres from a waypoint to a place it turns in to
constexpr float AcrossCost = 15.f;  // metres a way across the lane running back counts for
// A way in to a place across the lane running back (where cars queue for the light) counts
// for this many metres: it turns round first and comes in from the right where it can.
constexpr float InAcrossCost = 120.f;
constexpr float LongestLink = 40.f;    // a longer link is to a piece parked elsewhere
constexpr float TurnRoundCost = 40.f;  // metres a turn round counts for beyond its length
constexpr float PointStep = 1.5f;      // metres between the points of a drawn way
constexpr float Roomier = 1.15f;       // a drawn turn is this much wider than the tightest
constexpr int MostStarts = 12;         // waypoints weighed to start at
// How much wider than the drawn turns a turn round may be, tightest first.
constexpr float TurnWidths[] = {1.f, 1.3f, 1.6f};

float FlatDistance(const hw::Vec3& a, const hw::Vec3& b) {
    return glm::length(hw::Vec3(a.x - b.x, 0.f, a.z - b.z));
}

hw::Vec3 Flat(hw::Vec3 v) {
    v.y = 0.f;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : hw::Vec3(0.f, 0.f, 1.f);
}

hw::Vec3 LeftOf(const hw::Vec3& f) {
    return {-f.z, 0.f, f.x};
}

// How far `p` lies to the left of the line through `a` facing `f`, and ahead along it.
float Left(const hw::Vec3& a, const hw::Vec3& f, const hw::Vec3& p) {
    return glm::dot(p - a, LeftOf(f));
}
float Ahead(const hw::Vec3& a, const hw::Vec3& f, const hw::Vec3& p) {
    hw::Vec3 d = p - a;
    d.y = 0.f;
    return glm::dot(d, f);
}

float Length(const std::vector<hw::Vec3>& way) {
    float sum = 0.f;
    for (size_t k = 1; k < way.size(); ++k)
        sum += FlatDistance(way[k - 1], way[k]);
    return sum;
}

// The tightest radius along `way` (metres), from the turn between its chords.
float TightestRadius(const std::vector<hw::Vec3>& way) {
    float tightest = Unreached;
    for (size_t k = 1; k + 1 < way.size(); ++k) {
        const hw::Vec3 in = Flat(way[k] - way[k - 1]), out = Flat(way[k + 1] - way[k]);
        const float turn = std::acos(std::clamp(glm::dot(in, out), -1.f, 1.f));
        if (turn < 1e-4f) continue;
        const float span =
            0.5f * (FlatDistance(way[k], way[k - 1]) + FlatDistance(way[k + 1], way[k]));
        tightest = std::min(tightest, span / turn);
    }
    return tightest;
}

// A smooth way from `a` facing `fa` to `b` facing `fb` (a cubic curve whose ends point
// along the two headings), in points about PointStep apart, `a` left out. Of a few
// bulges, the one that turns least tightly; empty when even that turns tighter than
// `radius`.
std::vector<hw::Vec3> Bridge(const hw::Vec3& a, const hw::Vec3& fa, const hw::Vec3& b,
                             const hw::Vec3& fb, float radius) {
    const float chord = FlatDistance(a, b);
    if (chord < 0.5f) return {b};
    std::vector<hw::Vec3> best;
    float bestRadius = 0.f;
    for (float share : {0.35f, 0.5f, 0.65f}) {
        const float k = std::clamp(share * chord, 1.f, 30.f);
        const hw::Vec3 p1 = a + k * fa, p2 = b - k * fb;
        const int n = std::max(2, static_cast<int>(std::ceil(1.3f * chord / PointStep)));
        std::vector<hw::Vec3> way;
        way.push_back(a);
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n), u = 1.f - t;
            way.push_back(u * u * u * a + 3.f * u * u * t * p1 + 3.f * u * t * t * p2 +
                          t * t * t * b);
        }
        const float r = TightestRadius(way);
        if (r > bestRadius) {
            bestRadius = r;
            best = std::move(way);
        }
    }
    if (bestRadius < radius) return {};
    best.erase(best.begin());
    return best;
}

// A turn round to the left from `a` facing `f` onto a lane `across` metres to its left
// running back: a swing to the right first where the lane is nearer than the turn is
// wide, then a half circle; `a` left out, the end facing back.
std::vector<hw::Vec3> TurnRoundWay(const hw::Vec3& a, const hw::Vec3& f, float across,
                                   float radius) {
    const hw::Vec3 left = LeftOf(f);
    const float r = std::max(radius, 0.5f * across);
    const float swing = 2.f * r - across;  // to the right before the half circle
    std::vector<hw::Vec3> way;
    hw::Vec3 start = a;
    if (swing > 0.3f) {
        const float run = std::max(8.f, 2.2f * std::sqrt(swing * r));
        start = a + run * f - swing * left;
        way = Bridge(a, f, start, f, radius);
        if (way.empty()) return {};
    }
    const hw::Vec3 centre = start + r * left;
    const int n = std::max(6, static_cast<int>(std::ceil(glm::pi<float>() * r / PointStep)));
    for (int i = 1; i <= n; ++i) {
        const float th = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        hw::Vec3 p = centre - r * left * std::cos(th) + r * f * std::sin(th);
        p.y = a.y;
        way.push_back(p);
    }
    return way;
}

// The shown waypoints and the links between them that lead on.
struct Graph {
    const LanePlan::Setting& s;
    std::vector<hw::GameObject*> nodes;
    std::vector<hw::Vec3> at, forward;
    std::vector<std::vector<std::pair<int, float>>> next;
    std::unordered_map<const hw::GameObject*, int> index;
    std::vector<bool> crossing;  // a stop line before a crossing
    std::vector<bool> inCity;
    std::vector<const PlanMemory::TurnRound*> turnFrom;  // a turn round's link from a node
    const float radius;                                  // of the turns it draws

    // `place`: where the way ends, if on a place off the lanes.
    explicit Graph(const LanePlan::Setting& setting, const hw::Vec3* place = nullptr)
        : s(setting), radius(Roomier * setting.truck.tightestRadius) {
        s.memory.obstacles.refresh();
        std::vector<hw::Vec2> allowed{{s.from.x, s.from.z}};
        if (place) allowed.push_back({place->x, place->z});
        s.memory.obstacles.keepOffPlacesBut(std::move(allowed));
        nodes = s.engine.findAllWithTag("Node");
        for (size_t i = 0; i < nodes.size(); ++i) {
            index[nodes[i]] = static_cast<int>(i);
            at.push_back(nodes[i]->transform().position());
            forward.push_back(Flat(nodes[i]->transform().forward()));
            inCity.push_back(PieceOf(*nodes[i]).city != nullptr);
            const Waypoint* w = nodes[i]->getComponent<Waypoint>();
            crossing.push_back(w && w->trafficNode);
        }
        next.resize(nodes.size());
        turnFrom.assign(nodes.size(), nullptr);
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
        // In a city the truck may turn round on the open ground beside a street, where
        // there is room for it and its trailer: onto the lane running back.
        if (s.truck.towing != s.memory.turnsTowing || s.margin != s.memory.turnsMargin) {
            s.memory.turns.clear();
            s.memory.turnsTowing = s.truck.towing;
            s.memory.turnsMargin = s.margin;
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!inCity[i] || crossing[i] || !awayFromEnds(i)) continue;
            const PlanMemory::TurnRound& turn = turnRound(i);
            if (!turn.room) continue;
            auto it = index.find(turn.onto.get());
            if (it == index.end()) continue;
            next[i].push_back({it->second, Length(turn.way) + TurnRoundCost});
            turnFrom[i] = &turn;
        }
    }

    // Far enough from its city's crossing and edges for a turn round.
    bool awayFromEnds(size_t i) const {
        const PieceOf piece(*nodes[i]);
        if (!piece.city) return false;
        const hw::Vec3 c = piece.city->transform().position();
        const float out = std::max(std::abs(at[i].x - c.x), std::abs(at[i].z - c.z));
        return out > 24.f && out < 95.f;
    }

    // The lane running back beside node `i`: the nearest waypoint there facing the other
    // way, 2 to 8 metres to its left; -1 if none.
    int laneBack(size_t i, const hw::Vec3& from, float nearAhead, float& across) const {
        int best = -1;
        float bestScore = Unreached;
        for (size_t j = 0; j < nodes.size(); ++j) {
            if (glm::dot(forward[j], forward[i]) > -0.9f) continue;
            const float left = Left(from, forward[i], at[j]);
            const float ahead = Ahead(from, forward[i], at[j]);
            if (left < 2.f || left > 8.f || std::abs(ahead - nearAhead) > 12.f) continue;
            const float score = std::abs(ahead - nearAhead);
            if (score < bestScore) {
                bestScore = score;
                best = static_cast<int>(j);
                across = left;
            }
        }
        return best;
    }

    // The turn round from node `i`, looked for once.
    const PlanMemory::TurnRound& turnRound(size_t i) {
        auto [it, made] = s.memory.turns.try_emplace(nodes[i]);
        PlanMemory::TurnRound& turn = it->second;
        if (!made) return turn;
        float across = 0.f;
        if (laneBack(i, at[i], 0.f, across) < 0) return turn;
        // The trailer comes to the turn in line with the lane.
        TruckShape truck = s.truck;
        truck.trailerHeading = std::atan2(forward[i].x, forward[i].z);
        for (float wider : TurnWidths) {
            std::vector<hw::Vec3> way = TurnRoundWay(at[i], forward[i], across, wider * radius);
            if (way.empty()) continue;
            // On along the lane running back: the first waypoint a few metres on from where
            // the half circle ends.
            const hw::Vec3 end = way.back();
            int onto = -1;
            float nearest = Unreached;
            for (size_t j = 0; j < nodes.size(); ++j) {
                if (glm::dot(forward[j], forward[i]) > -0.9f) continue;
                const float side = std::abs(Left(end, -forward[i], at[j]));
                const float ahead = Ahead(end, -forward[i], at[j]);
                if (side > 1.5f || ahead < 4.f || ahead > 16.f) continue;
                if (ahead < nearest) {
                    nearest = ahead;
                    onto = static_cast<int>(j);
                }
            }
            if (onto < 0) continue;
            std::vector<hw::Vec3> from{at[i]};
            from.insert(from.end(), way.begin(), way.end());
            from.push_back(at[static_cast<size_t>(onto)]);
            if (!truck.clearAlong(from, s.memory.obstacles, s.margin)) continue;
            turn.room = true;
            turn.onto = nodes[static_cast<size_t>(onto)];
            const hw::Transform& t = nodes[i]->transform();
            for (const hw::Vec3& p : way)
                turn.way.push_back(t.inverseTransformPoint(p));
            return turn;
        }
        return turn;
    }

    struct Start {
        int node = -1;
        float cost = Unreached;
        std::vector<hw::Vec3> way;  // from the truck to the waypoint, the truck left out
        float crosses = 0.f;
    };

    // The waypoints the truck may start at, each with its way there and what it costs:
    // ahead of the truck and running its way, or by a turn round onto
    // a lane running back. Only ways that keep clear of the fixed things count.
    std::vector<Start> starts() const {
        const hw::Vec3 p = s.from, f = Flat(s.forward);
        // On a lane, it keeps to it through the next crossing (and its light); standing
        // off the lanes (on a station's pad) it may join a lane beyond the crossing.
        const bool onLane = alongALane(p, f);
        std::vector<std::pair<float, int>> near;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const float d = FlatDistance(at[i], p);
            if (d > 2.f * StartReach) continue;
            const float ahead = Ahead(p, f, at[i]);
            const float along = glm::dot(forward[i], f);
            if (along > -0.2f && ahead > 2.f && !(onLane && crossingBefore(p, f, ahead))) {
                near.push_back({d + 3.f * std::abs(Left(p, f, at[i])), static_cast<int>(i)});
            } else if (along < -0.8f && ahead > -4.f && ahead < 25.f) {
                const float left = Left(p, f, at[i]);
                if (left > 2.f && left < 2.f * radius + 8.f)
                    near.push_back({d + TurnRoundCost, static_cast<int>(i)});
            }
        }
        std::sort(near.begin(), near.end());
        std::vector<Start> out;
        for (auto [score, i] : near) {
            if (static_cast<int>(out.size()) >= MostStarts) break;
            const size_t n = static_cast<size_t>(i);
            Start start;
            start.node = i;
            if (glm::dot(forward[n], f) > -0.5f) {
                start.way = Bridge(p, f, at[n], forward[n], radius);
                if (start.way.empty()) continue;
                const float left = Left(p, f, at[n]);
                // Over to a lane on the left: across the one running back, if there is one.
                if (left > 2.5f && laneBackBetween(p, f, left)) start.crosses = left;
            } else {
                // A turn round: the tightest of a few that keeps clear (a trailer folds
                // less in a wider one, where there is the room).
                start.crosses = Left(p, f, at[n]) + 2.f;
                for (float wider : TurnWidths) {
                    std::vector<hw::Vec3> way =
                        TurnRoundWay(p, f, Left(p, f, at[n]), wider * radius);
                    if (way.empty()) continue;
                    std::vector<hw::Vec3> on = Bridge(way.back(), -f, at[n], forward[n], radius);
                    if (on.empty()) continue;
                    way.insert(way.end(), on.begin(), on.end());
                    std::vector<hw::Vec3> whole{p};
                    whole.insert(whole.end(), way.begin(), way.end());
                    if (s.truck.clearAlong(whole, s.memory.obstacles, s.margin)) {
                        start.way = std::move(way);
                        break;
                    }
                }
                if (start.way.empty()) continue;
            }
            std::vector<hw::Vec3> whole{p};
            whole.insert(whole.end(), start.way.begin(), start.way.end());
            if (!s.truck.clearAlong(whole, s.memory.obstacles, s.margin)) continue;
            start.cost = Length(whole) + (start.crosses > 0.f ? AcrossCost : 0.f) +
                         (glm::dot(forward[n], f) < -0.5f ? TurnRoundCost : 0.f);
            out.push_back(std::move(start));
        }
        return out;
    }

    // Whether `p` facing `f` stands on a lane running its way.
    bool alongALane(const hw::Vec3& p, const hw::Vec3& f) const {
        for (size_t j = 0; j < nodes.size(); ++j)
            if (glm::dot(forward[j], f) > 0.8f && std::abs(Left(p, f, at[j])) < 3.f &&
                std::abs(Ahead(p, f, at[j])) < 20.f)
                return true;
        return false;
    }

    // Whether a crossing's stop line lies on the street ahead of `p` (facing `f`) within
    // `ahead` metres: a way drawn past it would skip its light.
    bool crossingBefore(const hw::Vec3& p, const hw::Vec3& f, float ahead) const {
        for (size_t j = 0; j < nodes.size(); ++j) {
            if (!crossing[j]) continue;
            const float a = Ahead(p, f, at[j]);
            if (a > 0.f && a < ahead - 0.5f && std::abs(Left(p, f, at[j])) < 10.f) return true;
        }
        return false;
    }

    // Whether lanes running against the heading `f` lie between `p` and `left` metres to
    // its left, near it.
    bool laneBackBetween(const hw::Vec3& p, const hw::Vec3& f, float left) const {
        for (size_t j = 0; j < nodes.size(); ++j) {
            if (glm::dot(forward[j], f) > -0.8f) continue;
            const float l = Left(p, f, at[j]), a = Ahead(p, f, at[j]);
            if (l > 0.5f && l < left + 1.f && a > -10.f && a < 40.f) return true;
        }
        return false;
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

    // A drawn point at `where`, going with waypoint `i`.
    LanePlan::Point drawn(size_t i, const hw::Vec3& where) const {
        LanePlan::Point p;
        p.node = nodes[i];
        p.at = where;
        p.local = nodes[i]->transform().inverseTransformPoint(where);
        p.drawn = true;
        p.limited = limited(i);
        return p;
    }

    // Dijkstra from the starts; `goal` gives the cost of ending at a waypoint (infinite
    // where the way cannot end). Returns the waypoints of the cheapest way, or nothing.
    template <class Goal>
    std::vector<int> search(const std::vector<Start>& from, Goal goal) const {
        const size_t n = nodes.size();
        std::vector<float> cost(n, Unreached);
        std::vector<int> back(n, -1);
        using Entry = std::pair<float, int>;  // cost, node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        for (const Start& st : from)
            if (st.cost < cost[static_cast<size_t>(st.node)]) {
                cost[static_cast<size_t>(st.node)] = st.cost;
                open.push({st.cost, st.node});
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

    // The plan of `way` from the truck: its start's way onto the first waypoint, then the
    // waypoints, a turn round drawn out where the way takes one.
    LanePlan lay(const std::vector<Start>& from, const std::vector<int>& way) const {
        LanePlan plan;
        LanePlan::Point truck;
        truck.at = s.from;
        plan.points.push_back(truck);
        const Start* start = nullptr;
        for (const Start& st : from)
            if (st.node == way.front()) start = &st;
        if (start) {
            plan.points.front().crosses = start->crosses;
            for (size_t k = 0; k + 1 < start->way.size(); ++k)
                plan.points.push_back(drawn(static_cast<size_t>(start->node), start->way[k]));
        }
        for (size_t k = 0; k < way.size(); ++k) {
            const size_t i = static_cast<size_t>(way[k]);
            plan.points.push_back(point(i));
            const PlanMemory::TurnRound* turn = turnFrom[i];
            if (k + 1 < way.size() && turn &&
                turn->onto.get() == nodes[static_cast<size_t>(way[k + 1])]) {
                plan.points.back().crosses = 8.f;
                for (const hw::Vec3& local : turn->way) {
                    LanePlan::Point p = drawn(i, nodes[i]->transform().transformPoint(local));
                    p.local = local;
                    plan.points.push_back(p);
                }
            }
        }
        plan.points.front().limited = plan.points.size() > 1 && plan.points[1].limited;
        return plan;
    }

    // The link that leads most straight on from `i`, or -1.
    int straightOn(size_t i) const {
        int best = -1;
        float bestDot = -2.f;
        for (auto [v, step] : next[i]) {
            if (turnFrom[i] && turnFrom[i]->onto.get() == nodes[static_cast<size_t>(v)]) continue;
            const float d = glm::dot(Flat(at[static_cast<size_t>(v)] - at[i]), forward[i]);
            if (d > bestDot) {
                bestDot = d;
                best = v;
            }
        }
        return best;
    }

    // Adds to `plan` the points most straight on from node `from` for `metres`.
    void goStraightOn(LanePlan& plan, int from, float metres) const {
        float more = 0.f;
        for (int i = from; more < metres;) {
            const int v = straightOn(static_cast<size_t>(i));
            if (v < 0) break;
            more += glm::distance(at[static_cast<size_t>(i)], at[static_cast<size_t>(v)]);
            plan.points.push_back(point(static_cast<size_t>(v)));
            i = v;
            if (plan.points.size() > 400) break;
        }
    }
};

// With a trailer, a sharp right turn of the lanes is begun later, so that the trailer,
// which cuts inside, keeps clear of the corner: the first of a few later starts that does.
void WidenTurns(LanePlan& plan, const TruckShape& truck, const FixedObstacles& obstacles) {
    if (!truck.towing) return;
    for (size_t i = 2; i + 1 < plan.points.size(); ++i) {
        const hw::Vec3 in = Flat(plan.points[i].at - plan.points[i - 1].at);
        const hw::Vec3 out = Flat(plan.points[i + 1].at - plan.points[i].at);
        if (plan.points[i].drawn || glm::dot(in, out) > std::cos(glm::radians(50.f)) ||
            glm::cross(in, out).y <= 0.f)
            continue;
        const size_t from = i > 4 ? i - 4 : 1, to = std::min(plan.points.size(), i + 6);
        float chosen = 3.5f;
        for (float later : {3.5f, 5.5f, 7.5f}) {
            std::vector<hw::Vec3> way;
            for (size_t k = from; k < to; ++k) {
                way.push_back(plan.points[k].at);
                if (k == i) way.push_back(plan.points[i].at + later * in);
            }
            if (truck.clearAlong(way, obstacles, 0.2f)) {
                chosen = later;
                break;
            }
        }
        LanePlan::Point wide = plan.points[i];
        wide.light = {};
        wide.drawn = true;
        wide.at += chosen * in;
        wide.local = wide.node ? wide.node->transform().inverseTransformPoint(wide.at) : wide.at;
        plan.points.insert(plan.points.begin() + static_cast<long>(i) + 1, wide);
        ++i;
    }
}

}  // namespace

std::optional<LanePlan> LanePlan::ToNode(const Setting& s, const hw::GameObject& node,
                                         float beyond) {
    Graph g(s);
    auto target = g.index.find(&node);
    if (target == g.index.end()) return std::nullopt;
    const size_t goal = static_cast<size_t>(target->second);
    const std::vector<Graph::Start> from = g.starts();
    const std::vector<int> way =
        g.search(from, [goal](size_t i) { return i == goal ? 0.f : Unreached; });
    if (way.empty()) return std::nullopt;
    LanePlan plan = g.lay(from, way);
    // On along the lane, so that the road ahead is seen before the next plan.
    g.goStraightOn(plan, way.back(), beyond);
    WidenTurns(plan, s.truck, s.memory.obstacles);
    return plan;
}

std::optional<LanePlan> LanePlan::Onward(const Setting& s, float metres) {
    Graph g(s);
    const std::vector<Graph::Start> from = g.starts();
    const Graph::Start* best = nullptr;
    for (const Graph::Start& st : from)
        if (!best || st.cost < best->cost) best = &st;
    if (!best) return std::nullopt;
    const std::vector<int> way{best->node};
    LanePlan plan = g.lay(from, way);
    g.goStraightOn(plan, way.back(), metres);
    WidenTurns(plan, s.truck, s.memory.obstacles);
    return plan;
}

std::optional<LanePlan> LanePlan::ToPlace(const Setting& s, const hw::Vec3& place) {
    Graph g(s, &place);
    const float radius = g.radius;
    // The ways in from the waypoints near the place: from the lane to stop on it facing
    // along the street, across the lane running back where it lies on the left.
    struct In {
        std::vector<hw::Vec3> way;
        float cost = Unreached;
        float crosses = 0.f;
    };
    std::unordered_map<size_t, In> ins;
    for (size_t i = 0; i < g.nodes.size(); ++i) {
        if (g.crossing[i] || FlatDistance(g.at[i], place) > PlaceReach) continue;
        const hw::Vec3& f = g.forward[i];
        const float ahead = Ahead(g.at[i], f, place), left = Left(g.at[i], f, place);
        if (ahead < 10.f || std::abs(left) > 22.f) continue;
        hw::Vec3 end = place;
        end.y = g.at[i].y;
        In in;
        in.way = Bridge(g.at[i], f, end, f, radius);
        if (in.way.empty()) continue;
        std::vector<hw::Vec3> whole{g.at[i]};
        whole.insert(whole.end(), in.way.begin(), in.way.end());
        if (!s.truck.clearAlong(whole, s.memory.obstacles, s.margin)) continue;
        if (left > 2.5f && g.laneBackBetween(g.at[i], f, left)) in.crosses = left;
        in.cost = Length(whole) + (in.crosses > 0.f ? InAcrossCost : 0.f);
        ins[i] = std::move(in);
    }
    LanePlan plan;
    // Near enough to stop on it from where the truck stands, facing along it.
    {
        const hw::Vec3 f = Flat(s.forward);
        if (Ahead(s.from, f, place) > 6.f && FlatDistance(s.from, place) < 25.f) {
            std::vector<hw::Vec3> way = Bridge(s.from, f, place, f, radius);
            std::vector<hw::Vec3> whole{s.from};
            whole.insert(whole.end(), way.begin(), way.end());
            if (!way.empty() && s.truck.clearAlong(whole, s.memory.obstacles, s.margin)) {
                Point truck;
                truck.at = s.from;
                plan.points.push_back(truck);
                for (const hw::Vec3& p : way) {
                    Point pt;
                    pt.at = p;
                    pt.drawn = true;
                    plan.points.push_back(pt);
                }
                plan.points.back().at = place;
                plan.stops = true;
                return plan;
            }
        }
    }
    if (ins.empty()) return std::nullopt;
    const std::vector<Graph::Start> from = g.starts();
    const std::vector<int> way = g.search(from, [&](size_t i) {
        auto it = ins.find(i);
        return it == ins.end() ? Unreached : it->second.cost;
    });
    if (way.empty()) return std::nullopt;
    plan = g.lay(from, way);
    const size_t last = static_cast<size_t>(way.back());
    const In& in = ins.at(last);
    plan.points.back().crosses = in.crosses;
    for (const hw::Vec3& p : in.way)
        plan.points.push_back(g.drawn(last, p));
    Point& end = plan.points.back();
    end.node = {};
    end.at = place;
    plan.stops = true;
    WidenTurns(plan, s.truck, s.memory.obstacles);
    return plan;
}

bool LanePlan::refresh(size_t from, float reach) {
    float ahead = 0.f;
    for (size_t k = from; k < points.size() && ahead < reach; ++k) {
        Point& p = points[k];
        if (p.node) {
            if (!p.node->activeInHierarchy()) return false;
            p.at = p.drawn ? p.node->transform().transformPoint(p.local)
                           : p.node->transform().position();
        }
        if (k > from) ahead += glm::distance(p.at, points[k - 1].at);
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
