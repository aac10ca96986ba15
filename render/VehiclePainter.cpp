#include "render/VehiclePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hw::render {
namespace {

ImU32 Colour(const Vec3& c, const Vec4& tint, float alpha = 1.f) {
    const Vec4 v = glm::clamp(Vec4(c, alpha) * tint, Vec4(0.f), Vec4(1.f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(v.x, v.y, v.z, v.w));
}

// Metres of the side view to screen points: x forwards along the truck, y up from the road.
struct SideFrame {
    ImVec2 origin;  // the road under the body's centre
    float scale;
    ImVec2 at(float x, float y) const { return {origin.x + x * scale, origin.y - y * scale}; }
};

void Wheel(ImDrawList& list, const SideFrame& f, float x, float radius, const Vec4& tint) {
    const ImVec2 hub = f.at(x, radius);
    const float r = radius * f.scale;
    list.AddCircleFilled(hub, r, Colour(Vec3(0.08f), tint), 32);
    list.AddCircleFilled(hub, 0.55f * r, Colour(Vec3(0.55f), tint), 24);
    list.AddCircleFilled(hub, 0.18f * r, Colour(Vec3(0.2f), tint), 12);
}

}  // namespace

void VehiclePainter::Paint(ImDrawList& list, const VehicleDrawing& d, const UiRect& r,
                           const Vec4& tint) {
    if (!(r.size.x > 0.f && r.size.y > 0.f)) return;
    if (d.view == VehicleDrawing::View::Dashboard)
        dashboard(list, d, r, tint);
    else
        side(list, d, r, tint);
}

void VehiclePainter::side(ImDrawList& list, const VehicleDrawing& d, const UiRect& r,
                          const Vec4& tint) {
    // A card: sky above a strip of road, the truck facing right, as large as fits.
    const ImVec2 a(r.min.x, r.min.y), b(r.min.x + r.size.x, r.min.y + r.size.y);
    list.AddRectFilledMultiColor(
        a, b, Colour({0.62f, 0.78f, 0.95f}, tint), Colour({0.62f, 0.78f, 0.95f}, tint),
        Colour({0.9f, 0.93f, 0.96f}, tint), Colour({0.9f, 0.93f, 0.96f}, tint));
    const float roadTop = a.y + 0.8f * r.size.y;
    list.AddRectFilled(ImVec2(a.x, roadTop), b, Colour({0.3f, 0.31f, 0.34f}, tint));
    // The frame lies inside the card: a line is drawn centred on its path.
    const float frame = std::max(2.f, 0.012f * r.size.x), in = 0.5f * frame;
    list.AddRect(ImVec2(a.x + in, a.y + in), ImVec2(b.x - in, b.y - in), Colour(Vec3(0.5f), tint),
                 0.f, 0, frame);

    const float length = std::max(d.size.z, 1.f), height = d.clearance + std::max(d.size.y, 0.5f);
    const float scale = std::min(0.86f * r.size.x / length, 0.68f * r.size.y / height);
    const SideFrame f{ImVec2(a.x + 0.5f * r.size.x, roadTop + 0.02f * r.size.y), scale};
    const float half = 0.5f * length, bottom = d.clearance, top = d.clearance + d.size.y;
    const float cabBack = half - std::clamp(d.cabLength, 0.5f, length);

    // Chassis rails the whole length, the coupling plate over the rear axle.
    const float rail = 0.2f * d.size.y;
    list.AddRectFilled(f.at(-half, bottom + rail), f.at(half, bottom), Colour(Vec3(0.16f), tint));
    list.AddRectFilled(f.at(d.rearAxle - 0.7f, bottom + rail + 0.12f),
                       f.at(d.rearAxle + 0.7f, bottom + rail), Colour(Vec3(0.35f), tint));
    // The cab: its body colour, a darker roof line, the side window and the door.
    const float cabTop = bottom + 0.9f * d.size.y;
    list.AddRectFilled(f.at(cabBack, cabTop), f.at(half, bottom + 0.1f * d.size.y),
                       Colour(d.colour, tint), 0.12f * scale);
    list.AddRectFilled(f.at(cabBack, cabTop), f.at(half, cabTop - 0.08f * d.size.y),
                       Colour(d.colour * 0.7f, tint), 0.12f * scale);
    list.AddRectFilled(f.at(cabBack + 0.45f * d.cabLength, cabTop - 0.14f * d.size.y),
                       f.at(half - 0.12f, bottom + 0.55f * d.size.y),
                       Colour({0.25f, 0.35f, 0.45f}, tint), 0.06f * scale);
    list.AddRect(f.at(cabBack + 0.1f, cabTop - 0.14f * d.size.y),
                 f.at(cabBack + 0.42f * d.cabLength, bottom + 0.15f * d.size.y),
                 Colour(d.colour * 0.6f, tint), 0.04f * scale, 0, std::max(1.f, 0.03f * scale));
    // A headlamp and the exhaust stack behind the cab.
    list.AddRectFilled(f.at(half - 0.08f, bottom + 0.32f * d.size.y),
                       f.at(half, bottom + 0.22f * d.size.y), Colour({1.f, 0.95f, 0.7f}, tint));
    list.AddRectFilled(f.at(cabBack - 0.18f, top), f.at(cabBack - 0.05f, bottom + rail),
                       Colour(Vec3(0.5f), tint));
    (void)top;

    Wheel(list, f, d.frontAxle, d.wheelRadius, tint);
    for (int i = 0; i < std::max(d.rearAxles, 1); ++i)
        Wheel(list, f, d.rearAxle - 1.35f * static_cast<float>(i), d.wheelRadius, tint);
}

void VehiclePainter::dashboard(ImDrawList& list, const VehicleDrawing& d, const UiRect& r,
                               const Vec4& tint) {
    // The dashboard under the speedometer: a dark panel trimmed in the truck's colour,
    // the speed dial in the middle and two small gauges beside it.
    const ImVec2 a(r.min.x, r.min.y), b(r.min.x + r.size.x, r.min.y + r.size.y);
    const float m = std::min(r.size.x, r.size.y);
    list.AddRectFilled(a, b, Colour(Vec3(0.13f), tint, 0.85f), 0.18f * m);
    list.AddRectFilled(a, ImVec2(b.x, a.y + 0.1f * r.size.y), Colour(d.colour, tint, 0.95f),
                       0.18f * m, ImDrawFlags_RoundCornersTop);
    const ImVec2 centre(a.x + 0.5f * r.size.x, a.y + 0.56f * r.size.y);
    const float dial = 0.36f * m;
    constexpr float pi = std::numbers::pi_v<float>;
    const ImU32 tick = Colour(Vec3(0.85f), tint, 0.9f);
    for (int i = 0; i <= 10; ++i) {
        const float t = pi * (0.75f + 1.5f * static_cast<float>(i) / 10.f);
        const ImVec2 dir(std::cos(t), std::sin(t));
        list.AddLine(ImVec2(centre.x + dir.x * dial * 0.86f, centre.y + dir.y * dial * 0.86f),
                     ImVec2(centre.x + dir.x * dial, centre.y + dir.y * dial), tick,
                     std::max(1.5f, 0.015f * m));
    }
    list.PathArcTo(centre, dial, 0.75f * pi, 2.25f * pi, 40);
    list.PathStroke(Colour(d.colour, tint, 0.9f), 0, std::max(2.f, 0.03f * m));
    // The needle is the screen's own, turned with the speed over the hub.
    list.AddCircleFilled(centre, 0.05f * m, Colour(Vec3(0.6f), tint), 16);
    const float gr = std::min(0.14f * m, 0.12f * r.size.x);
    for (float side : {-1.f, 1.f}) {
        const ImVec2 g(centre.x + side * (0.5f * r.size.x - gr - 0.05f * r.size.x),
                       centre.y + 0.12f * r.size.y);
        list.AddCircleFilled(g, gr, Colour(Vec3(0.07f), tint, 0.9f), 24);
        list.AddCircle(g, gr, tick, 24, std::max(1.5f, 0.015f * m));
        const float t = pi * (side < 0.f ? 1.1f : 1.6f);
        list.AddLine(g, ImVec2(g.x + std::cos(t) * gr * 0.8f, g.y + std::sin(t) * gr * 0.8f),
                     Colour({1.f, 0.45f, 0.2f}, tint), std::max(1.5f, 0.02f * m));
    }
}

}  // namespace hw::render
