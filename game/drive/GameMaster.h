#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/driver/PlayerDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/DriveServices.h"
#include "game/base/ISingleton.h"
#include "game/base/RegisteredInstance.h"
#include "game/save/SaveFailure.h"

namespace hw {
class VehicleController;
}

namespace haulway {

class ConfirmDialog;
class DayNight;
class Popup;

// The manager of the "Game" scene that turns the loaded world into a drive and
// ends it: it waits for the world, spawns and configures the chosen truck, and
// offers pause, save, restart, lose, truck change and the popup to the screens
// and the other managers (those below it through DriveServices).
class GameMaster : public hw::Behaviour, public ISingleton, public DriveServices {
  public:
    enum class GameState { PLAY, LOSE, PAUSE };

    // The camera's place against a freshly spawned truck, in world axes.
    static constexpr hw::Vec3 CameraOffset{13.f, 11.f, -15.f};
    static constexpr float CameraPitch = 14.f;
    // The stored setting that keeps the light mode of the saved drive.
    static constexpr const char* LightModeSetting = "LightMode";

    static RegisteredInstance<GameMaster> instance;

    hw::Handle<hw::GameObject> playerCar;
    GameState state = GameState::PLAY;
    std::string steeringWheel = "steering_wheel";  // picture of the on-screen wheel
    hw::Handle<DayNight> dayNightCont;
    hw::Handle<hw::Image> cabinImage;
    hw::Handle<hw::GameObject> repairLabel;
    hw::Handle<hw::GameObject> refillLabel;
    hw::Handle<hw::GameObject> loadingScreen;
    hw::Handle<hw::GameObject> loseScreen;
    hw::Handle<hw::Text> loseReason;  // on the lose screen: why the drive was lost
    hw::Handle<hw::GameObject> tutorial;
    hw::Handle<hw::GameObject> settingScreen;
    hw::Handle<hw::GameObject> speedLimitGO;
    hw::Handle<Popup> popUp;
    // The question over every screen, asked before leaving a drive that could not be saved.
    hw::Handle<ConfirmDialog> question;
    bool init = false;

    // The player at the driving screen's controls, seated in each truck placed.
    hw::Handle<hw::PlayerDriver> playerDriver;

    void Initialize();
    void SpawnPlayerCar();
    void ApplyControlsType();
    void ApplySpecs();
    void ApplyUpgrades();
    void ApplyMission();
    // Shows the speed-limit sign in a city or a limited zone, hides it on the highway,
    // and puts the traffic on town or highway speeds.
    void ApplySpeedLimit(bool limit);
    void PauseManager() override;
    void ChangeTruck();
    void SaveGame();
    // SAVE GAME: records the drive and writes the save file at once, telling the player
    // "GAME SAVED" or "GAME NOT SAVED" with the reason; false when not written.
    bool SaveDrive();
    // Back to the menu, the drive written to the file first; when that fails the drive
    // stays and the player is asked whether to leave without saving.
    void MenuClick();
    void LoseGame() override;
    void Restart();
    void ShowPopup(std::string mes, int mon) override;
    void Showintads();
    void ShowVdoads();
    void singleton() override;

    // The player's truck's controller, or null before the spawn.
    hw::VehicleController* vehicle() const override;
    hw::GameObject* truck() const override { return playerCar.get(); }
    bool ready() const override { return init; }
    bool playing() const override { return state == GameState::PLAY; }
    hw::GameObject* stationOffer(bool repair) const override {
        return (repair ? repairLabel : refillLabel).get();
    }
    DayNight* dayNight() const override { return dayNightCont.get(); }
    // A truck is out on a drive that is not lost: the drive can be saved.
    bool driving() const;
    // Why the drive is lost: "OUT OF CASH", "OUT OF FUEL", "TRUCK WRECKED", or empty.
    std::string LoseReason() const;
    // Why the last write of the drive failed, until one succeeds.
    const std::optional<SaveFailure>& saveFailure() const { return saveFailure_; }

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override;
    void Update() override;
    // Closing the game or sending it to the background saves the drive.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Closing the game writes the drive first; when that fails the game stays and asks.
    bool OnApplicationWantsToQuit() override;

  private:
    // Makes a copy of the chosen truck's model and hands it its screen, lights and camera.
    void placeTruck(const hw::Vec3& position, const hw::Quat& rotation);
    void followTruck();
    // The light mode the saved drive was left in.
    void restoreLightMode();
    // Records a drive in play and writes the file; false (the reason kept) when not written.
    bool writeDrive();
    // Asks whether to `leave` without saving, after a write that failed; `stay` runs on NO.
    void askToLeave(const std::string& leaveWithoutSaving, std::function<void()> leave,
                    std::function<void()> stay = {});

    std::optional<SaveFailure> saveFailure_;
    bool askingToQuit_ = false;
};

}  // namespace haulway
