/*
 * Gathers the counters kept for both ad networks into one JSON tree, the nested structs writing
 * their own parts.
 */
#include "engine/ads/AdRecord.h"

namespace hw::ads {

Json AdRecord::Counts::toJson() const {
    return Json{{"unit", unit},     {"requested", requested},
                {"loaded", loaded}, {"failedToLoad", failedToLoad},
                {"shown", shown},   {"failedToShow", failedToShow},
                {"closed", closed}, {"rewarded", rewarded}};
}

Json AdRecord::Placement::toJson() const {
    return Json{{"ready", ready},
                {"shown", shown},
                {"finished", finished},
                {"skipped", skipped},
                {"failed", failed}};
}

Json AdRecord::toJson() const {
    // Made an object explicitly, because a default Json is null and would be dumped as null when
    // no placement has been recorded.
    Json placements = Json::object();
    for (const auto& [id, p] : fallbackPlacements)
        placements[id] = p.toJson();
    // The JSON library builds an object from a brace list only if every element is a pair starting
    // with a string; otherwise it becomes an array.
    return Json{
        {"primary",
         {{"interstitial", primaryInterstitial.toJson()}, {"rewarded", primaryRewarded.toJson()}}},
        {"fallback",
         {{"initialized", fallbackInitialized},
          {"initializations", fallbackInitializations},
          {"gameId", fallbackGameId},
          {"testMode", fallbackTestMode},
          {"placements", placements}}}};
}

}  // namespace hw::ads
