#pragma once
#include <map>
#include <string>

#include "core/Singleton.h"

// Posts diagnostic notices to the chat robot. With an empty token (the
// default) the message is only logged.
//
// The token is a secret: it is never written to a log, and it only travels
// over HTTPS (or to this machine, for tests). A notice repeated within a
// minute is sent once; what was held back is counted in one log line.
class DingdingManager : public Singleton<DingdingManager> {
public:
    static constexpr const char* kDefaultSendUrl = "https://oapi.dingtalk.com/robot/send?access_token=";
    static constexpr double kRepeatWindowSeconds = 60.0;

    // The robot-send address; the token is appended directly.
    std::string sendUrl = kDefaultSendUrl;
    std::string token;

    // Loads the token from Config/GameConfig when called.
    void Init() override;
    void SendDingText(const std::string& context);
    // The indented JSON of a text message, as it is logged and posted.
    static std::string BuildTextMessage(const std::string& context);

    long heldBack() const { return heldBackTotal_; }

private:
    struct Recent {
        double sentAt = 0.0;
        long heldBack = 0;
    };
    bool AddressIsSafeForToken() const;
    std::map<std::string, Recent> recent_;
    long heldBackTotal_ = 0;
};
