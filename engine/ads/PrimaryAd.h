#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdRecord.h"
#include "engine/ads/AdRequest.h"
#include "engine/core/Handle.h"

namespace hw::ads {

class AdService;

// What the two ad kinds of the stand-in primary network share: one ad for one
// ad unit, loaded as the network's fill setting says, shown at most once.
// Its events are raised at the start of a later frame, and never after the ad
// object is gone.
class PrimaryAd {
  public:
    PrimaryAd(const PrimaryAd&) = delete;
    PrimaryAd& operator=(const PrimaryAd&) = delete;
    virtual ~PrimaryAd() = default;

    const std::string& adUnitId() const { return unit_; }
    bool IsLoaded() const { return state_ == State::Loaded; }

  protected:
    enum class State { Idle, Loading, Loaded, Used };

    PrimaryAd(AdService& service, std::string adUnitId, AdRecord::Counts AdRecord::*counts);

    // Starts a load; `loaded` or `failed` is raised once it is settled.
    void load(std::function<void()> loaded, std::function<void(const std::string&)> failed);
    // Raises `event` at the start of a later frame while this ad lives.
    void raise(std::function<void()> event);
    AdRecord::Counts& counts();

    AdService& service_;
    State state_ = State::Idle;
    Lifetime alive_;

  private:
    std::string unit_;
    AdRecord::Counts AdRecord::*counts_;
    int loadNumber_ = 0;
};

}  // namespace hw::ads
