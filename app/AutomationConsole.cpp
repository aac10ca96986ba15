#include "app/AutomationConsole.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/Teleport.h"

namespace haulway {

using hw::Json;

AutomationConsole::AutomationConsole(GameApp& app, std::ostream& out) : app_(app), out_(out) {}

int AutomationConsole::run(std::istream& in) {
    std::string line;
    while (!ended_ && std::getline(in, line)) {
        if (!execute(line)) break;
    }
    return failed_ ? 3 : 0;
}

std::vector<std::string> AutomationConsole::Tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size()) break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                token += line[i++];
            }
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                token += line[i++];
        }
        tokens.push_back(token);
    }
    return tokens;
}

void AutomationConsole::reply(const Json& j) {
    out_ << j.dump() << std::endl;
}

void AutomationConsole::fail(const std::string& message) {
    failed_ = true;
    reply(Json{{"error", message}});
}

void AutomationConsole::advance(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        if (app_.budgetSpent()) {
            ended_ = true;
            return;
        }
        app_.stepFrame();
    }
}

namespace {

// Splits "Component.field.path" at the first dot.
bool splitMember(const std::string& s, std::string& component, std::string& member) {
    size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= s.size()) return false;
    component = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

std::string restAfterTokens(const std::string& line, int count) {
    // The text after `count` whitespace-separated tokens (quoted tokens count as one).
    size_t i = 0;
    for (int t = 0; t < count; ++t) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"')
                i += (line[i] == '\\') ? 2 : 1;
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
        }
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    return i < line.size() ? line.substr(i) : std::string();
}

}  // namespace

hw::Inspector::Target AutomationConsole::resolve(const std::string& path,
                                                 const std::string& component) const {
    auto& engine = app_.engine();
    if (path == "-") return hw::Inspector::Of(engine).instance(component);
    hw::GameObject* object = engine.find(path);
    if (!object) return {};
    for (auto& c : object->components())
        if (!c->destroyed() && c->typeName() == component && c->exposed())
            return {c->exposed()->target(c.get()), c->exposed()};
    return {};
}

bool AutomationConsole::execute(const std::string& rawLine) {
    std::string line = rawLine;
    if (auto hash = line.find('#'); hash != std::string::npos) {
        // A '#' inside quotes is part of the text.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
    }
    auto tokens = Tokenize(line);
    if (tokens.empty()) return true;
    const std::string& command = tokens[0];
    auto& engine = app_.engine();
    try {
        if (command == "frames" && tokens.size() == 2) {
            int64_t n = std::stoll(tokens[1]);
            if (n < 0) throw std::invalid_argument("negative frame count");
            advance(n);
            reply(Json{{"frame", engine.time().frameCount}});
        } else if (command == "wait" && tokens.size() == 2) {
            double s = std::stod(tokens[1]);
            if (!(s >= 0)) throw std::invalid_argument("bad duration");
            advance(static_cast<int64_t>(std::llround(s / GameApp::HeadlessFrame)));
            reply(Json{{"frame", engine.time().frameCount}, {"time", engine.time().time}});
        } else if (command == "scene" && tokens.size() == 2) {
            if (!engine.hasScene(tokens[1])) {
                fail("no scene named '" + tokens[1] + "'");
            } else {
                engine.loadScene(tokens[1]);
                advance(1);
                reply(Json{{"scene", engine.sceneName()}});
            }
        } else if (command == "dump" && tokens.size() == 1) {
            reply(dump());
        } else if (command == "tree" && tokens.size() == 1) {
            reply(tree());
        } else if ((command == "get" && tokens.size() == 3) ||
                   (command == "set" && tokens.size() >= 4) ||
                   (command == "call" && tokens.size() >= 3)) {
            std::string component, member;
            if (!splitMember(tokens[2], component, member)) {
                fail("expected COMPONENT.NAME, got '" + tokens[2] + "'");
                return !ended_;
            }
            auto target = resolve(tokens[1], component);
            if (!target) {
                fail("no " + component + " at '" + tokens[1] + "'");
                return !ended_;
            }
            if (command == "get") {
                reply(Json{{"value", target.type->get(target.object, member)}});
            } else if (command == "set") {
                std::string text = restAfterTokens(line, 3);
                Json value = Json::parse(text, nullptr, false);
                if (value.is_discarded()) value = text;
                target.type->set(target.object, member, value);
                reply(Json{{"value", target.type->get(target.object, member)}});
            } else {
                std::vector<std::string> args(tokens.begin() + 3, tokens.end());
                reply(Json{{"result", target.type->call(target.object, member, args)}});
            }
        } else if (command == "click" && tokens.size() == 2) {
            click(tokens[1]);
        } else if (command == "press" && tokens.size() == 2) {
            press(tokens[1]);
        } else if (command == "release" && tokens.size() == 2) {
            release(tokens[1]);
        } else if (command == "pointer" && (tokens.size() == 4 || tokens.size() == 5) &&
                   (tokens[1] == "down" || tokens[1] == "move" || tokens[1] == "up")) {
            float x = std::stof(tokens[2]), y = std::stof(tokens[3]);
            if (!std::isfinite(x) || !std::isfinite(y)) throw std::invalid_argument("bad position");
            pointer(tokens[1], x, y, tokens.size() == 5 ? std::stoi(tokens[4]) : 0);
        } else if (command == "key" && tokens.size() == 3 &&
                   (tokens[1] == "down" || tokens[1] == "up")) {
            key(tokens[1], tokens[2]);
        } else if (command == "input" && tokens.size() == 7 && tokens[1] == "steer" &&
                   tokens[3] == "throttle" && tokens[5] == "brake") {
            drivingInput(tokens[2], tokens[4], tokens[6]);
        } else if (command == "teleport" && tokens.size() == 2) {
            Json result = haulway::Teleport(engine, tokens[1]);
            if (result.contains("error")) {
                fail(result["error"].get<std::string>());
            } else {
                reply(result);
            }
        } else if (command == "screenshot" && tokens.size() == 2) {
            screenshot(tokens[1]);
        } else if (command == "quit" && tokens.size() == 1) {
            reply(Json{{"quit", true}});
            ended_ = true;
        } else {
            fail("unknown command: " + line);
        }
    } catch (const std::exception& e) {
        fail(command + ": " + e.what());
    }
    return !ended_;
}

