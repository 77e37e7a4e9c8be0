// The preview stage of the unlock popup, for the driver's state report:
// which workshop's model it shows and how far the player has turned it.
#include "engine/GameObject.h"
#include "engine/StateReport.h"
#include "world/UICamera.h"

namespace {
const bool kRegistered = engine::StateReport::Add("lockPreview", []() -> nlohmann::json {
    UICamera* stage = UICamera::Instance();
    if (!stage) return nullptr;
    nlohmann::json out = {{"id", stage->id}, {"model", static_cast<bool>(stage->childNode)}};
    if (stage->childNode) out["yaw"] = stage->childNode->transform()->localEulerAngles().y;
    return out;
});
}  // namespace
