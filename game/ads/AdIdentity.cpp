/*
 * Pairs the external name of each text in the identity with a pointer to its member, so that the
 * deployment parser and the dump can loop over the fields. Both tables are built on first use and
 * shared from then on.
 */
#include "game/ads/AdIdentity.h"

namespace haulway {

const std::array<AdIdentity::Text, 9>& AdIdentity::AdIds() {
    using A = AdIdentity;
    // The count is part of the type in the header too; a row left out would still compile and
    // leave a null name and a null member pointer.
    static const std::array<Text, 9> ids{{{"PrimaryAppId", &A::PrimaryAppId},
                                          {"PrimaryIntId", &A::PrimaryIntId},
                                          {"PrimaryVideoId", &A::PrimaryVideoId},
                                          {"PrimaryBnrId", &A::PrimaryBnrId},
                                          {"PrimaryNativeId", &A::PrimaryNativeId},
                                          {"PrimaryOpenAppId", &A::PrimaryOpenAppId},
                                          {"FallbackAppID", &A::FallbackAppID},
                                          {"FallbackIntID", &A::FallbackIntID},
                                          {"FallbackVideoID", &A::FallbackVideoID}}};
    return ids;
}

const std::array<AdIdentity::Text, 3>& AdIdentity::App() {
    using A = AdIdentity;
    static const std::array<Text, 3> app{
        {{"GameName", &A::GameName}, {"PkgName", &A::PkgName}, {"TokenNum", &A::TokenNum}}};
    return app;
}

}  // namespace haulway
