#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "render/FrameProfile.h"
#include "render/GlState.h"

namespace hw::render {

// Measures the passes of each frame: the drawing thread's time in each, the GPU's
// time by timer queries where the context has them (read a few frames later, so that
// no frame waits for its own), and the draws and state changes GlState counted.
// Sums them over the whole run and from the last restart; profile() gives the
// averages per frame of either.
class FrameProfiler {
  public:
    // The passes in the order of a frame; those named in `untimedOnGpu` send the GPU
    // nothing to time (the CPU's own work, the swap).
    FrameProfiler(std::vector<std::string> passNames, std::vector<std::string> untimedOnGpu,
                  const GlState& gl);
    ~FrameProfiler();
    FrameProfiler(const FrameProfiler&) = delete;
    FrameProfiler& operator=(const FrameProfiler&) = delete;

    // Whether the GPU's times are measured.
    bool timesGpu() const { return timerQueries_; }

    void beginFrame();
    void endFrame();
    // Pass `index` (of the names given) runs until the next begin, end or endFrame.
    void begin(size_t index);
    void end();

    // The averages per frame of the frames since the last restart, or of every frame.
    enum class Span { SinceRestart, WholeRun };
    FrameProfile profile(Span span = Span::SinceRestart) const;
    void restart();

    // Measures one pass for the life of the scope.
    class Scope {
      public:
        Scope(FrameProfiler& profiler, size_t index) : p_(profiler) { p_.begin(index); }
        ~Scope() { p_.end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        FrameProfiler& p_;
    };

  private:
    using Clock = std::chrono::steady_clock;
    struct Sum {
        double cpuMs = 0.0, gpuMs = 0.0;
        int64_t gpuFrames = 0;
        int64_t draws = 0, triangles = 0, stateChanges = 0;
    };
    // Frames whose queries may still be in flight.
    static constexpr size_t Ring = 4;
    void collect(size_t slot);

    std::vector<std::string> names_;
    std::vector<bool> gpuTimed_;
    const GlState& gl_;
    bool timerQueries_ = false;
    bool gles_ = false;
    struct Sums {
        std::vector<Sum> passes;
        int64_t frames = 0;
    };
    Sums& span(Span s) { return s == Span::WholeRun ? run_ : window_; }
    const Sums& span(Span s) const { return s == Span::WholeRun ? run_ : window_; }
    Sums run_, window_;
    int64_t frameNumber_ = 0;
    // Queries by ring slot and pass, and whether each was issued.
    std::array<std::vector<unsigned>, Ring> queries_;
    std::array<std::vector<bool>, Ring> issued_;
    // Ring slots of frames begun before the last restart are not summed.
    std::array<int64_t, Ring> slotFrame_{};
    int64_t restartedAt_ = 0;
    int running_ = -1;
    Clock::time_point started_;
    GlState::Counters countedAtStart_;
};

}  // namespace hw::render
