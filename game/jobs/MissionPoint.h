#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace haulway {

class City;
class MissionMaster;

// A job pick-up and delivery point of a city, with its trigger volume: the
// player's truck driving in opens the job screen, or delivers the running job
// when this is its delivery point.
class MissionPoint : public hw::Behaviour {
  public:
    hw::Handle<City> city;
    hw::Handle<MissionMaster> mm;
    hw::Handle<hw::GameObject> getjobText;

    // The point came back at the end of a job, perhaps around the standing truck: it
    // asks again only once the truck has left it.
    void AskOnceLeft();

    static const hw::ExposedType& Exposed();

  protected:
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;

  private:
    // After AskOnceLeft: an entry in the first physics step is the truck that stood in
    // the point as it came back (Appearing), and the point keeps quiet until the truck
    // leaves (UntilLeft); without one, the truck was elsewhere.
    enum class Hold { None, Appearing, UntilLeft };
    Hold hold_ = Hold::None;
    int heldSteps_ = 0;
};

}  // namespace haulway
