/*
 * Reads text commands from a stream, plays them against the running game and answers on the output
 * stream in JSON lines. A line is parsed, looked up in a static command table, checked for its
 * word count and handed to a handler; names not in the table go to the commands the game
 * registered with the engine's inspector. Handlers report through `reply` or `fail`, and those
 * that pass game time go through `advance`, which watches the run's budget. Three flags carry
 * state between commands: two remember failures for the exit code, and `ended_` stops the reading
 * loop.
 */
#include "app/AutomationConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/driver/ConsoleDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace haulway {

using hw::Json;

// Both references are kept, so the app and the stream must outlive the console.
AutomationConsole::AutomationConsole(GameApp& app, std::ostream& out) : app_(app), out_(out) {}

// A failed command does not stop the loop; it ends at the end of the stream or once a command sets
// `ended_`.
int AutomationConsole::run(std::istream& in) {
    std::string line;
    while (!ended_ && std::getline(in, line)) {
        if (!execute(line)) break;
    }
    // A failed command outranks an unmet expectation: a run with both returns 3.
    return failed_ ? 3 : expectationFailed_ ? 4 : 0;
}

const std::vector<AutomationConsole::Command>& AutomationConsole::Commands() {
    using C = AutomationConsole;
    // Word counts include the command's name, so `frames 10` counts as 2. Where a split count is
    // given, it is the number of words before the raw value: `set PATH C.F` is 3 and the value is
    // the fourth word.
    static const std::vector<Command> table = {
        {"frames", 2, 2, "frames N", &C::frames},
        {"wait", 2, 2, "wait SECONDS", &C::wait},
        {"scene", 2, 2, "scene NAME", &C::scene},
        {"dump", 1, 1, "dump", &C::dumpCommand},
        {"tree", 1, 1, "tree", &C::treeCommand},
        {"get", 3, 3, "get PATH COMPONENT.FIELD", &C::get},
        {"expect", 5, 5, "expect PATH COMPONENT.FIELD ==|!=|<|<=|>|>= VALUE", &C::expect, 4},
        {"set", 4, 4, "set PATH COMPONENT.FIELD VALUE", &C::set, 3},
        {"call", 3, SIZE_MAX, "call PATH COMPONENT.OPERATION [ARGS...]", &C::call},
        {"click", 2, 2, "click PATH", &C::click},
        {"press", 2, 2, "press PATH", &C::press},
        {"release", 2, 2, "release PATH", &C::release},
        {"pointer", 4, 5, "pointer down|move|up X Y [ID]", &C::pointer},
        {"key", 3, 3, "key down|up NAME", &C::key},
        {"input", 2, 7, "input steer S throttle T brake B | input release", &C::drivingInput},
        {"screenshot", 2, 2, "screenshot FILE", &C::screenshot},
        {"profile", 1, 1, "profile", &C::profile},
        {"app", 2, 2, "app close|background|foreground", &C::application},
        {"quit", 1, 1, "quit", &C::quit},
    };
    return table;
}

// The match is exact and case-sensitive. Handlers that print their own usage look up "app",
// "input", "pointer" and "key" here and use the result without a null test, so those names must
// stay in the table.
const AutomationConsole::Command* AutomationConsole::Find(std::string_view name) {
    for (const Command& c : Commands())
        if (c.name == name) return &c;
    return nullptr;
}

void AutomationConsole::reply(const Json& j) {
    // Text from outside may hold anything; the reply is always one valid JSON line.
    out_ << j.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
}

// The flag is not cleared by later successes, so one failure decides the exit code of the whole
// run.
void AutomationConsole::fail(const std::string& message) {
    failed_ = true;
    reply(Json{{"error", message}});
}

// The budget is tested before each step, so a spent budget steps nothing. If it runs out after 4
// of 10 frames, the calling handler still sends its reply, and then `execute` returns false
// because `ended_` is set.
void AutomationConsole::advance(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        if (app_.budgetSpent()) {
            ended_ = true;
            return;
        }
        app_.stepFrame();
    }
}

