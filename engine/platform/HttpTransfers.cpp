/*
 * Runs HTTP requests side by side on one libcurl multi handle without blocking. start sets up a
 * transfer and files it under its result's address, poll moves the transfers on and passes ended
 * ones to finish, and cancel drops one early. The caller shares the HttpResult and sees the
 * outcome once done turns true, so poll has to be called again and again until then.
 */
#include "engine/platform/HttpTransfers.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Log.h"

namespace hw {
namespace {

// libcurl's global setup belongs to the process, so it runs once however many clients are made.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Text from the peer that goes into log lines: printable characters only, and no
// more than a status line needs.
constexpr std::size_t MostPeerText = 200;
std::string Printable(std::string_view text) {
    // Line ends go with the other control characters, so a status line loses its CR LF. The
    // unsigned cast keeps bytes from 0x80 up, which a signed char would make negative.
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    return Log::Excerpt(out, MostPeerText);
}

}  // namespace

// libcurl keeps pointers into this object (the error buffer, the callback data), so it must stay
// at one address and leave the multi handle before it is destroyed.
struct HttpTransfers::Transfer {
    std::shared_ptr<HttpResult> result;
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    size_t maxBody = 0;
    bool tooLarge = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const size_t n = size * count;
        // With maxBody at 100 and 90 bytes held, a chunk of 10 fits and one of 11 ends the
        // transfer. tooLarge lets finish name the cause instead of a bare write error.
        if (t.result->body.size() + n > t.maxBody) {
            t.tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t.result->body.append(data, n);
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const size_t n = size * count;
        std::string_view line(data, n);
        // Each reply (also an interim "100 Continue") starts with its status line.
        if (line.rfind("HTTP/", 0) == 0) t.result->statusLine = Printable(line);
        return n;
    }
};

HttpTransfers::HttpTransfers(Limits limits) : limits_(limits) {
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpTransfers::~HttpTransfers() {
    // libcurl wants the easy handles taken out of the multi handle before either is cleaned up.
    for (auto& [key, t] : transfers_)
        curl_multi_remove_handle(multi_, t->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

std::shared_ptr<HttpResult> HttpTransfers::start(const std::string& url, const HttpForm* form) {
    auto result = std::make_shared<HttpResult>();
    // Gives back a result that is already done, so the caller handles an early failure like a
    // later one. The transfer is not yet in the map and is freed on return.
    auto failNow = [&](std::string why) {
        result->done = true;
        result->networkError = true;
        result->error = std::move(why);
        return result;
    };
    if (!multi_) return failNow("the HTTP client could not be started");
    auto t = std::make_unique<Transfer>();
    t->result = result;
    t->maxBody = limits_.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!t->easy) return failNow("the HTTP client could not be started");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Plain HTTP only, no redirects: the address is the configured server's and
    // nothing else.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // The loopback never goes through a proxy, whatever the environment says.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Haulway");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (form) {
        t->mime = curl_mime_init(e);
        for (const auto& [name, value] : form->fields) {
            curl_mimepart* part = curl_mime_addpart(t->mime);
            curl_mime_name(part, name.c_str());
            curl_mime_data(part, value.data(), value.size());
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(multi_, e) != CURLM_OK)
        return failNow("the request could not be started");
    // The transfer shares the result, so its address stays valid and unique as the key while the
    // entry exists.
    transfers_.emplace(result.get(), std::move(t));
    return result;
}

// A finished request is no longer in the map, so cancelling it does nothing.
void HttpTransfers::cancel(const HttpResult* result) {
    auto it = transfers_.find(result);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multi_, it->second->easy);
    transfers_.erase(it);
}

void HttpTransfers::poll() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        // Copied first: the message is no longer valid once its handle is removed.
        const int code = static_cast<int>(m->data.result);
        curl_multi_remove_handle(multi_, m->easy_handle);
        if (t) finish(*t, code);
    }
}

void HttpTransfers::finish(Transfer& t, int code) {
    HttpResult& r = *t.result;
    // An HTTP error status is still a success to libcurl: a 404 keeps its body and leaves
    // networkError false.
    if (code == CURLE_OK) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (r.status >= 400)
            r.error =
                r.statusLine.empty() ? "HTTP status " + std::to_string(r.status) : r.statusLine;
    } else {
        r.networkError = true;
        // Part of a reply must not pass for a whole one.
        r.body.clear();
        if (t.tooLarge) {
            r.error = "the reply is larger than " + std::to_string(t.maxBody) + " bytes";
        } else {
            r.error = curl_easy_strerror(static_cast<CURLcode>(code));
            if (t.errorBuffer[0]) r.error += std::string(": ") + Printable(t.errorBuffer);
        }
    }
    // Set before the erase, which may drop the last reference to the result and with it r.
    r.done = true;
    transfers_.erase(&r);  // frees `t`
}

}  // namespace hw
