#pragma once

#include <string>

namespace hw::ads {

// What a rewarded video grants once it was watched to its end.
struct Reward {
    double Amount = 0.0;
    std::string Type;
};

}  // namespace hw::ads
