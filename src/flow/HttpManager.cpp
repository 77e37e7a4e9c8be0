#include "flow/HttpManager.h"

#include <memory>

#include "engine/net/HttpClient.h"

namespace {

// Logs under the manager's name without holding the manager: a restart may
// release it while a transfer is still running.
engine::Routine Await(std::shared_ptr<engine::HttpRequest> request) {
    co_await engine::WaitForRequest(*request);
    if (request->succeeded())
        LogClass::Log(request->body(), "HttpManager");
    else
        LogClass::ErrLog(request->error(), "HttpManager");
}

}  // namespace

engine::Routine HttpManager::PostRequest(std::string url, std::string json) {
    return Await(engine::HttpClient::Instance().Post(url, json, {"Content-Type: application/json;charset=utf-8"}));
}

engine::Routine HttpManager::GetRequest(std::string url) {
    return Await(engine::HttpClient::Instance().Get(url));
}
