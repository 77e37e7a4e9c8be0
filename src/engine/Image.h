#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

// A UI picture: a sprite by name, tinted, optionally filled only in part.
class Image : public Component {
    GW_COMPONENT(Image)
public:
    std::string sprite;  // empty: a plain coloured rectangle
    Color color{1, 1, 1, 1};
    float fillAmount = 1.f;
    bool raycastTarget = true;

    void SetSprite(const std::string& name) { sprite = name; }
    // Resizes the element to the sprite's own pixel size.
    void SetNativeSize();

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
