/*
 * Creates the map's images once, in draw(), and places them anew in each LateUpdate. draw() fills
 * dots_ and lines_, sets ring_ and marker_, and ends with bounds(), which keeps the box around the
 * cities' map points in low_ and high_. LateUpdate derives scale_ from that box and the area's
 * current size before it sends any point through toArea(), which relies on all three. Elements are
 * held by handle and tested before they are moved, so one that is gone is passed over.
 */
#include "game/map/MapView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/base/ClockReasons.h"
#include "game/map/MapMaster.h"
#include "game/save/DataContainer.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

using hw::UiBuilder;

const hw::Vec4 RoadColour{0.55f, 0.58f, 0.62f, 1.f};
const hw::Vec4 CityColour{0.92f, 0.94f, 0.96f, 1.f};
const hw::Vec4 RingColour{0.95f, 0.6f, 0.1f, 1.f};
const hw::Vec4 MarkerColour{0.9f, 0.15f, 0.1f, 1.f};
constexpr float RoadWidth = 10.f;
constexpr float DotSize = 36.f;
// A city's name stands under its dot, or over it where it would run into a name
// already placed.
constexpr float NameBelow = -54.f;
// Measured from the dot's bottom edge, like NameBelow: 36 units of dot and a gap of 4. Below, -54
// leaves the same gap over a name 50 high.
constexpr float NameAbove = DotSize + 4.f;
const hw::Vec2 NameSize{320.f, 50.f};
constexpr float NameLetter = 32.f;  // the widest a capital of the name's size runs, on average

// A missing city, or one without a map point, counts as the map's origin, so callers need no null
// check of their own.
hw::Vec3 MapPlace(const City* city) {
    return city && city->mapPoint ? city->mapPoint->transform().localPosition() : hw::Vec3(0.f);
}

hw::RectTransform* Rect(hw::Graphic& g) {
    return g.gameObject().getComponent<hw::RectTransform>();
}

}  // namespace

void MapView::OnEnable() {
    engine().clock().stop(ClockReason::Map);
}

void MapView::OnDisable() {
    // Only the map's own stop is lifted: a drive paused or lost meanwhile stays still.
    engine().clock().release(ClockReason::Map);
}

void MapView::Start() {
    if (!mapMaster) mapMaster = engine().findObjectOfType<MapMaster>();
    draw();
}

// Creation order is stacking order, later images covering earlier ones: roads, ring, city dots,
// truck. The ring is a full disc of 72 units whose middle the 36-unit dot hides, leaving a band 18
// wide; the truck's white rim comes about the same way.
void MapView::draw() {
    const TilesMaster* tm = TilesMaster::instance.get();
    if (!area || !tm) return;
    hw::GameObject& parent = area->gameObject();
    const hw::Vec2 centre(0.5f);
    for (const Road& road : tm->roads) {
        hw::Image& line = UiBuilder::CreateImage(parent, "Road " + road.name, centre, {0.f, 0.f},
                                                 {RoadWidth, RoadWidth}, RoadColour);
        line.raycastTarget = false;
        lines_.push_back({road.startCity(), road.finishCity(), Rect(line)});
    }
    hw::Image& ring = UiBuilder::CreateImage(parent, "Destination", centre, {0.f, 0.f},
                                             {DotSize * 2.f, DotSize * 2.f}, RingColour, "circle");
    ring.raycastTarget = false;
    ring_ = Rect(ring);
    ring.gameObject().setActive(false);
    for (const auto& city : tm->citiesPool) {
        if (!city) continue;
        const std::string name(DataContainer::LocationName(city->location));
        hw::Image& dot = UiBuilder::CreateImage(parent, name, centre, {0.f, 0.f},
                                                {DotSize, DotSize}, CityColour, "circle");
        dot.raycastTarget = false;
        hw::Text& label = UiBuilder::CreateLabel(dot.gameObject(), "Name", {0.5f, 0.f},
                                                 {0.f, NameBelow}, NameSize, name, 42.f);
        label.raycastTarget = false;
        dots_.push_back({city, Rect(dot), Rect(label)});
    }
    hw::Image& mark = UiBuilder::CreateImage(parent, "Truck", centre, {0.f, 0.f}, {50.f, 50.f},
                                             {1.f, 1.f, 1.f, 1.f}, "circle");
    mark.raycastTarget = false;
    UiBuilder::CreateImage(mark.gameObject(), "Inner", centre, {0.f, 0.f}, {34.f, 34.f},
                           MarkerColour, "circle")
        .raycastTarget = false;
    hw::Text& you = UiBuilder::CreateLabel(mark.gameObject(), "You", {0.5f, 1.f}, {0.f, 46.f},
                                           {160.f, 48.f}, "YOU", 42.f);
    you.color = MarkerColour + hw::Vec4(0.1f, 0.3f, 0.3f, 0.f);
    you.raycastTarget = false;
    marker_ = Rect(mark);
    bounds();
}