bool AutomationConsole::execute(const std::string& text) {
    std::optional<ConsoleLine> line;
    const Command* command = nullptr;
    try {
        // The command's name first: it says how the rest of the line is read.
        const ConsoleLine first = ConsoleLine::Parse(text, 1);
        // Blank lines and lines holding only a comment succeed without a reply.
        if (first.empty()) return true;
        command = Find(first[0]);
        // The second parse uses the command's own split count. Reading `set P C.f "a b"` with a
        // split of 3 keeps the value as `"a b"`, quotes included, which is what the JSON reader
        // needs. An unknown name gets an ordinary full split.
        line = ConsoleLine::Parse(text, command ? command->splitWords : SIZE_MAX);
    } catch (const ConsoleLineError& e) {
        fail(e.what());
        // A line that cannot be read counts as a failure but does not end the run.
        return !ended_;
    }
    if (!command) {
        // The built-in table was searched first, so an added command with the same name as a
        // built-in one is not reached.
        if (const auto* added = hw::Inspector::Of(app_.engine()).command((*line)[0]))
            runAdded(*added, *line);
        else
            fail("unknown command: " + line->text());
        return !ended_;
    }
    const std::string& name = (*line)[0];
    // Handlers index words directly and rely on this check. For commands with a raw last word,
    // extra text becomes part of that word, so only the minimum can be missed.
    if (line->size() < command->minWords || line->size() > command->maxWords) {
        fail("usage: " + std::string(command->usage));
        return !ended_;
    }
    try {
        (this->*command->run)(*line);
    } catch (const std::exception& e) {
        // Exceptions thrown while reading, writing or calling exposed members end up here and
        // become an ordinary failure reply, so the next line can still run.
        fail(name + ": " + e.what());
    }
    return !ended_;
}

void AutomationConsole::profile(const ConsoleLine&) {
    auto p = app_.frameProfile(true);
    if (!p) {
        fail("profile: the renderer's figures need a window");
        return;
    }
    reply(Json{{"profile", p->toJson()}});
}

// Zero is accepted: it steps nothing and reports the current frame. The reply gives the engine's
// running frame count, not N.
void AutomationConsole::frames(const ConsoleLine& line) {
    auto n = ConsoleLine::Whole(line[1], 0, MaxFrames);
    if (!n) {
        fail("frames: N should be a whole number from 0 to " + std::to_string(MaxFrames) +
             ", got '" + line[1] + "'");
        return;
    }
    advance(*n);
    reply(Json{{"frame", app_.engine().time().frameCount}});
}

void AutomationConsole::wait(const ConsoleLine& line) {
    // The limit in seconds is the frame limit times the length of a headless frame, so `wait`
    // cannot ask for more frames than `frames` can.
    const double most = static_cast<double>(MaxFrames) * GameApp::HeadlessFrame;
    auto seconds = ConsoleLine::Real(line[1], 0.0, most);
    if (!seconds) {
        fail("wait: SECONDS should be a number from 0 to " + Json(most).dump() + ", got '" +
             line[1] + "'");
        return;
    }
    // Time is turned into the nearest whole number of frames: a time worth 2.4 frames steps 2, one
    // worth 2.6 steps 3, and one below half a frame steps none.
    advance(std::llround(*seconds / GameApp::HeadlessFrame));
    auto& time = app_.engine().time();
    reply(Json{{"frame", time.frameCount}, {"time", time.time}});
}

void AutomationConsole::scene(const ConsoleLine& line) {
    auto& engine = app_.engine();
    // An unknown name is refused before anything is loaded, so the current scene stays.
    if (!engine.hasScene(line[1])) {
        fail("no scene named '" + line[1] + "'");
        return;
    }
    engine.loadScene(line[1]);
    // One frame is stepped before the scene's name is read for the reply. With the budget already
    // spent, no frame is stepped and the run ends after the reply.
    advance(1);
    reply(Json{{"scene", engine.sceneName()}});
}

void AutomationConsole::dumpCommand(const ConsoleLine&) {
    reply(dump());
}

void AutomationConsole::treeCommand(const ConsoleLine&) {
    reply(tree());
}

namespace {

// Splits "Component.field.path" at the first dot.
bool splitMember(const std::string& s, std::string& component, std::string& member) {
    // Only the first dot separates, so "A.b.c" gives component "A" and member "b.c". Text without
    // a dot, or with nothing before the first dot or after it, is refused and leaves both outputs
    // untouched.
    size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= s.size()) return false;
    component = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

}  // namespace

// A path of "-" names an instance registered with the inspector instead of an object in the scene.
// Otherwise the first live component with that type name and an exposure table is taken, so a
// second component of the same type on one object cannot be reached. An empty target means nothing
// matched.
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

// The failure reply is already sent when the target comes back empty. Callers must then return
// without replying, or the command would get two answers.
AutomationConsole::Member AutomationConsole::member(const ConsoleLine& line) {
    std::string component, name;
    if (!splitMember(line[2], component, name)) {
        fail("expected COMPONENT.NAME, got '" + line[2] + "'");
        return {};
    }
    auto target = resolve(line[1], component);
    if (!target) {
        fail("no " + component + " at '" + line[1] + "'");
        return {};
    }
    return {target, name};
}

