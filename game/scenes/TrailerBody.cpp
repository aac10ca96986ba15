/*
 * Builds a trailer's load out of simple shapes, one arrangement for each body kind.
 * BuildTrailerBody places an empty "Load" object at the middle of the load's volume and hands it
 * to Van, Tank or Flatbed, which add their parts as its children. So the parts count from the
 * centre, and the floor lies at -0.5 * size.y.
 */
#include "game/scenes/TrailerBody.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/MeshRenderer.h"

namespace haulway {
namespace {

const hw::Vec3 Frame{0.18f, 0.18f, 0.2f};

// `local` is the centre of the piece, relative to its parent.
hw::GameObject& Piece(hw::GameObject& parent, const std::string& name, const hw::Vec3& local,
                      hw::MeshRenderer::Shape shape, const hw::Vec3& size, const hw::Vec3& colour) {
    hw::GameObject& o = parent.engine().createObject(name, &parent.transform());
    o.transform().setLocalPosition(local);
    o.addComponent<hw::MeshRenderer>(shape, size, colour);
    return o;
}

hw::GameObject& Block(hw::GameObject& parent, const std::string& name, const hw::Vec3& local,
                      const hw::Vec3& size, const hw::Vec3& colour) {
    return Piece(parent, name, local, hw::MeshRenderer::Shape::Box, size, colour);
}

// The bands are 0.02 thick and centred 0.01 outside the wall, so they lie on the box and not in
// it: at a width of 2.5 a band spans 1.25 to 1.27.
void Van(hw::GameObject& load, const hw::Vec3& size, const hw::Vec3& colour) {
    Block(load, "Box", {0.f, 0.f, 0.f}, size, colour);
    // A band along each side, where a haulier paints its name.
    for (float side : {-1.f, 1.f})
        Block(load, side < 0.f ? "BandL" : "BandR",
              {side * (0.5f * size.x + 0.01f), 0.15f * size.y, 0.f},
              {0.02f, 0.22f * size.y, 0.92f * size.z}, 0.55f * colour);
}

void Tank(hw::GameObject& load, const hw::Vec3& size, const hw::Vec3& colour) {
    // Limited by both width and height to keep the cylinder round: a 2.5 x 3 load gives min(2.5,
    // 2.7) = 2.5.
    const float diameter = std::min(size.x, 0.9f * size.y);
    const float below = -0.5f * size.y;
    Block(load, "Frame", {0.f, below + 0.15f, 0.f}, {0.7f * size.x, 0.3f, size.z}, Frame);
    hw::GameObject& tank =
        Piece(load, "Tank", {0.f, below + 0.3f + 0.5f * diameter, 0.f},
              hw::MeshRenderer::Shape::Cylinder, {diameter, 0.96f * size.z, diameter}, colour);
    // Lays the cylinder's own y axis along the trailer, which is why its length stands in the y
    // place of the size.
    tank.transform().setLocalRotation(hw::math::Euler(90.f, 0.f, 0.f));
    // Cradles under the tank and a walkway along its top.
    for (float z : {-0.35f, 0.f, 0.35f})
        Block(load, "Cradle", {0.f, below + 0.45f, z * size.z}, {0.8f * size.x, 0.3f, 0.3f}, Frame);
    Block(load, "Walkway", {0.f, below + 0.3f + diameter + 0.03f, 0.f},
          {0.35f, 0.06f, 0.8f * size.z}, Frame);
}

void Flatbed(hw::GameObject& load, const hw::Vec3& size, const hw::Vec3& colour) {
    const float below = -0.5f * size.y;
    Block(load, "Deck", {0.f, below + 0.15f, 0.f}, {size.x, 0.3f, size.z}, colour);
    Block(load, "Headboard", {0.f, below + 0.3f + 0.6f, 0.5f * size.z - 0.1f}, {size.x, 1.2f, 0.2f},
          Frame);
    // Crates in two stacks, tied down along the deck.
    const hw::Vec3 wood{0.62f, 0.48f, 0.3f};
    // At a width of 2.5 a crate is 1.125 wide with centres at 0.65 either side, so the pair leaves
    // a 0.175 gap and ends at 1.2125, inside the deck's edge at 1.25.
    const float crate = 0.45f * size.x;
    int n = 0;
    // Rows start one crate from the rear and step by 1.15 crates, which leaves a gap between them.
    // A width of 2.5 and a length of 12 give eight rows.
    for (float z = -0.5f * size.z + crate; z < 0.5f * size.z - crate; z += crate * 1.15f)
        for (float side : {-1.f, 1.f}) {
            // Crates 1, 4, 7 and so on are twice as high. Lifting the centre by half of h keeps
            // each base on the deck.
            const float h = (n % 3 == 1) ? 2.f * crate : crate;
            Block(load, "Crate" + std::to_string(n),
                  {side * 0.26f * size.x, below + 0.3f + 0.5f * h, z}, {crate, h, crate},
                  (n % 2) ? 0.85f * wood : wood);
            ++n;
        }
}

}  // namespace

void BuildTrailerBody(hw::GameObject& trailer, const TruckModels::Trailer& t, float floorY,
                      const hw::Vec3& size) {
    hw::GameObject& load = trailer.engine().createObject("Load", &trailer.transform());
    // floorY is the underside of the load: a floor at 1.2 and a height of 2.6 put the centre at
    // 2.5.
    load.transform().setLocalPosition({0.f, floorY + 0.5f * size.y, 0.f});
    switch (t.body) {
        case TruckModels::Trailer::Body::Van:
            Van(load, size, t.colour);
            break;
        case TruckModels::Trailer::Body::Tank:
            Tank(load, size, t.colour);
            break;
        case TruckModels::Trailer::Body::Flatbed:
            Flatbed(load, size, t.colour);
            break;
    }
}

}  // namespace haulway
