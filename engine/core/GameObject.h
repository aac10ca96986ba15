#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace hw {

class Engine;

// A named, tagged node of a scene with a transform and components.
// Game objects are created and owned by the engine; hold them by Handle.
class GameObject {
  public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // The scene this object belongs to; objects that survive scene loads belong to none.
    const std::string& scene() const { return scene_; }
    bool survivesSceneLoads() const;
    // Keeps this object's whole tree alive across scene loads (applies to its root).
    void surviveSceneLoads();

    bool destroyed() const { return !lifetime_.alive(); }
    // Rises with every object the engine makes: sorting by it gives creation order.
    uint64_t serial() const { return serial_; }
    const Lifetime& lifetime() const { return lifetime_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        // A class declares its table once, as a static Exposed(); this is where the
        // engine learns it for the class's components.
        if constexpr (HasExposure<T>) learnExposure(typeid(T), T::Exposed());
        attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        addComponents(out);
        return out;
    }

    // Searches this object and then its children, depth first; active objects only
    // unless `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) addComponents(out);
        for (Transform* child : transform_.children())
            child->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The child with this name, searched one level down, or a path "a/b/c".
    GameObject* findChild(std::string_view path) const;
    // Names from the scene root to this object, joined by '/'.
    std::string path() const;

  private:
    // The component as a T, or null: a class no other derives from is told by its type
    // alone, far cheaper than a cast up and down the class tree.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    // Appends this object's live components that are T to `out`.
    template <class T>
    void addComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = As<T>(c.get())) out.push_back(t);
    }

    friend class Engine;
    friend class Transform;  // re-parenting changes activation
    friend class TagIndex;
    void attach(std::unique_ptr<Component> component);
    void learnExposure(const std::type_info& type, const ExposedType& table);
    void propagateActive(bool parentActive);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Lifetime lifetime_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool surviveLoads_ = false;
    bool destroyQueued_ = false;
    uint64_t serial_ = 0;  // creation order among the engine's objects
    // In the engine's tag index while active: the slot in its tag's list.
    bool tagListed_ = false;
    size_t tagSlot_ = 0;
};

}  // namespace hw
