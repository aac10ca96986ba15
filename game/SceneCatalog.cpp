/*
 * Reads the game's content once at start, then gives the engine the callbacks that build scenes
 * and the inspector the callbacks that look into the running game. RegisterGame is the way in: it
 * loads the content first, then registers targets, dump sections and commands, and the scenes
 * last. The world and traffic data sit behind shared pointers held by the scene callbacks, so they
 * outlive the call and every build reads the same data. The dump functions look up live objects
 * when they run and give null, an empty list or fewer keys where one is absent, so a dump also
 * works in a scene without a truck or a garage.
 */
#include "game/SceneCatalog.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Inspector.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureBook.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/Deployment.h"
#include "game/ads/Monetization.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutopilotDump.h"
#include "game/base/ContentFile.h"
#include "game/content/WorldContent.h"
#include "game/drive/GameMaster.h"
#include "game/garage/GarageMaster.h"
#include "game/garage/UpgradesMaster.h"
#include "game/jobs/MissionDump.h"
#include "game/jobs/MissionMaster.h"
#include "game/menu/MenuScene.h"
#include "game/save/ContentContainer.h"
#include "game/save/DataContainer.h"
#include "game/save/DataMaster.h"
#include "game/screens/GameWorldScene.h"
#include "game/sky/DayNight.h"
#include "game/sky/LightMaster.h"
#include "game/speed/SpeedLimitManager.h"
#include "game/testscenes/RenderTestScene.h"
#include "game/testscenes/TrafficTestScene.h"
#include "game/testscenes/UiTestScene.h"
#include "game/traffic/TrafficCars.h"
#include "game/traffic/TrafficDump.h"
#include "game/traffic/TrafficManager.h"
#include "game/truck/Teleport.h"
#include "game/truck/TruckConditionMaster.h"
#include "game/truck/TruckModels.h"
#include "game/truck/TruckPlacement.h"
#include "game/world/TilesMaster.h"

