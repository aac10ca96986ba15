#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace haulway {

// The traffic test view, on the test scene's camera: counts the scene's
// waypoints and traffic objects, spawns another traffic object on a "Ground"
// object the user clicks, and offers a button to the next scene.
class CameraGUI : public hw::Behaviour {
  public:
    static constexpr hw::Vec2 NextButtonSize{125.f, 20.f};
    static constexpr hw::Vec2 LabelSize{200.f, 20.f};

    std::string nextScene;
    int x = 0;  // waypoints
    int y = 0;  // traffic objects
    bool stats = false;
    hw::Template AI;  // what a click spawns: an object with an AI behaviour

    // Pixels from the left edge to the buttons: a 128th of the screen's width.
    int left() const;
    // The world ray through a point of the screen (pixels, origin top-left).
    void screenRay(const hw::Vec2& pixel, hw::Vec3& origin, hw::Vec3& direction) const;

    static const hw::ExposedType& Exposed();
    const hw::ExposedType* exposed() const override { return &Exposed(); }

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    hw::Vec2 screen() const;
    void spawnAt(const hw::Vec2& pixel);
};

}  // namespace haulway
