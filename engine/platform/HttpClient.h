#pragma once

#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/platform/HttpRequest.h"

namespace hw {

class Engine;
class HttpTransfers;

// HTTP requests of one engine context (GET and multipart form POST). Requests
// run beside the frames: the client moves them on at the start of every frame
// without waiting, and a routine that waits for one resumes in the frame in
// which it completed. A request has no time-out of its own.
class HttpClient : public EngineSystem {
  public:
    HttpClient();
    ~HttpClient() override;
    static HttpClient& Of(Engine& engine);

    HttpRequest Get(const std::string& url);
    HttpRequest PostForm(const std::string& url, const HttpForm& form);

    // Requests started so far, and those still running.
    int started() const { return started_; }
    size_t inFlight() const;
    // Replies longer than this fail as network errors instead of filling memory.
    void setMaxBodyBytes(size_t bytes);

    void beginFrame() override;

  private:
    HttpRequest start(const std::string& url, const HttpForm* form);

    std::shared_ptr<HttpTransfers> transfers_;
    int started_ = 0;
};

}  // namespace hw
