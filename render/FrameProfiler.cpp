/*
 * Times one pass at a time and adds the result to two sets of sums, one for the whole run and one
 * since the last restart. A frame runs beginFrame(), then begin() and end() for its passes, then
 * endFrame(). CPU time and GlState counts are added when a pass ends; GPU time arrives when the
 * frame's ring slot comes round again, four frames later. profile() divides the sums into
 * averages.
 */
#include "render/FrameProfiler.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

namespace hw::render {

// Keeps a reference to gl, which must outlive the profiler.
FrameProfiler::FrameProfiler(std::vector<std::string> passNames,
                             std::vector<std::string> untimedOnGpu, const GlState& gl)
    : names_(std::move(passNames)), gl_(gl) {
    run_.passes.resize(names_.size());
    window_.passes.resize(names_.size());
    for (const std::string& n : names_)
        gpuTimed_.push_back(std::find(untimedOnGpu.begin(), untimedOnGpu.end(), n) ==
                            untimedOnGpu.end());
    gles_ = !epoxy_is_desktop_gl();
    // Desktop GL has timer queries from 3.3 on; OpenGL ES by an extension.
    timerQueries_ = gles_
                        ? epoxy_has_gl_extension("GL_EXT_disjoint_timer_query")
                        : epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_timer_query");
    if (!timerQueries_) return;
    for (size_t s = 0; s < Ring; ++s) {
        queries_[s].resize(names_.size());
        issued_[s].assign(names_.size(), false);
        glGenQueries(static_cast<GLsizei>(names_.size()), queries_[s].data());
    }
}

FrameProfiler::~FrameProfiler() {
    if (!timerQueries_) return;
    for (auto& q : queries_)
        glDeleteQueries(static_cast<GLsizei>(q.size()), q.data());
}

// Reads the queries of the frame that last used this slot, and must run before begin() issues them
// again.
void FrameProfiler::collect(size_t slot) {
    auto& issued = issued_[slot];
    // After a restart at frame 10, the queries of frame 8 are read in frame 12 and count for the
    // whole run alone.
    const bool counted = slotFrame_[slot] >= restartedAt_;
    // A disjoint event (the GPU's clock jumped) spoils what is in flight.
    GLint disjoint = 0;
    // Reading the flag also resets it, so it is read once and applied to the whole slot.
    if (gles_) glGetIntegerv(GL_GPU_DISJOINT_EXT, &disjoint);
    for (size_t i = 0; i < issued.size(); ++i) {
        if (!issued[i]) continue;
        issued[i] = false;
        GLuint ready = 0;
        glGetQueryObjectuiv(queries_[slot][i], GL_QUERY_RESULT_AVAILABLE, &ready);
        // A late result is dropped instead of waited for, as asking for it would stall the drawing
        // thread.
        if (!ready || disjoint) continue;
        GLuint64 ns = 0;
        if (gles_)
            glGetQueryObjectui64vEXT(queries_[slot][i], GL_QUERY_RESULT, &ns);
        else
            glGetQueryObjectui64v(queries_[slot][i], GL_QUERY_RESULT, &ns);
        // A pass takes milliseconds; a result of seconds is a driver's glitch.
        if (ns > 10'000'000'000ull) continue;
        for (Sums* sums : {&run_, &window_}) {
            if (sums == &window_ && !counted) continue;
            sums->passes[i].gpuMs += static_cast<double>(ns) * 1e-6;
            // Counted apart from the frames, so that dropped results do not pull the GPU average
            // down.
            ++sums->passes[i].gpuFrames;
        }
    }
}

void FrameProfiler::beginFrame() {
    if (timerQueries_) {
        const size_t slot = static_cast<size_t>(frameNumber_ % Ring);
        collect(slot);
        slotFrame_[slot] = frameNumber_;
    }
}

void FrameProfiler::endFrame() {
    end();
    ++run_.frames;
    ++window_.frames;
    ++frameNumber_;
}

void FrameProfiler::begin(size_t index) {
    // GL allows one GL_TIME_ELAPSED query at a time, so a pass still running is closed first. An
    // index out of range therefore still ends the previous pass.
    end();
    if (index >= names_.size()) return;
    running_ = static_cast<int>(index);
    started_ = Clock::now();
    countedAtStart_ = gl_.counters();
    if (timerQueries_ && gpuTimed_[index]) {
        const size_t slot = static_cast<size_t>(frameNumber_ % Ring);
        glBeginQuery(GL_TIME_ELAPSED, queries_[slot][index]);
        issued_[slot][index] = true;
    }
}

void FrameProfiler::end() {
    // Does nothing when no pass runs, so begin(), endFrame() and Scope may all call it freely.
    if (running_ < 0) return;
    if (timerQueries_ && gpuTimed_[static_cast<size_t>(running_)]) glEndQuery(GL_TIME_ELAPSED);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    const GlState::Counters& now = gl_.counters();
    for (Sums* sums : {&run_, &window_}) {
        Sum& s = sums->passes[static_cast<size_t>(running_)];
        s.cpuMs += ms;
        // GlState's counters keep running, so a pass's share is the difference from its start.
        s.draws += now.draws - countedAtStart_.draws;
        s.triangles += now.triangles - countedAtStart_.triangles;
        s.stateChanges += now.stateChanges - countedAtStart_.stateChanges;
    }
    running_ = -1;
}

FrameProfile FrameProfiler::profile(Span which) const {
    const Sums& sums = span(which);
    FrameProfile p;
    p.frames = sums.frames;
    // Before the first frame ends this divides by 1 and not by zero.
    const double n = sums.frames > 0 ? static_cast<double>(sums.frames) : 1.0;
    for (size_t i = 0; i < names_.size(); ++i) {
        const Sum& s = sums.passes[i];
        FrameProfile::Pass pass;
        pass.name = names_[i];
        pass.cpuMs = s.cpuMs / n;
        // With 100 frames, 96 GPU results summing to 192 ms and 5000 draws, the pass reports 2.0
        // ms GPU and 50 draws.
        pass.gpuMs = s.gpuFrames > 0 ? s.gpuMs / static_cast<double>(s.gpuFrames) : -1.0;
        pass.draws = static_cast<double>(s.draws) / n;
        pass.triangles = static_cast<double>(s.triangles) / n;
        pass.stateChanges = static_cast<double>(s.stateChanges) / n;
        p.passes.push_back(std::move(pass));
    }
    return p;
}

void FrameProfiler::restart() {
    window_.passes.assign(names_.size(), Sum{});
    window_.frames = 0;
    // A frame under way counts from here on; its queries were begun before the restart
    // only if a pass of it is running, which the console never sees.
    restartedAt_ = frameNumber_;
}

}  // namespace hw::render