namespace haulway {
namespace {

// Every scene that uses game data starts with its data master, so that the
// containers are registered and loaded before any other behaviour starts.
void AddDataMaster(hw::Engine& engine) {
    engine.createObject("DataMaster")
        .addComponent<DataMaster>(std::vector<BaseDataContainer*>{
            &DataContainer::Asset(engine), &ContentContainer::Asset(engine)});
}

void BuildMenu(hw::Engine& engine, const std::vector<std::string>& cityNames,
               const Deployment& deployment) {
    AddDataMaster(engine);
    BuildMonetization(engine, deployment);
    engine.createObject("Main Camera").setTag("MainCamera");
    BuildMenuScene(engine, cityNames);
}

void BuildGame(hw::Engine& engine, const WorldContent& world, const TrafficCars& traffic,
               const Deployment& deployment) {
    AddDataMaster(engine);
    BuildMonetization(engine, deployment);
    hw::GameObject& camera = engine.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<hw::Camera>();
    // Added switched off, so the camera does not follow anything until other code enables the
    // component.
    camera.addComponent<hw::FollowCamera>().setEnabled(false);
    BuildGameWorld(engine, world);
    traffic.build(engine);
}

// The truck section of `dump`: where the player's truck is and its condition.
hw::Json TruckDump() {
    GameMaster* gm = GameMaster::instance.get();
    // Without a game master or a player's truck the whole section is null, which a reader can tell
    // apart from a truck standing at the origin.
    if (!gm || !gm->playerCar) return nullptr;
    const hw::Transform& t = gm->playerCar->transform();
    const hw::Vec3 p = t.position();
    hw::Json j{{"position", {p.x, p.y, p.z}}, {"heading", t.eulerAngles().y}};
    // How high it rides over the ground of the world's pieces; none: over nothing.
    const auto above = GroundBelow(gm->engine(), p);
    j["aboveGround"] = above ? hw::Json(*above) : hw::Json(nullptr);
    const hw::VehicleController* vc = gm->vehicle();
    // A truck without a vehicle controller also reports 0, so a speed of 0 alone does not prove
    // that the controller exists.
    j["speed"] = vc ? vc->speed() : 0.f;
    // Without a condition master the four fuel and health keys are left out altogether, not set to
    // null.
    if (const TruckConditionMaster* tc = TruckConditionMaster::instance.get()) {
        j["fuelCurrent"] = tc->fuelCurrent;
        j["fuelMax"] = tc->fuelMax;
        j["healthCurrent"] = tc->healthCurrent;
        j["healthMax"] = tc->healthMax;
    }
    return j;
}

// The state section: the scene, the clock and the drive's state.
hw::Json StateDump(hw::Engine& engine) {
    hw::Json j{{"scene", engine.sceneName()},
               {"timeScale", engine.time().timeScale},
               {"time", engine.time().time}};
    GameMaster* gm = GameMaster::instance.get();
    // The state goes out as the number of its enum value, so reordering that enum changes what
    // readers of the dump see. With no game master this is null and "init" is false.
    j["gameState"] = gm ? hw::Json(static_cast<int>(gm->state)) : hw::Json(nullptr);
    j["init"] = gm && gm->init;
    return j;
}

// The screens section: the names of the screens and panels shown now.
hw::Json ScreensDump(hw::Engine& engine) {
    hw::Json shown = hw::Json::array();
    // A screen is listed only if its object carries the "Screen" tag; the names keep the order of
    // the search.
    for (hw::GameObject* o : engine.findAllWithTag("Screen"))
        shown.push_back(o->name());
    return shown;
}

// The world section of `dump`: which pieces are shown, the time of day, the light mode.
hw::Json WorldDump(hw::Engine& engine) {
    hw::Json j;
    TilesMaster* tm = TilesMaster::instance.get();
    // A negative index stands for no such piece and becomes null, while 0 is a real piece and
    // stays 0: -1 gives null, 3 gives 3.
    auto index = [](int i) { return i < 0 ? hw::Json(nullptr) : hw::Json(i); };
    j["activeCity"] = tm ? index(tm->cityIndex(tm->activeCity.get())) : hw::Json(nullptr);
    j["activeTile"] = tm ? index(tm->tileIndex(tm->activeTile.get())) : hw::Json(nullptr);
    j["init"] = tm && tm->init;
    hw::Json cities = hw::Json::array(), tiles = hw::Json::array();
    // Without a tiles master both lists stay empty arrays, so readers can loop over them without a
    // null test.
    if (tm) {
        // The slot number is pushed, not a running count, and empty slots are skipped: with slots
        // 0 and 2 active the list is [0, 2].
        for (size_t i = 0; i < tm->citiesPool.size(); ++i)
            if (tm->citiesPool[i] && tm->citiesPool[i]->active) cities.push_back(i);
        for (size_t i = 0; i < tm->tilesPool.size(); ++i)
            if (tm->tilesPool[i] && tm->tilesPool[i]->active) tiles.push_back(i);
    }
    j["shownCities"] = cities;
    j["shownTiles"] = tiles;
    DayNight* dn = engine.findObjectOfType<DayNight>();
    j["dayNight"] =
        dn ? hw::Json{{"toDay", dn->toDay}, {"colorTimer", dn->colorTimer}} : hw::Json(nullptr);
    j["lightMode"] =
        LightMaster::instance ? hw::Json(LightMaster::instance->active) : hw::Json(nullptr);
    return j;
}

// The speed-limit section: whether the sign is shown, the speeding timer and the bar.
hw::Json SpeedLimitDump() {
    GameMaster* gm = GameMaster::instance.get();
    if (!gm || !gm->speedLimitGO) return nullptr;
    hw::Json j{{"shown", gm->speedLimitGO->activeInHierarchy()}};
    // The timer, bar and penalty come from the component on the sign's object; if it has none,
    // only "shown" is given.
    if (auto* slm = gm->speedLimitGO->getComponent<SpeedLimitManager>()) {
        j["timer"] = slm->timer;
        j["bar"] = slm->fillImage ? hw::Json(slm->fillImage->fillAmount()) : hw::Json(nullptr);
        j["penalty"] = slm->penalty;
    }
    return j;
}

// The garage section: the truck shown and each upgrade row's level and button.
hw::Json GarageDump() {
    GarageMaster* garage = GarageMaster::instance.get();
    if (!garage) return nullptr;
    hw::Json j{{"selectedTruck", garage->selectedTruck},
               {"shown", garage->gameObject().activeInHierarchy()}};
    // Visibility and interactability are reported apart, since a button can be on screen and still
    // refuse clicks. A handle to no button gives null.
    auto shownButton = [](const hw::Handle<hw::Button>& b) {
        return b ? hw::Json{{"shown", b->gameObject().activeInHierarchy()},
                            {"interactable", b->interactable}}
                 : hw::Json(nullptr);
    };
    j["buyButton"] = shownButton(garage->buyButton);
    j["goButton"] = shownButton(garage->goButton);
    hw::Json rows = hw::Json::array();
    // Without an upgrades master "upgrades" is an empty array and the "locked" key is missing.
    if (auto* um = garage->gameObject().getComponentInChildren<UpgradesMaster>(true)) {
        for (const auto& r : um->upgrades)
            rows.push_back({{"type", static_cast<int>(r.type)},
                            {"level", r.level},
                            {"levelText", r.levelText ? hw::Json(r.levelText->text) : nullptr},
                            {"priceText", r.priceText ? hw::Json(r.priceText->text) : nullptr},
                            {"button", shownButton(r.buyButton)}});
        // This reads the note's own active flag, where the buttons use activeInHierarchy, so it
        // can be true while the garage around it is hidden.
        j["locked"] = um->lockedNote && um->lockedNote->activeSelf();
    }
    j["upgrades"] = rows;
    return j;
}

// Takes offer `slot` as the offer screen's TAKE button of that row does.
hw::Json TakeOffer(hw::Engine& engine, const std::string& slot) {
    MissionMaster* mm = MissionMaster::instance.get();
    const DataContainer* dc = DataContainer::Of(engine);
    // With no data container the count is 0, so the range check below turns every slot away. That
    // check is also what makes the later use of dc without a null test valid.
    const int slots = dc ? static_cast<int>(dc->missions.size()) : 0;
    int n = -1;
    // Digits only and at most three of them, so std::stoi can neither throw nor overflow. "12"
    // gives 12, while "", "-1" and "1000" leave n at -1 and end in the error below.
    if (slot.size() < 4 && !slot.empty() && slot.find_first_not_of("0123456789") == slot.npos)
        n = std::stoi(slot);
    if (n < 0 || n >= slots)
        return {{"error", "take: N should be an offer from 0 to " + std::to_string(slots - 1) +
                              ", got '" + slot + "'"}};
    hw::GameObject* screen = mm ? mm->selectMissionScreen.get() : nullptr;
    if (!screen || !screen->activeInHierarchy())
        return {{"error", "take: the offer screen is not shown"}};
    // The path must match the names of the offer rows: slot 2 looks for "Job2/Take".
    hw::GameObject* take = screen->findChild("Job" + std::to_string(n) + "/Take");
    hw::Button* button = take ? take->getComponent<hw::Button>() : nullptr;
    // The offer is taken through the button itself, so its own handlers do the work; a false
    // result from Click is reported as an error.
    if (!button || !button->Click()) return {{"error", "take: offer " + slot + " cannot be taken"}};
    // Read after the click, so the reply describes the offer as the click's handlers left it.
    const Mission& job = dc->missions[static_cast<size_t>(n)];
    return {{"take", n},
            {"cargo", job.cargoType},
            {"to", job.finishCity() ? DataContainer::LocationName(job.finishCity()->location)
                                    : std::string_view("?")},
            {"reward", job.reward},
            {"km", job.distance}};
}

}  // namespace

// Reads the default deployment file and passes the result on; the temporary settings live only
// until the inner call returns.
void RegisterGame(hw::Engine& engine) {
    RegisterGame(engine, Deployment::Read(Deployment::DefaultFile()));
}

void RegisterGame(hw::Engine& engine, const Deployment& deploymentSettings) {
    // Content is read at start, so that a broken file stops the start with its message.
    DataContainer::Asset(engine);
    ContentContainer& content = ContentContainer::Asset(engine);
    const TruckModels models = TruckModels::Load();
    models.fill(content);
    models.drawPictures(content, hw::PictureBook::Of(engine));
    UpgradesMaster::LoadPrices();
    // Shared and const: the "Game" callback keeps the world alive after this function returns, and
    // no scene build can change it for the next one.
    auto world =
        std::make_shared<const WorldContent>(WorldContent::Load(ContentFile::Folder() / "world"));
    // Entry i becomes the number of mission points of city i, in the world's city order: cities
    // with 3 and 5 points give [3, 5]. Clearing first keeps entries already in the container from
    // shifting those positions.
    content.missionPoints.clear();
    for (const auto& city : world->cities)
        content.missionPoints.push_back(static_cast<int>(city.missionPoints.size()));
    auto traffic = std::make_shared<const TrafficCars>(TrafficCars::Load());

    auto& inspector = hw::Inspector::Of(engine);
    // The callbacks copy this pointer and run after this function has returned, so the engine must
    // stay alive for as long as the inspector may call them.
    hw::Engine* enginePtr = &engine;
    // The container is looked up on every call instead of being captured once, so the target is
    // the current one; the pointer may be null.
    inspector.addInstance("DataContainer", [enginePtr] {
        return hw::Inspector::Target{DataContainer::Of(*enginePtr), &DataContainer::Exposed()};
    });
    inspector.addInstance("ContentContainer", [enginePtr] {
        return hw::Inspector::Target{ContentContainer::Of(*enginePtr),
                                     &ContentContainer::Exposed()};
    });
    inspector.addDumpSection("data", [enginePtr] {
        const DataContainer* dc = DataContainer::Of(*enginePtr);
        return dc ? DataContainer::Exposed().toJson(dc) : hw::Json(nullptr);
    });
    // This master and those below are reached through their static instance at the time of the
    // call, because they belong to a scene and may not exist yet or any more. Capturing the
    // pointer here would fix it at its value during registration.
    inspector.addInstance("TilesMaster", [] {
        return hw::Inspector::Target{TilesMaster::instance.get(), &TilesMaster::Exposed()};
    });
    inspector.addInstance("GameMaster", [] {
        return hw::Inspector::Target{GameMaster::instance.get(), &GameMaster::Exposed()};
    });
    inspector.addInstance("LightMaster", [] {
        return hw::Inspector::Target{LightMaster::instance.get(), &LightMaster::Exposed()};
    });
    inspector.addInstance("TruckConditionMaster", [] {
        return hw::Inspector::Target{TruckConditionMaster::instance.get(),
                                     &TruckConditionMaster::Exposed()};
    });
    inspector.addInstance("GarageMaster", [] {
        return hw::Inspector::Target{GarageMaster::instance.get(), &GarageMaster::Exposed()};
    });
    inspector.addInstance("MissionMaster", [] {
        return hw::Inspector::Target{MissionMaster::instance.get(), &MissionMaster::Exposed()};
    });
    inspector.addDumpSection("mission", [enginePtr] { return MissionDump(*enginePtr); });
    inspector.addInstance("TrafficManager", [] {
        return hw::Inspector::Target{TrafficManager::instance.get(), &TrafficManager::Exposed()};
    });
    inspector.addDumpSection("traffic", [] { return TrafficDump(); });
    inspector.addDumpSection("speedLimit", [] { return SpeedLimitDump(); });
    inspector.addDumpSection("garage", [] { return GarageDump(); });
    inspector.addDumpSection("world", [enginePtr] { return WorldDump(*enginePtr); });
    inspector.addDumpSection("truck", [] { return TruckDump(); });
    inspector.addDumpSection("state", [enginePtr] { return StateDump(*enginePtr); });
    inspector.addDumpSection("screens", [enginePtr] { return ScreensDump(*enginePtr); });
    inspector.addDumpSection("autopilot", [enginePtr] { return AutopilotDump(*enginePtr); });
    inspector.addCommand(
        "autopilot",
        {1, 2, "autopilot TARGET (a mission point, job, station fuel|repair, a city, off)",
         [enginePtr](const std::vector<std::string>& args) {
             return AutopilotCommand(*enginePtr, args);
         }});
    // The handler reads args[0] without a size test and so relies on the argument counts of 1 and
    // 1 given before the usage text. The same holds for "teleport".
    inspector.addCommand("take",
                         {1, 1, "take N", [enginePtr](const std::vector<std::string>& args) {
                              return TakeOffer(*enginePtr, args[0]);
                          }});
    inspector.addCommand("teleport",
                         {1, 1, "teleport PATH", [enginePtr](const std::vector<std::string>& args) {
                              return Teleport(*enginePtr, args[0]);
                          }});

    RegisterMonetization(engine, deploymentSettings);
    // A copy of its own, because the caller's settings may be gone when a scene is built; the
    // shorter overload passes a temporary.
    auto deployment = std::make_shared<const Deployment>(deploymentSettings);

    // Only the names are copied out, so the menu's callback does not hold the world. Their order
    // is that of world->cities, the same as in missionPoints.
    std::vector<std::string> cityNames;
    for (const auto& c : world->cities)
        cityNames.push_back(c.name);
    engine.registerScene(
        "Menu", [cityNames, deployment](hw::Engine& e) { BuildMenu(e, cityNames, *deployment); });
    engine.registerScene("Game", [world, traffic, deployment](hw::Engine& e) {
        BuildGame(e, *world, *traffic, *deployment);
    });
    engine.registerScene("UiTest", BuildUiTestScene);
    RegisterRenderTestScene(engine);
    // Shares the traffic data loaded above with the "Game" scene, so the file is not read a second
    // time.
    RegisterTrafficTestScene(engine, traffic);
}

}  // namespace haulway
