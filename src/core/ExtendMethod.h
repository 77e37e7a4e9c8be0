#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/Transform.h"

// Static helpers shared by the whole game.
class ExtendMethod {
public:
    ExtendMethod() = delete;

    // ---- numbers read back from the preference store (en-US)

    // Ordinary decimal or exponent notation. On failure `value` is 0, the
    // error line "<str> Error:<reason>" is written and the result is false;
    // callers use `value` either way, so an unreadable number counts as 0.
    static bool TryDoubleParse(std::string_view str, double& value);
    // An optional sign and decimal digits, with the same fallback.
    static bool TryLongParse(std::string_view str, int64_t& value);

    // ---- scene objects

    // One coordinate of the world (or local) position; the other two are kept.
    static void SetPositionX(engine::Transform* t, float x);
    static void SetPositionY(engine::Transform* t, float y);
    static void SetPositionZ(engine::Transform* t, float z);
    static void SetLocalPositionX(engine::Transform* t, float x);
    static void SetLocalPositionY(engine::Transform* t, float y);
    static void SetLocalPositionZ(engine::Transform* t, float z);

    // The component T of the object, added when it has none.
    template <class T>
    static T* GetOrSetComponent(engine::GameObject* obj) {
        return obj->GetOrAddComponent<T>();
    }
    template <class T>
    static T* GetOrSetComponent(engine::Transform* t) {
        return t->gameObject()->GetOrAddComponent<T>();
    }

    // The descendant at the "/"-separated path; nullptr (with an error line) when missing.
    static engine::Transform* GetWndTransform(engine::Transform* transform, const std::string& path);
    template <class T>
    static T* GetWndComponent(engine::Transform* transform, const std::string& path) {
        engine::Transform* t = GetWndTransform(transform, path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    // Shows the picture named `imageName` of the sprite table; an unknown
    // name leaves the image as it was (the table logs the miss).
    static void SetImage(engine::Image* image, const std::string& imageName, bool isNativeSize);
};
