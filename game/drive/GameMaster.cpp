#include "game/drive/GameMaster.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/InterstitialAdManager.h"
#include "game/ads/RewardedAdManager.h"
#include "game/base/ClockReasons.h"
#include "game/base/GameEvents.h"
#include "game/jobs/MissionMaster.h"
#include "game/save/ContentContainer.h"
#include "game/save/DataContainer.h"
#include "game/save/GameDataObject.h"
#include "game/save/Wallet.h"
#include "game/sky/DayNight.h"
#include "game/sky/LightMaster.h"
#include "game/sky/Lights.h"
#include "game/traffic/TrafficManager.h"
#include "game/truck/TruckConditionMaster.h"
#include "game/widgets/ConfirmDialog.h"
#include "game/widgets/Popup.h"
#include "game/widgets/ScreenNotice.h"
#include "game/world/TilesMaster.h"

namespace haulway {

RegisteredInstance<GameMaster> GameMaster::instance;

namespace {

// The chosen truck's entry, or null (with a log line) when the record names none.
const TruckData* ChosenTruck(const DataContainer& dc) {
    if (dc.lastTruck < 0 || dc.lastTruck >= static_cast<int>(dc.trucksData.size())) {
        hw::Log::Error("GameMaster: no truck " + std::to_string(dc.lastTruck) + " in the table");
        return nullptr;
    }
    return &dc.trucksData[static_cast<size_t>(dc.lastTruck)];
}

const ContentContainer::TruckContent* ChosenContent(const DataContainer& dc,
                                                    const hw::Engine& engine) {
    const ContentContainer* cc = ContentContainer::Of(engine);
    if (!cc || dc.lastTruck < 0 || dc.lastTruck >= static_cast<int>(cc->trucksContent.size())) {
        hw::Log::Error("GameMaster: no model for truck " + std::to_string(dc.lastTruck));
        return nullptr;
    }
    return &cc->trucksContent[static_cast<size_t>(dc.lastTruck)];
}

// The engine's torque from the truck table and the engine upgrade: 5% more a level.
// It depends on nothing else, so applying it again never compounds.
float EngineTorque(const TruckData& d) {
    const float base = d.accel * 100.f;
    return base + base * static_cast<float>(d.upgData.engine) * 0.05f;
}

void ShowInterstitial() {
    if (InterstitialAdManager* ads = InterstitialAdManager::Instance()) ads->ShowAd();
}

}  // namespace

void GameMaster::Update() {
    if (!init) {
        Initialize();
        return;
    }
    if (Wallet(engine()).inDebt()) LoseGame();
}

bool GameMaster::driving() const {
    return init && state != GameState::LOSE && playerCar;
}

void GameMaster::Initialize() {
    if (!TilesMaster::instance || !TilesMaster::instance->init) return;
    SpawnPlayerCar();
    auto& settings = hw::Platform::Of(engine()).settings();
    if (!settings.has(SettingKeys::FirstRun)) {
        // Held as a pause, which closing the screens toggles off.
        engine().clock().stop(ClockReason::Pause);
        // One screen at a time: the settings first; closing them opens the tutorial.
        if (settingScreen)
            settingScreen->setActive(true);
        else if (tutorial)
            tutorial->setActive(true);
        settings.set(SettingKeys::FirstRun, 0);
    }
    state = GameState::PLAY;
    init = true;
}

void GameMaster::Awake() {
    if (!instance.claim(*this)) return;
    engine().services().provide<DriveServices>(*this, *this);
    engine().events().subscribe<SpeedLimitSwitch>(
        *this, [this](const SpeedLimitSwitch& s) { ApplySpeedLimit(s.inForce); });
}

hw::VehicleController* GameMaster::vehicle() const {
    return playerCar ? playerCar->getComponent<hw::VehicleController>() : nullptr;
}

void GameMaster::placeTruck(const hw::Vec3& position, const hw::Quat& rotation) {
    const DataContainer* dc = DataContainer::Of(engine());
    const ContentContainer::TruckContent* content = dc ? ChosenContent(*dc, engine()) : nullptr;
    if (!content) return;
    hw::GameObject& truck = engine().instantiate(content->prefab, position, rotation);
    playerCar = &truck;
    if (cabinImage) cabinImage->picture = content->cabin;
    if (LightMaster::instance)
        if (auto* lights = truck.getComponent<Lights>())
            LightMaster::instance->lights = lights->lights;
    if (hw::VehicleController* vc = vehicle()) {
        if (playerDriver) {
            playerDriver->takeSeat(*vc);
            playerDriver->steeringWheelPicture = steeringWheel;
        }
        vc->onCrash = [](float force) {
            if (TruckConditionMaster::instance) TruckConditionMaster::instance->Crash(force);
        };
    }
}

void GameMaster::followTruck() {
    hw::GameObject* camera = engine().findWithTag("MainCamera");
    auto* follow = camera ? camera->getComponent<hw::FollowCamera>() : nullptr;
    if (playerCar) playerCar->setActive(true);
    if (!follow) return;
    follow->target = playerCar;
    follow->setEnabled(true);
    if (hw::VehicleController* vc = vehicle()) vc->followCamera = follow;
}

void GameMaster::SpawnPlayerCar() {
    DataContainer* dc = DataContainer::Of(engine());
    if (!dc) {
        hw::Log::Error("GameMaster: no game data; the truck is not spawned");
        return;
    }
    hw::Vec3 position{0.f};
    hw::Quat rotation = hw::math::Identity();
    TilesMaster* tm = TilesMaster::instance.get();
    // A continued drive whose saved piece could not be shown again starts at the
    // spawn point of the city shown instead, not at a saved place over nothing.
    if (dc->loadGame && tm && tm->savedPieceShown()) {
        position = dc->lastPos;
        rotation = dc->lastRot;
    } else if (tm && tm->activeCity && tm->activeCity->spawnPoint) {
        const hw::Transform& spawn = tm->activeCity->spawnPoint->transform();
        position = spawn.position();
        rotation = spawn.rotation();
    }
    if (dc->loadGame && dayNightCont) {
        dayNightCont->toDay = dc->day;
        dayNightCont->colorTimer = dc->dayTimer;
    }
    placeTruck(position, rotation);
    if (!playerCar) return;
    if (dc->loadGame) restoreLightMode();
    if (hw::GameObject* camera = engine().findWithTag("MainCamera")) {
        const hw::Transform& t = playerCar->transform();
        camera->transform().setPosition(t.position() + CameraOffset);
        camera->transform().setEulerAngles(t.eulerAngles() + hw::Vec3(CameraPitch, 0.f, 0.f));
    }
    ApplyControlsType();
    ApplySpecs();
    ApplyUpgrades();
    followTruck();
    ApplyMission();
    // From behind the truck at once (with the trailer of a continued job), so that the
    // first frame, and any screen that stops the clock over it, shows the drive's view.
    if (hw::VehicleController* vc = vehicle(); vc && vc->followCamera) vc->followCamera->snap();
    // A new drive lifts the pause and the loss the last one may have left; an
    // advertisement still up (the one a restart shows) keeps it waiting.
    engine().clock().release(ClockReason::Pause);
    engine().clock().release(ClockReason::Scene);
}

void GameMaster::ApplyControlsType() {
    hw::PlayerDriver* driver = playerDriver.get();
    const DataContainer* dc = DataContainer::Of(engine());
    if (!driver || !dc) return;
    switch (dc->controlType) {
        case DataContainer::ControlTypes::WHEEL:
            driver->useTilt = false;
            driver->useSteeringWheel = true;
            break;
        case DataContainer::ControlTypes::ARROW:
            driver->useTilt = false;
            driver->useSteeringWheel = false;
            break;
        case DataContainer::ControlTypes::GYRO:
            driver->useTilt = true;
            break;
    }
}

void GameMaster::ApplySpecs() {
    hw::VehicleController* vc = vehicle();
    const DataContainer* dc = DataContainer::Of(engine());
    const TruckData* d = dc ? ChosenTruck(*dc) : nullptr;
    if (!vc || !d) return;
    vc->topSpeed = d->speed;
    // The table's torque with the engine upgrade in it, so that the specs alone never
    // take a bought level away.
    vc->engineTorque = EngineTorque(*d);
    if (TruckConditionMaster* tc = TruckConditionMaster::instance.get()) {
        if (init) {
            // During a drive the truck keeps the health it has, within its new maximum.
            tc->healthMax = d->health;
            tc->healthCurrent = std::min(tc->healthCurrent, tc->healthMax);
            return;
        }
        tc->healthMax = tc->healthCurrent = d->health;
        if (dc->loadGame) tc->healthCurrent = dc->health;
    }
}

void GameMaster::ApplyUpgrades() {
    hw::VehicleController* vc = vehicle();
    const DataContainer* dc = DataContainer::Of(engine());
    const TruckData* d = dc ? ChosenTruck(*dc) : nullptr;
    if (!vc || !d) return;
    vc->engineTorque = EngineTorque(*d);
    if (TruckConditionMaster* tc = TruckConditionMaster::instance.get()) {
        const float tank = static_cast<float>(d->upgData.fuel) * 100.f * 0.05f + 100.f;
        if (init) {
            // During a drive the fuel stays in the tank: a bigger tank adds empty room.
            tc->fuelMax = tank;
            tc->fuelCurrent = std::min(tc->fuelCurrent, tc->fuelMax);
            return;
        }
        tc->fuelMax = tc->fuelCurrent = tank;
        if (dc->loadGame) tc->fuelCurrent = dc->fuel;
    }
}

void GameMaster::ApplyMission() {
    MissionMaster* mm = MissionMaster::instance.get();
    const DataContainer* dc = DataContainer::Of(engine());
    if (!mm || !dc) return;
    const int slot = dc->currentMission;
    if (dc->loadGame && slot >= 0 && slot < static_cast<int>(dc->missions.size()) &&
        dc->missions[static_cast<size_t>(slot)].active && mm->StartMission(slot))
        return;
    const TilesMaster* tm = TilesMaster::instance.get();
    const City* first = tm && !tm->citiesPool.empty() ? tm->citiesPool.front().get() : nullptr;
    if (first && !first->missionPoints.empty() && first->missionPoints.front())
        mm->RandomizeMissions(*first->missionPoints.front());
}

void GameMaster::ApplySpeedLimit(bool limit) {
    if (speedLimitGO) speedLimitGO->setActive(limit);
    if (TrafficManager::instance) TrafficManager::instance->UpdateSpeeds(limit);
}

void GameMaster::PauseManager() {
    hw::Clock& clock = engine().clock();
    // Stopped (the clock below half speed), the toggle lifts the pause; a stop for
    // another reason (an advertisement, the map, a lost drive) stays.
    if (engine().time().timeScale < 0.5f)
        clock.release(ClockReason::Pause);
    else
        clock.stop(ClockReason::Pause);
    if (playerDriver && vehicle()) {
        if (!clock.stopped())
            playerDriver->steeringWheelPicture = steeringWheel;
        else
            playerDriver->steeringWheelPicture.clear();
    }
    ShowInterstitial();
}

void GameMaster::ChangeTruck() {
    hw::GameObject* camera = engine().findWithTag("MainCamera");
    if (camera) camera->transform().setParent(gameObject().transform().root());
    hw::Vec3 position{0.f};
    hw::Quat rotation = hw::math::Identity();
    if (playerCar) {
        position = playerCar->transform().position();
        rotation = playerCar->transform().rotation();
        engine().destroyImmediate(*playerCar);
    }
    placeTruck(position, rotation);
    ApplyControlsType();
    ApplySpecs();
    ApplyUpgrades();
    followTruck();
    if (MissionMaster::instance) MissionMaster::instance->AddTrailer();
    engine().clock().release(ClockReason::Pause);
}

void GameMaster::SaveGame() {
    DataContainer* dc = DataContainer::Of(engine());
    if (!dc || !playerCar) return;
    dc->lastPos = playerCar->transform().position();
    dc->lastRot = playerCar->transform().rotation();
    dc->loadGame = true;
    if (TilesMaster::instance) dc->tsd = TilesMaster::instance->SaveTilesData();
    if (dayNightCont) dayNightCont->SaveDayTime();
    if (TruckConditionMaster::instance) TruckConditionMaster::instance->SaveData();
    // The save file has no room for the light mode; a stored setting keeps it.
    if (LightMaster::instance)
        hw::Platform::Of(engine()).settings().set(LightModeSetting, LightMaster::instance->active);
}

void GameMaster::restoreLightMode() {
    LightMaster* lm = LightMaster::instance.get();
    auto& settings = hw::Platform::Of(engine()).settings();
    if (!lm || !settings.has(LightModeSetting)) return;
    const int modes = static_cast<int>(lm->images.size());
    const int mode = settings.get(LightModeSetting);
    if (mode < 0 || mode >= modes) {
        hw::Log::Warning("GameMaster: no light mode " + std::to_string(mode) + "; lights off");
        return;
    }
    lm->Reset();
    for (int i = 0; i < mode; ++i)
        lm->ChangeLight();
}

bool GameMaster::writeDrive() {
    DataContainer* dc = DataContainer::Of(engine());
    if (!dc) return true;
    if (driving()) SaveGame();
    SaveFailure failure;
    if (dc->Save(&failure)) {
        saveFailure_.reset();
        return true;
    }
    saveFailure_ = std::move(failure);
    return false;
}

namespace {

void TellNotSaved(const SaveFailure& failure) {
    if (ScreenNotice* notice = ScreenNotice::instance.get())
        notice->ShowFor(SaveFailure::NotSaved, failure.reason, ScreenNotice::FailureSeconds);
}

}  // namespace

bool GameMaster::SaveDrive() {
    if (!driving()) return false;
    const bool written = writeDrive();
    if (written) {
        if (ScreenNotice* notice = ScreenNotice::instance.get())
            notice->Show("GAME SAVED", "CONTINUE STARTS HERE");
    } else {
        TellNotSaved(*saveFailure_);
    }
    return written;
}

void GameMaster::askToLeave(const std::string& leaveWithoutSaving, std::function<void()> leave,
                            std::function<void()> stay) {
    const std::string why = saveFailure_ ? saveFailure_->reason : std::string();
    if (!question) {
        if (saveFailure_) TellNotSaved(*saveFailure_);
        if (stay) stay();
        return;
    }
    question->Ask(SaveFailure::NotSaved,
                  why + ". " + leaveWithoutSaving + " EVERYTHING SINCE THE LAST SAVE IS LOST.",
                  std::move(leave), std::move(stay));
}

void GameMaster::MenuClick() {
    // Leaving a drive for the menu keeps it, as closing the game does: the file is
    // written now, while the drive can still stay if it cannot be.
    if (!writeDrive()) {
        hw::Handle<GameMaster> self(this);
        askToLeave("LEAVE FOR THE MENU WITHOUT SAVING?", [self] {
            if (self) self->engine().loadScene("Menu");
        });
        return;
    }
    engine().loadScene("Menu");
}

void GameMaster::OnApplicationPause(bool paused) {
    if (!paused || !driving()) return;
    // The system may end a background game without a word: save the drive to the file now,
    // and say so on the screen the player comes back to when it could not be.
    if (!writeDrive()) TellNotSaved(*saveFailure_);
}

bool GameMaster::OnApplicationWantsToQuit() {
    // Closed again while the question is up: the player leaves without saving.
    if (askingToQuit_) return true;
    if (writeDrive()) return true;
    // The drive stands while the player reads the question, and goes on after NO as it was.
    hw::Clock& clock = engine().clock();
    const bool stopsIt = driving() && !clock.holds(ClockReason::Pause);
    if (stopsIt) clock.stop(ClockReason::Pause);
    askingToQuit_ = true;
    hw::Handle<GameMaster> self(this);
    askToLeave(
        "QUIT WITHOUT SAVING?",
        [self] {
            if (self) self->engine().quit();
        },
        [self, stopsIt] {
            if (!self) return;
            self->askingToQuit_ = false;
            if (stopsIt) self->engine().clock().release(ClockReason::Pause);
        });
    return false;
}

void GameMaster::OnApplicationQuit() {
    // The scene's end, which follows, writes the file.
    if (driving()) SaveGame();
}

std::string GameMaster::LoseReason() const {
    if (Wallet(engine()).inDebt()) return "OUT OF CASH";
    if (const TruckConditionMaster* tc = TruckConditionMaster::instance.get()) {
        if (tc->fuelCurrent < 0.f) return "OUT OF FUEL";
        if (tc->healthCurrent < 0.f) return "TRUCK WRECKED";
    }
    return "";
}

void GameMaster::LoseGame() {
    state = GameState::LOSE;
    if (loseReason) loseReason->text = LoseReason();
    if (loseScreen) loseScreen->setActive(true);
    engine().clock().stop(ClockReason::Scene);
}

void GameMaster::Restart() {
    if (DataContainer* dc = DataContainer::Of(engine())) {
        // The new career is written now: the next scene reads the file, and one that cannot
        // take it would bring back the old career as if it were the new one. The drive then
        // stays as it was, and the player is told why.
        DataContainer::GameDataObject before = dc->snapshot();
        dc->loadGame = false;
        dc->resetAllToInitialValues();
        SaveFailure failure;
        if (!dc->Save(&failure)) {
            dc->restore(std::move(before));
            saveFailure_ = failure;
            TellNotSaved(failure);
            return;
        }
    }
    if (loadingScreen) loadingScreen->setActive(true);
    engine().loadScene("Game");
    ShowInterstitial();
}

void GameMaster::ShowPopup(std::string mes, int mon) {
    engine().events().publish(PopupShown{mes, mon});
    if (!popUp) return;
    popUp->gameObject().setActive(true);
    popUp->ShowPopup(std::move(mes), mon);
}

void GameMaster::Showintads() {
    ShowInterstitial();
}

void GameMaster::ShowVdoads() {
    if (RewardedAdManager::Instance) RewardedAdManager::Instance->ShowRewardAdd();
}

void GameMaster::singleton() {
    instance.claim(*this);
}

const hw::ExposedType& GameMaster::Exposed() {
    static const auto table =
        hw::Exposure<GameMaster>("GameMaster")
            .field("playerCar", &GameMaster::playerCar)
            .field("state", &GameMaster::state)
            .field("steeringWheel", &GameMaster::steeringWheel)
            .field("dayNightCont", &GameMaster::dayNightCont)
            .field("cabinImage", &GameMaster::cabinImage)
            .field("repairLabel", &GameMaster::repairLabel)
            .field("refillLabel", &GameMaster::refillLabel)
            .field("loadingScreen", &GameMaster::loadingScreen)
            .field("loseScreen", &GameMaster::loseScreen)
            .field("loseReason", &GameMaster::loseReason)
            .field("tutorial", &GameMaster::tutorial)
            .field("settingScreen", &GameMaster::settingScreen)
            .field("speedLimitGO", &GameMaster::speedLimitGO)
            .field("popUp", &GameMaster::popUp)
            .field("question", &GameMaster::question)
            .field("playerDriver", &GameMaster::playerDriver)
            .field("init", &GameMaster::init)
            .property("notSaved",
                      [](const GameMaster& g) {
                          return g.saveFailure() ? g.saveFailure()->reason : std::string();
                      })
            .operation("Initialize", &GameMaster::Initialize)
            .operation("SpawnPlayerCar", &GameMaster::SpawnPlayerCar)
            .operation("ApplyControlsType", &GameMaster::ApplyControlsType)
            .operation("ApplySpecs", &GameMaster::ApplySpecs)
            .operation("ApplyUpgrades", &GameMaster::ApplyUpgrades)
            .operation("ApplyMission", &GameMaster::ApplyMission)
            .operation("ApplySpeedLimit", &GameMaster::ApplySpeedLimit)
            .operation("PauseManager", &GameMaster::PauseManager)
            .operation("ChangeTruck", &GameMaster::ChangeTruck)
            .operation("SaveGame", &GameMaster::SaveGame)
            .operation("SaveDrive",
                       [](GameMaster& g) {
                           if (!g.SaveDrive() && g.saveFailure())
                               throw hw::ExposureError(g.saveFailure()->text());
                       })
            .operation("MenuClick",
                       [](GameMaster& g) {
                           g.MenuClick();
                           if (g.saveFailure())
                               throw hw::ExposureError(g.saveFailure()->text() +
                                                       "; the drive stays, asking whether to "
                                                       "leave without saving");
                       })
            .operation("LoseGame", &GameMaster::LoseGame)
            .operation("Restart", &GameMaster::Restart)
            .operation("ShowPopup", &GameMaster::ShowPopup)
            .operation("Showintads", &GameMaster::Showintads)
            .operation("ShowVdoads", &GameMaster::ShowVdoads);
    return table;
}

}  // namespace haulway
