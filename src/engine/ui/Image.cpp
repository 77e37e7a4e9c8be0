/*
 * Sizes a picture from its sprite's definition and names its fields for visitors.
 */
#include "engine/ui/Image.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"

namespace engine {

// Keeps the current size when the sprite name is not found or the object's transform is not a
// RectTransform.
void Image::SetNativeSize() {
    const SpriteDef* def = SpriteLibrary::Find(sprite);
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!def || !rt) return;
    rt->sizeDelta = def->size;
}

void Image::Fields(FieldVisitor& v) {
    v("sprite", sprite);
    v("color", color);
    v("fillAmount", fillAmount);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("raycastTarget", raycastTarget);
}

}  // namespace engine
