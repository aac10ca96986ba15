/*
 * Measures the frame rate over intervals and shows it as text. Update gathers a sum of rates and a
 * frame count until the interval runs out, then writes the mean into format and starts again;
 * LateUpdate draws label() each frame from the last finished result. Start has to set timeleft
 * first, or the first counted frame would end an interval by itself.
 */
#include "game/testscenes/GuyFPS.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/EventSystem.h"

namespace haulway {
namespace {

std::string TwoDecimals(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

}  // namespace

void GuyFPS::Start() {
    timeleft = updateInterval;
    longestFrame = 0.f;
}

void GuyFPS::Update() {
    const hw::Time& time = engine().time();
    const float dt = time.deltaTime;
    // A stopped clock gives no rate: such frames are left out of the interval.
    if (!(dt > 0.f)) return;
    timeleft -= dt;
    // A mean of rates, not frames over time: frames of 0.01 and 0.04 s at time scale 1 add 100 and
    // 25, giving 62.5, where two frames in 0.05 s would be 40.
    accum += time.timeScale / dt;
    ++frames;
    if (dt > longestFrame) longestFrame = dt;
    if (timeleft <= 0.f) {
        // frames is at least 1 here, since it was raised above.
        format = TwoDecimals(accum / static_cast<float>(frames)) + " fps";
        accum = 0.f;
        frames = 0;
        timeleft = updateInterval;
    }
}

std::string GuyFPS::label() const {
    // Until the first interval ends, format keeps its initial value, by default empty.
    return format + " | -> " + TwoDecimals(longestFrame);
}

void GuyFPS::LateUpdate() {
    const float height = hw::EventSystem::Of(engine()).screenSize().y;
    auto& overlay = hw::DebugOverlay::Of(engine());
    overlay.rect({10.f, height - 30.f}, {300.f, 20.f}, {0.f, 0.f, 0.f, 0.45f});
    overlay.text({14.f, height - 29.f}, label(), hw::Vec4(1.f), 18.f);
}

const hw::ExposedType& GuyFPS::Exposed() {
    static const auto table = hw::Exposure<GuyFPS>("GuyFPS")
                                  .field("updateInterval", &GuyFPS::updateInterval)
                                  .field("accum", &GuyFPS::accum)
                                  .field("frames", &GuyFPS::frames)
                                  .field("timeleft", &GuyFPS::timeleft)
                                  .field("longestFrame", &GuyFPS::longestFrame)
                                  .field("format", &GuyFPS::format)
                                  .property("label", [](const GuyFPS& m) { return m.label(); });
    return table;
}

}  // namespace haulway
