/*
 * Swings an image's colour in a triangle wave: Update runs timer up and down between 0 and
 * HalfCycle and mixes startColor with colorFlash by their ratio. colorOne remembers that the image
 * was tinted, so the start colour is put back once when needFlash goes off.
 */
#include "game/widgets/FlashBar.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace haulway {

void FlashBar::Start() {
    thisIm = gameObject().getComponent<hw::Image>();
    timer = 0.f;
    if (thisIm) startColor = thisIm->color;
}

void FlashBar::Update() {
    if (!thisIm) return;
    if (!needFlash) {
        if (colorOne) {
            thisIm->color = startColor;
            colorOne = false;
        }
        return;
    }
    colorOne = true;
    const float dt = engine().time().deltaTime;
    timer += up ? dt : -dt;
    // The timer can overshoot either end by part of a frame, hence the clamp. At 0.3 s the ratio
    // is 0.5, an even mix.
    thisIm->color = glm::mix(startColor, colorFlash, std::clamp(timer / HalfCycle, 0.f, 1.f));
    if (up && timer >= HalfCycle) up = false;
    if (!up && timer <= 0.f) up = true;
}

const hw::ExposedType& FlashBar::Exposed() {
    static const auto table = hw::Exposure<FlashBar>("FlashBar")
                                  .field("needFlash", &FlashBar::needFlash)
                                  .field("timer", &FlashBar::timer)
                                  .field("up", &FlashBar::up)
                                  .field("startColor", &FlashBar::startColor)
                                  .field("colorOne", &FlashBar::colorOne)
                                  .field("colorFlash", &FlashBar::colorFlash);
    return table;
}

}  // namespace haulway
