/*
 * Builds a trailer's visible body from simple meshes under one "Load" object, then letters it with
 * the name of each cargo it can carry. The load's origin is the centre of the body's space, so the
 * builders and the sign places measure from there in fractions of the size, with `below` as the
 * floor. The sign places repeat measures of the shapes they lie on, so a change to a shape must be
 * made in both. The names start hidden and are handed to CargoSigns, grouped by cargo.
 */
#include "game/truck/TrailerBody.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Lettering.h"
#include "engine/scene/MeshRenderer.h"
#include "game/jobs/CargoSigns.h"

namespace haulway {
namespace {

const hw::Vec3 Frame{0.18f, 0.18f, 0.2f};
// Shared by the headboard and the place of the name on it, so that the two move together.
constexpr float HeadboardHeight = 2.9f;

// `local` is the centre of the piece in the parent's frame, which is why the callers add half a
// height to whatever a piece stands on.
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

void Van(hw::GameObject& load, const hw::Vec3& size, const hw::Vec3& colour) {
    Block(load, "Box", {0.f, 0.f, 0.f}, size, colour);
    // A band along each side, where a haulier paints its name.
    for (float side : {-1.f, 1.f})
        Block(load, side < 0.f ? "BandL" : "BandR",
              {side * (0.5f * size.x + 0.01f), 0.15f * size.y, 0.f},
              {0.02f, 0.22f * size.y, 0.92f * size.z}, 0.55f * colour);
}

void Tank(hw::GameObject& load, const hw::Vec3& size, const hw::Vec3& colour) {
    // The tank is as wide as the body unless the height limits it: a body 2.6 wide and 2.8 high
    // gives min(2.6, 2.52) = 2.52. SignPlaces works out the same diameter and must stay in step.
    const float diameter = std::min(size.x, 0.9f * size.y);
    const float below = -0.5f * size.y;
    Block(load, "Frame", {0.f, below + 0.15f, 0.f}, {0.7f * size.x, 0.3f, size.z}, Frame);
    hw::GameObject& tank =
        Piece(load, "Tank", {0.f, below + 0.3f + 0.5f * diameter, 0.f},
              hw::MeshRenderer::Shape::Cylinder, {diameter, 0.96f * size.z, diameter}, colour);
    // The cylinder's length runs along its y axis, so it is tipped by 90 degrees to lie along the
    // trailer. That is why the length is the middle number of its size.
    tank.transform().setLocalRotation(hw::math::Euler(90.f, 0.f, 0.f));
    // Cradles under the tank and a walkway along its top.
    for (float z : {-0.35f, 0.f, 0.35f})
        Block(load, "Cradle", {0.f, below + 0.45f, z * size.z}, {0.8f * size.x, 0.3f, 0.3f}, Frame);
    // The walkway is 0.06 thick, so a centre 0.03 above the tank's top lets it rest on it.
    Block(load, "Walkway", {0.f, below + 0.3f + diameter + 0.03f, 0.f},
          {0.35f, 0.06f, 0.8f * size.z}, Frame);
}

void Flatbed(hw::GameObject& load, const hw::Vec3& size, const hw::Vec3& colour) {
    const float below = -0.5f * size.y;
    Block(load, "Deck", {0.f, below + 0.15f, 0.f}, {size.x, 0.3f, size.z}, colour);
    // A tall headboard, its top over the crates where the cargo's name is written.
    Block(load, "Headboard", {0.f, below + 0.3f + 0.5f * HeadboardHeight, 0.5f * size.z - 0.1f},
          {size.x, HeadboardHeight, 0.2f}, hw::Vec3(0.85f, 0.85f, 0.8f));
    // Crates in two stacks, tied down along the deck.
    const hw::Vec3 wood{0.62f, 0.48f, 0.3f};
    // With a deck 2.6 wide a crate measures 1.17 and the stacks' centres lie 0.676 to each side.
    // That leaves about 0.18 between the stacks and keeps their outer sides within the deck's edge
    // at 1.3.
    const float crate = 0.45f * size.x;
    int n = 0;
    for (float z = -0.5f * size.z + crate; z < 0.5f * size.z - crate; z += crate * 1.15f)
        for (float side : {-1.f, 1.f}) {
            // Crates 1, 4, 7 and so on are twice as high. Two crates make a row and the pattern
            // repeats after three, so the high ones change sides along the deck.
            const float h = (n % 3 == 1) ? 2.f * crate : crate;
            Block(load, "Crate" + std::to_string(n),
                  {side * 0.26f * size.x, below + 0.3f + 0.5f * h, z}, {crate, h, crate},
                  (n % 2) ? 0.85f * wood : wood);
            ++n;
        }
}

// Where a cargo's name is written on a body: a face's centre in the load's frame,
// its heading (0: read from behind the trailer) and the width it may take.
struct SignPlace {
    hw::Vec3 at;
    float heading;
    float width;
};

// Gives the places in the order rear-facing, left, right. Each lies a few centimetres outside the
// surface it is written on, since letters level with it or behind it would be hidden or flicker.
std::vector<SignPlace> SignPlaces(TruckModels::Trailer::Body body, const hw::Vec3& size) {
    const float below = -0.5f * size.y;
    const float back = -0.5f * size.z - 0.03f;
    switch (body) {
        case TruckModels::Trailer::Body::Van:
            // The side bands reach 0.02 out from the walls, so names at 0.04 stand clear of them,
            // at the bands' own height.
            return {{{0.f, 0.1f * size.y, back}, 0.f, 0.85f * size.x},
                    {{-0.5f * size.x - 0.04f, 0.15f * size.y, 0.f}, 90.f, 0.8f * size.z},
                    {{0.5f * size.x + 0.04f, 0.15f * size.y, 0.f}, -90.f, 0.8f * size.z}};
        case TruckModels::Trailer::Body::Tank: {
            const float diameter = std::min(size.x, 0.9f * size.y);
            const float centre = below + 0.3f + 0.5f * diameter;
            // The tank is 0.96 of the body's length, so its rear end is at 0.48 and not at `back`.
            // The name takes 0.7 of the diameter to stay within the round end.
            return {{{0.f, centre, -0.48f * size.z - 0.03f}, 0.f, 0.7f * diameter},
                    {{-0.5f * diameter - 0.03f, centre, 0.f}, 90.f, 0.6f * size.z},
                    {{0.5f * diameter + 0.03f, centre, 0.f}, -90.f, 0.6f * size.z}};
        }
        // The headboard's rear face is 0.2 behind the deck's front end, and the name stands 0.03
        // behind that face.
        case TruckModels::Trailer::Body::Flatbed:
            // Along the deck's edges, and high on the headboard over the crates.
            return {{{0.f, below + 0.3f + HeadboardHeight - 0.4f, 0.5f * size.z - 0.23f},
                     0.f,
                     0.9f * size.x},
                    {{-0.5f * size.x - 0.03f, below + 0.15f, 0.f}, 90.f, 0.8f * size.z},
                    {{0.5f * size.x + 0.03f, below + 0.15f, 0.f}, -90.f, 0.8f * size.z}};
    }
    // Reached only by a value outside the three kinds, which then gets no signs.
    return {};
}

constexpr float MostLetterHeight = 0.6f;
constexpr float DeckLetterHeight = 0.22f;  // the deck's edge is a thin strip

// The names of the cargo the trailer carries, each hidden until a job needs it.
void CargoLettering(hw::GameObject& trailer, hw::GameObject& load, const TruckModels::Trailer& t,
                    const hw::Vec3& size) {
    auto& signs = trailer.addComponent<CargoSigns>();
    const auto places = SignPlaces(t.body, size);
    for (const std::string& cargo : t.cargoTypes) {
        hw::GameObject& group = trailer.engine().createObject("Cargo " + cargo, &load.transform());
        // The width at letter height 1 serves as the scale for fitting the name to each place.
        const float perUnit = hw::Lettering::Width(cargo, 1.f);
        int k = 0;
        for (const SignPlace& p : places) {
            // Side places have a heading other than 0, which tells the deck's edges from the
            // headboard, where the larger letters fit.
            const bool deck = t.body == TruckModels::Trailer::Body::Flatbed && p.heading != 0.f;
            const float most = deck ? DeckLetterHeight : MostLetterHeight;
            // A name 5 wide at height 1, in a place 2.21 wide, gets letters 0.442 high; one 2 wide
            // would reach 1.1 and is held at 0.6. A name without width takes the full height,
            // which avoids dividing by zero.
            const float height = perUnit > 0.f ? std::min(most, p.width / perUnit) : most;
            hw::GameObject& face =
                trailer.engine().createObject("Sign" + std::to_string(k++), &group.transform());
            face.transform().setLocalPosition(p.at);
            face.transform().setLocalRotation(hw::math::Euler(0.f, p.heading, 0.f));
            auto mesh = std::make_shared<const hw::MeshData>(
                hw::Lettering::Build(cargo, height, hw::Vec3(0.1f, 0.12f, 0.16f)));
            face.addComponent<hw::MeshRenderer>(std::move(mesh)).emission = 0.15f;
        }
        // The faces are children of the group, so this one switch hides or shows a cargo's name on
        // all of them.
        group.setActive(false);
        signs.signs.push_back({cargo, &group});
    }
}

}  // namespace

void BuildTrailerBody(hw::GameObject& trailer, const TruckModels::Trailer& t, float floorY,
                      const hw::Vec3& size) {
    hw::GameObject& load = trailer.engine().createObject("Load", &trailer.transform());
    // Lifted by half the height so that the load's lower side lies on the floor: with floorY 0.15
    // and a height of 2.8 its centre is at 1.55.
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
    CargoLettering(trailer, load, t, size);
}

}  // namespace haulway
