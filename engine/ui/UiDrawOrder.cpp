/*
 * Flattens the active UI into one back-to-front list by sorting the root canvases and then walking
 * each one's object tree.
 */
#include "engine/ui/UiDrawOrder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace hw {
namespace {

void Walk(const GameObject& object, std::vector<Graphic*>& out) {
    // An inactive object drops its whole branch, while a disabled graphic drops only itself and
    // its children are still visited.
    if (!object.activeInHierarchy()) return;
    for (Graphic* g : object.getComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* child : object.transform().children())
        Walk(child->gameObject(), out);
}

}  // namespace

std::vector<Canvas*> UiDrawOrder::Canvases(const Engine& engine) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : engine.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRoot()) canvases.push_back(c);
    // Stable, so canvases with equal sortOrder keep the order in which the engine listed them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

std::vector<Graphic*> UiDrawOrder::Graphics(const Engine& engine) {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvases(engine))
        AppendGraphics(*c, out);
    return out;
}

void UiDrawOrder::AppendGraphics(const Canvas& canvas, std::vector<Graphic*>& out) {
    // Tests only that objects are active; the canvas's own enabled state is checked in Canvases.
    Walk(canvas.gameObject(), out);
}

}  // namespace hw
