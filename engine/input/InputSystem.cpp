/*
 * Turns raw key, gamepad and accelerometer input into named actions and axes. keyDown, keyUp and
 * gamepadAxis change the live state as input arrives; beginFrame then copies it into latched sets
 * and works out each action's held, down and up. getButton, getAxis and keyHeld read the latched
 * side, so a key fed in mid-frame shows there only after the next beginFrame. Names are
 * lower-cased both when stored and when looked up, and gamepad buttons travel through the same
 * path as keys.
 */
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
    // tolower is undefined for negative values, so each char goes through unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gamepad buttons share the key sets under their own prefix.
std::string PadKey(std::string_view button) {
    return "pad:" + Lower(button);
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The names here must be lower case, since every lookup lowers its argument before searching these
// maps.
InputSystem::InputSystem() {
    // The usual bindings: arrows or WASD to drive, space brakes, Esc (or a phone's back key)
    // pauses, H horn, L lights, M map; the gamepad's start, shoulders, back and X.
    for (auto [action, keys] :
         std::initializer_list<std::pair<const char*, std::vector<std::string>>>{
             {"pause", {"escape", "ac back", "pad:start"}},
             {"horn", {"h", "pad:leftshoulder", "pad:rightshoulder"}},
             {"lights", {"l", "pad:x"}},
             {"map", {"m", "pad:back"}},
             {"fire1", {"mouse0", "left ctrl"}}})
        bindings_[action] = keys;
    // The values are negative keys, positive keys, gamepad axis and lower limit. Throttle and
    // brake have no negative keys and a limit of 0, so they never go below rest.
    axes_["steer"] = Axis{{"left", "a"}, {"right", "d"}, "leftx", -1.f};
    axes_["throttle"] = Axis{{}, {"up", "w"}, "righttrigger", 0.f};
    axes_["brake"] = Axis{{}, {"down", "s", "space"}, "lefttrigger", 0.f};
}

// The inspector entry is added only on the call that creates the system; later calls return early.
// Its lambda holds a reference, so the entry relies on the system living on in the engine.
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
            .property("hasAccelerometer", [](const InputSystem& i) { return i.hasAccelerometer(); })
            .property("held", [](const InputSystem& i) {
                // Lists actions, not keys, in the map's alphabetical order, as of the last
                // beginFrame.
                std::vector<std::string> held;
                for (auto& [name, s] : i.actions_)
                    if (s.held) held.push_back(name);
                return held;
            });
    return table;
}

void InputSystem::keyDown(std::string_view key) {
    std::string k = Lower(key);
    // Only a real change from up to down is noted, so a keyboard's auto-repeat cannot produce a
    // second press.
    if (held_.insert(k).second) pressedSince_.insert(k);
}

void InputSystem::keyUp(std::string_view key) {
    std::string k = Lower(key);
    // A release without a known press is ignored, for example a key that releaseAll already let
    // go.
    if (held_.erase(k) > 0) releasedSince_.insert(k);
}

void InputSystem::gamepadButton(std::string_view button, bool down) {
    if (down)
        keyDown(PadKey(button));
    else
        keyUp(PadKey(button));
}

// With the dead zone at 0.15, a value of -0.575 becomes (0.575 - 0.15) / 0.85 = 0.5 and gets its
// sign back: -0.5. A value that is not finite counts as rest.
void InputSystem::gamepadAxis(std::string_view axis, float value) {
    if (!std::isfinite(value)) value = 0.f;
    float magnitude = std::abs(value);
    // Rescale outside the dead zone so that a stick still reaches 1 at its end.
    float live = magnitude <= DeadZone ? 0.f : (magnitude - DeadZone) / (1.f - DeadZone);
    padAxes_[Lower(axis)] = std::copysign(std::min(live, 1.f), value);
}

void InputSystem::resetGamepad() {
    // Names are gathered first because keyUp erases from held_, which would break a loop running
    // over it. Going through keyUp also lets bound actions report their up.
    std::vector<std::string> pad;
    for (auto& k : held_)
        if (k.rfind("pad:", 0) == 0) pad.push_back(k);
    for (auto& k : pad)
        keyUp(k);
    padAxes_.clear();
}

void InputSystem::setAcceleration(const Vec3& g) {
    // One bad component drops the whole reading and the previous one stays. A good reading alone
    // is enough for hasAccelerometer() to be true.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    acceleration_ = g;
    hasReading_ = true;
}

void InputSystem::releaseAll() {
    // Works on a copy, as keyUp erases from held_ during the loop.
    auto keys = held_;
    for (auto& k : keys)
        keyUp(k);
    padAxes_.clear();
}

