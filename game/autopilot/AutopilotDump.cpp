/*
 * Reports the autopilot's state as JSON and turns a console command into a drive. The command
 * checks for a truck, then resolves the goal, and either failure returns an error object early. A
 * successful start answers with the same report, plus the typed target.
 */
#include "game/autopilot/AutopilotDump.h"

#include <variant>

#include "engine/core/Engine.h"
#include "game/autopilot/Autopilot.h"
#include "game/drive/GameMaster.h"

namespace haulway {

hw::Json AutopilotDump(hw::Engine& engine) {
    const Autopilot* a = Autopilot::Find(engine);
    if (!a) return nullptr;
    // The target stays named after ARRIVED or STUCK, since only OFF counts as not engaged.
    hw::Json j{{"state", Autopilot::StateName(a->state())},
               {"target", a->engaged() ? hw::Json(a->goal().name) : hw::Json(nullptr)},
               {"route", a->route()},
               {"metresLeft", a->metresLeft()},
               {"targetSpeed", a->targetSpeed()},
               {"backOffs", a->backOffs()},
               {"timesStuck", a->timesStuck()}};
    if (a->goal().point) j["point"] = a->goal().point->path();
    // The next few points of the lane plan: waypoints by path, the place to stop on last.
    hw::Json ahead = hw::Json::array();
    // Without a plan the array stays empty. Heading for point 4 of 7 lists points 4, 5 and 6.
    if (const LanePlan* plan = a->lanePlan())
        for (size_t i = a->heading(); i < plan->points.size() && ahead.size() < 6; ++i) {
            const auto& pt = plan->points[i];
            ahead.push_back(pt.node ? hw::Json(pt.node->path())
                                    : hw::Json({pt.at.x, pt.at.y, pt.at.z}));
        }
    j["ahead"] = ahead;
    if (a->state() == Autopilot::State::STUCK) j["reason"] = a->stuckReason();
    return j;
}

hw::Json AutopilotCommand(hw::Engine& engine, const std::vector<std::string>& args) {
    std::string target;
    for (const std::string& word : args)
        target += (target.empty() ? "" : " ") + word;
    // Handled before the truck check, so it works without a truck, and Find avoids making an
    // autopilot just to stop it.
    if (target == "off") {
        if (Autopilot* a = Autopilot::Find(engine)) a->off();
        return {{"autopilot", "off"}};
    }
    if (!GameMaster::instance || !GameMaster::instance->vehicle())
        return {{"error", "autopilot: no truck to drive"}};
    // Resolved before Of and driveTo, so a bad target leaves a drive under way untouched.
    auto goal = AutopilotGoal::Resolve(engine, target);
    if (auto* why = std::get_if<std::string>(&goal)) return {{"error", "autopilot: " + *why}};
    Autopilot& a = Autopilot::Of(engine);
    a.driveTo(std::get<AutopilotGoal>(std::move(goal)));
    hw::Json j = AutopilotDump(engine);
    j["autopilot"] = target;
    return j;
}

}  // namespace haulway
