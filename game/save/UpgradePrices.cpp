/*
 * Loads the upgrade prices from the content file at first use and keeps them for later calls; Read
 * takes the entries in file order, so a price's index is its level.
 */
#include "game/save/UpgradePrices.h"

#include <limits>

#include "game/base/ContentFile.h"
#include "game/base/ContentReader.h"

namespace haulway {

const std::vector<int>& UpgradePrices::Asset() {
    // A throwing initialiser is tried again at the next call.
    static const std::vector<int> prices = Read(ContentFile::Load(FileName), FileName);
    return prices;
}

std::vector<int> UpgradePrices::Read(const hw::Json& json, const std::string& file) {
    const ContentReader r(file, json);
    const hw::Json& list = r.list(r.root(), "upgPrices", "", 2);
    std::vector<int> prices;
    // The bounds, 0 to the largest int, rule out negative prices.
    for (std::size_t k = 0; k < list.size(); ++k)
        prices.push_back(r.wholeValue(list[k], ContentReader::Item("/upgPrices", k), 0,
                                      std::numeric_limits<int>::max()));
    return prices;
}

}  // namespace haulway