void InputSystem::beginFrame() {
    for (auto& [action, keys] : bindings_) {
        ButtonState& s = actions_[action];
        bool was = s.held;
        // Lambdas before C++20 cannot capture a structured binding by name, hence the init-capture
        // of keys.
        auto any = [&keys = keys](const std::set<std::string>& set) {
            return std::any_of(keys.begin(), keys.end(),
                               [&set](const std::string& k) { return set.count(k) > 0; });
        };
        // An action is held while at least one of its keys is. With H already down, pressing a
        // shoulder button gives no new down for the horn, and letting go of H gives no up until
        // the shoulder is released too.
        s.held = any(held_);
        // A tap that went down and up between two frames still counts as a down and an up.
        s.down = !was && (s.held || any(pressedSince_));
        // For a tap within one gap, was and held are both false, yet down and up both come out
        // true for this frame.
        s.up = !s.held && (was || any(releasedSince_));
    }
    frameHeld_ = held_;
    framePadAxes_ = padAxes_;
    // Cleared only after every action has looked at them, since several actions may share a key.
    pressedSince_.clear();
    releasedSince_.clear();
}

// Null means the action has no state. That is silent for an action bound since the last
// beginFrame, whose state does not exist yet, and warns when no binding has the name.
const InputSystem::ButtonState* InputSystem::state(std::string_view action) const {
    auto it = actions_.find(Lower(action));
    if (it != actions_.end()) return &it->second;
    if (!bindings_.count(Lower(action))) warnUnknown(action);
    return nullptr;
}

void InputSystem::warnUnknown(std::string_view name) const {
    // The set remembers names already reported, so a query repeated every frame logs once. It is
    // mutable because the const readers end up here.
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
    const Axis& a = it->second;
    auto held = [this](const std::vector<std::string>& keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [this](const std::string& k) { return frameHeld_.count(k) > 0; });
    };
    // Opposite keys held together cancel to 0.
    float keys = (held(a.positive) ? 1.f : 0.f) - (held(a.negative) ? 1.f : 0.f);
    float pad = 0.f;
    if (auto p = framePadAxes_.find(a.gamepadAxis); p != framePadAxes_.end()) pad = p->second;
    // Whichever device is pushed further wins, so a resting stick never cancels a key.
    float v = std::abs(pad) > std::abs(keys) ? pad : keys;
    return std::clamp(v, a.min, 1.f);
}

// Works for keys bound to no action too; a gamepad button is asked for with its prefix, as in
// "pad:a".
bool InputSystem::keyHeld(std::string_view key) const {
    return frameHeld_.count(Lower(key)) > 0;
}

bool InputSystem::IsKeyName(std::string_view raw) {
    const std::string name = Lower(raw);
    if (name.rfind("pad:", 0) == 0)
        return IsOneOf(std::string_view(name).substr(4), {"a",
                                                          "b",
                                                          "x",
                                                          "y",
                                                          "back",
                                                          "guide",
                                                          "start",
                                                          "leftstick",
                                                          "rightstick",
                                                          "leftshoulder",
                                                          "rightshoulder",
                                                          "dpup",
                                                          "dpdown",
                                                          "dpleft",
                                                          "dpright",
                                                          "misc1",
                                                          "paddle1",
                                                          "paddle2",
                                                          "paddle3",
                                                          "paddle4",
                                                          "touchpad"});
    // One letter, digit or punctuation key, as SDL names them.
    if (name.size() == 1)
        return std::isalnum(static_cast<unsigned char>(name[0])) ||
               std::string_view("`-=[]\\;',./").find(name[0]) != std::string_view::npos;
    // F1 .. F24 and the keypad's keys.
    if (name[0] == 'f' && name.size() <= 3 &&
        std::all_of(name.begin() + 1, name.end(), [](char c) { return std::isdigit(c); })) {
        // The number is at most two digits here, so stoi cannot overflow, and a lone "f" was
        // already answered by the single-character branch. "f12" passes; "f0" and "f25" do not.
        const int n = std::stoi(name.substr(1));
        return n >= 1 && n <= 24;
    }
    if (name.rfind("keypad ", 0) == 0) {
        const std::string_view key = std::string_view(name).substr(7);
        return (key.size() == 1 &&
                std::string_view("0123456789./*-+").find(key[0]) != std::string_view::npos) ||
               key == "enter";
    }
    return IsOneOf(
        name, {"mouse0",     "escape",      "return",      "space",      "tab",       "backspace",
               "delete",     "insert",      "home",        "end",        "pageup",    "pagedown",
               "left",       "right",       "up",          "down",       "left ctrl", "right ctrl",
               "left shift", "right shift", "left alt",    "right alt",  "left gui",  "right gui",
               "capslock",   "numlock",     "printscreen", "scrolllock", "pause",     "menu",
               "ac back"});
}

// An unknown action name creates that action. The key is added beside the existing ones and counts
// from the next beginFrame.
void InputSystem::bindKey(std::string_view action, std::string_view key) {
    bindings_[Lower(action)].push_back(Lower(key));
}

void InputSystem::bindGamepadButton(std::string_view action, std::string_view button) {
    bindings_[Lower(action)].push_back(PadKey(button));
}

// The action stays known with an empty key list, so asking for it does not warn. If it was held,
// the next beginFrame reports its up.
void InputSystem::clearBindings(std::string_view action) {
    bindings_[Lower(action)].clear();
}

}  // namespace hw
