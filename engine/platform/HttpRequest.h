#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace hw {

// The fields of a form post, in the order they were added.
struct HttpForm {
    std::vector<std::pair<std::string, std::string>> fields;

    void AddField(std::string name, std::string value) {
        fields.emplace_back(std::move(name), std::move(value));
    }
};

// What one request came to. Filled by the HTTP client on the main thread.
struct HttpResult {
    bool done = false;
    // The request never got a reply: no connection, a broken transfer, a reply
    // too large. `error` says why.
    bool networkError = false;
    long status = 0;         // the reply's HTTP status
    std::string statusLine;  // "HTTP/1.1 500 Internal Server Error"
    std::string body;
    std::string error;  // the network error, or the status line of an HTTP error status

    bool httpError() const { return !networkError && status >= 400; }
};

class HttpTransfers;

// One request in flight, owned by whoever waits for it. Dropping it (also when
// the routine that holds it is abandoned) cancels the transfer and frees it.
// A routine waits for it with `co_await request;`.
class HttpRequest {
  public:
    HttpRequest() = default;
    HttpRequest(std::shared_ptr<HttpResult> result, std::weak_ptr<HttpTransfers> owner);
    HttpRequest(HttpRequest&& other) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest() { cancel(); }

    bool valid() const { return result_ != nullptr; }
    bool done() const { return !result_ || result_->done; }
    const HttpResult& result() const;
    // Stops the transfer if it still runs; the result then stays not done.
    void cancel();

    bool await_ready() const noexcept { return done(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {Routine::Wait::Kind::Until, 0.0,
                            [r = result_] { return !r || r->done; }};
    }
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<HttpResult> result_;
    std::weak_ptr<HttpTransfers> owner_;
};

}  // namespace hw
