#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/HttpRequest.h"

namespace hw {

// The transfers of one HTTP client on libcurl's multi interface. `poll` moves
// every transfer on as far as it can without waiting and finishes those that
// are complete, so that a frame never blocks on the network.
class HttpTransfers {
  public:
    struct Limits {
        size_t maxBodyBytes = 1 << 20;
    };

    explicit HttpTransfers(Limits limits);
    ~HttpTransfers();
    HttpTransfers(const HttpTransfers&) = delete;
    HttpTransfers& operator=(const HttpTransfers&) = delete;

    // Starts a GET, or a multipart form post when `form` is given. A result that
    // could not even be started comes back already done, with its error.
    std::shared_ptr<HttpResult> start(const std::string& url, const HttpForm* form);
    void cancel(const HttpResult* result);
    void poll();
    size_t inFlight() const { return transfers_.size(); }
    Limits& limits() { return limits_; }

  private:
    struct Transfer;
    void finish(Transfer& transfer, int code);

    Limits limits_;
    void* multi_ = nullptr;  // CURLM
    std::map<const HttpResult*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace hw