void AutomationConsole::get(const ConsoleLine& line) {
    Member m = member(line);
    if (!m.target) return;
    reply(Json{{"value", m.target.type->get(m.target.object, m.name)}});
}

// An expectation that does not hold is still a normal reply and leads to exit code 4, while a
// malformed one is a failed command and leads to 3.
void AutomationConsole::expect(const ConsoleLine& line) {
    const std::string& op = line[3];
    static const std::vector<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
    if (std::find(ops.begin(), ops.end(), op) == ops.end()) {
        fail("expect: OP should be one of == != < <= > >=, got '" + op + "'");
        return;
    }
    Member m = member(line);
    if (!m.target) return;
    const Json actual = m.target.type->get(m.target.object, m.name);
    // The value is taken from the line as written, so quotes still tell the text "5" from the
    // number 5.
    const Json wanted = hw::ExposedArgumentJson(std::string(line.textAfter(4)));
    bool holds = false;
    // Numbers are compared as doubles, so an integer field holding 3 equals a wanted 3.0.
    if (actual.is_number() && wanted.is_number()) {
        const double a = actual.get<double>(), b = wanted.get<double>();
        holds = op == "=="   ? a == b
                : op == "!=" ? a != b
                : op == "<"  ? a < b
                : op == "<=" ? a <= b
                : op == ">"  ? a > b
                             : a >= b;
    } else if (op == "==" || op == "!=") {
        // One test serves both operators: with actual "a", wanted "b" and `!=`, equality is false
        // and so is `op == "=="`, the two sides agree and the expectation holds.
        holds = (actual == wanted) == (op == "==");
    } else {
        fail("expect: " + op + " compares numbers; " + m.name + " is " + actual.dump());
        return;
    }
    Json j{{"expect", std::string(line.textAfter(1))}, {"holds", holds}, {"value", actual}};
    if (!holds) {
        expectationFailed_ = true;
        j["expected"] = wanted;
    }
    reply(j);
}

void AutomationConsole::set(const ConsoleLine& line) {
    Member m = member(line);
    if (!m.target) return;
    const Json value = hw::ExposedArgumentJson(std::string(line.textAfter(3)));
    m.target.type->set(m.target.object, m.name, value);
    // The field is read back instead of echoing the input, so the reply shows what it holds after
    // the write.
    reply(Json{{"value", m.target.type->get(m.target.object, m.name)}});
}

void AutomationConsole::call(const ConsoleLine& line) {
    Member m = member(line);
    if (!m.target) return;
    // The first three words are the command, the path and the member. The table's minimum of 3
    // keeps `begin() + 3` in range, and exactly 3 words give an empty argument list.
    std::vector<std::string> args(line.words().begin() + 3, line.words().end());
    reply(Json{{"result", m.target.type->call(m.target.object, m.name, args)}});
}

// Unlike the built-in table, the limits of an added command count only its arguments, so the name
// is taken off first.
void AutomationConsole::runAdded(const hw::Inspector::Command& command, const ConsoleLine& line) {
    const std::size_t args = line.size() - 1;
    if (args < command.minArgs || args > command.maxArgs) {
        fail("usage: " + command.usage);
        return;
    }
    try {
        const Json result = command.run({line.words().begin() + 1, line.words().end()});
        // An added command can report failure without throwing, by returning an object with an
        // "error" key. Only that key is passed on; other fields of the result are dropped.
        if (result.is_object() && result.contains("error")) {
            failed_ = true;
            reply(Json{{"error", result["error"]}});
        } else {
            reply(result);
        }
    } catch (const std::exception& e) {
        fail(line[0] + ": " + e.what());
    }
}

void AutomationConsole::application(const ConsoleLine& line) {
    const std::string& what = line[1];
    if (what == "close") {
        // As the window's close button: the game may stay to ask the player first.
        const bool closing = app_.requestClose();
        reply(Json{{"app", what}, {"closing", closing}});
        // The run ends only when the app agrees to close. If it stays open, the script can go on,
        // for example to answer a question on screen.
        if (closing) ended_ = true;
    } else if (what == "background" || what == "foreground") {
        app_.sendToBackground(what == "background");
        reply(Json{{"app", what}});
    } else {
        fail("usage: " + std::string(Find("app")->usage));
    }
}

void AutomationConsole::quit(const ConsoleLine&) {
    reply(Json{{"quit", true}});
    ended_ = true;
}

