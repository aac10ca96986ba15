/*
 * Turns text paths and JSON into reads, writes and calls on objects reached through `void*`, using
 * the accessors stored in an ExposedType's tables. A path is first parsed into steps. The first
 * step picks a field from the table, and the rest are walked inside that field's JSON form, not in
 * the object's memory. A write therefore changes one leaf of that JSON and hands the whole field
 * back to its setter, after which the record's rules decide whether the new value stays. Faults
 * travel as ExposureError or ValueProblem, gaining one path step per level on the way out.
 */
#include "engine/core/Exposure.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "engine/core/JsonText.h"

namespace hw {
namespace {

// One step of a path: a field name followed by any number of [index] parts, each kept
// as written too, for messages.
struct PathStep {
    std::string name;
    // Runs parallel to `written`: entry k of both comes from the same bracket.
    std::vector<size_t> indices;
    std::vector<std::string> written;
};

// "trucksData[1].price" gives two steps: trucksData with index 1, then price without indices. The
// result is never empty, so callers may use steps[0] unchecked.
std::vector<PathStep> parsePath(std::string_view path) {
    std::vector<PathStep> steps;
    size_t i = 0;
    while (i < path.size()) {
        PathStep step;
        while (i < path.size() && path[i] != '.' && path[i] != '[')
            step.name += path[i++];
        while (i < path.size() && path[i] == '[') {
            size_t close = path.find(']', i);
            if (close == std::string_view::npos) throw ExposureError("unclosed [ in path");
            std::string number(path.substr(i + 1, close - i - 1));
            // With digits alone let through, a sign or a blank is refused here and from_chars can
            // fail only by overflow.
            if (number.empty() || !std::all_of(number.begin(), number.end(), ::isdigit))
                throw ExposureError("bad index [" + number + "]");
            size_t index = 0;
            const auto [end, error] =
                std::from_chars(number.data(), number.data() + number.size(), index);
            // An index too large to count is past the end of any list.
            if (error == std::errc::result_out_of_range) index = SIZE_MAX;
            step.indices.push_back(index);
            step.written.push_back(std::move(number));
            i = close + 1;
        }
        if (step.name.empty()) throw ExposureError("empty name in path");
        steps.push_back(std::move(step));
        if (i < path.size() && path[i] == '.') ++i;
    }
    if (steps.empty()) throw ExposureError("empty path");
    return steps;
}

// Goes one step down `node`; `above` is the path walked so far, for messages.
Json* descend(Json& node, const PathStep& step, bool isFirst, std::string& above) {
    // For the first step `node` is already the value of the named field, so its name only goes
    // into `above` and just the indices are followed.
    Json* at = &node;
    if (!isFirst) {
        // The presence test must come first: operator[] on a mutable JSON object would insert a
        // null under a missing name.
        if (!at->is_object() || !at->contains(step.name))
            throw ExposureError("no field '" + step.name + "'");
        at = &(*at)[step.name];
    }
    above += (above.empty() ? "" : ".") + step.name;
    for (size_t k = 0; k < step.indices.size(); ++k) {
        const size_t index = step.indices[k];
        // Uses the text as typed, so an index clamped to SIZE_MAX still shows its original digits
        // in the message.
        const std::string element = above + "[" + step.written[k] + "]";
        if (!at->is_array()) throw ExposureError(element + ": " + above + " is not a list");
        if (index >= at->size())
            throw ExposureError(element + " is out of range: " + above +
                                (at->empty()
                                     ? std::string(" has no elements")
                                     : " has " + std::to_string(at->size()) + " elements (0 to " +
                                           std::to_string(at->size() - 1) + ")"));
        at = &(*at)[index];
        above = element;
    }
    return at;
}

}  // namespace

const ExposedType::Field* ExposedType::field(std::string_view name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const ExposedType::Operation* ExposedType::operation(std::string_view name) const {
    for (auto& o : operations_)
        if (o.name == name) return &o;
    return nullptr;
}

// Read-only fields and computed properties are included, so the result can hold more than fromJson
// takes back.
Json ExposedType::toJson(const void* object) const {
    Json j = Json::object();
    for (auto& f : fields_)
        j[f.name] = f.get(object);
    return j;
}

// Names in `value` that match no field are ignored. Fields are written in table order, so when one
// throws, those before it keep their new values.
void ExposedType::fromJson(void* object, const Json& value) const {
    if (!value.is_object()) throw ExposureError("expected an object for " + typeName_);
    for (auto& f : fields_) {
        if (!f.set) continue;
        auto it = value.find(f.name);
        if (it == value.end()) continue;
        try {
            f.set(object, *it);
        } catch (const ExposureError& e) {
            // Puts this field in front of the fault's path: a fault at element 1 of lastPos
            // arrives as [1] and leaves as lastPos[1].
            throw e.under({f.name});
        }
    }
}

std::string ValueProblem::dotted() const {
    std::string s;
    for (const Step& step : path) {
        // An index attaches directly to what precedes it, while a name takes a dot unless it opens
        // the text.
        if (step.index)
            s += "[" + step.name + "]";
        else
            s += (s.empty() ? "" : ".") + step.name;
    }
    return s;
}

std::string ValueProblem::describe(std::string_view typeName) const {
    return std::string(typeName) + (path.empty() ? "" : "." + dotted()) + " " + what;
}

std::string ValueProblem::pointer() const {
    std::string s;
    for (const Step& step : path)
        s += "/" + step.name;
    return s;
}

std::optional<ValueProblem> ExposedType::check(const void* object) const {
    for (const Field& f : fields_)
        if (f.check)
            if (auto problem = f.check(object)) return problem;
    // Reached only when no field reported a problem; the empty path marks the fault as the
    // record's own.
    for (const auto& rule : recordRules_)
        if (std::string what = rule(object); !what.empty())
            return ValueProblem{{}, std::move(what)};
    return std::nullopt;
}

Json ExposedType::get(const void* object, std::string_view path) const {
    auto steps = parsePath(path);
    const Field* f = field(steps[0].name);
    if (!f) throw ExposureError(typeName_ + " has no field '" + steps[0].name + "'");
    // The field is converted whole even when the path asks for a single element of it.
    Json whole = f->get(object);
    Json* at = &whole;
    std::string above;
    for (size_t i = 0; i < steps.size(); ++i)
        at = descend(*at, steps[i], i == 0, above);
    return *at;
}

void ExposedType::set(void* object, std::string_view path, const Json& value) const {
    auto steps = parsePath(path);
    const Field* f = field(steps[0].name);
    if (!f) throw ExposureError(typeName_ + " has no field '" + steps[0].name + "'");
    if (!f->set) throw ExposureError(typeName_ + "." + steps[0].name + " is read-only");
    // A record's own set skips read-only fields, so refuse them here along the path.
    const ExposedType* record = f->nested ? f->nested() : nullptr;
    // Lists need no step of their own, since `nested` gives the table of their elements. The walk
    // stops at a value without a table, and descend then judges the remaining steps.
    for (size_t i = 1; i < steps.size() && record; ++i) {
        const Field* inner = record->field(steps[i].name);
        if (!inner)
            throw ExposureError(record->typeName() + " has no field '" + steps[i].name + "'");
        if (!inner->set)
            throw ExposureError(record->typeName() + "." + steps[i].name + " is read-only");
        record = inner->nested ? inner->nested() : nullptr;
    }
    // To set trucksData[1].price, the full trucksData list is read, one number in it is replaced,
    // and the list is written back.
    Json whole = f->get(object);
    Json* at = &whole;
    std::string above;
    for (size_t i = 0; i < steps.size(); ++i)
        at = descend(*at, steps[i], i == 0, above);
    *at = value;
    // Must be read before the setter runs, as it is what a broken rule restores.
    const Json before = f->get(object);
    try {
        f->set(object, whole);
    } catch (const ExposureError& e) {
        throw ExposureError(typeName_ + "." + e.under({f->name}).what());
    }
    // Checks the whole record, because a rule may compare several fields. A problem already
    // present in another field therefore also makes this set fail.
    if (auto problem = check(object)) {
        f->set(object, before);
        throw ExposureError(problem->describe(typeName_));
    }
}

Json ExposedArgumentJson(const std::string& text) {
    try {
        return ParseJson(text);
    } catch (const JsonTextError& e) {
        // Tells broken structure from plain words: "[1," raises the parser's fault, while "hello"
        // falls through and becomes a JSON string. "12" parses and never gets here.
        const size_t first = text.find_first_not_of(" \t");
        if (first != std::string::npos &&
            (text[first] == '[' || text[first] == '{' || text[first] == '"'))
            throw ExposureError("the value " + std::string(e.what()));
        // A JSON string must hold valid UTF-8, or dumping it later would throw.
        if (InvalidUtf8At(text)) throw ExposureError("the value is not valid UTF-8");
        return text;
    }
}

Json ExposedType::call(void* object, std::string_view name,
                       const std::vector<std::string>& args) const {
    // The stored callable checks the argument count and converts the texts, so `args` passes
    // through untouched.
    const Operation* op = operation(name);
    if (!op) throw ExposureError(typeName_ + " has no operation '" + std::string(name) + "'");
    return op->call(object, args);
}

}  // namespace hw
