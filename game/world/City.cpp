/*
 * Shows and hides one city piece and sets which of its mission points stand. Activate and
 * Deactivate, called by the tiles master and the roads, hand the meshes, trigger volume and block
 * to PieceParts and keep `active` in step. The player's entry into the trigger goes to the master,
 * which then shows the road ends at this city.
 */
#include "game/world/City.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/base/GameEvents.h"
#include "game/base/JobServices.h"
#include "game/save/Mission.h"
#include "game/world/PieceParts.h"
#include "game/world/TilesMaster.h"

namespace haulway {

void City::Start() {
    // The defaults must be saved before the first MoveToConnector, which puts a connector back at
    // them after moving its piece.
    for (auto& c : connectors)
        if (c) c->SaveDefaults();
    // TilesMaster::Initialize waits until no piece is active, so this also lets the world start.
    Deactivate();
}

void City::OnTriggerEnter(hw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (TilesMaster::instance)
        TilesMaster::instance->ShowCityNeighbors(*this, TilesMaster::FarTiles::Spread);
}

hw::BoxCollider* City::trigger() const {
    return gameObject().getComponent<hw::BoxCollider>();
}

void City::Activate() {
    PieceParts::Show(gameObject(), meshes, trigger(), cityBlockPrefab, cityBlockTransform,
                     cityBlock);
    // Set before PieceShown goes out, so that a listener asking the city finds it shown.
    active = true;
    CheckMissionPoints();
    engine().events().publish(PieceShown{this, nullptr});
}

void City::Deactivate() {
    PieceParts::Hide(meshes, trigger(), cityBlock);
    active = false;
}

void City::CheckMissionPoints() {
    // A scene without a mission flow has no job to show them for.
    const JobServices* jobs = JobServices::Of(engine());
    if (!jobs) return;
    const Mission* job = jobs->runningJob();
    // Stays null without a job or a finish point. A job that ends in another city matches no point
    // here, so this city's points are all hidden.
    const MissionPoint* delivery = job ? job->finishPoint() : nullptr;
    for (auto& point : missionPoints) {
        if (!point) continue;
        hw::GameObject* label = jobs->pointLabel(*point);
        if (!job) {
            jobs->pointObject(*point).setActive(true);
            if (label) label->setActive(true);
        } else if (point.get() == delivery) {
            // The delivery point stands as the job's target, without its invitation: also
            // one that an earlier job hid (a job taken in this city to another hides them all).
            jobs->pointObject(*point).setActive(true);
            if (label) label->setActive(false);
        } else {
            // Only the point's object is switched; its label keeps its own state until one of the
            // branches above sets it.
            jobs->pointObject(*point).setActive(false);
        }
    }
}

const hw::ExposedType& City::Exposed() {
    static const auto table =
        hw::Exposure<City>("City")
            .field("location", &City::location)
            .field("connectors", &City::connectors)
            .field("spawnPoint", &City::spawnPoint)
            .field("missionPoints", &City::missionPoints)
            .field("neighbors", &City::neighbors)
            .field("mapPoint", &City::mapPoint)
            .field("meshes", &City::meshes)
            .property("cityBlockPrefab", [](const City& c) { return c.cityBlockPrefab.name; })
            .field("cityBlockTransform", &City::cityBlockTransform)
            .field("cityBlock", &City::cityBlock)
            .field("active", &City::active)
            .operation("Activate", &City::Activate)
            .operation("Deactivate", &City::Deactivate)
            .operation("CheckMissionPoints", &City::CheckMissionPoints);
    return table;
}

}  // namespace haulway
