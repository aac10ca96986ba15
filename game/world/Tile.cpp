/*
 * Shows and hides one road tile and passes the player's entry on to the tiles master. A hide may
 * be immediate or deferred: a deferred one leaves the tile shown and `active` until settle hides
 * and parks it, while Activate, Deactivate and keep each drop the wait.
 */
#include "game/world/Tile.h"

#include <optional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/base/GameEvents.h"
#include "game/world/PieceParts.h"
#include "game/world/Road.h"
#include "game/world/TilesMaster.h"

namespace haulway {

void Tile::Start() {
    // Saved before anything moves the tile, since MoveToConnector puts the connectors back at
    // these values.
    if (frontCon) frontCon->SaveDefaults();
    if (rearCon) rearCon->SaveDefaults();
    Deactivate();
}

void Tile::OnTriggerEnter(hw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (TilesMaster::instance)
        TilesMaster::instance->ShowRoad(*this, TilesMaster::FarTiles::Spread);
}

hw::BoxCollider* Tile::trigger() const {
    if (!trigger_) trigger_ = gameObject().getComponent<hw::BoxCollider>();
    return trigger_.get();
}

void Tile::Activate() {
    // A tile shown again must not be hidden by an earlier deferred request.
    hidePending_ = false;
    PieceParts::Show(gameObject(), meshes, trigger(), cityBlockPrefab, cityBlockTransform,
                     cityBlock);
    active = true;
    engine().events().publish(PieceShown{nullptr, this});
}

void Tile::Deactivate() {
    hidePending_ = false;
    PieceParts::Hide(meshes, trigger(), cityBlock);
    active = false;
}

void Tile::settle() {
    // Without a waiting hide this does nothing, so callers may settle a tile in any state.
    if (!hidePending_) return;
    Deactivate();
    // Hidden first and moved after, and only when it is not at the origin already, to spare the
    // physics world a move.
    if (transform().position() != hw::Vec3(0.f) || transform().rotation() != hw::math::Identity())
        transform().setPositionAndRotation(hw::Vec3(0.f), hw::math::Identity());
}

const hw::ExposedType& Tile::Exposed() {
    static const auto table =
        hw::Exposure<Tile>("Tile")
            .field("frontCon", &Tile::frontCon)
            .field("rearCon", &Tile::rearCon)
            .property("parentRoad",
                      [](const Tile& t) {
                          // Given by name, or as no value while the tile has no road.
                          return t.parentRoad ? std::optional<std::string>(t.parentRoad->name)
                                              : std::nullopt;
                      })
            .field("meshes", &Tile::meshes)
            .property("cityBlockPrefab", [](const Tile& t) { return t.cityBlockPrefab.name; })
            .field("cityBlockTransform", &Tile::cityBlockTransform)
            .field("cityBlock", &Tile::cityBlock)
            .field("active", &Tile::active)
            .field("speedLimit", &Tile::speedLimit)
            .operation("Activate", &Tile::Activate)
            .operation("Deactivate", &Tile::Deactivate);
    return table;
}

}  // namespace haulway
