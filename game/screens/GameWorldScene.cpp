/*
 * Puts the play scene together in one pass: HUD canvas and game master first, then the sun,
 * background sounds, world tiles and speed zones, and last the map and the remaining HUD parts.
 * Later steps use what earlier ones return: the tile master receives both sounds and the cities'
 * map points, and the destination panel and job screens share one mission master.
 */
#include "game/screens/GameWorldScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/LightSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/WorldBuilder.h"
#include "game/drive/GameMaster.h"
#include "game/hud/CityNameCaption.h"
#include "game/jobs/DestinationPanel.h"
#include "game/jobs/MissionsScene.h"
#include "game/map/MapMaster.h"
#include "game/screens/DrivingScreen.h"
#include "game/screens/JobScreens.h"
#include "game/sky/DayNight.h"
#include "game/sky/LightMaster.h"
#include "game/speed/SpeedLimitSign.h"
#include "game/speed/SpeedZoneBuilder.h"
#include "game/truck/TruckRescue.h"

namespace haulway {

void BuildGameWorld(hw::Engine& engine, const WorldContent& content) {
    hw::GameObject& hud = hw::UiBuilder::CreateCanvas(engine, "HUD");
    auto& gm = engine.createObject("GameMaster").addComponent<GameMaster>();
    engine.createObject("TruckRescue").addComponent<TruckRescue>();
    gm.speedLimitGO = &BuildSpeedLimitSign(hud);

    hw::GameObject& sun = engine.createObject("DayNight");
    sun.transform().setRotation(hw::math::Euler(50.f, -30.f, 0.f));
    sun.addComponent<hw::LightSource>(hw::LightSource::Type::Directional,
                                      hw::Vec3(1.f, 0.96f, 0.88f), 1.f);
    // DayNight looks for its light source on its own object when it starts, so it is added to the
    // object that carries the sun's light.
    gm.dayNightCont = &sun.addComponent<DayNight>();

    auto& cityBG = engine.createObject("CityBG").addComponent<hw::AudioSource>("city", true, 0.5f);
    auto& highwayBG =
        engine.createObject("HighwayBG").addComponent<hw::AudioSource>("highway", true, 0.5f);

    // The speed zones look up their cities and roads in this tile master, so the world is built
    // before them.
    TilesMaster& tm = WorldBuilder(engine, content).build();
    tm.cityBG = &cityBG;
    tm.highwayBG = &highwayBG;
    BuildSpeedZones(tm, content);

    // The map screen's layout: each city's map point and the player's marker in one space.
    hw::GameObject& map = engine.createObject("Map");
    for (size_t i = 0; i < content.cities.size(); ++i) {
        hw::GameObject& point = engine.createObject(content.cities[i].name, &map.transform());
        const hw::Vec2 p = content.cities[i].mapPoint;
        point.transform().setLocalPosition({p.x, p.y, 0.f});
        // One index picks both the content city and the pooled one, so citiesPool must follow the
        // order of content.cities.
        tm.citiesPool[i]->mapPoint = &point;
    }
    hw::GameObject& mark = engine.createObject("PlayerMark", &map.transform());
    engine.createObject("MapMaster").addComponent<MapMaster>().playerMark = &mark;

    MissionMaster& mm = BuildMissions(engine);
    BuildDestinationPanel(hud, mm);
    // Before the driving screen, whose pause and map screens cover it.
    BuildCityNameCaption(hud);
    BuildDrivingScreen(hud, gm);
    // Runs after the driving screen because it searches the HUD for an existing MapView.
    BuildJobScreens(hud, mm);
}

}  // namespace haulway
