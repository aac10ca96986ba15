/*
 * Builds the back-to-front list afresh on each call and keeps nothing between calls: live canvases
 * are narrowed to roots and sorted, then each root's object tree is walked and its graphics
 * appended in turn.
 */
#include "engine/ui/UiDrawOrder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace hw {
namespace {

void Walk(const GameObject& object, std::vector<Graphic*>& out) {
    // Stops the whole branch, so children of an inactive object are not visited.
    if (!object.activeInHierarchy()) return;
    for (Graphic* g : object.getComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* child : object.transform().children())
        Walk(child->gameObject(), out);
}

}  // namespace

std::vector<Canvas*> UiDrawOrder::Canvases(const Engine& engine) {
    // The live canvases are kept as they go live; only the order is worked out here.
    std::vector<Canvas*> canvases;
    if (const auto* live = LiveList<Canvas>::Find(engine))
        live->forEach([&](Canvas& c) {
            // Walk goes straight through nested canvases, so listing one here as well would append
            // its graphics twice.
            if (c.isRoot()) canvases.push_back(&c);
        });
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        // The serial settles equal sort orders, which std::sort alone could leave in either order.
        return a->gameObject().serial() < b->gameObject().serial();
    });
    return canvases;
}

std::vector<Graphic*> UiDrawOrder::Graphics(const Engine& engine) {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvases(engine))
        AppendGraphics(*c, out);
    return out;
}

void UiDrawOrder::AppendGraphics(const Canvas& canvas, std::vector<Graphic*>& out) {
    Walk(canvas.gameObject(), out);
}

}  // namespace hw
