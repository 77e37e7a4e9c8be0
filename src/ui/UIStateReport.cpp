// The forms showing, in the order they were shown, for the driver's state report.
#include "engine/StateReport.h"
#include "ui/UI.h"

namespace {
const bool kRegistered = engine::StateReport::Add("forms", []() -> nlohmann::json {
    UI* ui = UI::Existing();
    if (!ui) return nlohmann::json::array();
    return ui->ShowingFormPaths();
}) && engine::StateReport::Add("sceneType", []() -> nlohmann::json {
    UI* ui = UI::Existing();
    return ui ? nlohmann::json(EnumName(ui->sceneType)) : nlohmann::json();
});
}  // namespace
