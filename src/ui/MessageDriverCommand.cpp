// "message TEXT": shows the toast with TEXT, as the game does for short notices.
#include "engine/DriverCommands.h"
#include "core/FormGate.h"
#include "ui/UI.h"

namespace {
const bool kRegistered = engine::DriverCommands::Add(
    "message", "message TEXT   show the toast with TEXT", [](const std::vector<std::string>& args) {
        if (args.empty()) throw engine::DriverError("usage: message TEXT");
        std::string text;
        for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
        FormGate::ShowMessage(text);
        return nlohmann::json{{"ok", true}, {"forms", UI::Instance().ShowingFormPaths()}};
    });
}  // namespace
