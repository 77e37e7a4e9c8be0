/*
 * Closes the top popup the way a player would and adds a driver command that presses a key by
 * name. Closing tries a clickable button from the popup's own list, then a clickable "btnClose"
 * found in its tree, and calls CloseForm itself only when neither exists.
 */
#include "screens/UIMainBackKey.h"

#include "engine/DriverCommands.h"
#include "engine/GameObject.h"
#include "engine/input/Keys.h"
#include "ui/UI.h"

namespace {

// Depth first; an inactive object hides its whole subtree from the search. A btnClose that cannot
// be clicked does not end the search.
engine::Button* FindCloseButton(engine::Transform* t) {
    if (!t || !t->gameObject()->activeInHierarchy()) return nullptr;
    if (t->gameObject()->name == "btnClose")
        if (auto* b = t->GetComponent<engine::Button>(); b && b->IsClickable()) return b;
    for (int i = 0; i < t->childCount(); ++i)
        if (engine::Button* b = FindCloseButton(t->GetChild(i))) return b;
    return nullptr;
}

}  // namespace

BaseUI* UIMainBackKey::TopPopup() {
    BaseUI* top = nullptr;
    for (const auto& ref : UI::Instance().showUIList) {
        BaseUI* form = ref.get();
        if (!form || !form->isShowBg || !form->gameObject()->activeInHierarchy()) continue;
        // With >= a later entry replaces an equal one: layers 2, 3, 3 give the second 3.
        if (!top || static_cast<int>(form->layer) >= static_cast<int>(top->layer)) top = form;
    }
    return top;
}

bool UIMainBackKey::CloseTopPopup() {
    BaseUI* popup = TopPopup();
    if (!popup) return false;
    // The answer is the click's own result; the later ways are not tried after it.
    for (const auto& b : popup->addCloseBtnListenerList)
        if (b && b->IsClickable()) return b->Click();
    if (engine::Button* close = FindCloseButton(popup->transform())) return close->Click();
    popup->CloseForm();
    return true;
}

namespace {
const bool kRegistered = engine::DriverCommands::Add(
    "key", "key NAME       press a key the game reads: back (Android back / Escape), f1",
    [](const std::vector<std::string>& args) {
        if (args.size() != 1) throw engine::DriverError("usage: key NAME (back, f1)");
        engine::Keys::Key key;
        if (!engine::Keys::FromName(args[0], key))
            throw engine::DriverError("key: unknown key '" + args[0] + "' (known: back, f1)");
        engine::Keys::Press(key);
        return nlohmann::json{{"ok", true}, {"key", engine::Keys::Name(key)}};
    });
}  // namespace
