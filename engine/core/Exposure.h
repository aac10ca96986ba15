#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/JsonText.h"
#include "engine/core/Math.h"

namespace hw {

using Json = nlohmann::json;

// What is wrong with a value of a record: where it sits below the record and why
// it may not stand.
struct ValueProblem {
    struct Step {
        std::string name;  // a field name, or an element's index
        bool index = false;
    };
    std::vector<Step> path;
    std::string what;

    // "trucksData[1].upgData.engine"
    std::string dotted() const;
    // "DataContainer.trucksData[1].upgData.engine is -1, ...", or "DataContainer ..." for
    // a rule of the whole record.
    std::string describe(std::string_view typeName) const;
    // "/trucksData/1/upgData/engine", as a JSON pointer into the record's JSON form.
    std::string pointer() const;
    ValueProblem&& under(Step step) && {
        path.insert(path.begin(), std::move(step));
        return std::move(*this);
    }
};

// Raised when an exposed value cannot take the JSON it was given. It knows where below
// the value the fault sits (empty: the value itself), so that a caller can name the
// element: "lastPos[1]: 1e+39 is too large for the field".
class ExposureError : public std::runtime_error {
  public:
    explicit ExposureError(const std::string& reason) : ExposureError({}, reason) {}
    ExposureError(std::vector<ValueProblem::Step> path, std::string reason)
        : std::runtime_error(Describe(path, reason)),
          problem_{std::move(path), std::move(reason)} {}

    // The fault as a problem of the value, path and reason.
    const ValueProblem& problem() const { return problem_; }
    // The same fault one step further out.
    ExposureError under(ValueProblem::Step step) const {
        ValueProblem p = problem_;
        return ExposureError(std::move(std::move(p).under(std::move(step)).path), problem_.what);
    }

  private:
    static std::string Describe(const std::vector<ValueProblem::Step>& path,
                                const std::string& reason) {
        if (path.empty()) return reason;
        return ValueProblem{path, {}}.dotted() + ": " + reason;
    }
    ValueProblem problem_;
};

// The table of fields and operations a behaviour or record exposes to the
// automation console, dumps and tests. Each class declares it once, beside its
// declaration; nothing is exposed by hand anywhere else. A field may carry rules for
// what it may hold (engine/core/ValueRules.h): `check` runs them over a whole record,
// nested records included, and `set` refuses a value that breaks one.
class Component;

class ExposedType {
  public:
    struct Field {
        std::string name;
        std::function<Json(const void*)> get;
        std::function<void(void*, const Json&)> set;  // empty: read-only
        // The table of the record this field holds (or holds in its arrays), if any;
        // lets a path set refuse read-only fields deep inside records.
        const ExposedType* (*nested)() = nullptr;
        // The field's rules and those of the records it holds; empty: none.
        std::function<std::optional<ValueProblem>(const void*)> check;
    };
    struct Operation {
        std::string name;
        std::function<Json(void*, const std::vector<std::string>&)> call;
    };

    explicit ExposedType(std::string typeName) : typeName_(std::move(typeName)) {}

    const std::string& typeName() const { return typeName_; }
    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<Operation>& operations() const { return operations_; }
    const Field* field(std::string_view name) const;
    const Operation* operation(std::string_view name) const;

    Json toJson(const void* object) const;
    // Sets every writable field present in `value`; other fields keep their values.
    // The rules are not run: a caller that fills a record this way checks it after.
    void fromJson(void* object, const Json& value) const;
    // The first value of the record, in field order and depth first, that breaks a rule;
    // then the rules of the record as a whole.
    std::optional<ValueProblem> check(const void* object) const;

    // Reads or writes a path such as "trucksData[1].price" below `object`. A set that
    // leaves the record breaking a rule is undone and raises ExposureError.
    Json get(const void* object, std::string_view path) const;
    void set(void* object, std::string_view path, const Json& value) const;
    Json call(void* object, std::string_view name, const std::vector<std::string>& args) const;

