#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/AdWatchType.h"
#include "ui/ListView_Child.h"

class UpgradeInfo;

// One research row: level, title, what a level gives, the bonus so far, the
// progress towards the last level and the price, with a buy button and, for a
// common item the player cannot afford yet, a watch-an-ad button that gives
// one level for free.
class UIUpgradeChild : public ListView_Child<std::string> {
    GW_COMPONENT(UIUpgradeChild)
public:
    engine::Ref<engine::Text> lb_level;
    engine::Ref<engine::Text> lb_Title;
    engine::Ref<engine::Text> lb_Desc;
    engine::Ref<engine::Text> lb_prize;
    engine::Ref<engine::Text> lb_addition;
    engine::Ref<engine::Text> lb_adContent;
    engine::Ref<engine::Image> slider;
    engine::Ref<engine::GameObject> btnAds;
    engine::Ref<engine::GameObject> unactive;
    engine::Ref<engine::Button> btnUpgrade;
    engine::Ref<engine::GameObject> over;
    engine::Ref<engine::Image> image;
    UpgradeInfo* upgradeInfo = nullptr;

    // `key`: the research item's save key.
    void RefreshInfo(std::string key) override;
    // One level more, without paying.
    void UpGrade();
    // The ad's reward: one level more.
    void UpGrade(AdWatchType adWatchType);
    void OnClick(const std::string& name) override;

    void Fields(engine::FieldVisitor& v) override;

private:
    void Buy();
    void WatchAd();
    // The item behind this row now (the research manager may have rebuilt its items).
    UpgradeInfo* Current();
    bool AtMaxLevel(const UpgradeInfo& item) const;

    // Label texts are built here so a refresh reuses the same storage.
    std::string text_;
    std::string part_;
    // An ad was asked for and has not ended yet: more taps ask for nothing.
    bool adPending_ = false;
    std::string adKey_;
};
