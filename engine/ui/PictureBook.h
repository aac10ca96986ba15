#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace hw {

class Engine;

// A vehicle drawn from its measurements: seen from the side (a garage card) or its
// dashboard seen from the driver's seat (the cab picture on the driving screen).
struct VehicleDrawing {
    enum class View { Side, Dashboard };
    View view = View::Side;
    Vec3 colour{1.f};
    Vec3 size{2.4f, 2.6f, 7.f};  // width, height and length of the body, metres
    float cabLength = 2.4f;
    float clearance = 0.55f;  // from the road to the underside of the body
    float wheelRadius = 0.5f;
    float frontAxle = 2.3f;  // from the body's centre, forwards positive
    float rearAxle = -1.5f;
    int rearAxles = 1;  // a second one stands 1.35 m further back
};

// The pictures the game describes by name, for images whose picture is not one of
// the painter's own looks. Filled once the content is read.
class PictureBook : public EngineSystem {
  public:
    static PictureBook& Of(Engine& engine);
    static const PictureBook* Find(const Engine& engine);

    void add(const std::string& name, const VehicleDrawing& drawing);
    const VehicleDrawing* find(std::string_view name) const;
    size_t size() const { return drawings_.size(); }

  private:
    std::map<std::string, VehicleDrawing, std::less<>> drawings_;
};

}  // namespace hw
