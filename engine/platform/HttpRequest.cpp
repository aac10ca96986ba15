/*
 * Ties the lifetime of a transfer to the request object that waits for it. The result is shared
 * with the transfer, but the owner is held weakly, so cancelling after the client is gone does
 * nothing.
 */
#include "engine/platform/HttpRequest.h"

#include "engine/platform/HttpTransfers.h"

namespace hw {

HttpRequest::HttpRequest(std::shared_ptr<HttpResult> result, std::weak_ptr<HttpTransfers> owner)
    : result_(std::move(result)), owner_(std::move(owner)) {}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // The request being replaced would otherwise lose its last handle while its transfer ran
        // on.
        cancel();
        result_ = std::move(other.result_);
        owner_ = std::move(other.owner_);
    }
    return *this;
}

const HttpResult& HttpRequest::result() const {
    static const HttpResult none;
    return result_ ? *result_ : none;
}

void HttpRequest::cancel() {
    if (result_ && !result_->done)
        if (auto owner = owner_.lock()) owner->cancel(result_.get());
    owner_.reset();
}

}  // namespace hw
