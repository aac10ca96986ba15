#pragma once

#include <string>
#include <vector>

namespace hw {

// A mono sound in memory, samples in [-1, 1].
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace hw
