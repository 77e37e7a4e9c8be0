#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class SpriteInfo : public BaseConfig {
public:
    std::string ImageName;
    std::string ImageSprite;  // sprite name
    std::string Explain;  // authoring note; may be left out

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("ImageName", ImageName);
        v("ImageSprite", ImageSprite);
        v.Optional("Explain", Explain);
    }
};

// Pictures by name.
class SpriteConfig : public BaseConfigurationTable<SpriteInfo> {};
