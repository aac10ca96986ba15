/*
 * Hands out HTTP requests for one engine and drives them once per frame. The client holds the
 * shared transfers, while each request gets only a weak reference, so a request may outlive the
 * client.
 */
#include "engine/platform/HttpClient.h"

#include "engine/core/Engine.h"
#include "engine/platform/HttpTransfers.h"

namespace hw {

HttpClient::HttpClient() : transfers_(std::make_shared<HttpTransfers>(HttpTransfers::Limits{})) {}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Of(Engine& engine) {
    if (auto* c = engine.system<HttpClient>()) return *c;
    return engine.addSystem(std::make_unique<HttpClient>());
}

HttpRequest HttpClient::Get(const std::string& url) {
    return start(url, nullptr);
}

HttpRequest HttpClient::PostForm(const std::string& url, const HttpForm& form) {
    return start(url, &form);
}

HttpRequest HttpClient::start(const std::string& url, const HttpForm* form) {
    // Counts attempts, including those that come back already failed.
    ++started_;
    return HttpRequest(transfers_->start(url, form), transfers_);
}

size_t HttpClient::inFlight() const {
    return transfers_->inFlight();
}

void HttpClient::setMaxBodyBytes(size_t bytes) {
    // Applies to requests started later; each transfer copies the limit when it starts.
    transfers_->limits().maxBodyBytes = bytes;
}

void HttpClient::beginFrame() {
    transfers_->poll();
}

}  // namespace hw
