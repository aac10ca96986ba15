#include "game/map/MapView.h"

#include <algorithm>
#include <cmath>
#include <string>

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
        UiBuilder::CreateLabel(dot.gameObject(), "Name", {0.5f, 0.f}, {0.f, -54.f}, {320.f, 50.f},
                               name, 34.f)
            .raycastTarget = false;
        dots_.push_back({city, Rect(dot)});
    }
    hw::Image& mark = UiBuilder::CreateImage(parent, "Truck", centre, {0.f, 0.f}, {50.f, 50.f},
                                             {1.f, 1.f, 1.f, 1.f}, "circle");
    mark.raycastTarget = false;
    UiBuilder::CreateImage(mark.gameObject(), "Inner", centre, {0.f, 0.f}, {34.f, 34.f},
                           MarkerColour, "circle")
        .raycastTarget = false;
    hw::Text& you = UiBuilder::CreateLabel(mark.gameObject(), "You", {0.5f, 1.f}, {0.f, 46.f},
                                           {160.f, 44.f}, "YOU", 30.f);
    you.color = MarkerColour + hw::Vec4(0.1f, 0.3f, 0.3f, 0.f);
    you.raycastTarget = false;
    marker_ = Rect(mark);
    bounds();
}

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

hw::Vec2 MapView::toArea(const hw::Vec3& mapLocal) const {
    return (hw::Vec2(mapLocal.x, mapLocal.y) - 0.5f * (low_ + high_)) * scale_;
}

hw::Vec2 MapView::markerPlace() const {
    return marker_ ? marker_->anchoredPosition : hw::Vec2(0.f);
}

void MapView::LateUpdate() {
    if (!area) return;
    const hw::Vec2 size = area->rect().size;
    const hw::Vec2 span = glm::max(high_ - low_, hw::Vec2(1.f));
    scale_ =
        std::max(0.f, std::min((size.x - 2.f * Margin) / span.x, (size.y - 2.f * Margin) / span.y));
    for (const Dot& d : dots_)
        if (d.dot) d.dot->anchoredPosition = toArea(MapPlace(d.city.get()));
    for (const Line& l : lines_) {
        if (!l.line) continue;
        const hw::Vec2 a = toArea(MapPlace(l.from.get())), b = toArea(MapPlace(l.to.get()));
        const hw::Vec2 d = b - a;
        l.line->anchoredPosition = 0.5f * (a + b);
        l.line->sizeDelta = {glm::length(d), RoadWidth};
        // Screen rotations turn clockwise, the map's y runs up.
        l.line->transform().setLocalRotation(
            hw::math::Euler(0.f, 0.f, -glm::degrees(std::atan2(d.y, d.x))));
    }
    if (ring_) {
        ring_->gameObject().setActive(static_cast<bool>(destination));
        if (destination) ring_->anchoredPosition = toArea(MapPlace(destination.get()));
    }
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
