/*
 * Publishes the test-ads flag by name through a table built on first use.
 */
#include "game/ads/AdTimerInit.h"

namespace haulway {

const hw::ExposedType& AdTimerInit::Exposed() {
    static const auto table =
        hw::Exposure<AdTimerInit>("AdTimerInit").field("test_ads", &AdTimerInit::test_ads);
    return table;
}

}  // namespace haulway