    // The object to hand to get/set/call for a component described by this table.
    // It differs from the component's own address when the class that declares the
    // table lists another base (an interface) before its component base.
    void* target(Component* component) const {
        return toTarget_ ? toTarget_(component) : static_cast<void*>(component);
    }

  protected:
    void* (*toTarget_)(Component*) = nullptr;
    std::string typeName_;
    std::vector<Field> fields_;
    std::vector<Operation> operations_;
    // Rules of the record as a whole, run after those of its fields.
    std::vector<std::function<std::string(const void*)>> recordRules_;
};

template <class T>
concept HasExposure = requires {
    { T::Exposed() } -> std::convertible_to<const ExposedType&>;
};

class GameObject;
// Handles read as the path of the object they refer to.
std::string ExposedPath(const GameObject* object);
std::string ExposedPath(const Component* component);
// A handle's target by its owner record: handles of classes only declared name theirs too.
std::string ExposedPath(const Lifetime::Owner& owner);

template <class M>
struct ExposedValue;

template <class M>
Json ToExposedJson(const M& value) {
    return ExposedValue<M>::toJson(value);
}
template <class M>
void FromExposedJson(M& value, const Json& json) {
    ExposedValue<M>::fromJson(value, json);
}

// Numbers, flags and texts: a value that does not fit the field's type is an error,
// never wrapped, rounded or cut to fit.
template <class M>
requires(std::is_arithmetic_v<M> || std::is_same_v<M, std::string>) struct ExposedValue<M> {
    static Json toJson(const M& v) { return v; }
    static void fromJson(M& v, const Json& j) {
        if constexpr (std::is_same_v<M, bool>) {
            if (j.is_boolean()) {
                v = j.get<bool>();
            } else if (j.is_number_integer() &&
                       (j.get<std::int64_t>() == 0 || j.get<std::int64_t>() == 1)) {
                v = j.get<std::int64_t>() == 1;
            } else {
                throw ExposureError("expected true or false, got " + ShortJson(j));
            }
        } else if constexpr (std::is_integral_v<M>) {
            v = WholeNumber<M>(j);
        } else if constexpr (std::is_floating_point_v<M>) {
            if (!j.is_number()) throw ExposureError("expected a number, got " + ShortJson(j));
            const double d = j.get<double>();
            if (!std::isfinite(d)) throw ExposureError(ShortJson(j) + " is not a finite number");
            if (std::fabs(d) > static_cast<double>(std::numeric_limits<M>::max()))
                throw ExposureError(ShortJson(j) + " is too large for the field");
            v = static_cast<M>(d);
        } else {
            if (!j.is_string()) throw ExposureError("expected a text, got " + ShortJson(j));
            v = j.get<std::string>();
        }
    }

  private:
    template <class I>
    static I WholeNumber(const Json& j) {
        using L = std::numeric_limits<I>;
        auto range = [] {
            return " does not fit the field (a whole number from " + std::to_string(L::min()) +
                   " to " + std::to_string(L::max()) + ")";
        };
        if (j.is_number_unsigned()) {
            const std::uint64_t u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(L::max()))
                throw ExposureError(ShortJson(j) + range());
            return static_cast<I>(u);
        }
        if (j.is_number_integer()) {
            const std::int64_t i = j.get<std::int64_t>();
            if ((L::is_signed && i < static_cast<std::int64_t>(L::min())) ||
                (!L::is_signed && i < 0) ||
                (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max())))
                throw ExposureError(ShortJson(j) + range());
            return static_cast<I>(i);
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (!std::isfinite(d) || d != std::trunc(d))
                throw ExposureError(ShortJson(j) + " is not a whole number");
            // 2^digits is one above the largest value, exactly representable as a double.
            const double above = std::ldexp(1.0, L::digits);
            const double least = L::is_signed ? -above : 0.0;
            if (d < least || d >= above) throw ExposureError(ShortJson(j) + range());
            return static_cast<I>(d);
        }
        throw ExposureError("expected a whole number, got " + ShortJson(j));
    }
};

