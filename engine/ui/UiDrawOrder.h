#pragma once

#include <vector>

namespace hw {

class Canvas;
class Engine;
class Graphic;

// The order UI is drawn in, back to front: root canvases by ascending sort
// order (then creation), and within a canvas depth first, so a parent draws
// before its children and an earlier sibling before a later one. Hit-testing
// walks the same list from the front.
class UiDrawOrder {
  public:
    static std::vector<Canvas*> Canvases(const Engine& engine);
    // Live graphics on active objects of active canvases.
    static std::vector<Graphic*> Graphics(const Engine& engine);
    static void AppendGraphics(const Canvas& canvas, std::vector<Graphic*>& out);
};

}  // namespace hw
