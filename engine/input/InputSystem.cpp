#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Inspector.h"
#include "engine/core/Log.h"

namespace hw {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gamepad buttons share the key sets under their own prefix.
std::string PadKey(std::string_view button) {
    return "pad:" + Lower(button);
}

float Clean(float v, float lo) {
    if (!std::isfinite(v)) return 0.f;
    return std::clamp(v, lo, 1.f);
}

}  // namespace

InputSystem::InputSystem() {
    // The usual bindings: arrows or WASD to drive, space brakes, Esc (or a phone's back key)
    // pauses, H horn, L lights, M map; the gamepad's start, back and face buttons.
    for (auto [action, keys] :
         std::initializer_list<std::pair<const char*, std::vector<std::string>>>{
             {"pause", {"escape", "ac back", "pad:start"}},
             {"horn", {"h", "pad:y"}},
             {"lights", {"l", "pad:x"}},
             {"map", {"m", "pad:back"}},
             {"fire1", {"mouse0", "left ctrl"}}})
        bindings_[action] = keys;
    axes_["steer"] = Axis{{"left", "a"}, {"right", "d"}, "leftx", -1.f};
    axes_["throttle"] = Axis{{}, {"up", "w"}, "righttrigger", 0.f};
    axes_["brake"] = Axis{{}, {"down", "s", "space"}, "lefttrigger", 0.f};
}

InputSystem& InputSystem::Of(Engine& engine) {
    if (auto* i = engine.system<InputSystem>()) return *i;
    InputSystem& input = engine.addSystem(std::make_unique<InputSystem>());
    Inspector::Of(engine).addInstance("InputSystem", [&input] {
        return Inspector::Target{&input, &InputSystem::Exposed()};
    });
    return input;
}

const ExposedType& InputSystem::Exposed() {
    static const auto table =
        Exposure<InputSystem>("InputSystem")
            .property("steer", [](const InputSystem& i) { return i.getAxis("steer"); })
            .property("throttle", [](const InputSystem& i) { return i.getAxis("throttle"); })
            .property("brake", [](const InputSystem& i) { return i.getAxis("brake"); })
            .property("overridden", [](const InputSystem& i) { return i.override_.has_value(); })
            .property("held", [](const InputSystem& i) {
                std::vector<std::string> held;
                for (auto& [name, s] : i.actions_)
                    if (s.held) held.push_back(name);
                return held;
            });
    return table;
}

void InputSystem::keyDown(std::string_view key) {
    std::string k = Lower(key);
    if (held_.insert(k).second) pressedSince_.insert(k);
}

void InputSystem::keyUp(std::string_view key) {
    std::string k = Lower(key);
    if (held_.erase(k) > 0) releasedSince_.insert(k);
}

void InputSystem::gamepadButton(std::string_view button, bool down) {
    if (down)
        keyDown(PadKey(button));
    else
        keyUp(PadKey(button));
}

void InputSystem::gamepadAxis(std::string_view axis, float value) {
    if (!std::isfinite(value)) value = 0.f;
    float magnitude = std::abs(value);
    // Rescale outside the dead zone so that a stick still reaches 1 at its end.
    float live = magnitude <= DeadZone ? 0.f : (magnitude - DeadZone) / (1.f - DeadZone);
    padAxes_[Lower(axis)] = std::copysign(std::min(live, 1.f), value);
}

void InputSystem::resetGamepad() {
    std::vector<std::string> pad;
    for (auto& k : held_)
        if (k.rfind("pad:", 0) == 0) pad.push_back(k);
    for (auto& k : pad)
        keyUp(k);
    padAxes_.clear();
}

void InputSystem::setAcceleration(const Vec3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    acceleration_ = g;
    hasAccelerometer_ = true;
}

void InputSystem::releaseAll() {
    auto keys = held_;
    for (auto& k : keys)
        keyUp(k);
    padAxes_.clear();
}

void InputSystem::beginFrame() {
    for (auto& [action, keys] : bindings_) {
        ButtonState& s = actions_[action];
        bool was = s.held;
        auto any = [&keys](const std::set<std::string>& set) {
            return std::any_of(keys.begin(), keys.end(),
                               [&set](const std::string& k) { return set.count(k) > 0; });
        };
        s.held = any(held_);
        // A tap that went down and up between two frames still counts as a down and an up.
        s.down = !was && (s.held || any(pressedSince_));
        s.up = !s.held && (was || any(releasedSince_));
    }
    frameHeld_ = held_;
    framePadAxes_ = padAxes_;
    pressedSince_.clear();
    releasedSince_.clear();
}

const InputSystem::ButtonState* InputSystem::state(std::string_view action) const {
    auto it = actions_.find(Lower(action));
    if (it != actions_.end()) return &it->second;
    if (!bindings_.count(Lower(action))) warnUnknown(action);
    return nullptr;
}

void InputSystem::warnUnknown(std::string_view name) const {
    if (warned_.insert(Lower(name)).second)
        Log::Warning("Input: no action or axis named '" + std::string(name) + "'");
}

bool InputSystem::getButton(std::string_view action) const {
    const ButtonState* s = state(action);
    return s && s->held;
}

bool InputSystem::getButtonDown(std::string_view action) const {
    const ButtonState* s = state(action);
    return s && s->down;
}

bool InputSystem::getButtonUp(std::string_view action) const {
    const ButtonState* s = state(action);
    return s && s->up;
}

float InputSystem::getAxis(std::string_view name) const {
    std::string n = Lower(name);
    auto it = axes_.find(n);
    if (it == axes_.end()) {
        warnUnknown(name);
        return 0.f;
    }
    if (override_) {
        if (n == "steer") return Clean(override_->steer, -1.f);
        if (n == "throttle") return Clean(override_->throttle, 0.f);
        if (n == "brake") return Clean(override_->brake, 0.f);
    }
    const Axis& a = it->second;
    auto held = [this](const std::vector<std::string>& keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [this](const std::string& k) { return frameHeld_.count(k) > 0; });
    };
    float keys = (held(a.positive) ? 1.f : 0.f) - (held(a.negative) ? 1.f : 0.f);
    float pad = 0.f;
    if (auto p = framePadAxes_.find(a.gamepadAxis); p != framePadAxes_.end()) pad = p->second;
    // Whichever device is pushed further wins, so a resting stick never cancels a key.
    float v = std::abs(pad) > std::abs(keys) ? pad : keys;
    return std::clamp(v, a.min, 1.f);
}

DrivingInput InputSystem::driving() const {
    return DrivingInput{getAxis("steer"), getAxis("throttle"), getAxis("brake")};
}

bool InputSystem::keyHeld(std::string_view key) const {
    return frameHeld_.count(Lower(key)) > 0;
}

void InputSystem::bindKey(std::string_view action, std::string_view key) {
    bindings_[Lower(action)].push_back(Lower(key));
}

void InputSystem::bindGamepadButton(std::string_view action, std::string_view button) {
    bindings_[Lower(action)].push_back(PadKey(button));
}

void InputSystem::clearBindings(std::string_view action) {
    bindings_[Lower(action)].clear();
}

}  // namespace hw
