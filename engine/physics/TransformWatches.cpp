/*
 * Files a watch under each transform that carries colliders or a body and installs it there as the
 * watcher. A changed transform puts its watch on the shared dirty list, which takeDirty hands
 * over. That call leaves the watches' dirty flags set, and a watch reports again only once its
 * flag is cleared.
 */
#include "engine/physics/TransformWatches.h"

#include "engine/physics/ColliderEntry.h"

namespace hw::physics {

TransformWatches::~TransformWatches() {
    for (auto& [t, w] : watches_)
        const_cast<Transform*>(t)->setWatcher(nullptr);
}

TransformWatch& TransformWatches::watch(const Transform& t) {
    auto& w = watches_[&t];
    if (!w) {
        w = std::make_unique<TransformWatch>();
        w->dirtyList = &dirty_;
    }
    // Also true of a watch that detachIfDormant silenced: asking for it again makes it listen.
    if (!w->attached) {
        w->attached = true;
        const_cast<Transform&>(t).setWatcher(w.get());
    }
    return *w;
}

TransformWatch* TransformWatches::find(const Transform& t) const {
    auto it = watches_.find(&t);
    return it == watches_.end() ? nullptr : it->second.get();
}

void TransformWatches::detachIfDormant(const Transform& t) {
    auto it = watches_.find(&t);
    if (it == watches_.end() || it->second->body || !it->second->attached) return;
    for (const ColliderEntry* e : it->second->colliders)
        if (!e->dormant) return;
    it->second->attached = false;
    const_cast<Transform&>(t).setWatcher(nullptr);
}

void TransformWatches::unwatchIfEmpty(const Transform& t) {
    auto it = watches_.find(&t);
    if (it == watches_.end() || !it->second->empty()) return;
    const_cast<Transform&>(t).setWatcher(nullptr);
    // The dirty list, taken or not, still points at this watch, so it lives on in retired_ instead
    // of being freed with the map entry.
    if (it->second->dirty) retired_.push_back(std::move(it->second));
    watches_.erase(it);
}

void TransformWatches::setBody(const Transform& t, BodyEntry* body) {
    TransformWatch* w = body ? &watch(t) : find(t);
    if (!w) return;
    // Counts only changes between null and a body, so swapping bodies leaves it alone; at zero
    // bodyAbove skips its climb.
    if (!w->body && body) ++bodies_;
    if (w->body && !body) --bodies_;
    w->body = body;
}

BodyEntry* TransformWatches::bodyAbove(const Collider& c) const {
    if (bodies_ == 0) return nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        auto it = watches_.find(t);
        if (it != watches_.end() && it->second->body) return it->second->body;
    }
    return nullptr;
}

void TransformWatches::takeDirty(std::vector<TransformWatch*>& into) {
    into.clear();
    into.swap(dirty_);
}

}  // namespace hw::physics
