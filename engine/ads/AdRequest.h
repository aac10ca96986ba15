#pragma once

namespace hw::ads {

// What a load asks the primary network for. The stand-in network reads
// nothing of it; the game builds the default one, as it would for a real SDK.
struct AdRequest {
    class Builder {
      public:
        AdRequest Build() const { return {}; }
    };
};

}  // namespace hw::ads
