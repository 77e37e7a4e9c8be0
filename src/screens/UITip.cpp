/*
 * Keeps the gift taken from the show arguments and stops btnOK clicks before the base form's
 * handler, which gets the others.
 */
#include "screens/UITip.h"

#include "economy/GiftInfo.h"
#include "engine/GameObject.h"
#include "screens/UIGiftEntry.h"

void UITip::OnShow(const FormArgs& args) { giftInfo = UIGiftEntry::Take(args); }

void UITip::OnClick(const std::string& name) {
    if (name == "btnOK") return;
    BaseUI::OnClick(name);
}