namespace {

Json PathOrNull(const hw::Handle<hw::GameObject>& object) {
    return object ? Json(object->path()) : Json(nullptr);
}

}  // namespace

hw::GameObject* AutomationConsole::control(const std::string& command, const std::string& path) {
    hw::GameObject* object = app_.engine().find(path);
    if (!object) {
        fail(command + ": no object at '" + path + "'");
        return nullptr;
    }
    if (!object->getComponent<hw::RectTransform>()) {
        fail(command + ": '" + path + "' is not a UI object (no RectTransform)");
        return nullptr;
    }
    return object;
}

void AutomationConsole::click(const std::string& path) {
    hw::GameObject* object = control("click", path);
    if (!object) return;
    auto* button = object->getComponent<hw::Button>();
    if (!button) {
        fail("click: no Button at '" + path + "'");
        return;
    }
    // A click is a real press and release at the centre, so a hidden, covered or
    // disabled button does not click; the reply says why.
    Json reply{{"click", path}, {"clicked", false}};
    if (!object->activeInHierarchy()) {
        reply["reason"] = "not shown";
        this->reply(reply);
        return;
    }
    if (!button->enabled()) {
        reply["reason"] = "not enabled";
        this->reply(reply);
        return;
    }
    hw::Handle<hw::Button> watch(button);
    int before = button->clickCount();
    auto& events = hw::EventSystem::Of(app_.engine());
    hw::Vec2 centre = object->getComponent<hw::RectTransform>()->screenRect().center();
    int id = nextPointerId_++;
    hw::Handle<hw::GameObject> target = events.pointerDown(id, centre).target;
    bool tookDown = target.get() == object;
    events.pointerUp(id, centre);
    // A button that is gone afterwards was removed by its own press or click.
    bool clicked = watch ? watch->clickCount() > before : tookDown;
    reply["clicked"] = clicked;
    if (!clicked) {
        if (!tookDown)
            reply["reason"] = target ? "covered by '" + target->path() + "'"
                                     : std::string("nothing under its centre");
        else if (watch && !watch->interactable)
            reply["reason"] = "not interactable";
        else
            reply["reason"] = "released elsewhere";
    }
    this->reply(reply);
}

void AutomationConsole::drivingInput(const std::string& steer, const std::string& throttle,
                                     const std::string& brake) {
    // Desktop-style driving input, held until the next `input`.
    auto number = [this](const std::string& name, const std::string& text, float lo, float hi,
                         float& out) {
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) {
            fail("input: " + name + " should be a number in " + Json(lo).dump() + ".." +
                 Json(hi).dump() + ", got '" + text + "'");
            return false;
        }
        out = v;
        return true;
    };
    hw::DrivingInput in;
    if (!number("steer", steer, -1.f, 1.f, in.steer) ||
        !number("throttle", throttle, 0.f, 1.f, in.throttle) ||
        !number("brake", brake, 0.f, 1.f, in.brake))
        return;
    hw::InputSystem::Of(app_.engine()).setDrivingOverride(in);
    reply(Json{{"input", {{"steer", in.steer}, {"throttle", in.throttle}, {"brake", in.brake}}}});
}