namespace {

// The handle is tested first, because the object may be gone by the time the reply is built; the
// path is then JSON null.
Json PathOrNull(const hw::Handle<hw::GameObject>& object) {
    return object ? Json(object->path()) : Json(nullptr);
}

}  // namespace

// This does not look at whether the object is shown. `click` and `press` test that themselves,
// because they answer differently: `click` gives a normal reply with a reason, `press` fails.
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

void AutomationConsole::click(const ConsoleLine& line) {
    const std::string& path = line[1];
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
        // The local JSON value hides the method of the same name, hence `this->`.
        this->reply(reply);
        return;
    }
    if (!button->enabled()) {
        reply["reason"] = "not enabled";
        this->reply(reply);
        return;
    }
    // The press or the click may destroy the button, so it is watched through a handle instead of
    // being read through the raw pointer afterwards.
    hw::Handle<hw::Button> watch(button);
    int before = button->clickCount();
    auto& events = hw::EventSystem::Of(app_.engine());
    hw::Vec2 centre = object->getComponent<hw::RectTransform>()->screenRect().center();
    // Every click that gets this far takes a new pointer id, so it cannot disturb a control still
    // held by `press`.
    int id = nextPointerId_++;
    hw::Handle<hw::GameObject> target = events.pointerDown(id, centre).target;
    // Compared before the pointer goes up, while `object` is still known to be the control that
    // was looked up. A press taken by a child object does not count as taken by the button.
    bool tookDown = target.get() == object;
    events.pointerUp(id, centre);
    // A button that is gone afterwards was removed by its own press or click.
    bool clicked = watch ? watch->clickCount() > before : tookDown;
    reply["clicked"] = clicked;
    // The reasons are tried in order: another object or none took the press, the button refuses
    // input, and last the press landed but the release did not count.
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

void AutomationConsole::drivingInput(const ConsoleLine& line) {
    if (line.size() == 2 && line[1] == "release") {
        hw::ConsoleDriver::Of(app_.engine(), "Player").release();
        reply(Json{{"input", "released"}});
        return;
    }
    // The table lets 2 to 7 words through to cover both forms, so the lengths in between are
    // turned away here, as are misplaced keywords.
    if (line.size() != 7 || line[1] != "steer" || line[3] != "throttle" || line[5] != "brake") {
        fail("usage: " + std::string(Find("input")->usage));
        return;
    }
    const std::string &steer = line[2], &throttle = line[4], &brake = line[6];
    // The console drives the player's truck with this until the next `input`.
    auto number = [this](const std::string& name, const std::string& text, float lo, float hi,
                         float& out) {
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        // The empty test is needed because `strtof` on "" stops at the terminator, just as it does
        // after a complete number. For "0.5x" it stops at the 'x', and the text is refused.
        if (text.empty() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) {
            fail("input: " + name + " should be a number in " + Json(lo).dump() + ".." +
                 Json(hi).dump() + ", got '" + text + "'");
            return false;
        }
        out = v;
        return true;
    };
    // All three values are read into a local before the driver sees them, so a bad brake value
    // leaves the earlier input in force. The `||` chain stops at the first bad value, which gives
    // one failure reply.
    hw::DrivingInput in;
    if (!number("steer", steer, -1.f, 1.f, in.steer) ||
        !number("throttle", throttle, 0.f, 1.f, in.throttle) ||
        !number("brake", brake, 0.f, 1.f, in.brake))
        return;
    hw::ConsoleDriver::Of(app_.engine(), "Player").hold(in);
    reply(Json{{"input", {{"steer", in.steer}, {"throttle", in.throttle}, {"brake", in.brake}}}});
}

void AutomationConsole::press(const ConsoleLine& line) {
    const std::string& path = line[1];
    hw::GameObject* object = control("press", path);
    if (!object) return;
    // A path can be held once at a time, because the map keeps one pointer id for each path.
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
    // The path stays recorded as pressed even if another object took the press; the target in the
    // reply shows which one did.
    reply(Json{{"press", path}, {"pointer", id}, {"target", PathOrNull(outcome.target)}});
}

void AutomationConsole::release(const ConsoleLine& line) {
    const std::string& path = line[1];
    auto it = pressed_.find(path);
    if (it == pressed_.end()) {
        fail("release: '" + path + "' is not pressed");
        return;
    }
    int id = it->second;
    // Forgotten before the pointer is lifted, so the path can be pressed again whatever the
    // release leads to. The id is copied first because erasing invalidates the iterator.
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
    // The centre is worked out again, so a control that moved while held is released where it is
    // now.
    auto outcome = events.pointerUp(id, rect->screenRect().center());
    reply(Json{{"release", path},
               {"pointer", id},
               {"target", PathOrNull(outcome.target)},
               {"clicked", outcome.clicked}});
}

