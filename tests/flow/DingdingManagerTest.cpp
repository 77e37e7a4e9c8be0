/*
 * Sends one text notice through DingdingManager on a freshly reset registry, then parses the
 * captured info line back into JSON to check the payload's fields, key order and indentation.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "engine/Log.h"
#include "flow/DingdingManager.h"

namespace {

TEST(DingdingManagerTest, EmptyTokenOnlyLogsTheTextMessage) {
    SingletonRegistry::ResetAll();
    engine::LogCapture log;
    DingdingManager::Instance().SendDingText("abc");
    auto infos = log.Infos();
    ASSERT_EQ(infos.size(), 1u);
    const std::string prefix = "[DingdingManager]:发送dingding消息:";
    ASSERT_EQ(infos[0].rfind(prefix, 0), 0u) << infos[0];
    std::string body = infos[0].substr(prefix.size());
    // An ordered_json keeps the keys as they stand in the text. Plain nlohmann::json sorts them,
    // so the order check below would see at, msgtype, text whatever was logged.
    auto json = nlohmann::ordered_json::parse(body);
    EXPECT_EQ(json["text"]["content"], "abc");
    EXPECT_EQ(json["msgtype"], "text");
    EXPECT_EQ(json["at"]["isAtAll"], false);
    EXPECT_TRUE(json["at"]["atMobiles"].empty());
    // Keys in the order the robot documents them.
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"at", "text", "msgtype"}));
    EXPECT_NE(body.find('\n'), std::string::npos) << "indented";
    SingletonRegistry::ResetAll();
}

}  // namespace
