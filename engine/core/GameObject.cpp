/*
 * Implements the scene node: its tag, its active state, its survival across scene loads and its
 * lookup by path. An activation change starts in setActive or a caller of propagateActive and runs
 * down the tree, updating the engine's tag index, then the object's components, then its children.
 * Component hooks may run during that walk, so it rechecks its own state as it goes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace hw {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {
    lifetime_.bind(*this);
}

GameObject::~GameObject() {
    engine_->tags_.remove(*this);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // Remembered before the removal so that an object outside the index is not added by a mere tag
    // change.
    const bool listed = tagListed_;
    engine_->tags_.remove(*this);
    tag_ = std::move(tag);
    if (listed) engine_->tags_.add(*this);
}

void GameObject::learnExposure(const std::type_info& type, const ExposedType& table) {
    engine_->learnExposure(type, table);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // The reference outlives the move below, since only ownership of the component passes to the
    // list.
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    engine_->registerComponent(c);
}

void GameObject::setActive(bool active) {
    if (destroyed() || active == activeSelf_) return;
    activeSelf_ = active;
    Transform* parent = transform_.parent();
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
    // and it takes effect once the parent becomes active.
    propagateActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::propagateActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Stops the walk where nothing changes: a child switched off itself stays inactive when its
    // parent turns on, and so does its subtree.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        engine_->tags_.add(*this);
    } else {
        engine_->tags_.remove(*this);
    }
    Handle<GameObject> self(this);
    // Fixed up front, so components that a hook adds are not visited by this loop.
    size_t count = components_.size();
    for (size_t i = 0; i < count && self; ++i) {
        Component& c = *components_[i];
        if (c.destroyed()) continue;
        if (now) {
            engine_->componentBecameActive(c);
        } else {
            engine_->goDead(c);
            if (Behaviour* b = c.behaviour_) b->StopAllRoutines();
        }
        // A hook may have flipped this object again; its own call finished the job.
        if (activeInHierarchy_ != now) return;
    }
    // A copy, because a hook may re-parent children while the loop runs.
    auto children = transform_.children();
    for (Transform* child : children)
        if (self && activeInHierarchy_ == now) child->gameObject().propagateActive(now);
}

bool GameObject::survivesSceneLoads() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    // Only the root's flag counts, so the answer can change when the object moves to another tree.
    return t->gameObject().surviveLoads_;
}

void GameObject::surviveSceneLoads() {
    GameObject& root = transform_.root()->gameObject();
    root.surviveLoads_ = true;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_.clear();
        for (Transform* c : o->transform_.children())
            stack.push_back(&c->gameObject());
    }
}

GameObject* GameObject::findChild(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* child : transform_.children()) {
        GameObject& o = child->gameObject();
        if (o.destroyed() || o.name() != first) continue;
        if (slash == std::string_view::npos) return &o;
        // With "a/b", a first child "a" lacking "b" does not end the search; a later sibling also
        // named "a" is still tried.
        if (GameObject* found = o.findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

std::string ExposedPath(const GameObject* object) {
    return object ? object->path() : "";
}

std::string ExposedPath(const Lifetime::Owner& owner) {
    return owner.component ? ExposedPath(owner.component) : ExposedPath(owner.object);
}

std::string ExposedPath(const Component* component) {
    if (!component) return "";
    return component->gameObject().path() + ":" + std::string(component->typeName());
}

}  // namespace hw
