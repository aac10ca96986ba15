/*
 * Places a road's tiles and end cities against each other and shows them. From a city, only the
 * end tile is put against the city's connector; from an entered end tile, the city there is put
 * against the tile and the rest of the chain follows outward. Whatever is already shown acts as
 * the fixed point, and the new piece is the one that moves.
 */
#include "game/world/Road.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/City.h"

namespace haulway {
namespace {

// Relies on the connector sitting directly below the city's root; with a connector that has no
// parent, or one whose parent is no city, the result is null.
City* OwnerCity(const hw::Handle<Connector>& con) {
    if (!con || !con->transform().parent()) return nullptr;
    return con->transform().parent()->gameObject().getComponent<City>();
}

}  // namespace

City* Road::startCity() const {
    return OwnerCity(startCityCon);
}

City* Road::finishCity() const {
    return OwnerCity(finishCityCon);
}

void Road::place(Tile& tile, Connector* moved, Connector* target) {
    // Set even when there is nothing to move against; a tile used by several roads belongs to the
    // one that placed it last.
    tile.parentRoad = this;
    if (moved && target) moved->MoveToConnector(*target);
}

void Road::ActivateRoad(Tile& tile) {
    const int n = static_cast<int>(tiles.size());
    const bool fromStart = n > 0 && tiles[0].get() == &tile;
    for (int k = 0; k < n; ++k)
        LayOutTile(fromStart ? k : n - 1 - k, fromStart);
    active = true;
}

void Road::LayOutTile(int i, bool fromStart) {
    const int n = static_cast<int>(tiles.size());
    if (i < 0 || i >= n) return;
    Tile* t = tiles[i].get();
    // A tile still waiting to be hidden counts as active at its old place. Settling parks it, so
    // that it is laid out anew instead of being skipped below.
    if (t) t->settle();
    // This also keeps the entered tile, which is already shown, where the truck is.
    if (!t || t->active) return;
    if (fromStart) {
        Tile* previous = i > 0 ? tiles[i - 1].get() : nullptr;
        Connector* target = i == 0     ? startCityCon.get()
                            : previous ? previous->frontCon.get()
                                       : nullptr;
        place(*t, t->rearCon.get(), target);
    } else {
        Tile* next = i < n - 1 ? tiles[i + 1].get() : nullptr;
        Connector* target = i == n - 1 ? finishCityCon.get() : next ? next->rearCon.get() : nullptr;
        place(*t, t->frontCon.get(), target);
    }
    // Shown only once placed, so that PieceShown goes out with the tile at its joint.
    t->Activate();
}

void Road::warnIfActive(const Tile& tile) const {
    if (tile.active) hw::Log::Error("Already activate!" + tile.gameObject().name());
}

void Road::ActivateFirstTile() {
    if (tiles.empty() || !tiles.front()) return;
    Tile& first = *tiles.front();
    // Settled before the check, so that a tile merely waiting to be hidden raises no error and
    // starts from the origin.
    first.settle();
    warnIfActive(first);
    first.Activate();
    if (first.rearCon && startCityCon) first.rearCon->MoveToConnector(*startCityCon);
    first.parentRoad = this;
}

void Road::ActivateLastTile() {
    if (tiles.empty() || !tiles.back()) return;
    Tile& last = *tiles.back();
    last.settle();
    warnIfActive(last);
    if (last.frontCon && finishCityCon) last.frontCon->MoveToConnector(*finishCityCon);
    last.parentRoad = this;
    last.Activate();
}

void Road::ShowStartCity() {
    City* city = startCity();
    // A city already shown is not moved.
    if (!city || city->active || tiles.empty() || !tiles.front()) return;
    if (startCityCon && tiles.front()->rearCon)
        startCityCon->MoveToConnector(*tiles.front()->rearCon);
    city->Activate();
}

void Road::ShowFinishCity() {
    City* city = finishCity();
    if (!city || city->active || tiles.empty() || !tiles.back()) return;
    if (finishCityCon && tiles.back()->frontCon)
        finishCityCon->MoveToConnector(*tiles.back()->frontCon);
    city->Activate();
}

void Road::Deactivate() {
    for (auto& t : tiles) {
        if (!t) continue;
        t->Deactivate();
        t->transform().setPositionAndRotation(hw::Vec3(0.f), hw::math::Identity());
    }
    // A RoadLayout still working on this road stops at its next step when it sees this cleared.
    active = false;
}

const hw::ExposedType& Road::Exposed() {
    static const auto table = hw::Exposure<Road>("Road")
                                  .field("name", &Road::name)
                                  .field("active", &Road::active)
                                  .field("startCityCon", &Road::startCityCon)
                                  .field("tiles", &Road::tiles)
                                  .field("finishCityCon", &Road::finishCityCon)
                                  .operation("ActivateFirstTile", &Road::ActivateFirstTile)
                                  .operation("ActivateLastTile", &Road::ActivateLastTile)
                                  .operation("ShowStartCity", &Road::ShowStartCity)
                                  .operation("ShowFinishCity", &Road::ShowFinishCity)
                                  .operation("Deactivate", &Road::Deactivate);
    return table;
}

}  // namespace haulway
