#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace haulway {

class City;
class MapMaster;

// The map screen, on the screen's own object: every city as a dot with its name,
// every road as a line between its two cities, and the truck's marker where the map
// master puts it. Drawn from the world's pieces when the screen first opens and laid
// out again each frame in the area's current size, keeping the map's proportions.
// The drive stands still while the map is open.
class MapView : public hw::Behaviour {
  public:
    hw::Handle<hw::RectTransform> area;  // the rectangle the map is drawn in
    hw::Handle<MapMaster> mapMaster;     // found when the map first opens, if not set
    // A city to pick out, ringed on the map (the running job's destination); none: no ring.
    hw::Handle<City> destination;

    static constexpr float Margin = 90.f;  // canvas units kept free around the map for names

    // Where a point of the map's layout space lands in the area, in canvas units
    // from the area's centre (y up).
    hw::Vec2 toArea(const hw::Vec3& mapLocal) const;
    // The marker's place in the area, as drawn in the last frame.
    hw::Vec2 markerPlace() const;

    static const hw::ExposedType& Exposed();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

  private:
    struct Dot {
        hw::Handle<City> city;
        hw::Handle<hw::RectTransform> dot;
        hw::Handle<hw::RectTransform> name;
    };
    struct Line {
        hw::Handle<City> from, to;
        hw::Handle<hw::RectTransform> line;
    };

    void draw();
    void bounds();

    std::vector<Dot> dots_;
    std::vector<Line> lines_;
    hw::Handle<hw::RectTransform> marker_;
    hw::Handle<hw::RectTransform> ring_;
    hw::Vec2 low_{0.f}, high_{0.f};  // of the cities' map points
    float scale_ = 1.f;
};

}  // namespace haulway
