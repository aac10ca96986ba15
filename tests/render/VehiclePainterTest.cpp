// Truck pictures drawn from their measurements stay inside the rectangle they are
// given, whatever its shape, and a longer truck with more axles draws more wheels.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "render/VehiclePainter.h"

using namespace hw;

namespace {

struct Painter : ::testing::Test {
    ImGuiContext* context = ImGui::CreateContext();
    // A frame begun, so that the draw lists' shared tables (circle segments) are set.
    Painter() {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1920.f, 1080.f);
        io.Fonts->Build();
        ImGui::NewFrame();
    }
    ~Painter() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(context);
    }

    // The vertices of one picture, drawn fresh into `r`.
    ImDrawList draw(const VehicleDrawing& d, const UiRect& r) {
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        render::VehiclePainter::Paint(list, d, r, Vec4(1.f));
        return list;
    }
};

VehicleDrawing Truck(float length, int rearAxles, VehicleDrawing::View view) {
    VehicleDrawing d;
    d.view = view;
    d.size = {2.5f, 3.f, length};
    d.frontAxle = 0.5f * length - 1.2f;
    d.rearAxle = -0.5f * length + 1.6f;
    d.rearAxles = rearAxles;
    return d;
}

TEST_F(Painter, EveryViewStaysInsideItsRectangle) {
    const UiRect shapes[] = {{{10, 20}, {480, 250}}, {{0, 0}, {120, 400}}, {{300, 5}, {900, 60}}};
    for (auto view : {VehicleDrawing::View::Side, VehicleDrawing::View::Dashboard})
        for (float length : {6.2f, 7.8f})
            for (const UiRect& r : shapes) {
                SCOPED_TRACE(std::to_string(r.size.x) + "x" + std::to_string(r.size.y));
                ImDrawList list = draw(Truck(length, 2, view), r);
                ASSERT_GT(list.VtxBuffer.Size, 20);
                for (const ImDrawVert& v : list.VtxBuffer) {
                    // Anti-aliased edges reach out by a pixel.
                    EXPECT_GE(v.pos.x, r.min.x - 1.5f);
                    EXPECT_LE(v.pos.x, r.max().x + 1.5f);
                    EXPECT_GE(v.pos.y, r.min.y - 1.5f);
                    EXPECT_LE(v.pos.y, r.max().y + 1.5f);
                }
            }
}

TEST_F(Painter, ATwinRearAxleDrawsAnotherWheelAndAnEmptyRectangleDrawsNothing) {
    const UiRect r{{0, 0}, {480, 250}};
    const int single = draw(Truck(7.f, 1, VehicleDrawing::View::Side), r).VtxBuffer.Size;
    const int twin = draw(Truck(7.f, 2, VehicleDrawing::View::Side), r).VtxBuffer.Size;
    EXPECT_GT(twin, single);
    EXPECT_EQ(draw(Truck(7.f, 1, VehicleDrawing::View::Side), {{0, 0}, {0, 100}}).VtxBuffer.Size,
              0);
}

}  // namespace
