#include "flow/DingdingManager.h"

#include <nlohmann/json.hpp>

#include "core/ConfigManager.h"
#include "core/GameConfig.h"

void DingdingManager::Init() {
    if (const GameConfig* cfg = ConfigManager::GetConfig<GameConfig>()) token = cfg->DingDingToken;
}

std::string DingdingManager::BuildTextMessage(const std::string& context) {
    nlohmann::ordered_json msg;
    msg["at"] = {{"atMobiles", nlohmann::json::array()}, {"atUserIds", nlohmann::json::array()}, {"isAtAll", false}};
    msg["text"] = {{"content", context}};
    msg["msgtype"] = "text";
    return msg.dump(2);
}

void DingdingManager::SendDingText(const std::string& context) {
    std::string json = BuildTextMessage(context);
    Log("发送dingding消息:" + json);
    if (token.empty()) return;
    // Posting needs the web client, which this build does not have yet; the
    // notice has been logged above.
    WarnLog("chat robot token set but posting is not available in this build");
}
