#pragma once

#include <imgui.h>

#include "engine/ui/PictureBook.h"
#include "engine/ui/UiRect.h"

namespace hw::render {

// Draws a vehicle picture from its measurements into a rectangle of the screen:
// the side view of a truck, or its dashboard.
class VehiclePainter {
  public:
    // `tint` multiplies the picture's colours (an image's colour, its alpha fades it).
    static void Paint(ImDrawList& list, const VehicleDrawing& d, const UiRect& r, const Vec4& tint);

  private:
    static void side(ImDrawList& list, const VehicleDrawing& d, const UiRect& r, const Vec4& tint);
    static void dashboard(ImDrawList& list, const VehicleDrawing& d, const UiRect& r,
                          const Vec4& tint);
};

}  // namespace hw::render
