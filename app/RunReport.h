#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Exposure.h"

namespace hw {
class Engine;
}

namespace haulway {

// The report of one run (--report FILE): the game update's time of each frame without the
// drawing, what the slowest frame did, and the drive's tallies from its log.
class RunReport {
  public:
    // One frame stepped in `micros` of wall time; `notes` say what it did.
    void frame(double micros, const std::vector<std::string>& notes, double gameTime);
    // The report as JSON: game seconds, frames, the frame time (mean, median, p99, worst,
    // in milliseconds) and the worst frame's notes, km driven, deliveries, cash at the start
    // and the end, crashes, tickets, cars on the road (mean, max), peak resident memory.
    hw::Json json(hw::Engine& engine, double wallSeconds) const;
    // Writes it, with the renderer's figures per pass under "render" when the run drew
    // (null: a headless run); false (with a line on standard error) when it cannot.
    bool write(const std::string& path, hw::Engine& engine, double wallSeconds,
               const hw::Json& render = nullptr) const;

  private:
    // The frame times in steps of a tenth of a microsecond up to 20 ms, so that the
    // report's memory stays the same however long the run (a longer frame counts in the
    // last step; the worst is kept exactly).
    static constexpr size_t Steps = 200000;
    static constexpr double StepMicros = 0.1;
    std::vector<uint32_t> counts_ = std::vector<uint32_t>(Steps, 0);
    long frames_ = 0;
    double total_ = 0.0;
    double worst_ = -1.0;
    long worstFrame_ = 0;
    double worstTime_ = 0.0;
    std::vector<std::string> worstNotes_;
    std::vector<double> hourly_;  // resident memory (MiB) at each full game hour
};

}  // namespace haulway