template <class M>
requires std::is_enum_v<M>
struct ExposedValue<M> {
    using U = std::underlying_type_t<M>;
    static Json toJson(const M& v) { return static_cast<U>(v); }
    static void fromJson(M& v, const Json& j) {
        U u{};
        ExposedValue<U>::fromJson(u, j);
        v = static_cast<M>(u);
    }
};

// Element i of a JSON list into a float, the fault naming the element.
inline void Element(float& out, const Json& list, int i) {
    try {
        ExposedValue<float>::fromJson(out, list[static_cast<size_t>(i)]);
    } catch (const ExposureError& e) {
        throw e.under({std::to_string(i), true});
    }
}

template <>
struct ExposedValue<Vec3> {
    static Json toJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void fromJson(Vec3& v, const Json& j) {
        if (!j.is_array() || j.size() != 3) throw ExposureError("expected [x, y, z]");
        Vec3 out;
        for (int i = 0; i < 3; ++i)
            Element(out[i], j, i);
        v = out;
    }
};

template <>
struct ExposedValue<Vec4> {
    static Json toJson(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void fromJson(Vec4& v, const Json& j) {
        if (!j.is_array() || j.size() != 4) throw ExposureError("expected [x, y, z, w]");
        Vec4 out;
        for (int i = 0; i < 4; ++i)
            Element(out[i], j, i);
        v = out;
    }
};

template <>
struct ExposedValue<Quat> {
    static Json toJson(const Quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
    static void fromJson(Quat& q, const Json& j) {
        if (!j.is_array() || j.size() != 4) throw ExposureError("expected [x, y, z, w]");
        Quat out;
        Element(out.x, j, 0);
        Element(out.y, j, 1);
        Element(out.z, j, 2);
        Element(out.w, j, 3);
        q = out;
    }
};

template <class E>
struct ExposedValue<std::vector<E>> {
    static Json toJson(const std::vector<E>& v) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(ToExposedJson(e));
        return a;
    }
    static void fromJson(std::vector<E>& v, const Json& j) {
        if (!j.is_array()) throw ExposureError("expected an array");
        std::vector<E> out(v.begin(), v.begin() + std::min(v.size(), j.size()));
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FromExposedJson(out[i], j[i]);
            } catch (const ExposureError& e) {
                throw e.under({std::to_string(i), true});
            }
        }
        v = std::move(out);
    }
};

template <class M>
requires HasExposure<M>
struct ExposedValue<M> {
    static Json toJson(const M& v) { return M::Exposed().toJson(&v); }
    static void fromJson(M& v, const Json& j) { M::Exposed().fromJson(&v, j); }
};

// Handles read as the object's path (or null) and cannot be set from outside.
template <class M>
struct ExposedValue<Handle<M>> {
    static Json toJson(const Handle<M>& h) {
        const Lifetime::Owner* owner = h ? h.owner() : nullptr;
        if (!owner) return nullptr;
        return ExposedPath(*owner);
    }
    static void fromJson(Handle<M>&, const Json&) {
        throw ExposureError("references are read-only");
    }
};

template <class M>
struct ExposedValue<std::optional<M>> {
    static Json toJson(const std::optional<M>& v) { return v ? ToExposedJson(*v) : Json(nullptr); }
    static void fromJson(std::optional<M>& v, const Json& j) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        M m{};
        FromExposedJson(m, j);
        v = std::move(m);
    }
};

// The rules of the records a value holds, looking through arrays and optionals.
template <class M>
std::optional<ValueProblem> CheckExposed(const M& value) {
    if constexpr (HasExposure<M>) {
        return M::Exposed().check(&value);
    } else if constexpr (requires {
                             typename M::value_type;
                             value.size();
                             value[0];
                         } &&
                         !std::is_same_v<M, std::string>) {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (auto p = CheckExposed(value[i]))
                return std::move(*p).under({std::to_string(i), true});
        return std::nullopt;
    } else if constexpr (requires {
                             value.has_value();
                             *value;
                         }) {
        return value ? CheckExposed(*value) : std::nullopt;
    } else {
        return std::nullopt;
    }
}

