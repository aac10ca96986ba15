/*
 * Hands the link to the URL opener on request, and reaps through the same opener every frame.
 */
#include "game/widgets/OpenUrl.h"

namespace haulway {

void OpenUrl::OpenLink() {
    // Copied on each call, so a changed opener field counts from the next click.
    urls_.opener = opener;
    urls_.open(link);
}

const hw::ExposedType& OpenUrl::Exposed() {
    static const auto table = hw::Exposure<OpenUrl>("OpenUrl")
                                  .field("link", &OpenUrl::link)
                                  .field("opener", &OpenUrl::opener)
                                  .operation("OpenLink", &OpenUrl::OpenLink);
    return table;
}

}  // namespace haulway
