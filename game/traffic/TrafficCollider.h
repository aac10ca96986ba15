#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace hw {
class SphereCollider;
}

namespace haulway {

class TrafficManager;

// The traffic sphere: rides ahead of the player's truck, hands the waypoints that
// come into it to the manager as spawn points, and returns to the pool the cars
// that leave it.
class TrafficCollider : public hw::Behaviour {
  public:
    hw::Handle<TrafficManager> trafMan;

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;

  private:
    hw::SphereCollider* sphere() const;
};

}  // namespace haulway
