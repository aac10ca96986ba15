#pragma once

#include <map>
#include <string>

#include "engine/core/Exposure.h"

namespace hw::ads {

// What the stand-in ad networks were asked for and did, for dumps and tests.
struct AdRecord {
    // One kind of ad of the primary network.
    struct Counts {
        std::string unit;  // the ad unit of the latest ad of this kind
        int requested = 0, loaded = 0, failedToLoad = 0, shown = 0, failedToShow = 0, closed = 0,
            rewarded = 0;
        Json toJson() const;
    };
    // One placement of the fallback network.
    struct Placement {
        bool ready = false;
        int shown = 0, finished = 0, skipped = 0, failed = 0;
        Json toJson() const;
    };

    Counts primaryInterstitial;
    Counts primaryRewarded;
    int fallbackInitializations = 0;
    bool fallbackInitialized = false;
    std::string fallbackGameId;
    bool fallbackTestMode = false;
    std::map<std::string, Placement> fallbackPlacements;

    Json toJson() const;
};

}  // namespace hw::ads