// The exposure table of a record type, looking through arrays and optionals.
template <class M>
struct ExposedRecordOf {
    static constexpr const ExposedType* (*table)() = nullptr;
};
template <class M>
requires HasExposure<M>
struct ExposedRecordOf<M> {
    static const ExposedType* get() { return &M::Exposed(); }
    static constexpr const ExposedType* (*table)() = &get;
};
template <class E>
struct ExposedRecordOf<std::vector<E>> : ExposedRecordOf<E> {};
template <class E>
struct ExposedRecordOf<std::optional<E>> : ExposedRecordOf<E> {};

// Whether a value holds records with exposure tables, looking through arrays and optionals.
template <class M>
inline constexpr bool HoldsRecords = HasExposure<M>;
template <class E>
inline constexpr bool HoldsRecords<std::vector<E>> = HoldsRecords<E>;
template <class E>
inline constexpr bool HoldsRecords<std::optional<E>> = HoldsRecords<E>;

// A value written as console text: JSON when it parses (nested at most MaxJsonDepth
// deep), else the plain text. Text that opens as JSON structure (a list, a record or a
// quoted string) and does not parse is an ExposureError naming the fault.
Json ExposedArgumentJson(const std::string& text);

// Reads an operation argument from its console text (see ExposedArgumentJson).
template <class A>
std::decay_t<A> ParseExposedArgument(const std::string& text) {
    std::decay_t<A> value{};
    Json j = ExposedArgumentJson(text);
    if constexpr (std::is_same_v<std::decay_t<A>, std::string>) {
        if (!j.is_string()) j = text;
    }
    FromExposedJson(value, j);
    return value;
}

template <class T>
class Exposure : public ExposedType {
  public:
    explicit Exposure(std::string typeName) : ExposedType(std::move(typeName)) {
        // Only classes that derive from Component (which is then complete) need it.
        if constexpr (requires(T * t) { static_cast<Component*>(t); })
            toTarget_ = [](Component* c) -> void* { return static_cast<T*>(c); };
    }

    // A field, with the rules for what it may hold (each takes the value, or the
    // record and the value, and returns the problem or an empty text).
    template <class M, class... Rules>
    Exposure&& field(std::string name, M T::*member, Rules... rules) && {
        fields_.push_back(Field{
            name,
            [member](const void* o) { return ToExposedJson(static_cast<const T*>(o)->*member); },
            [member](void* o, const Json& j) { FromExposedJson(static_cast<T*>(o)->*member, j); },
            ExposedRecordOf<M>::table, Checker(name, member, rules...)});
        return std::move(*this);
    }

    template <class M, class... Rules>
    Exposure&& readOnly(std::string name, M T::*member, Rules... rules) && {
        fields_.push_back(Field{
            name,
            [member](const void* o) { return ToExposedJson(static_cast<const T*>(o)->*member); },
            {},
            ExposedRecordOf<M>::table,
            Checker(name, member, rules...)});
        return std::move(*this);
    }

    // A rule of the record as a whole (its size once stored, say): it takes the record and
    // returns what is wrong with it, or an empty text. Run after the fields' rules.
    template <class R>
    Exposure&& rule(R wholeRule) && {
        recordRules_.push_back(
            [wholeRule](const void* o) { return wholeRule(*static_cast<const T*>(o)); });
        return std::move(*this);
    }

    // A computed value, read-only.
    template <class G>
    Exposure&& property(std::string name, G getter) && {
        fields_.push_back(Field{
            std::move(name),
            [getter](const void* o) { return ToExposedJson(getter(*static_cast<const T*>(o))); },
            {},
            nullptr,
            {}});
        return std::move(*this);
    }

