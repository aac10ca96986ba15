/*
 * Keeps each tag's objects in a vector and stores every object's slot in the object itself, so add
 * appends and remove swaps the last member into the gap, neither searching the list. Both may
 * leave a bucket out of creation order; all then sorts it by serial and rewrites the slots before
 * returning it.
 */
#include "engine/core/TagIndex.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace hw {

const std::vector<GameObject*> TagIndex::kNone;

void TagIndex::add(GameObject& o) {
    if (o.tagListed_) return;
    auto it = buckets_.find(o.tag());
    if (it == buckets_.end()) it = buckets_.emplace(o.tag(), Bucket{}).first;
    Bucket& b = it->second;
    // Objects made one after another arrive in order and keep the list sorted.
    if (!b.members.empty() && b.members.back()->serial_ > o.serial_) b.sorted = false;
    o.tagSlot_ = b.members.size();
    o.tagListed_ = true;
    b.members.push_back(&o);
}

void TagIndex::remove(GameObject& o) {
    if (!o.tagListed_) return;
    // The bucket is found by the tag the object has now, so an object has to be removed before its
    // tag changes.
    auto it = buckets_.find(o.tag());
    o.tagListed_ = false;
    if (it == buckets_.end()) return;
    std::vector<GameObject*>& m = it->second.members;
    const size_t slot = o.tagSlot_;
    if (slot >= m.size() || m[slot] != &o) return;
    if (slot + 1 != m.size()) {
        m[slot] = m.back();
        m[slot]->tagSlot_ = slot;
        it->second.sorted = false;
    }
    m.pop_back();
}

const std::vector<GameObject*>& TagIndex::all(std::string_view tag) {
    auto it = buckets_.find(tag);
    if (it == buckets_.end()) return kNone;
    Bucket& b = it->second;
    if (!b.sorted) {
        std::sort(b.members.begin(), b.members.end(),
                  [](const GameObject* x, const GameObject* y) { return x->serial_ < y->serial_; });
        for (size_t i = 0; i < b.members.size(); ++i)
            b.members[i]->tagSlot_ = i;
        b.sorted = true;
    }
    return b.members;
}

}  // namespace hw
