/*
 * Runs web requests over one libcurl multi handle, moved on by polling instead of by a thread.
 * Start wraps each request in a Transfer and hands the caller the HttpRequest. Asking an
 * unfinished request isDone calls Poll, which lets libcurl work and passes ended transfers to
 * Finish. Finish fills in the result and destroys the Transfer, while the request lives on with
 * whoever still holds it.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/Time.h"

namespace engine {

// libcurl keeps raw pointers to the body, the error buffer and the Transfer itself, so its address
// must not change: transfers_ holds it by unique_ptr, which survives growth of the vector.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // kept alive for the whole transfer
    // Shared, so body_ stays a valid write target even if the caller drops the request.
    std::shared_ptr<HttpRequest> request;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

bool HttpRequest::isDone() const {
    // A routine waiting on this request is what drives the transfers, so no
    // frame hook is needed; the client pumps at most once per frame.
    if (!done_) HttpClient::Instance().Poll();
    return done_;
}

HttpClient& HttpClient::Instance() {
    // Built before client and so destroyed after it: the handles must be gone before the global
    // cleanup.
    static CurlGlobal global;
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : multi_(curl_multi_init()) {}

HttpClient::~HttpClient() {
    CancelAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, const std::string& body,
                                              const std::vector<std::string>& headers) {
    return Start(url, &body, headers);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) { return Start(url, nullptr, {}); }

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const std::string* body,
                                               const std::vector<std::string>& headers) {
    auto request = std::make_shared<HttpRequest>();
    // Failures come back as a request that is already done, so callers never have to check for
    // null.
    auto fail = [&](std::string why) {
        request->done_ = true;
        request->error_ = std::move(why);
        return request;
    };
    if (!multi_) return fail("web client not available");
    if (inFlight() >= kMaxInFlight) {
        ++refused_;
        return fail("too many requests in flight");
    }
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) return fail("web client not available");
    t->request = request;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &request->body_);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    for (const auto& h : headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (body) {
        t->body = *body;
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
        // An explicit size lets the body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) return fail("web client not available");
    transfers_.push_back(std::move(t));
    return request;
}

void HttpClient::Poll() {
    if (!multi_ || transfers_.empty()) return;
    if (Time::frameCount == lastPollFrame_) return;
    lastPollFrame_ = Time::frameCount;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // Finish removes the handle, which invalidates msg, so the result code is passed by value
        // and msg is not read again.
        if (t) Finish(*t, msg->data.result);
    }
}

void HttpClient::Finish(Transfer& t, int curlCode) {
    HttpRequest& r = *t.request;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status_);
    if (curlCode != CURLE_OK) {
        // The error buffer names hosts and reasons, never the full address.
        r.error_ = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (r.status_ < 200 || r.status_ >= 300) {
        // A redirect counts as an error too; a 404 with the body "gone" gives "HTTP 404: gone".
        r.error_ = "HTTP " + std::to_string(r.status_);
        if (!r.body_.empty()) r.error_ += ": " + r.body_;
    }
    r.done_ = true;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& p) { return p.get() == &t; });
    // Destroys t, and with it perhaps the last owner of r, so neither may be used afterwards.
    if (it != transfers_.end()) transfers_.erase(it);
}

void HttpClient::CancelAll() {
    for (auto& t : transfers_) {
        t->request->done_ = true;
        t->request->error_ = "request cancelled";
        // Each handle must leave the multi handle before clear() destroys it.
        if (multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    }
    transfers_.clear();
}

}  // namespace engine
