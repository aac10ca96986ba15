#pragma once

#include <string_view>

#include "engine/scene/MeshData.h"

namespace hw {

// Block capitals for signs in the world, built as meshes so that the world needs no
// font files: each glyph is a grid of 5 by 7 cells, and the lit cells of each row
// are one flat slab. Capitals, digits, space and the marks "$-.:/" are drawn;
// lower case is drawn as capitals and any other character as a space.
class Lettering {
  public:
    // `text` centred on the origin in the x-y plane, `height` the height of a capital,
    // facing -z: it reads left to right along +x to a viewer looking along +z.
    static MeshData Build(std::string_view text, float height, const Vec3& colour = Vec3(1.f));
    // The width of that text, from the left edge of its first glyph to the right edge of its last.
    static float Width(std::string_view text, float height);
};

}  // namespace hw
