#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdFill.h"
#include "engine/ads/AdRecord.h"
#include "engine/ads/Reward.h"
#include "engine/ads/TestAdvertScreen.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"

namespace hw {
class Component;
class Engine;
}  // namespace hw

namespace hw::ads {

class FallbackAds;

// The side the two stand-in ad networks share in one engine context: how they
// fill, their clock (real time: ads run while the game clock stands still),
// the events they raise at the start of a later frame as a phone SDK would,
// the one test advertisement on screen and the record of what they did.
//
// A show runs `showSeconds`. Headless it then ends by itself; with a window it
// stays up until its close control is clicked, and counts as watched to the
// end only when closed after that time.
class AdService : public EngineSystem {
  public:
    struct Settings {
        AdFill primaryFill;
        AdFill fallbackFill;
        double showSeconds = 3.0;
        Reward reward{10.0, "coins"};
    };

    struct ShowRequest {
        std::string network;  // as shown on the screen
        std::string kind;
        std::string unit;
        bool rewarded = false;
        bool testMode = true;
        std::weak_ptr<char> owner;  // the show is dropped, without events, once it is gone
        std::function<void()> rewardEarned;
        std::function<void(bool watchedToEnd)> ended;
    };

    explicit AdService(Engine& engine);
    ~AdService() override;
    static AdService& Of(Engine& engine);

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    bool endsBySelf() const { return endsBySelf_; }
    void setEndsBySelf(bool bySelf) { endsBySelf_ = bySelf; }

    // Real seconds of this engine context.
    double now() const;
    // Runs `event` at the start of the first frame at or after `at` (now by
    // default), never within the frame that posted it.
    void post(std::function<void()> event, std::optional<double> at = std::nullopt);

    // Puts the test advertisement on screen; false while another is up.
    bool show(ShowRequest request);
    bool showing() const { return current_.has_value(); }
    const ShowRequest* current() const { return current_ ? &*current_ : nullptr; }
    // The close control of the advertisement on screen.
    void close();

    // Calls `opened` and `closed` as the advertisement comes up and goes, for
    // as long as `owner` lives.
    void addScreenListener(Component& owner, std::function<void()> opened,
                           std::function<void()> closed);

    AdRecord& record() { return record_; }
    const AdRecord& record() const { return record_; }
    FallbackAds& fallback() { return *fallback_; }
    // The record, the settings and the advertisement on screen.
    Json toJson() const;

    void beginFrame() override;

  private:
    struct Posted {
        double at;
        uint64_t order;
        std::function<void()> event;
    };
    struct ScreenListener {
        Handle<Component> owner;
        std::function<void()> opened, closed;
    };
    void end(bool ownerAlive);
    void tickShow();

    Engine& engine_;
    Settings settings_;
    bool endsBySelf_ = true;
    std::vector<Posted> posted_;
    uint64_t nextOrder_ = 0;

    std::optional<ShowRequest> current_;
    double shownAt_ = 0.0;
    bool rewardGiven_ = false;
    TestAdvertScreen screen_;
    std::vector<ScreenListener> listeners_;

    AdRecord record_;
    std::unique_ptr<FallbackAds> fallback_;
};

}  // namespace hw::ads
