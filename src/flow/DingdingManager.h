#pragma once
#include <string>

#include "core/Singleton.h"

// Posts diagnostic notices to the chat robot. With an empty token (the
// default) the message is only logged.
class DingdingManager : public Singleton<DingdingManager> {
public:
    std::string token;

    // Loads the token from Config/GameConfig when called.
    void Init() override;
    void SendDingText(const std::string& context);
    // The indented JSON of a text message, as it is logged and posted.
    static std::string BuildTextMessage(const std::string& context);
};
