#pragma once

#include <functional>
#include <string>

#include "engine/core/Handle.h"

namespace hw {
class Engine;
class GameObject;
class Text;
}  // namespace hw

namespace hw::ads {

// The full-screen test advertisement that the stand-in networks show in place
// of a real one: a canvas above every other, which catches every pointer, with
// what is shown and a close control. It survives scene loads while it is up.
class TestAdvertScreen {
  public:
    static constexpr const char* RootName = "TestAdvert";
    static constexpr int SortOrder = 1000;

    struct Content {
        std::string network;  // "PRIMARY NETWORK"
        std::string kind;     // "INTERSTITIAL"
        std::string unit;
        bool testMode = true;
    };

    // Builds the screen; `onClose` runs when its close control is clicked.
    void open(Engine& engine, const Content& content, std::function<void()> onClose);
    void close();
    bool isOpen() const { return static_cast<bool>(root_); }
    void setCountdown(const std::string& text);

  private:
    Handle<GameObject> root_;
    Handle<Text> countdown_;
};

}  // namespace hw::ads
