/*
 * Throttles notices by their exact text, logs those that pass and posts them through HttpManager
 * when a token is set and the address is accepted. The throttle keeps one entry per text in
 * recent_, and its decision comes before any JSON is built. Init has to load the token first, or
 * notices end in the log.
 */
#include "flow/DingdingManager.h"

#include <nlohmann/json.hpp>

#include "core/CoDelegator.h"
#include "core/ConfigManager.h"
#include "core/GameConfig.h"
#include "engine/Time.h"
#include "flow/HttpManager.h"

void DingdingManager::Init() {
    if (const GameConfig* cfg = ConfigManager::GetConfig<GameConfig>()) token = cfg->DingDingToken;
}

std::string DingdingManager::BuildTextMessage(const std::string& context) {
    nlohmann::ordered_json msg;
    msg["at"] = {{"atMobiles", nlohmann::json::array()}, {"atUserIds", nlohmann::json::array()}, {"isAtAll", false}};
    msg["text"] = {{"content", context}};
    msg["msgtype"] = "text";
    // Error texts may hold any bytes; a broken sequence must not stop the notice.
    return msg.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool DingdingManager::AddressIsSafeForToken() const {
    if (sendUrl.rfind("https://", 0) == 0) return true;
    for (const char* local : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (sendUrl.rfind(local, 0) == 0) return true;
    return false;
}

void DingdingManager::SendDingText(const std::string& context) {
    // A hook failing every frame would otherwise post sixty notices a second.
    const double now = engine::Time::realtimeSinceStartup;
    // A new entry has sentAt 0, so without the fresh test a first notice within 60 seconds of
    // start-up would be held back.
    auto [it, fresh] = recent_.try_emplace(context);
    Recent& r = it->second;
    if (!fresh && now - r.sentAt < kRepeatWindowSeconds) {
        ++r.heldBack;
        ++heldBackTotal_;
        return;
    }
    // Repeats are reported when the text is next sent: sent at 0 s and repeated at 10 s and 30 s,
    // it logs 2 at 61 s.
    if (r.heldBack > 0) {
        WarnLog(std::to_string(r.heldBack) + " repeated notices held back in the last minute");
        r.heldBack = 0;
    }
    r.sentAt = now;
    if (recent_.size() > 64) {
        // Old texts are forgotten so the memory stays bounded.
        for (auto i = recent_.begin(); i != recent_.end();)
            i = (now - i->second.sentAt >= kRepeatWindowSeconds && i->second.heldBack == 0) ? recent_.erase(i) : ++i;
    }

    std::string json = BuildTextMessage(context);
    // Logged before the token is joined to the address, which keeps the token out of the log.
    Log("发送dingding消息:" + json);
    if (token.empty()) return;
    if (!AddressIsSafeForToken()) {
        ErrLog("chat robot address is not HTTPS; notice not sent");
        return;
    }
    CoDelegator::Coroutine(HttpManager::Instance().PostRequest(sendUrl + token, std::move(json)));
}
