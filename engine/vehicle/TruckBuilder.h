#pragma once

#include <string>

#include "engine/core/Math.h"

namespace hw {

class Engine;
class GameObject;

// The measures of a truck rig, in metres and kilograms.
struct TruckLayout {
    std::string name = "Truck";
    float mass = 8000.f;
    Vec3 bodySize{2.4f, 2.6f, 7.5f};  // the body's box: width, height, length
    float centreOfMassHeight = 0.9f;  // above the road, with the truck at rest
    float groundClearance = 0.55f;    // road to the underside of the body box
    float wheelRadius = 0.5f;
    float track = 2.0f;         // between left and right wheel centres
    float frontAxle = 2.6f;     // ahead of the centre of mass
    float rearAxle = -2.3f;     // behind it (negative)
    bool twinRearAxle = false;  // a second driven axle this far behind the first
    float twinAxleSpacing = 1.35f;
};

// Builds a drivable truck: a root whose origin is the centre of mass, with a
// Rigidbody, a VehicleController, a "Body" child with the box collider, and
// "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR" (and "Wheel RL2", "Wheel RR2")
// children that the controller turns and steers. Meshes are the caller's.
class TruckBuilder {
  public:
    // The root is placed so that the wheels stand on a road at height `roadY`.
    static GameObject& Create(Engine& engine, const TruckLayout& layout, const Vec3& at,
                              float heading = 0.f, float roadY = 0.f);
};

}  // namespace hw
