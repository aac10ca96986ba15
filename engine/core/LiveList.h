#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace hw {

// The live components of one kind (the meshes, lights and cameras the renderer draws
// with, the canvases the UI is drawn from), kept as each goes live and stops, so that
// a pass over them each frame costs what it finds rather than a walk over every object.
// A component of the kind joins in its OnEnable and leaves in its OnDisable, with a
// Slot of its own that makes both steps constant time. Order is not kept: sort by the
// object's serial where creation order matters.
template <class T>
class LiveList : public EngineSystem {
  public:
    // Where one member stands in the list; -1 while it is not in it.
    struct Slot {
        std::ptrdiff_t index = -1;
    };

    // The engine's list, added on first use.
    static LiveList& Of(Engine& engine) {
        if (auto* l = engine.system<LiveList>()) return *l;
        return engine.addSystem(std::make_unique<LiveList>());
    }
    // The engine's list if anything ever joined it.
    static const LiveList* Find(const Engine& engine) { return engine.system<LiveList>(); }

    void add(T& member, Slot& slot) {
        if (slot.index >= 0) return;
        slot.index = static_cast<std::ptrdiff_t>(members_.size());
        members_.push_back({&member, &slot});
    }
    void remove(Slot& slot) {
        if (slot.index < 0 || slot.index >= static_cast<std::ptrdiff_t>(members_.size())) return;
        Entry& gone = members_[static_cast<size_t>(slot.index)];
        gone = members_.back();
        gone.slot->index = slot.index;
        members_.pop_back();
        slot.index = -1;
    }

    size_t size() const { return members_.size(); }
    T& operator[](size_t i) const { return *members_[i].member; }

    template <class F>
    void forEach(F&& f) const {
        for (const Entry& e : members_)
            f(*e.member);
    }

  private:
    struct Entry {
        T* member;
        Slot* slot;
    };
    std::vector<Entry> members_;
};

}  // namespace hw
