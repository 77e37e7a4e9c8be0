#pragma once
#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "flow/AdWatchType.h"
#include "ui/BaseUI.h"

class GiftInfo;

// A gold-product gift: its gold, paid only by watching an ad. Without an ad
// ready the button closes the popup and the gift is gone.
class UIGift : public BaseUI {
    GW_COMPONENT(UIGift)
public:
    static std::string getPath() { return "UI/UIGift"; }

    engine::Ref<engine::Text> lb_count;
    std::shared_ptr<GiftInfo> giftInfo;

    void OnShow(const FormArgs& args) override;
    void ShowSellPrize();
    void OnClick(const std::string& name) override;
    void GetGiftReward(AdWatchType type);

    void Fields(engine::FieldVisitor& v) override;

private:
    bool adPending_ = false;
    std::string text_;
};
