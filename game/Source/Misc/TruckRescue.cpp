#include "game/Source/Misc/TruckRescue.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/vehicle/VehicleController.h"
#include "game/Source/Masters/GameMaster.h"
#include "game/Source/Misc/TruckPlacement.h"

namespace haulway {
namespace {

constexpr float UprightUp = 0.9f;  // the truck's up axis this close to vertical: on its wheels
constexpr float TippedUp = 0.5f;   // and below this: on its side or roof
constexpr float StillSpeed = 5.f;  // speedometer units

}  // namespace

void TruckRescue::Update() {
    GameMaster* gm = GameMaster::instance.get();
    hw::GameObject* truck = gm ? gm->playerCar.get() : nullptr;
    if (truck != truck_.get()) {
        // A new or changed truck: it is where the game has just put it.
        truck_ = truck;
        haveSafe_ = false;
        tipped_ = 0.f;
    }
    const hw::VehicleController* vc = gm ? gm->vehicle() : nullptr;
    const float dt = engine().time().deltaTime;
    if (!truck || !vc || !(dt > 0.f)) return;

    const hw::Transform& t = truck->transform();
    const bool onWheels = t.up().y > UprightUp && !vc->wheels().empty() &&
                          vc->groundedWheels() == static_cast<int>(vc->wheels().size());
    sinceRecord_ += dt;
    if (onWheels) {
        // On its wheels it needs no help, wherever it is (a teleport may land it far below).
        if (!haveSafe_ || sinceRecord_ >= recordInterval) {
            haveSafe_ = true;
            sinceRecord_ = 0.f;
            safePosition_ = t.position();
            safeHeading_ = t.eulerAngles().y;
        }
        tipped_ = 0.f;
        return;
    }
    tipped_ = t.up().y < TippedUp && vc->speed() < StillSpeed ? tipped_ + dt : 0.f;
    if (!haveSafe_) return;
    if (t.position().y < safePosition_.y - fallDepth || tipped_ > tippedSeconds) rescue(*truck);
}

void TruckRescue::rescue(hw::GameObject& truck) {
    hw::Log::Info("The truck is put back where it last stood on its wheels");
    PlaceTruck(truck, safePosition_, safeHeading_);
    tipped_ = 0.f;
    ++rescues_;
}

const hw::ExposedType& TruckRescue::Exposed() {
    static const auto table =
        hw::Exposure<TruckRescue>("TruckRescue")
            .field("fallDepth", &TruckRescue::fallDepth)
            .field("tippedSeconds", &TruckRescue::tippedSeconds)
            .field("recordInterval", &TruckRescue::recordInterval)
            .property("rescues", [](const TruckRescue& r) { return r.rescues(); });
    return table;
}

}  // namespace haulway
