/*
 * Looks up, sums and prints per-pass averages that are already stored in the value; nothing is
 * measured or cached here. Totals are recomputed from the passes on each call, and both the JSON
 * and the text take theirs from the same sums. A negative GPU time means not measured.
 */
#include "render/FrameProfile.h"

#include <cstdio>

namespace hw::render {

// Returns the first pass of that name, or null. The pointer refers into passes and is lost when
// that vector reallocates.
const FrameProfile::Pass* FrameProfile::find(std::string_view name) const {
    for (const Pass& p : passes)
        if (p.name == name) return &p;
    return nullptr;
}

double FrameProfile::cpuMs() const {
    double sum = 0.0;
    for (const Pass& p : passes)
        sum += p.cpuMs;
    return sum;
}

// Unmeasured passes are left out, not added as -1: times of 2.0, -1 and 0.5 give 2.5.
double FrameProfile::gpuMs() const {
    double sum = 0.0;
    bool any = false;
    for (const Pass& p : passes)
        if (p.gpuMs >= 0.0) {
            sum += p.gpuMs;
            any = true;
        }
    return any ? sum : -1.0;
}

double FrameProfile::draws() const {
    double sum = 0.0;
    for (const Pass& p : passes)
        sum += p.draws;
    return sum;
}

hw::Json FrameProfile::toJson() const {
    hw::Json list = hw::Json::array();
    for (const Pass& p : passes)
        list.push_back({{"name", p.name},
                        {"cpuMs", p.cpuMs},
                        {"gpuMs", p.gpuMs},
                        {"draws", p.draws},
                        {"triangles", p.triangles},
                        {"stateChanges", p.stateChanges}});
    return {{"frames", frames}, {"cpuMs", cpuMs()}, {"gpuMs", gpuMs()}, {"passes", list}};
}

std::string FrameProfile::toText() const {
    // snprintf cuts a line at 255 characters, so a very long pass name shortens it without
    // overrunning the buffer.
    auto line = [](const char* format, auto... values) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, format, values...);
        return std::string(buffer);
    };
    auto gpu = [&](double ms) { return ms < 0.0 ? std::string() : line(", %.2f ms GPU", ms); };
    std::string out = line("renderer per frame over %lld frames: %.2f ms CPU",
                           static_cast<long long>(frames), cpuMs()) +
                      gpu(gpuMs()) + "\n";
    for (const Pass& p : passes)
        out += line("  %-8s %7.2f ms CPU", p.name.c_str(), p.cpuMs) + gpu(p.gpuMs) +
               line(", %.0f draws, %.0f triangles, %.0f state changes\n", p.draws, p.triangles,
                    p.stateChanges);
    return out;
}

}  // namespace hw::render
