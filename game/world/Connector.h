#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/traffic/Waypoint.h"

namespace haulway {

// The joint at which two world pieces meet. It sits directly below its piece's
// root; moving it onto another connector moves and turns the whole piece and
// links the traffic lanes of both pieces across the joint.
class Connector : public hw::Behaviour {
  public:
    enum class Types { CITY = 0, FRONT = 1, REAR = 2 };

    hw::Vec3 defLocalPosition{0.f};
    hw::Vec3 defLocalRotation{0.f};  // local Euler angles, degrees
    Types type = Types::CITY;
    hw::Handle<Waypoint> rightOut;
    hw::Handle<Waypoint> leftOut;
    hw::Handle<Waypoint> rightIn;
    hw::Handle<Waypoint> leftIn;

    void SaveDefaults();
    // Places this connector's piece so that this connector lands on `targetCon`
    // (turned the other way for a city meeting a tile's front), then joins the lanes.
    void MoveToConnector(Connector& targetCon);

    static const hw::ExposedType& Exposed();

  private:
    static void LinkFirst(const hw::Handle<Waypoint>& from, const hw::Handle<Waypoint>& to);
};

}  // namespace haulway
