/*
 * Links a component to its object's engine and keeps its enabled flag in step with its live state.
 * The engine does the live bookkeeping and calls the hooks, so setEnabled() hands over to it.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace hw {

Transform& Component::transform() const {
    return gameObject_->transform();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}

const ExposedType* Component::exposed() const {
    return gameObject_ ? gameObject_->engine().exposureOf(typeid(*this)) : nullptr;
}

std::string_view Component::typeName() const {
    if (const ExposedType* e = exposed()) return e->typeName();
    // Without a table, the class name without its namespaces.
    thread_local std::string name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    name = status == 0 ? demangled.get() : typeid(*this).name();
    size_t colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    // The view points into a buffer shared by the whole thread, so the next call for a class
    // without a table overwrites it.
    return name;
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_ || destroyed()) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; componentBecameActive() reads it once the
    // object becomes active.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        engine().componentBecameActive(*this);
    } else {
        engine().goDead(*this);
    }
}

}  // namespace hw
