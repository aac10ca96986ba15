/*
 * Turns clicks into either a scene change or a spawned object, and draws the panel that goes with
 * them. Update hit-tests the rectangle that LateUpdate draws as the first button; both take it
 * from left(), a top of 5 and NextButtonSize, so a change of place has to be made in both. A click
 * elsewhere goes through spawnAt, which uses screenRay to find the object under the pointer and
 * raises y after a spawn.
 */
#include "game/testscenes/CameraGUI.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/EventSystem.h"

namespace haulway {
namespace {

const hw::Vec4 ButtonColour{0.15f, 0.15f, 0.18f, 0.8f};

// The right and bottom edges are outside: with min.x 15 and width 125, x = 139 is a hit and x =
// 140 is not.
bool Inside(const hw::Vec2& p, const hw::Vec2& min, const hw::Vec2& size) {
    return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
}

}  // namespace

void CameraGUI::Start() {
    // Adds to what x and y already hold, so values set before Start act as an offset.
    x += static_cast<int>(engine().findAllWithTag("Node").size());
    y += static_cast<int>(engine().findAllWithTag("Player").size());
}

hw::Vec2 CameraGUI::screen() const {
    return hw::EventSystem::Of(engine()).screenSize();
}

int CameraGUI::left() const {
    // The cast drops the fraction: a width of 1000 gives 7.8, so 7.
    return static_cast<int>(screen().x / 128.f);
}

void CameraGUI::screenRay(const hw::Vec2& pixel, hw::Vec3& origin, hw::Vec3& direction) const {
    const hw::Vec2 size = screen();
    const auto* camera = gameObject().getComponent<hw::Camera>();
    const float fov = camera ? camera->fieldOfView : 60.f;
    const float t = std::tan(glm::radians(fov) * 0.5f);
    const float aspect = size.y > 0.f ? size.x / size.y : 1.f;
    // The pixel is mapped to -1..1 on both axes, with y flipped because pixels count downwards. At
    // 800 x 600 and 60 degrees, t is 0.577, and pixel (800, 300) gives nx = 1, ny = 0, so the ray
    // leans 0.577 * 1.333 = 0.77 to the right per unit forward. A zero-sized screen gives the
    // camera's forward direction.
    const float nx = size.x > 0.f ? 2.f * pixel.x / size.x - 1.f : 0.f;
    const float ny = size.y > 0.f ? 1.f - 2.f * pixel.y / size.y : 0.f;
    const hw::Transform& c = transform();
    origin = c.position();
    direction = glm::normalize(c.forward() + c.right() * (nx * t * aspect) + c.up() * (ny * t));
}

void CameraGUI::Update() {
    const auto& input = hw::InputSystem::Of(engine());
    if (!input.getButtonUp("Fire1")) return;
    const hw::Vec2 p = input.pointerPosition();
    const float l = static_cast<float>(left());
    if (Inside(p, {l, 5.f}, NextButtonSize)) {
        // With no next scene named, the click is still used up here and spawns nothing behind the
        // button.
        if (!nextScene.empty()) engine().loadScene(nextScene);
        return;
    }
    spawnAt(p);
}

void CameraGUI::spawnAt(const hw::Vec2& pixel) {
    hw::Vec3 origin, direction;
    screenRay(pixel, origin, direction);
    const auto hit = hw::PhysicsWorld::Of(engine()).raycast(origin, direction);
    if (!hit || !hit->gameObject || !hit->gameObject->compareTag("Ground") || !AI) return;
    // At the ground object's own place, wherever on it the click landed.
    const hw::Transform& ground = hit->gameObject->transform();
    engine().instantiate(AI, ground.position(), ground.rotation());
    ++y;
}

void CameraGUI::LateUpdate() {
    auto& overlay = hw::DebugOverlay::Of(engine());
    const float l = static_cast<float>(left());
    auto button = [&](float top, const hw::Vec2& size, const std::string& text) {
        overlay.rect({l, top}, size, ButtonColour);
        overlay.text({l + 6.f, top + 1.f}, text, hw::Vec4(1.f), 18.f);
    };
    button(5.f, NextButtonSize, "Next Scene");
    // Clicks spawn even when stats is off; just the labels are hidden.
    if (!stats) return;
    button(35.f, LabelSize, "# if nodes = " + std::to_string(x));
    button(65.f, LabelSize, "# if AI = " + std::to_string(y));
    button(95.f, LabelSize, "Left click to spawn more AI");
}

const hw::ExposedType& CameraGUI::Exposed() {
    static const auto table = hw::Exposure<CameraGUI>("CameraGUI")
                                  .field("nextScene", &CameraGUI::nextScene)
                                  .field("x", &CameraGUI::x)
                                  .field("y", &CameraGUI::y)
                                  .field("stats", &CameraGUI::stats)
                                  .property("left", [](const CameraGUI& g) { return g.left(); });
    return table;
}

}  // namespace haulway
