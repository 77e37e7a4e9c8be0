#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "flow/AdWatchType.h"
#include "ui/BaseUI.h"

class WorkShop;

// The stage-up offer of a workshop at level 25: watching an ad raises its
// stage (level back to 1, production times the new stage + 1). There is no
// way to pay for it; closing the popup leaves the workshop as it is.
class UIResetWorkShop : public BaseUI {
    GW_COMPONENT(UIResetWorkShop)
public:
    static std::string getPath() { return "UI/UIResetWorkShop"; }

    engine::Ref<engine::Text> txtCurStage;
    engine::Ref<engine::Text> txtNextStage;
    engine::Ref<engine::Text> txtProfit;
    // The workshop offered; kept until a show names another.
    ::WorkShop* workShop = nullptr;

    void OnShow(const FormArgs& args) override;
    void Refresh();
    void OnClick(const std::string& name) override;
    void GetADUpStageReward(AdWatchType adWatchType);

    bool AdPending() const { return adPending_; }

    void Fields(engine::FieldVisitor& v) override;

private:
    // An ad was asked for and has not ended yet: more taps ask for nothing.
    bool adPending_ = false;
    // This showing has paid its stage already.
    bool rewarded_ = false;
    std::string text_;
    std::string next_;
};
