/*
 * Turns images, texts and debug commands into vertices of an ImGui draw list. An image's picture
 * name and whether it sits on a button choose a look, and its fill then decides whether the look
 * is drawn whole, as a flat fan or through a clip rectangle. A text is first laid out into a size,
 * lines and widths, then drawn line by line from that result. Both note the list's vertex count
 * before drawing, and turn whatever was added since about the pivot as the last step.
 */
#include "render/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureBook.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/FontAtlas.h"
#include "render/VehiclePainter.h"

namespace hw::render {
namespace {

// Clamps first, so colours brightened or faded past 0 to 1 still pack into bytes.
ImU32 toU32(const Vec4& c) {
    const Vec4 k = glm::clamp(c, Vec4(0.f), Vec4(1.f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(k.x, k.y, k.z, k.w));
}
// Scales only red, green and blue; the alpha stays, so an edge fades together with its fill.
ImU32 shade(const Vec4& c, float factor) {
    return toU32(Vec4(Vec3(c) * factor, c.w));
}
ImVec2 im(const Vec2& v) {
    return ImVec2(v.x, v.y);
}

// Turns the vertices added since `first` about `pivot`, clockwise on screen.
void rotate(ImDrawList& list, int first, const Vec2& pivot, float degrees) {
    if (std::abs(degrees) < 1e-3f || !std::isfinite(degrees)) return;
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        const float x = p.x - pivot.x, y = p.y - pivot.y;
        // Screen y grows downwards, which makes this turn clockwise: at 90 degrees a point 10
        // pixels right of the pivot lands 10 pixels below it.
        p = ImVec2(pivot.x + x * c - y * s, pivot.y + x * s + y * c);
    }
}

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// Flat triangles of a fill fan (unit coordinates of `r`).
void fan(ImDrawList& list, const std::vector<Vec2>& points, const UiRect& r, ImU32 colour) {
    if (points.size() < 3) return;
    const int n = static_cast<int>(points.size());
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // The reserved counts must match the writes below exactly: 5 points make 3 triangles, so 9
    // indices and 5 vertices.
    list.PrimReserve((n - 2) * 3, n);
    // Read after PrimReserve, which may start a new vertex offset and reset this index, and before
    // PrimWriteVtx, which advances it.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (int i = 1; i + 1 < n; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    for (const Vec2& p : points)
        list.PrimWriteVtx(im(r.min + p * r.size), uv, colour);
}

// Lines of `text` no wider than `width` pixels at `size` (breaking at words
// where it can), as [begin, end) pairs.
std::vector<std::pair<const char*, const char*>> wrap(ImFont& font, float size,
                                                      const std::string& text, float width) {
    // The pairs point into `text`, which must outlive them unchanged.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = text.data();
    const char* end = s + text.size();
    const float scale = size / font.FontSize;
    // The comparison includes `end`, so that an empty text gives one empty line and "a\n" gives
    // two, the second empty.
    while (s <= end) {
        const char* eol = std::find(s, end, '\n');
        const char* p = s;
        do {
            // A width of zero or less turns wrapping off and leaves only the breaks at newlines.
            const char* cut = width > 0.f ? font.CalcWordWrapPositionA(scale, p, eol, width) : eol;
            // Without this step `p` would not advance and the loop would not end.
            if (cut <= p && p < eol) {
                // One word wider than the box: break inside it, after a whole UTF-8 character.
                cut = p + 1;
                // Continuation bytes have the form 10xxxxxx: for a two-byte character the cut
                // moves from p + 1 to p + 2.
                while (cut < eol && (static_cast<unsigned char>(*cut) & 0xC0) == 0x80)
                    ++cut;
            }
            lines.emplace_back(p, cut);
            p = cut;
            // Spaces at a break belong to neither line, so the next one starts at a letter and
            // trailing spaces add no line of their own.
            while (p < eol && *p == ' ')
                ++p;
        } while (p < eol);
        s = eol + 1;
    }
    return lines;
}

// The widest single word of `text` in pixels at `size`.
float widestWord(ImFont& font, float size, const std::string& text) {
    // Stays zero for a text of only spaces and newlines, so the caller shrinks nothing.
    float widest = 0.f;
    const char* s = text.data();
    const char* end = s + text.size();
    while (s < end) {
        while (s < end && (*s == ' ' || *s == '\n'))
            ++s;
        const char* e = s;
        while (e < end && *e != ' ' && *e != '\n')
            ++e;
        if (e > s) widest = std::max(widest, font.CalcTextSizeA(size, FLT_MAX, 0.f, s, e).x);
        s = e;
    }
    return widest;
}

}  // namespace

// The first match wins and the tests are case sensitive: a name holding both "wheel" and "pedal"
// gives Wheel. The button matters only when the name is empty or matches nothing.
UiPainter::Look UiPainter::LookOf(std::string_view picture, bool onButton) {
    if (picture.empty()) return onButton ? Look::Button : Look::Flat;
    if (contains(picture, "steering") || contains(picture, "wheel")) return Look::Wheel;
    if (contains(picture, "pedal")) return Look::Pedal;
    if (contains(picture, "arrow_left")) return Look::ArrowLeft;
    if (contains(picture, "arrow_right")) return Look::ArrowRight;
    if (contains(picture, "circle") || contains(picture, "round") || contains(picture, "dot"))
        return Look::Circle;
    return onButton ? Look::Button : Look::Panel;
}

// A graphic that is neither an Image nor a Text draws nothing.
void UiPainter::paint(ImDrawList& list, const Graphic& graphic) const {
    if (auto* i = dynamic_cast<const Image*>(&graphic))
        image(list, *i);
    else if (auto* t = dynamic_cast<const Text*>(&graphic))
        text(list, *t);
}

void UiPainter::paint(ImDrawList& list, const DebugOverlay& overlay) const {
    // Commands are drawn in their stored order, later ones over earlier ones.
    for (const auto& c : overlay.commands()) {
        if (c.kind == DebugOverlay::Command::Kind::Rect) {
            const auto& r = c.rect;
            if (r.outline > 0.f)
                list.AddRect(im(r.min), im(r.min + r.size), toU32(r.colour), 0.f, 0, r.outline);
            else
                list.AddRectFilled(im(r.min), im(r.min + r.size), toU32(r.colour));
        } else {
            const auto& t = c.text;
            // Capped before the font is chosen, so the lookup and the drawing use the same size.
            const float size = std::min(t.size, 400.f);
            ImFont* font = fonts_.font(FontAtlas::Style::Regular, size);
            list.AddText(font, size, im(t.position), toU32(t.colour), t.text.data(),
                         t.text.data() + t.text.size());
        }
    }
}

void UiPainter::picture(ImDrawList& list, Look look, const UiRect& r, const Vec4& c) {
    const ImVec2 a = im(r.min), b = im(r.max());
    // Strokes and most corners scale with the shorter side; the lower limits keep lines visible on
    // small pictures.
    const float m = std::min(r.size.x, r.size.y);
    const ImU32 fill = toU32(c), edge = shade(c, 0.55f);
    switch (look) {
        case Look::Flat:
            list.AddRectFilled(a, b, fill);
            break;
        case Look::Button: {
            // A raised key: a darker lip below, the face, a soft highlight on its top half.
            const float round = 0.22f * m, lip = std::max(2.f, 0.06f * r.size.y);
            // The layers cover one another in this order. At a height of 100 the lip is 6: the
            // dark key spans 6 to 100, the face 0 to 94 and the highlight 0 to 42.3.
            list.AddRectFilled(ImVec2(a.x, a.y + lip), ImVec2(b.x, b.y), edge, round);
            list.AddRectFilled(a, ImVec2(b.x, b.y - lip), fill, round);
            list.AddRectFilled(a, ImVec2(b.x, a.y + (r.size.y - lip) * 0.45f),
                               toU32(Vec4(1.f, 1.f, 1.f, 0.16f * c.w)), round,
                               ImDrawFlags_RoundCornersTop);
            list.AddRect(a, ImVec2(b.x, b.y), shade(c, 0.4f), round, 0, std::max(1.5f, 0.025f * m));
            break;
        }
        case Look::Panel:
            list.AddRectFilled(a, b, fill, 0.12f * m);
            list.AddRect(a, b, edge, 0.12f * m, 0, std::max(1.5f, 0.03f * m));
            break;
        case Look::Circle: {
            const ImVec2 o = im(r.center());
            list.AddCircleFilled(o, 0.5f * m, fill, 48);
            list.AddCircle(o, 0.5f * m - 1.f, edge, 48, std::max(1.5f, 0.05f * m));
            break;
        }
        case Look::Wheel: {
            // Rim, three spokes (left, right, down) and a hub.
            const Vec2 o = r.center();
            const float rim = 0.5f * m, width = 0.14f * m;
            const float spoke = 0.1f * m;
            // Spokes come first so that the rim and hub cover their ends; positive y points down.
            for (Vec2 d : {Vec2(-1.f, 0.f), Vec2(1.f, 0.f), Vec2(0.f, 1.f)})
                list.AddLine(im(o), im(o + d * (rim - 0.5f * width)), edge, spoke);
            // A stroke is centred on its radius: for m = 100 it runs at 43, 14 wide, and so covers
            // 36 to 50.
            list.AddCircle(im(o), rim - 0.5f * width, fill, 64, width);
            list.AddCircleFilled(im(o), 0.2f * m, fill, 32);
            list.AddCircleFilled(im(o), 0.1f * m, edge, 24);
            break;
        }
        case Look::ArrowLeft:
        case Look::ArrowRight: {
            // A panel with a wide arrow head pointing the way it steers.
            list.AddRectFilled(a, b, fill, 0.12f * m);
            list.AddRect(a, b, edge, 0.12f * m, 0, std::max(1.5f, 0.03f * m));
            const Vec2 o = r.center();
            const float s = look == Look::ArrowLeft ? -1.f : 1.f, h = 0.3f * m;
            // For m = 100 the left arrow has its tip 30 left of the centre and its base 18 right
            // of it, reaching 30 up and down.
            list.AddTriangleFilled(im(o + Vec2(s * h, 0.f)), im(o + Vec2(-s * h * 0.6f, -h)),
                                   im(o + Vec2(-s * h * 0.6f, h)), edge);
            break;
        }
        case Look::Pedal: {
            const float round = 0.14f * r.size.x;
            list.AddRectFilled(a, b, fill, round);
            list.AddRect(a, b, edge, round, 0, std::max(1.5f, 0.03f * m));
            // Grip ridges across the pedal.
            const float inset = 0.18f * r.size.x;
            for (int i = 1; i <= 5; ++i) {
                // Five ridges spread evenly about the middle, from 0.23 to 0.77 of the height.
                const float y = a.y + r.size.y * (0.1f + 0.8f * i / 6.f);
                list.AddLine(ImVec2(a.x + inset, y), ImVec2(b.x - inset, y), edge,
                             std::max(2.f, 0.04f * r.size.y));
            }
            break;
        }
    }
}

void UiPainter::image(ImDrawList& list, const Image& img) const {
    const UiRect r = img.screenRect();
    const Vec4 c = img.drawColor();
    // Written as a negated test so that a NaN size is rejected as well.
    if (!(r.size.x > 0.f && r.size.y > 0.f) || c.w <= 0.f) return;
    const Look look = LookOf(img.picture, img.gameObject().getComponent<Button>() != nullptr);
    const int first = list.VtxBuffer.Size;
    // Only names that match no keyword and sit on no button are looked up in the book; a drawing
    // found there is painted whole, whatever the fill method.
    const PictureBook* book = look == Look::Panel ? PictureBook::Find(img.engine()) : nullptr;
    if (const VehicleDrawing* drawing = book ? book->find(img.picture) : nullptr) {
        VehiclePainter::Paint(list, *drawing, r, c);
    } else if (img.fillMethod == FillMethod::None) {
        picture(list, look, r, c);
    } else if (look == Look::Flat || img.fillMethod == FillMethod::Radial360) {
        // A radial fill is a wedge, which a clip rectangle cannot cut, so it is drawn as a fan in
        // one colour.
        fan(list, img.visibleFan(), r, toU32(c));
    } else {
        // A bar or gauge picture shows the part of itself inside the fill.
        const auto points = img.visibleFan();
        if (points.empty()) return;
        // The bounds start inverted in unit coordinates, so the points set them. A fan over the
        // left half gives lo (0, 0) and hi (0.5, 1).
        Vec2 lo(1.f), hi(0.f);
        for (const Vec2& p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Clips within any clip already set; the picture is still drawn at its full rectangle, so
        // a partial fill reveals it rather than squeezing it.
        list.PushClipRect(im(r.min + lo * r.size), im(r.min + hi * r.size), true);
        picture(list, look, r, c);
        list.PopClipRect();
    }
    rotate(list, first, img.screenPivot(), img.rotationDegrees());
}

// The returned lines point into the Text's own string, so the result must not outlive it or a
// change to it. No lines means there is nothing to draw.
UiPainter::TextLayout UiPainter::layout(const Text& t) const {
    TextLayout out;
    const UiRect r = t.screenRect();
    const RectTransform* rt = t.rectTransform();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    float size = t.fontSize * (canvas ? canvas->scaleFactor() : 1.f);
    // The negated test also turns away a NaN size.
    if (t.text.empty() || !(size >= 1.f) || size > 2000.f) return out;
    ImFont* font = fonts_.font(FontAtlas::Style::Bold, size);
    // A word wider than its box is drawn smaller rather than broken in two, down to
    // half its size, leaving a little room at both ends.
    const float room = 0.92f * r.size.x;
    if (const float widest = widestWord(*font, size, t.text); widest > room && room > 0.f) {
        // With a box 100 wide the room is 92: a word 115 wide at size 40 is drawn at 32. One 230
        // wide would need 16, is held at 20, and wrap() then breaks it.
        size = std::max(size * room / widest, size * 0.5f);
        font = fonts_.font(FontAtlas::Style::Bold, size);
    }
    out.size = size;
    out.lines = wrap(*font, size, t.text, r.size.x);
    const Vec2 align = t.alignmentFractions();
    const float height = size * static_cast<float>(out.lines.size());
    // Seeded with the opposite edges, so that the lines themselves set the bounds.
    float left = r.max().x, right = r.min.x;
    for (const auto& [begin, end] : out.lines) {
        const float w = font->CalcTextSizeA(size, FLT_MAX, 0.f, begin, end).x;
        out.widths.push_back(w);
        left = std::min(left, r.min.x + (r.size.x - w) * align.x);
        right = std::max(right, r.min.x + (r.size.x - w) * align.x + w);
    }
    // Lines taller than the box give a negative offset, so at 0.5 they stick out equally above and
    // below.
    out.ink = UiRect{Vec2(left, r.min.y + (r.size.y - height) * align.y),
                     Vec2(std::max(right - left, 0.f), height)};
    return out;
}

void UiPainter::text(ImDrawList& list, const Text& t) const {
    const Vec4 c = t.drawColor();
    if (c.w <= 0.f) return;
    const TextLayout l = layout(t);
    if (l.lines.empty()) return;
    const UiRect r = t.screenRect();
    // The same style and size as layout() ended with, so the measured widths fit the letters
    // drawn.
    ImFont* font = fonts_.font(FontAtlas::Style::Bold, l.size);
    const Vec2 align = t.alignmentFractions();
    const ImU32 colour = toU32(c);
    const int first = list.VtxBuffer.Size;
    float y = l.ink.min.y;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const auto [begin, end] = l.lines[i];
        const float x = r.min.x + (r.size.x - l.widths[i]) * align.x;
        // Only the drawn position is rounded; `y` keeps its fraction so errors do not add up. At
        // size 20.4 from 0, lines land at 0, 20 and 41.
        list.AddText(font, l.size, ImVec2(std::round(x), std::round(y)), colour, begin, end);
        y += l.size;
    }
    rotate(list, first, t.screenPivot(), t.rotationDegrees());
}

}  // namespace hw::render
