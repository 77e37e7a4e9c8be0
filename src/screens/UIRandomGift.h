#pragma once
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "flow/AdWatchType.h"
#include "ui/BaseUI.h"

class GiftInfo;

// A gold gift: its gold at once, or the gold times the ad ratio for watching
// an ad. The direct button only comes after two seconds.
class UIRandomGift : public BaseUI {
    GW_COMPONENT(UIRandomGift)
public:
    static std::string getPath() { return "UI/UIRandomGift"; }

    static constexpr float kDirectDelay = 2.0f;

    engine::Ref<engine::Text> lb_count;
    engine::Ref<engine::Text> lb_ADcount;
    engine::Ref<engine::GameObject> btnOK;
    std::shared_ptr<GiftInfo> giftInfo;
    engine::RoutineHandle coDelay;

    void OnShow(const FormArgs& args) override;
    void ShowSellPrize();
    void OnClick(const std::string& name) override;
    void GetGiftReward(AdWatchType type);
    void ShowGoldEffect();
    void OnClose() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    static engine::Routine DelayShowBtn(engine::Ref<UIRandomGift> self);
    void StopDelay();
    // Pays `amount` once per gift; false when this gift was paid already.
    bool Pay(double amount);

    bool adPending_ = false;
    std::string text_;
};
