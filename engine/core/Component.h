#pragma once

#include <string>
#include <string_view>

#include "engine/core/Exposure.h"
#include "engine/core/Handle.h"

namespace hw {

class Engine;
class GameObject;
class Transform;

// Anything attached to a game object. The engine calls the lifecycle hooks:
// Awake once when the object first becomes active, OnEnable/OnDisable as the
// component goes live or stops being live, OnDestroy once at the end.
class Component {
  public:
    Component() { lifetime_.bind(*this); }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;

    // The type name the automation console and the object tree use.
    virtual std::string_view typeName() const;
    // The exposed fields and operations of this component, if it has any: the table its
    // class declares as a static Exposed(), learnt when it was added (GameObject::addComponent).
    virtual const ExposedType* exposed() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Live: awake, enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return !lifetime_.alive(); }

    const Lifetime& lifetime() const { return lifetime_; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Engine;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    class Behaviour* behaviour_ = nullptr;  // this, when it is a behaviour
    Lifetime lifetime_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool destroyQueued_ = false;
};

}  // namespace hw
