// "form open PATH [KIND]" / "form close PATH": the automation driver opens and
// closes a form by its template path, as the main screen's buttons do. With a
// gift KIND (Tip, New, GoldProduct, Gift) a new gift of that kind joins the
// gift queue first and the form opens with it, as a tap on the main screen's
// gift list does.
#include <memory>

#include "core/EnumNames.h"
#include "core/EventManager.h"
#include "engine/DriverCommands.h"
#include "economy/GiftInfo.h"
#include "economy/GiftMgr.h"
#include "ui/UI.h"

namespace {

const char* kUsage = "form open PATH [Tip|New|GoldProduct|Gift] | form close PATH";

nlohmann::json FormCommand(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3 || (args[0] != "open" && args[0] != "close") ||
        (args[0] == "close" && args.size() != 2))
        throw engine::DriverError(std::string("usage: ") + kUsage);
    UI& ui = UI::Instance();
    const std::string& path = args[1];
    if (args[0] == "close") {
        if (!ui.GetFormByPath(path)) throw engine::DriverError("form '" + path + "' has never been opened");
        ui.CloseFormByPath(path);
        return {{"ok", true}, {"forms", ui.ShowingFormPaths()}};
    }
    FormArgs formArgs;
    if (args.size() == 3) {
        std::optional<GiftType> kind = EnumParse<GiftType>(args[2]);
        if (!kind || *kind == GiftType::None)
            throw engine::DriverError("form open: '" + args[2] + "' is not a gift kind (Tip, New, GoldProduct, Gift)");
        auto gift = std::make_shared<GiftInfo>(*kind);
        GiftMgr::Instance().giftList.push_back(gift);
        EventManager::Instance().EmitEvent(EventEnum::RefreshTip);
        formArgs.push_back(gift.get());
    }
    if (!ui.ShowFormByPath(path, formArgs)) throw engine::DriverError("form open: no form at '" + path + "'");
    return {{"ok", true}, {"forms", ui.ShowingFormPaths()}};
}

[[maybe_unused]] const bool kRegistered = engine::DriverCommands::Add("form", kUsage, FormCommand);

}  // namespace
