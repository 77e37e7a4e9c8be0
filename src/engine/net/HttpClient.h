#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace engine {

// One web request. It is an AsyncOperation, so a routine can wait for it
// with WaitForRequest; the result fields are filled on the main thread when
// the transfer ends.
class HttpRequest final : public AsyncOperation {
public:
    bool isDone() const override;

    // True once the transfer ended with a 2xx answer.
    bool succeeded() const { return done_ && error_.empty(); }
    long status() const { return status_; }
    const std::string& body() const { return body_; }
    // What went wrong, for the log; empty on success. Never holds the
    // request's address, which may carry a secret in its query.
    const std::string& error() const { return error_; }

private:
    friend class HttpClient;
    bool done_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
};

// Web requests without blocking the frame: libcurl's multi interface, driven
// from the main thread at most once per frame (whichever waiting routine asks
// first pumps every transfer). HTTPS peers and host names are verified.
class HttpClient {
public:
    // Transfers running at once; a request beyond this ends at once with an error.
    static constexpr int kMaxInFlight = 4;

    static HttpClient& Instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                      const std::vector<std::string>& headers);
    std::shared_ptr<HttpRequest> Get(const std::string& url);

    // Moves every transfer on without waiting; finished ones are completed.
    void Poll();
    int inFlight() const { return static_cast<int>(transfers_.size()); }
    // Requests refused because kMaxInFlight were already running.
    long refused() const { return refused_; }

    // Abandons every transfer (their requests end with an error).
    void CancelAll();

private:
    HttpClient();
    struct Transfer;
    std::shared_ptr<HttpRequest> Start(const std::string& url, const std::string* body,
                                       const std::vector<std::string>& headers);
    void Finish(Transfer& t, int curlCode);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    long lastPollFrame_ = -1;
    long refused_ = 0;
};

}  // namespace engine
