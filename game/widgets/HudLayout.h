#pragma once

#include "engine/core/Math.h"

// Where things sit on the driving screen, in canvas units. The canvas keeps the
// 1920 x 1080 reference's area and takes the screen's shape: a 4:3 or 5:4 screen
// is about 1610-1660 wide and 1250 high, a 2.17:1 phone about 2120 wide and 980
// high. So the top row fits in 1600 units: the read-outs left, the speed-limit
// sign in the middle and four buttons right, with room between; the steering
// stays bottom left, the pedals bottom right, and between them, below the truck,
// the dashboard with the speedometer. Full-screen panels lay their buttons out
// within 980 units of height.
namespace haulway::hud {

inline constexpr float Margin = 30.f;

// Top left: cash, then the fuel and health bars under it.
inline constexpr hw::Vec2 CashAt{Margin, -20.f};
inline constexpr hw::Vec2 CashSize{420.f, 76.f};
inline constexpr float CashFont = 56.f;
inline constexpr hw::Vec2 BarSize{420.f, 58.f};
inline constexpr float BarFont = 44.f;
inline constexpr hw::Vec2 FuelBarAt{Margin, -104.f};
inline constexpr hw::Vec2 HealthBarAt{Margin, -172.f};

// Top right, from the right edge inwards: pause, map, horn, lights; the lights'
// off switch under the lights button. The horn's button is wider, so that its word
// stands clear of the edges.
inline constexpr hw::Vec2 TopButtonSize{130.f, 130.f};
inline constexpr float TopButtonStep = 145.f;
inline constexpr int HornFromRight = 2;
inline constexpr hw::Vec2 HornSize{170.f, 130.f};
inline constexpr float HornFont = 50.f;
inline constexpr hw::Vec2 TopButtonAt(int fromRight) {
    const float wider = fromRight > HornFromRight ? HornSize.x - TopButtonSize.x : 0.f;
    return {-Margin - TopButtonStep * static_cast<float>(fromRight) - wider, -Margin};
}
inline constexpr hw::Vec2 LightsOffSize{130.f, 84.f};
inline constexpr hw::Vec2 LightsOffAt{TopButtonAt(3).x, -Margin - 145.f};

// Top centre: the speed-limit sign with the speeding bar under it.
inline constexpr hw::Vec2 SpeedSignAt{0.f, -Margin};
inline constexpr hw::Vec2 SpeedSignSize{300.f, 236.f};

// Bottom centre, below the truck: the dashboard picture and the speedometer beside it.
// The reverse mark stands right of the speed, clear of the brake pedal.
// The three keep within 255 units either side of the centre, clear of the arrows
// and the brake pedal on the narrowest screens.
inline constexpr hw::Vec2 CabinAt{-135.f, 24.f};
inline constexpr hw::Vec2 CabinSize{240.f, 160.f};
inline constexpr hw::Vec2 SpeedAt{85.f, 64.f};
inline constexpr hw::Vec2 SpeedSize{180.f, 110.f};
inline constexpr float SpeedFont = 96.f;
inline constexpr hw::Vec2 SpeedUnitAt{85.f, 16.f};
inline constexpr hw::Vec2 ReverseAt{215.f, 64.f};
inline constexpr hw::Vec2 ReverseSize{60.f, 110.f};
inline constexpr float ReverseFont = 72.f;
// The dashboard's needle turns about the dial's centre (its place in the picture),
// from the bottom left at a standstill clockwise to the bottom right at top speed.
inline constexpr hw::Vec2 DialCentre{0.5f, 0.44f};  // of the picture, from its bottom left
inline constexpr hw::Vec2 NeedleSize{46.f, 5.f};
inline constexpr float NeedleAtRest = 135.f;  // degrees clockwise from pointing right
inline constexpr float NeedleSweep = 270.f;

// Full-screen panels: the title along the top edge.
inline constexpr float TitleY = -36.f;
inline constexpr hw::Vec2 TitleSize{1400.f, 110.f};
inline constexpr float TitleFont = 84.f;

}  // namespace haulway::hud
