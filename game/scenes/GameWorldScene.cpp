/*
 * Assembles a playable world from the given content: the HUD canvas, the game master, sun,
 * background sounds, tiles, map layout, light buttons and a simple player body. WorldBuilder
 * returns the TilesMaster, which then receives the two sounds and, city by city, the map points.
 * The light button and its reset reach LightMaster through a handle.
 */
#include "game/scenes/GameWorldScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LightSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "game/Scripts/DayNight.h"
#include "game/Scripts/Lights.h"
#include "game/Scripts/MapMaster.h"
#include "game/Source/Masters/GameMaster.h"
#include "game/Source/Misc/LightMaster.h"
#include "game/scenes/TestPlayerBody.h"
#include "game/scenes/WorldBuilder.h"

namespace haulway {
namespace {

hw::GameObject& TestBody(hw::Engine& engine) {
    hw::GameObject& body = engine.createObject("Player");
    body.setTag("Player");
    auto& rb = body.addComponent<hw::Rigidbody>();
    // Kinematic and without gravity, the body is not moved by forces, so its position is set by
    // code.
    rb.setKinematic(true);
    rb.setUseGravity(false);
    auto& box = body.addComponent<hw::BoxCollider>();
    box.setSize({2.5f, 3.f, 8.f});
    // Half the height of 3, which puts the underside of the box at the object's origin.
    box.setCenter({0.f, 1.5f, 0.f});
    auto& lights = body.addComponent<Lights>();
    const char* modes[] = {"LightsOff", "LightsLow", "LightsHigh"};
    for (int i = 0; i < 3; ++i) {
        hw::GameObject& mode = engine.createObject(modes[i], &body.transform());
        mode.transform().setLocalPosition({0.f, 1.2f, 4.f});
        // Mode 0 gets no lamp and stays active, so the body starts with its lights off. Mode 1
        // gets a lamp with 0.8 and 30, mode 2 one with 1.6 and 60, and both start inactive.
        if (i > 0) {
            hw::GameObject& lamp = engine.createObject("Lamp", &mode.transform());
            lamp.addComponent<hw::LightSource>(
                hw::LightSource::Type::Spot, hw::Vec3(1.f, 0.95f, 0.8f),
                0.8f * static_cast<float>(i), 30.f * static_cast<float>(i));
            mode.setActive(false);
        }
        // Added in mode order, so the index in this list is the mode number.
        lights.lights.emplace_back(&mode);
    }
    body.addComponent<TestPlayerBody>();
    return body;
}

}  // namespace

void BuildGameWorld(hw::Engine& engine, const WorldContent& content) {
    hw::GameObject& hud = hw::UiBuilder::CreateCanvas(engine, "HUD");
    auto& gm = engine.createObject("GameMaster").addComponent<GameMaster>();
    hw::Image& sign = hw::UiBuilder::CreateImage(hud, "SpeedLimit", {1.f, 1.f}, {-120.f, -120.f},
                                                 {160.f, 160.f}, {0.9f, 0.1f, 0.1f, 1.f});
    gm.speedLimitGO = &sign.gameObject();

    hw::GameObject& sun = engine.createObject("DayNight");
    sun.transform().setRotation(hw::math::Euler(50.f, -30.f, 0.f));
    sun.addComponent<hw::LightSource>(hw::LightSource::Type::Directional,
                                      hw::Vec3(1.f, 0.96f, 0.88f), 1.f);
    sun.addComponent<DayNight>();

    auto& cityBG = engine.createObject("CityBG").addComponent<hw::AudioSource>("city", true, 0.5f);
    auto& highwayBG =
        engine.createObject("HighwayBG").addComponent<hw::AudioSource>("highway", true, 0.5f);

    TilesMaster& tm = WorldBuilder(engine, content).build();
    // The sounds can be assigned only now, because the TilesMaster comes out of the build.
    tm.cityBG = &cityBG;
    tm.highwayBG = &highwayBG;

    // The map screen's layout: each city's map point and the player's marker in one space.
    hw::GameObject& map = engine.createObject("Map");
    // Cities are matched by index, so citiesPool must hold them in the order of content.cities and
    // have at least as many entries.
    for (size_t i = 0; i < content.cities.size(); ++i) {
        hw::GameObject& point = engine.createObject(content.cities[i].name, &map.transform());
        const hw::Vec2 p = content.cities[i].mapPoint;
        point.transform().setLocalPosition({p.x, p.y, 0.f});
        tm.citiesPool[i]->mapPoint = &point;
    }
    // The marker shares its parent with the city points, so their local positions can be compared
    // directly.
    hw::GameObject& mark = engine.createObject("PlayerMark", &map.transform());
    engine.createObject("MapMaster").addComponent<MapMaster>().playerMark = &mark;

    // The light button: one picture per mode; a press steps to the next mode.
    auto& lm = engine.createObject("LightMaster").addComponent<LightMaster>();
    hw::Button& button = hw::UiBuilder::CreateButton(hud, "LightButton", {0.f, 1.f},
                                                     {120.f, -120.f}, {140.f, 140.f}, "");
    const hw::Vec4 colours[] = {
        {0.3f, 0.3f, 0.3f, 1.f}, {0.9f, 0.8f, 0.3f, 1.f}, {1.f, 1.f, 0.9f, 1.f}};
    for (int i = 0; i < 3; ++i) {
        hw::Image& image =
            hw::UiBuilder::CreateImage(button.gameObject(), "Mode" + std::to_string(i),
                                       {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f}, colours[i]);
        // The first picture alone starts active, matching the test body, which starts in mode 0.
        image.gameObject().setActive(i == 0);
        lm.images.emplace_back(&image.gameObject());
    }
    hw::Handle<LightMaster> lightMaster(&lm);
    button.onClick.addListener([lightMaster] {
        if (lightMaster) lightMaster->ChangeLight();
    });
    hw::Button& off = hw::UiBuilder::CreateButton(hud, "LightReset", {0.f, 1.f}, {280.f, -120.f},
                                                  {100.f, 100.f}, "OFF");
    off.onClick.addListener([lightMaster] {
        if (lightMaster) lightMaster->Reset();
    });

    // The player is created last, when the tiles, the map and the light master are already in
    // place.
    TestBody(engine);
}

}  // namespace haulway