    // A computed value with a setter, and the rules a value must keep before the setter
    // takes it (each takes the value and returns the problem or an empty text).
    template <class G, class S, class... Rules>
    Exposure&& property(std::string name, G getter, S setter, Rules... rules) && {
        fields_.push_back(Field{
            std::move(name),
            [getter](const void* o) { return ToExposedJson(getter(*static_cast<const T*>(o))); },
            [getter, setter, rules...](void* o, const Json& j) {
                auto v = getter(*static_cast<const T*>(o));
                FromExposedJson(v, j);
                std::string what;
                [[maybe_unused]] auto apply = [&](const auto& rule) {
                    if (what.empty()) what = rule(v);
                };
                (apply(rules), ...);
                if (!what.empty()) throw ExposureError("the value " + what);
                setter(*static_cast<T*>(o), v);
            },
            nullptr,
            {}});
        return std::move(*this);
    }

    // An operation without arguments written as a callable on the object; it reports
    // a failure by throwing ExposureError.
    template <class F>
    requires(!std::is_member_function_pointer_v<F> && std::is_invocable_v<F, T&>) Exposure &&
        operation(std::string name, F fn) && {
        operations_.push_back(
            Operation{name, [fn, name](void* o, const std::vector<std::string>& args) -> Json {
                          if (!args.empty())
                              throw ExposureError(name + " takes 0 argument(s), got " +
                                                  std::to_string(args.size()));
                          if constexpr (std::is_void_v<std::invoke_result_t<F, T&>>) {
                              fn(*static_cast<T*>(o));
                              return nullptr;
                          } else {
                              return ToExposedJson(fn(*static_cast<T*>(o)));
                          }
                      }});
        return std::move(*this);
    }

    template <class R, class... A>
    Exposure&& operation(std::string name, R (T::*fn)(A...)) && {
        operations_.push_back(Operation{
            name, [fn, name](void* o, const std::vector<std::string>& args) -> Json {
                if (args.size() != sizeof...(A))
                    throw ExposureError(name + " takes " + std::to_string(sizeof...(A)) +
                                        " argument(s), got " + std::to_string(args.size()));
                try {
                    return invoke(static_cast<T*>(o), fn, args, std::index_sequence_for<A...>{});
                } catch (const ExposureError& e) {
                    throw ExposureError(name + ": " + e.what());
                }
            }});
        return std::move(*this);
    }

  private:
    template <class M, class... Rules>
    static std::function<std::optional<ValueProblem>(const void*)> Checker(std::string name,
                                                                           M T::*member,
                                                                           Rules... rules) {
        if constexpr (sizeof...(Rules) == 0 && !HoldsRecords<M>) {
            return {};
        } else {
            return [name, member, rules...](const void* o) -> std::optional<ValueProblem> {
                const T& record = *static_cast<const T*>(o);
                const M& value = record.*member;
                std::string what;
                [[maybe_unused]] auto apply = [&](const auto& rule) {
                    if (!what.empty()) return;
                    if constexpr (std::is_invocable_v<decltype(rule), const T&, const M&>)
                        what = rule(record, value);
                    else
                        what = rule(value);
                };
                (apply(rules), ...);
                if (!what.empty()) return ValueProblem{{{name}}, what};
                if (auto p = CheckExposed(value)) return std::move(*p).under({name});
                return std::nullopt;
            };
        }
    }

    template <class R, class... A, size_t... I>
    static Json invoke(T* o, R (T::*fn)(A...), const std::vector<std::string>& args,
                       std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (o->*fn)(Argument<A>(args, I)...);
            return nullptr;
        } else {
            return ToExposedJson((o->*fn)(Argument<A>(args, I)...));
        }
    }

    // Argument i, a fault naming it.
    template <class A>
    static std::decay_t<A> Argument(const std::vector<std::string>& args, size_t i) {
        try {
            return ParseExposedArgument<A>(args[i]);
        } catch (const ExposureError& e) {
            throw ExposureError("argument " + std::to_string(i + 1) + ": " + e.what());
        }
    }
};

}  // namespace hw