void AutomationConsole::press(const std::string& path) {
    hw::GameObject* object = control("press", path);
    if (!object) return;
    if (pressed_.count(path)) {
        fail("press: '" + path + "' is already pressed");
        return;
    }
    if (!object->activeInHierarchy()) {
        fail("press: '" + path + "' is not shown");
        return;
    }
    int id = nextPointerId_++;
    pressed_[path] = id;
    hw::Vec2 centre = object->getComponent<hw::RectTransform>()->screenRect().center();
    auto outcome = hw::EventSystem::Of(app_.engine()).pointerDown(id, centre);
    reply(Json{{"press", path}, {"pointer", id}, {"target", PathOrNull(outcome.target)}});
}

void AutomationConsole::release(const std::string& path) {
    auto it = pressed_.find(path);
    if (it == pressed_.end()) {
        fail("release: '" + path + "' is not pressed");
        return;
    }
    int id = it->second;
    pressed_.erase(it);
    auto& events = hw::EventSystem::Of(app_.engine());
    hw::GameObject* object = app_.engine().find(path);
    auto* rect = object ? object->getComponent<hw::RectTransform>() : nullptr;
    if (!rect) {
        // The control went away while held: end the pointer without a click.
        events.cancelPointer(id);
        reply(Json{{"release", path}, {"pointer", id}, {"target", nullptr}, {"clicked", false}});
        return;
    }
    auto outcome = events.pointerUp(id, rect->screenRect().center());
    reply(Json{{"release", path},
               {"pointer", id},
               {"target", PathOrNull(outcome.target)},
               {"clicked", outcome.clicked}});
}

void AutomationConsole::pointer(const std::string& action, float x, float y, int id) {
    auto& engine = app_.engine();
    auto& events = hw::EventSystem::Of(engine);
    hw::Vec2 at = events.canvasToScreen({x, y});
    hw::EventSystem::Outcome outcome;
    if (action == "down")
        outcome = events.pointerDown(id, at);
    else if (action == "move")
        outcome = events.pointerMove(id, at);
    else
        outcome = events.pointerUp(id, at);
    if (id == hw::EventSystem::PrimaryPointer) {
        // The primary pointer is also the mouse button that game code reads as an action.
        auto& input = hw::InputSystem::Of(engine);
        input.setPointerPosition(at);
        if (action == "down") input.keyDown("Mouse0");
        if (action == "up") input.keyUp("Mouse0");
    }
    Json j{{"pointer", action},
           {"id", id},
           {"x", x},
           {"y", y},
           {"target", PathOrNull(outcome.target)}};
    if (action == "up") j["clicked"] = outcome.clicked;
    reply(j);
}

void AutomationConsole::key(const std::string& action, const std::string& name) {
    auto& input = hw::InputSystem::Of(app_.engine());
    if (action == "down")
        input.keyDown(name);
    else
        input.keyUp(name);
    reply(Json{{"key", name}, {"down", action == "down"}});
}

void AutomationConsole::screenshot(const std::string& file) {
    // Shared, because the renderer may answer after this command has given up.
    struct Result {
        bool finished = false, ok = false;
    };
    auto result = std::make_shared<Result>();
    auto done = [result](bool written, const std::string&) {
        result->finished = true;
        result->ok = written;
    };
    if (!screenshot_ || !screenshot_(file, done)) {
        fail("screenshot needs a window");
        return;
    }
    // The picture is of the next drawn frame; give it a few frames at most.
    for (int i = 0; i < 5 && !result->finished && !ended_; ++i)
        advance(1);
    if (!result->finished || !result->ok) {
        fail("screenshot: could not write '" + file + "'");
        return;
    }
    reply(Json{{"screenshot", file}, {"frame", app_.engine().time().frameCount}});
}

Json AutomationConsole::dump() const {
    auto& engine = app_.engine();
    Json j{{"frame", engine.time().frameCount},
           {"time", engine.time().time},
           {"unscaledTime", engine.time().unscaledTime},
           {"timeScale", engine.time().timeScale},
           {"scene", engine.sceneName()}};
    for (auto& [name, section] : hw::Inspector::Of(engine).dumpSections())
        j[name] = section();
    return j;
}

Json AutomationConsole::tree() const {
    Json objects = Json::array();
    for (auto& o : app_.engine().objects()) {
        if (!o || o->destroyed()) continue;
        Json entry{{"path", o->path()},
                   {"tag", o->tag()},
                   {"active", o->activeSelf()},
                   {"activeInHierarchy", o->activeInHierarchy()},
                   {"scene", o->scene()}};
        Json components = Json::array();
        for (auto& c : o->components()) {
            if (c->destroyed()) continue;
            components.push_back(std::string(c->typeName()));
            if (const auto* e = c->exposed())
                if (e->field("text")) entry["text"] = e->field("text")->get(e->target(c.get()));
        }
        entry["components"] = components;
        objects.push_back(entry);
    }
    return Json{{"objects", objects}};
}

}  // namespace haulway