void AutomationConsole::pointer(const ConsoleLine& line) {
    const std::string& action = line[1];
    if (action != "down" && action != "move" && action != "up") {
        fail("usage: " + std::string(Find("pointer")->usage));
        return;
    }
    // Canvas units; ids from 1000 up are the console's own, for `press`.
    auto x = ConsoleLine::Real(line[2], -1e6, 1e6), y = ConsoleLine::Real(line[3], -1e6, 1e6);
    // Without a fifth word the id is 0. The upper bound of 999 keeps script pointers apart from
    // the ids that `press` and `click` hand out from 1000 up.
    auto id = line.size() == 5 ? ConsoleLine::Whole(line[4], 0, 999) : std::optional<int64_t>(0);
    if (!x || !y) {
        fail("pointer: X and Y should be numbers from -1e6 to 1e6");
        return;
    }
    // The id can be missing only when a fifth word was given and refused, so `line[4]` exists
    // here.
    if (!id) {
        fail("pointer: ID should be a whole number from 0 to 999, got '" + line[4] + "'");
        return;
    }
    pointerAt(action, static_cast<float>(*x), static_cast<float>(*y), static_cast<int>(*id));
}

void AutomationConsole::pointerAt(const std::string& action, float x, float y, int id) {
    auto& engine = app_.engine();
    auto& events = hw::EventSystem::Of(engine);
    // Scripts give canvas units, while the event and input systems are given screen positions, so
    // the point is converted once for both.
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
        // The position is set before the button changes, so code reacting to "Mouse0" finds the
        // pointer in its new place. A move changes only the position.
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

// No frame is stepped here. A key put down stays so for the frames that follow, until a `key up`
// for the same name.
void AutomationConsole::key(const ConsoleLine& line) {
    const std::string &action = line[1], &name = line[2];
    if (action != "down" && action != "up") {
        fail("usage: " + std::string(Find("key")->usage));
        return;
    }
    if (!hw::InputSystem::IsKeyName(name)) {
        fail("key: no key named '" + name + "'");
        return;
    }
    auto& input = hw::InputSystem::Of(app_.engine());
    if (action == "down")
        input.keyDown(name);
    else
        input.keyUp(name);
    reply(Json{{"key", name}, {"down", action == "down"}});
}

void AutomationConsole::screenshot(const ConsoleLine& line) {
    const std::string& file = line[1];
    // Shared, because the renderer may answer after this command has given up.
    struct Result {
        bool finished = false, ok = false;
    };
    auto result = std::make_shared<Result>();
    auto done = [result](bool written, const std::string&) {
        result->finished = true;
        result->ok = written;
    };
    // Fails both when no handler was set and when the handler declines the request.
    if (!screenshot_ || !screenshot_(file, done)) {
        fail("screenshot needs a window");
        return;
    }
    // The picture is of the next drawn frame; give it a few frames at most.
    for (int i = 0; i < 5 && !result->finished && !ended_; ++i)
        advance(1);
    // The wait ends after at most five frames, or sooner if the budget runs out. A late answer and
    // a failed write get the same reply; an answer that comes later still only touches the shared
    // result, which the callback keeps alive.
    if (!result->finished || !result->ok) {
        fail("screenshot: could not write '" + file + "'");
        return;
    }
    reply(Json{{"screenshot", file}, {"frame", app_.engine().time().frameCount}});
}

Json AutomationConsole::dump() const {
    auto& engine = app_.engine();
    Json j{{"frame", engine.time().frameCount},          {"time", engine.time().time},
           {"unscaledTime", engine.time().unscaledTime}, {"timeScale", engine.time().timeScale},
           {"stoppedBy", engine.clock().reasons()},      {"scene", engine.sceneName()}};
    // Sections are produced at the time of the dump and added under their own names, so a section
    // named like one of the keys above replaces it.
    for (auto& [name, section] : hw::Inspector::Of(engine).dumpSections())
        j[name] = section();
    return j;
}

Json AutomationConsole::tree() const {
    Json objects = Json::array();
    for (auto& o : app_.engine().objects()) {
        // The object list can hold empty or destroyed entries; they are left out.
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
            // A component that exposes a field named "text" lends it to the object's entry, so a
            // script can read labels straight from the tree. If several do, the last one wins.
            if (const auto* e = c->exposed())
                if (e->field("text")) entry["text"] = e->field("text")->get(e->target(c.get()));
        }
        entry["components"] = components;
        objects.push_back(entry);
    }
    return Json{{"objects", objects}};
}

}  // namespace haulway
