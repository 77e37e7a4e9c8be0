#pragma once
#include <string>

#include "core/ConfigEnums.h"
#include "economy/FlyRewardType.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/AdWatchType.h"
#include "ui/BaseUI.h"

// The bonus popup of the flying icon: free gold, automatic collection or a
// production speed-up, each for watching an ad. Closing it without the ad
// forfeits the bonus and lets the next flight come.
class UIFlyReward : public BaseUI {
    GW_COMPONENT(UIFlyReward)
public:
    static std::string getPath() { return "UI/UIFlyReward"; }

    FlyRewardType currentType = FlyRewardType::None;
    engine::Ref<engine::Text> lb_title;
    engine::Ref<engine::Text> lb_reward;
    engine::Ref<engine::Text> lb_Desc;
    engine::Ref<engine::Text> lb_boost;
    engine::Ref<engine::GameObject> image_speed;
    engine::Ref<engine::GameObject> image_coin;
    engine::Ref<engine::GameObject> image_autoCollect;
    engine::Ref<engine::GameObject> btnCollect;
    engine::Ref<engine::GameObject> btnBoost;
    engine::Ref<engine::GameObject> btnAutoCollect;

    void OnShow(const FormArgs& args) override;
    void OnClick(const std::string& name) override;
    void OnAdFinish(AdWatchType adWatchType);
    void OnClose() override;

    // Seconds the research item of `type` (factory 0) adds to a flying bonus:
    // Profit x level x 60 in single precision, truncated; 0 without its row.
    static int ResearchBonusSeconds(UpgradeType upgradeType);

    void Fields(engine::FieldVisitor& v) override;

private:
    void Ask(AdWatchType type);

    bool adPending_ = false;
    // This showing has paid its bonus already.
    bool rewarded_ = false;
    std::string text_;
};
