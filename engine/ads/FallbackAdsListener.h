#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"

namespace hw::ads {

// How a show of the fallback network ended.
enum class ShowResult { Failed, Skipped, Finished };

// Receives the fallback network's events. A listener that goes away without
// being removed is simply no longer called.
class FallbackAdsListener {
  public:
    virtual ~FallbackAdsListener() = default;

    virtual void OnPlacementReady(const std::string& placementId) { (void)placementId; }
    virtual void OnAdsError(const std::string& message) { (void)message; }
    virtual void OnShowStarted(const std::string& placementId) { (void)placementId; }
    virtual void OnShowFinished(const std::string& placementId, ShowResult result) {
        (void)placementId;
        (void)result;
    }

    std::weak_ptr<char> listening() const { return alive_.observe(); }

  private:
    Lifetime alive_;
};

}  // namespace hw::ads
