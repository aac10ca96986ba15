#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/ISingleton.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

class DataContainer;

// The truck shop and selector: shows one truck of the game data at a time, with
// its picture, name, price and specifications, steps through them with
// wrap-around, buys the shown truck and takes an owned one as the truck to drive.
class GarageMaster : public hw::Behaviour, public ISingleton {
  public:
    static RegisteredInstance<GarageMaster> instance;

    hw::Handle<hw::Button> goButton;
    hw::Handle<hw::Button> buyButton;
    hw::Handle<hw::Image> truckImage;
    hw::Handle<hw::Text> healthText;
    hw::Handle<hw::Text> speedText;
    hw::Handle<hw::Text> accelText;
    int selectedTruck = 0;
    DataContainer* dc = nullptr;

    // The shown truck's name, and its specifications as bars against the best of the table.
    hw::Handle<hw::Text> nameText;
    hw::Handle<hw::Image> healthBar;
    hw::Handle<hw::Image> speedBar;
    hw::Handle<hw::Image> accelBar;
    // Shown in place of the choose button while the shown truck is the one driven.
    hw::Handle<hw::GameObject> drivenMark;
    // The garage of the pause screen: buying leaves the driven truck as it is.
    bool duringDrive = false;

    void ShowTruck();
    void ChangeTruck(int incr);
    void BuyTruck();
    void ChooseTruck();
    void SelectTruckIngame();
    void singleton() override;

    // A float as the shortest text that reads back to it ("120", "1.5").
    static std::string GeneralNumber(float value);

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { singleton(); }
    void Start() override;

  private:
    // The game data, with the shown truck in its table; null (with a log line) otherwise.
    DataContainer* data() const;
};

}  // namespace haulway
