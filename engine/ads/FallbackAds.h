#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/FallbackAdsListener.h"
#include "engine/core/Handle.h"

namespace hw::ads {

class AdService;

// The stand-in of the fallback ad network: initialised with a game identifier,
// it fills its placements (by identifier) as its fill setting says, counted
// from initialisation and again from the end of each show of a placement, and
// tells its listeners when a placement is ready, on errors, and when a show
// starts and finishes.
class FallbackAds {
  public:
    explicit FallbackAds(AdService& service);

    void Initialize(const std::string& gameId, bool testMode);
    bool IsInitialized() const { return initialized_; }
    void AddListener(FallbackAdsListener& listener);
    void RemoveListener(FallbackAdsListener& listener);
    bool IsReady(const std::string& placementId);
    void Show(const std::string& placementId);

    // Tells the listeners about placements that became ready.
    void tick();

  private:
    struct Placement {
        std::optional<double> readyAt;  // empty: never
        bool announced = false;
    };
    struct Listener {
        FallbackAdsListener* listener;
        std::weak_ptr<char> alive;
    };
    Placement& placement(const std::string& id);
    bool ready(const Placement& p) const;
    template <class F>
    void tell(F&& call);

    AdService& service_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    double initializedAt_ = 0.0;
    std::map<std::string, Placement> placements_;
    std::vector<Listener> listeners_;
    Lifetime alive_;  // owner of its shows
};

}  // namespace hw::ads
