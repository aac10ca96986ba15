#pragma once

#include <nlohmann/json.hpp>

#include <concepts>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {

using Json = nlohmann::json;

// Raised when an exposed value cannot take the JSON it was given.
class ExposureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The table of fields and operations a behaviour or record exposes to the
// automation console, dumps and tests. Each class declares it once, beside its
// declaration; nothing is exposed by hand anywhere else.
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
    void fromJson(void* object, const Json& value) const;

    // Reads or writes a path such as "trucksData[1].price" below `object`.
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
};

template <class T>
concept HasExposure = requires {
    { T::Exposed() } -> std::convertible_to<const ExposedType&>;
};

class GameObject;
// Handles read as the path of the object they refer to.
std::string ExposedPath(const GameObject* object);
std::string ExposedPath(const Component* component);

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

template <class M>
requires(std::is_arithmetic_v<M> || std::is_same_v<M, std::string>) struct ExposedValue<M> {
    static Json toJson(const M& v) { return v; }
    static void fromJson(M& v, const Json& j) {
        try {
            if constexpr (std::is_same_v<M, bool>) {
                if (j.is_number()) {
                    v = j.get<double>() != 0.0;
                    return;
                }
            }
            if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
                if (!j.is_number()) throw ExposureError("expected a number, got " + j.dump());
            }
            v = j.get<M>();
        } catch (const nlohmann::json::exception&) {
            throw ExposureError("value " + j.dump() + " does not fit the field");
        }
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

template <>
struct ExposedValue<Vec3> {
    static Json toJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void fromJson(Vec3& v, const Json& j) {
        if (!j.is_array() || j.size() != 3) throw ExposureError("expected [x, y, z]");
        for (int i = 0; i < 3; ++i)
            ExposedValue<float>::fromJson(v[i], j[i]);
    }
};

template <>
struct ExposedValue<Vec4> {
    static Json toJson(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void fromJson(Vec4& v, const Json& j) {
        if (!j.is_array() || j.size() != 4) throw ExposureError("expected [x, y, z, w]");
        for (int i = 0; i < 4; ++i)
            ExposedValue<float>::fromJson(v[i], j[i]);
    }
};

template <>
struct ExposedValue<Quat> {
    static Json toJson(const Quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
    static void fromJson(Quat& q, const Json& j) {
        if (!j.is_array() || j.size() != 4) throw ExposureError("expected [x, y, z, w]");
        ExposedValue<float>::fromJson(q.x, j[0]);
        ExposedValue<float>::fromJson(q.y, j[1]);
        ExposedValue<float>::fromJson(q.z, j[2]);
        ExposedValue<float>::fromJson(q.w, j[3]);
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
        for (size_t i = 0; i < j.size(); ++i)
            FromExposedJson(out[i], j[i]);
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
        if (!h) return nullptr;
        return ExposedPath(h.get());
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

    template <class M>
    Exposure&& field(std::string name, M T::*member) && {
        fields_.push_back(Field{
            std::move(name),
            [member](const void* o) { return ToExposedJson(static_cast<const T*>(o)->*member); },
            [member](void* o, const Json& j) { FromExposedJson(static_cast<T*>(o)->*member, j); },
            ExposedRecordOf<M>::table});
        return std::move(*this);
    }

    template <class M>
    Exposure&& readOnly(std::string name, M T::*member) && {
        fields_.push_back(Field{
            std::move(name),
            [member](const void* o) { return ToExposedJson(static_cast<const T*>(o)->*member); },
            {},
            ExposedRecordOf<M>::table});
        return std::move(*this);
    }

    // A computed value, read-only.
    template <class G>
    Exposure&& property(std::string name, G getter) && {
        fields_.push_back(Field{
            std::move(name),
            [getter](const void* o) { return ToExposedJson(getter(*static_cast<const T*>(o))); },
            {}});
        return std::move(*this);
    }

    // A computed value with a setter.
    template <class G, class S>
    Exposure&& property(std::string name, G getter, S setter) && {
        fields_.push_back(Field{
            std::move(name),
            [getter](const void* o) { return ToExposedJson(getter(*static_cast<const T*>(o))); },
            [getter, setter](void* o, const Json& j) {
                auto v = getter(*static_cast<const T*>(o));
                FromExposedJson(v, j);
                setter(*static_cast<T*>(o), v);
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
                return invoke(static_cast<T*>(o), fn, args, std::index_sequence_for<A...>{});
            }});
        return std::move(*this);
    }

  private:
    template <class R, class... A, size_t... I>
    static Json invoke(T* o, R (T::*fn)(A...), const std::vector<std::string>& args,
                       std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (o->*fn)(ParseExposedArgument<A>(args[I])...);
            return nullptr;
        } else {
            return ToExposedJson((o->*fn)(ParseExposedArgument<A>(args[I])...));
        }
    }
};

}  // namespace hw
