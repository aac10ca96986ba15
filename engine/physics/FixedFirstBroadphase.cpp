/*
 * Puts static and trigger objects straight into Bullet's fixed tree, while the rest take Bullet's
 * own path. During a batch createProxy leaves the proxy's leaf null; endBatch then makes the
 * leaves with InsertMany and hands each one to its proxy. InsertMany either inserts leaf by leaf
 * or has Build shape them into one subtree. Proxies and nodes must look just as Bullet's own
 * would, since Bullet moves and frees them later.
 */
#include "engine/physics/FixedFirstBroadphase.h"

#include <algorithm>
#include <new>

#include "engine/physics/BulletCategories.h"

namespace hw::physics {

btBroadphaseProxy* FixedFirstBroadphase::createProxy(const btVector3& aabbMin,
                                                     const btVector3& aabbMax, int shapeType,
                                                     void* userPtr, int group, int mask,
                                                     btDispatcher* dispatcher) {
    if (group != kGroupStatic && group != kGroupTrigger)
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask,
                                             dispatcher);
    // Bullet frees a proxy with btAlignedFree, so a plain new would not match.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
    // The stage tells Bullet which tree and list hold the proxy when it moves or goes; STAGECOUNT
    // stands for the fixed ones.
    proxy->stage = STAGECOUNT;
    proxy->m_uniqueId = ++m_gid;
    if (batching_) {
        proxy->leaf = nullptr;
        batch_.push_back(proxy);
    } else {
        proxy->leaf = m_sets[1].insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    }
    // Pushes the proxy onto the head of the fixed list: links[0] is the previous entry, links[1]
    // the next.
    btDbvtProxy*& fixed = m_stageRoots[STAGECOUNT];
    proxy->links[0] = nullptr;
    proxy->links[1] = fixed;
    if (fixed) fixed->links[0] = proxy;
    fixed = proxy;
    // Bullet tidies the fixed tree a little each frame after it grows.
    m_fixedleft = m_sets[1].m_leaves;
    return proxy;
}

void FixedFirstBroadphase::endBatch() {
    batching_ = false;
    std::vector<std::pair<btDbvtVolume, void*>> items;
    items.reserve(batch_.size());
    for (btDbvtProxy* proxy : batch_)
        items.emplace_back(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
    // Leaf i belongs to batch_[i]: the items were filled in batch order and the leaves come back
    // in it.
    const std::vector<btDbvtNode*> leaves = InsertMany(m_sets[1], items);
    for (size_t i = 0; i < batch_.size(); ++i)
        batch_[i]->leaf = leaves[i];
    m_fixedleft = m_sets[1].m_leaves;
    batch_.clear();
}

std::vector<btDbvtNode*> FixedFirstBroadphase::InsertMany(
    btDbvt& tree, const std::vector<std::pair<btDbvtVolume, void*>>& items) {
    std::vector<btDbvtNode*> out;
    out.reserve(items.size());
    // A few go in one by one, where they fit best: every grafted subtree adds a
    // level at the top of the tree, which only whole pieces are worth.
    if (items.size() < kMinGraft) {
        // insert() counts its leaf in m_leaves itself; the graft below has to add its own count.
        for (const auto& [volume, data] : items)
            out.push_back(tree.insert(volume, data));
        return out;
    }
    std::vector<Item> leaves;
    leaves.reserve(items.size());
    for (const auto& [volume, data] : items) {
        btDbvtNode* leaf = NewNode();
        leaf->volume = volume;
        // Bullet knows a leaf by its null second child. The data shares storage with childs[0], so
        // it is written after the children are cleared.
        leaf->childs[1] = nullptr;
        leaf->data = data;
        out.push_back(leaf);
        leaves.push_back({leaf->volume.Center(), leaf});
    }
    btDbvtNode* sub = Build(leaves.data(), leaves.data() + leaves.size());
    if (!tree.m_root) {
        tree.m_root = sub;
    } else {
        // The new root's parent stays null, as NewNode left it, which is how Bullet knows the top
        // of a tree.
        btDbvtNode* top = NewNode();
        Merge(tree.m_root->volume, sub->volume, top->volume);
        top->childs[0] = tree.m_root;
        top->childs[1] = sub;
        tree.m_root->parent = top;
        sub->parent = top;
        tree.m_root = top;
    }
    tree.m_leaves += static_cast<int>(items.size());
    return out;
}

// Bullet frees its tree nodes with btAlignedFree: they are made the same way.
btDbvtNode* FixedFirstBroadphase::NewNode() {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = nullptr;
    node->childs[0] = node->childs[1] = nullptr;
    return node;
}

// A subtree over [first, last), split at the median along its longest axis.
btDbvtNode* FixedFirstBroadphase::Build(Item* first, Item* last) {
    if (last - first == 1) return first->leaf;
    btVector3 lo = first->centre, hi = first->centre;
    for (Item* i = first + 1; i != last; ++i) {
        lo.setMin(i->centre);
        hi.setMax(i->centre);
    }
    const int axis = (hi - lo).maxAxis();
    // Halves by count, not by position: 33 items become 16 and 17. Neither side is empty even when
    // the centres coincide, so the recursion ends.
    Item* mid = first + (last - first) / 2;
    std::nth_element(first, mid, last, [axis](const Item& a, const Item& b) {
        return a.centre[axis] < b.centre[axis];
    });
    btDbvtNode* node = NewNode();
    node->childs[0] = Build(first, mid);
    node->childs[1] = Build(mid, last);
    node->childs[0]->parent = node;
    node->childs[1]->parent = node;
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

}  // namespace hw::physics
