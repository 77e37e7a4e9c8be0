/*
 * Wraps engine calls for parsing numbers, moving transforms, finding nodes and setting sprites.
 * Unreadable text or a missing node produces an error line and a fallback of 0 or nullptr, so the
 * caller can go on. SetImage() looks up the sprite table through ConfigManager on each call.
 */
#include "core/ExtendMethod.h"

#include "core/ConfigManager.h"
#include "core/SpriteConfig.h"

#include <string>

#include "engine/Format.h"
#include "engine/Log.h"

namespace {
void ParseError(std::string_view str, const std::string& error) {
    std::string line;
    // 7 is the length of " Error:", so the three appends fit without growing the string again.
    line.reserve(str.size() + 7 + error.size());
    line += str;
    line += " Error:";
    line += error;
    engine::Log::Error(line);
}
}  // namespace

bool ExtendMethod::TryDoubleParse(std::string_view str, double& value) {
    std::string error;
    if (engine::fmt::ParseDouble(str, value, error)) return true;
    // Set after the failed parse, so whatever the parser left in `value` is overwritten.
    value = 0;
    ParseError(str, error);
    return false;
}

bool ExtendMethod::TryLongParse(std::string_view str, int64_t& value) {
    std::string error;
    if (engine::fmt::ParseLong(str, value, error)) return true;
    value = 0;
    ParseError(str, error);
    return false;
}

void ExtendMethod::SetPositionX(engine::Transform* t, float x) {
    // World position is set as a whole, so the current one is read first to keep y and z. The
    // local setters further down write their single coordinate directly.
    engine::Vec3 p = t->position();
    t->SetPosition({x, p.y, p.z});
}
void ExtendMethod::SetPositionY(engine::Transform* t, float y) {
    engine::Vec3 p = t->position();
    t->SetPosition({p.x, y, p.z});
}
void ExtendMethod::SetPositionZ(engine::Transform* t, float z) {
    engine::Vec3 p = t->position();
    t->SetPosition({p.x, p.y, z});
}
void ExtendMethod::SetLocalPositionX(engine::Transform* t, float x) { t->localPosition.x = x; }
void ExtendMethod::SetLocalPositionY(engine::Transform* t, float y) { t->localPosition.y = y; }
void ExtendMethod::SetLocalPositionZ(engine::Transform* t, float z) { t->localPosition.z = z; }

engine::Transform* ExtendMethod::GetWndTransform(engine::Transform* transform, const std::string& path) {
    // A null transform skips the search and ends in the same error line, under the name "null".
    engine::Transform* found = transform ? transform->Find(path) : nullptr;
    if (!found)
        engine::Log::Error("GetWndTransform node find path:" + path +
                           " transformName:" + (transform ? transform->name() : std::string("null")));
    return found;
}

void ExtendMethod::SetImage(engine::Image* image, const std::string& imageName, bool isNativeSize) {
    if (!image) return;
    SpriteConfig* table = ConfigManager::GetConfig<SpriteConfig>();
    // Without a loaded sprite table the image stays as it was, just as for an unknown name.
    if (!table) return;
    const SpriteInfo* info = table->GetConfigInfoByKey(imageName);
    if (!info) return;
    image->SetSprite(info->ImageSprite);
    if (isNativeSize) image->SetNativeSize();
}
