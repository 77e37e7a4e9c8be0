#pragma once
#include <string>

#include "core/ConfigResource.h"

// Build settings of the game itself.
class GameConfig : public ConfigResource {
public:
    std::string DingDingToken;  // access token of the chat robot; empty: no notices
    bool isShowDebug = true;

    template <class V>
    void Fields(V& v) {
        v.Optional("DingDingToken", DingDingToken);
        v.Optional("isShowDebug", isShowDebug);
    }

    void Read(ConfigReader& reader) override;
};
