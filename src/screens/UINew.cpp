/*
 * Fills the title and text from the record of the gift handed over; without a gift or a record the
 * labels keep what they had.
 */
#include "screens/UINew.h"

#include "economy/GiftInfo.h"
#include "engine/GameObject.h"
#include "screens/UIGiftEntry.h"

void UINew::OnShow(const FormArgs& args) {
    giftInfo = UIGiftEntry::Take(args);
    if (!giftInfo) return;
    const TipNewConfigInfo* record = giftInfo->newConfigInfo;
    if (!record) {
        WarnLog("new-feature gift without its record");
        return;
    }
    if (lb_title) lb_title->SetText(record->Title);
    if (lb_Desc) lb_Desc->SetText(record->Desc);
}

// Gives up this form's share of the gift, so a closed form does not keep it alive.
void UINew::OnClose() { giftInfo = nullptr; }

void UINew::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("lb_title", lb_title);
    v("lb_Desc", lb_Desc);
}
