#pragma once

#include <vector>

#include "engine/core/Exposure.h"

namespace haulway {

// The upgrade price table of the content (upgrades.json): entry L is the price of
// the step from level L to L + 1; the last entry is the top level, never charged.
class UpgradePrices {
  public:
    // The table, read at first use; throws ContentError for a broken file.
    static const std::vector<int>& Asset();
    // Reads and checks the file's content.
    static std::vector<int> Read(const hw::Json& json, const std::string& file);
    // The highest level a truck's upgrade can have.
    static int TopLevel() { return static_cast<int>(Asset().size()) - 1; }

    static constexpr const char* FileName = "upgrades.json";
};

}  // namespace haulway
