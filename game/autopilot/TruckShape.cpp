/*
 * Measures a truck and its coupled trailer from their colliders, wheels and joint, then tries a
 * way by moving both along it in short steps and testing the ground they cover against the fixed
 * obstacles. What the scene does not give keeps the default of its field. During a trial only a
 * local copy of the trailer's heading changes, so one shape can try many ways.
 */
#include "game/autopilot/TruckShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/TrailerWheels.h"
#include "engine/vehicle/VehicleController.h"
#include "game/autopilot/FixedObstacles.h"
#include "game/traffic/Footprint.h"

namespace haulway {
namespace {

constexpr float Step = 1.f;       // metres between the poses a way is looked at in
constexpr float BodyLow = -0.2f;  // the body's reach below and above the way's points
constexpr float BodyHigh = 2.8f;

float Yaw(const hw::Vec3& v) {
    return std::atan2(v.x, v.z);
}
hw::Vec3 Heading(float yaw) {
    return {std::sin(yaw), 0.f, std::cos(yaw)};
}

}  // namespace

TruckShape TruckShape::Of(hw::Engine& engine, const hw::VehicleController& vehicle) {
    TruckShape s;
    const hw::GameObject& truck = vehicle.gameObject();
    if (const hw::GameObject* body = truck.findChild("Body"))
        if (const auto* box = body->getComponent<hw::BoxCollider>()) {
            s.halfWidth = 0.5f * box->size().x;
            s.halfLength = 0.5f * box->size().z;
        }
    float front = -1e9f, rear = 1e9f;
    for (const hw::VehicleWheel& w : vehicle.wheels()) {
        front = std::max(front, w.anchor.z);
        rear = std::min(rear, w.anchor.z);
    }
    // Without wheels the start values leave front below rear, and with a single axle the two are
    // equal; the defaults then stay. Otherwise the radius is the wheelbase over the tangent of the
    // steering angle: 4 m at 45 degrees gives 4 m. The clamp keeps the tangent away from zero.
    if (front > rear) {
        s.rearAxle = rear;
        const float steer = glm::radians(std::clamp(vehicle.maxSteerAngle, 5.f, 60.f));
        s.tightestRadius = (front - rear) / std::tan(steer);
    }
    const hw::Rigidbody* own = truck.getComponent<hw::Rigidbody>();
    for (const hw::GameObject* t : engine.findAllWithTag("Trailer")) {
        const auto* joint = t->getComponent<hw::HingeJoint>();
        const auto* box = t->getComponent<hw::BoxCollider>();
        // Only a trailer whose joint holds this truck's own rigidbody counts; one coupled to
        // something else is passed over.
        if (!joint || !box || !own || joint->connectedBody() != own) continue;
        s.towing = true;
        const hw::Vec3 coupling = t->transform().transformPoint(joint->anchor());
        s.hitch = truck.transform().inverseTransformPoint(coupling).z;
        s.trailerHalfWidth = 0.5f * box->size().x;
        s.trailerHalfLength = 0.5f * box->size().z;
        s.trailerCentre = joint->anchor().z - box->center().z;
        if (const auto* wheels = t->getComponent<hw::TrailerWheels>();
            wheels && !wheels->wheels().empty()) {
            float z = 0.f;
            for (const hw::VehicleWheel& w : wheels->wheels())
                z += w.anchor.z;
            s.trailerAxle = joint->anchor().z - z / static_cast<float>(wheels->wheels().size());
        }
        s.trailerHeading = Yaw(t->transform().forward());
        break;
    }
    return s;
}

Footprint TruckShape::body(const hw::Vec3& at, const hw::Vec3& heading, float margin) const {
    Footprint f;
    f.centre = {at.x, at.z};
    const hw::Vec2 d(heading.x, heading.z);
    const float l = glm::length(d);
    f.along = l > 1e-5f ? d / l : hw::Vec2(0.f, 1.f);
    f.halfWidth = halfWidth + margin;
    f.halfLength = halfLength + margin;
    f.low = at.y + BodyLow;
    f.high = at.y + BodyHigh;
    return f;
}

bool TruckShape::clearAlong(const std::vector<hw::Vec3>& path, const FixedObstacles& obstacles,
                            float margin) const {
    if (path.size() < 2) return true;
    float trailer = trailerHeading;
    // More than any fold can be (at most pi), so the first step never counts as folding on,
    // however sharply the trailer stands at the start.
    float lastFold = 2.f * glm::pi<float>();
    for (size_t k = 1; k < path.size(); ++k) {
        hw::Vec3 d = path[k] - path[k - 1];
        d.y = 0.f;
        const float length = glm::length(d);
        if (length < 1e-4f) continue;
        const hw::Vec3 heading = d / length;
        const float yaw = Yaw(heading);
        // A stretch of 2.5 m gives 3 steps of about 0.83 m. Counting from 1 looks at a point
        // shared by two stretches once, with the heading of the stretch that reaches it.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / Step)));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const hw::Vec3 at = path[k - 1] + t * (path[k] - path[k - 1]);
            if (obstacles.hit(body(at, heading, margin))) {
                return false;
            }
            if (!towing) continue;
            // The trailer's axles follow the coupling: it turns toward the way the
            // coupling is drawn by the sine of the angle between them over its length.
            const float ds = length / static_cast<float>(steps);
            // With the axles 8 m back, a 1 m step at an angle of 30 degrees turns the trailer by
            // 1/8 * 0.5 = 0.0625 radians, about 3.6 degrees. The lower bound of 1 m keeps the
            // division from blowing up.
            trailer += ds / std::max(1.f, trailerAxle) * std::sin(yaw - trailer);
            // Yaw jumps from pi to -pi, so the difference is wrapped first: 3.1 against -3.1 is a
            // fold of about 0.08, not 6.2.
            const float fold = std::abs(std::remainder(yaw - trailer, 2.f * glm::pi<float>()));
            // Folded further than it may, and folding on (a way that straightens out a
            // trailer folded as it stands is fine).
            const bool folding = fold > lastFold;
            lastFold = fold;
            if (folding && glm::degrees(fold) > mostFold) {
                return false;
            }
            const hw::Vec3 coupling = at + hitch * heading;
            const hw::Vec3 back = Heading(trailer);
            Footprint f;
            // With the default sizes, a truck at the origin facing +z has its coupling at z =
            // -1.5, and a trailer straight behind it has its middle at z = -6.3.
            const hw::Vec3 c = coupling - trailerCentre * back;
            f.centre = {c.x, c.z};
            f.along = {back.x, back.z};
            f.halfWidth = trailerHalfWidth + margin;
            f.halfLength = trailerHalfLength + margin;
            f.low = at.y + BodyLow;
            f.high = at.y + BodyHigh;
            if (obstacles.hit(f)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace haulway
