/*
 * Queues screenshot requests and serves them all from a single read of the framebuffer.
 */
#include "render/FrameCapture.h"

#include "engine/core/Log.h"
#include "render/PngFile.h"

namespace hw::render {

void FrameCapture::request(std::string path, Done done) {
    requests_.push_back({std::move(path), std::move(done)});
}

void FrameCapture::takeFrom(int width, int height) {
    if (requests_.empty()) return;
    const Image image = ReadFramebuffer(width, height);
    // The queue is emptied first, so a callback may call request() again; that one waits for the
    // next frame.
    auto requests = std::move(requests_);
    requests_.clear();
    for (auto& r : requests) {
        bool ok = WritePng(r.path, image);
        if (ok) Log::Info("Screenshot written to " + r.path);
        if (r.done) r.done(ok, r.path);
    }
}

}  // namespace hw::render