// Must run after dots_ is filled. The first point sets both corners, since starting from zero
// would stretch the box to the origin; with no cities the corners keep their old values.
void MapView::bounds() {
    bool first = true;
    for (const Dot& d : dots_) {
        const hw::Vec3 p = MapPlace(d.city.get());
        const hw::Vec2 q(p.x, p.y);
        low_ = first ? q : glm::min(low_, q);
        high_ = first ? q : glm::max(high_, q);
        first = false;
    }
}

// The middle of the cities' box lands on the area's centre. With scale_ at 1.4, a point 100 to the
// right of that middle lands 140 units right of the centre.
hw::Vec2 MapView::toArea(const hw::Vec3& mapLocal) const {
    return (hw::Vec2(mapLocal.x, mapLocal.y) - 0.5f * (low_ + high_)) * scale_;
}

hw::Vec2 MapView::markerPlace() const {
    return marker_ ? marker_->anchoredPosition : hw::Vec2(0.f);
}

void MapView::LateUpdate() {
    if (!area) return;
    const hw::Vec2 size = area->rect().size;
    // A single city, or cities in one row or column, gives a span of zero; the floor of 1 keeps
    // the division below defined.
    const hw::Vec2 span = glm::max(high_ - low_, hw::Vec2(1.f));
    // The tighter direction decides, so the map is never stretched: an area of 1000 by 600 and a
    // span of 400 by 300 give 820 / 400 = 2.05 and 420 / 300 = 1.4, so 1.4 is used. In an area
    // smaller than its margins the scale stops at 0, which gathers the map at the centre instead
    // of mirroring it.
    scale_ =
        std::max(0.f, std::min((size.x - 2.f * Margin) / span.x, (size.y - 2.f * Margin) / span.y));
    struct Placed {
        hw::Vec2 at;  // bottom centre
        float width;
    };
    std::vector<Placed> names;
    for (const Dot& d : dots_) {
        if (!d.dot) continue;
        const hw::Vec2 at = toArea(MapPlace(d.city.get()));
        d.dot->anchoredPosition = at;
        if (!d.name || !d.city) continue;
        const float width =
            NameLetter * static_cast<float>(DataContainer::LocationName(d.city->location).size());
        // Two names clash when they overlap both across and up. Names of 4 and 6 letters count as
        // 128 and 192 wide, so they need centres 160 apart, or bottoms 50 apart.
        auto clear = [&](float y) {
            for (const Placed& other : names)
                if (std::abs(other.at.x - at.x) < 0.5f * (other.width + width) &&
                    std::abs(other.at.y - (at.y + y)) < NameSize.y)
                    return false;
            return true;
        };
        // Below is also the fallback when both places are taken. Names settled earlier in dots_
        // are not moved again, so the order of the cities decides which one gives way.
        const float y = clear(NameBelow) || !clear(NameAbove) ? NameBelow : NameAbove;
        d.name->anchoredPosition.y = y;
        names.push_back({{at.x, at.y + y}, width});
    }
    for (const Line& l : lines_) {
        if (!l.line) continue;
        const hw::Vec2 a = toArea(MapPlace(l.from.get())), b = toArea(MapPlace(l.to.get()));
        const hw::Vec2 d = b - a;
        l.line->anchoredPosition = 0.5f * (a + b);
        // The strip lies level before it is turned, so its width carries the road's length: d =
        // (30, 40) makes it 50 long, turned by about 53 degrees.
        l.line->sizeDelta = {glm::length(d), RoadWidth};
        // Screen rotations turn clockwise, the map's y runs up.
        l.line->transform().setLocalRotation(
            hw::math::Euler(0.f, 0.f, -glm::degrees(std::atan2(d.y, d.x))));
    }
    if (ring_) {
        // Set each frame from the handle, so the ring follows a change of destination and
        // disappears when there is none.
        ring_->gameObject().setActive(static_cast<bool>(destination));
        if (destination) ring_->anchoredPosition = toArea(MapPlace(destination.get()));
    }
    // MapMaster sets playerMark from the cities' map points, so its local position is in the space
    // toArea() expects.
    if (marker_ && mapMaster && mapMaster->playerMark)
        marker_->anchoredPosition = toArea(mapMaster->playerMark->transform().localPosition());
}

const hw::ExposedType& MapView::Exposed() {
    static const auto table = hw::Exposure<MapView>("MapView")
                                  .field("area", &MapView::area)
                                  .field("mapMaster", &MapView::mapMaster)
                                  .field("destination", &MapView::destination)
                                  .property("markerPlace", [](const MapView& m) {
                                      const hw::Vec2 p = m.markerPlace();
                                      return std::vector<float>{p.x, p.y};
                                  });
    return table;
}

}  // namespace haulway
