#pragma once
#include <string>

#include "flow/AdWatchType.h"
#include "engine/ui/Text.h"
#include "ui/BaseUI.h"

// The offline earnings popup: the gold the factories made while the game
// was closed, collected plainly, multiplied after a rewarded ad, or
// multiplied for diamonds. Each way pays once and closes the popup.
class UIOffline : public BaseUI {
    GW_COMPONENT(UIOffline)
public:
    static std::string getPath() { return "UI/UIOffline"; }

    engine::Ref<engine::Text> lb_money;
    double money = 0;
    engine::Ref<engine::Transform> startNode;
    engine::Ref<engine::Text> lb_adRatio;
    engine::Ref<engine::Text> lb_diamondRatio;
    engine::Ref<engine::Text> lb_diamondCost;

    void Awake() override;
    // args[0]: the offline gold (any number).
    void OnShow(const FormArgs& args) override;
    void OnClick(const std::string& name) override;

    void ShowGoldAction();
    void GetADOfflineReward(AdWatchType adWatchType);
    void GetDiamondReward();

    // True once this showing has paid: later taps (a double tap, a tap while
    // the popup closes) pay nothing more.
    bool paid() const { return paid_; }

    void Fields(engine::FieldVisitor& v) override;

private:
    void WriteFixedLabels();
    bool fixedLabelsWritten_ = false;
    bool paid_ = false;
    bool adPending_ = false;
};
