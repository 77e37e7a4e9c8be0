/*
 * Draws one research item and raises its level for gold, diamonds or a watched ad. The row stores
 * only the item's key as its identity and asks UpgradeMgr for the item again before acting.
 * RefreshInfo sets the labels and decides which buttons are offered. Buy checks the price, raises
 * the level and then charges, while WatchAd remembers the key and leaves the level to a callback.
 * Because rows are reused, that callback may find the row showing a different item.
 */
#include "screens/UIUpgradeChild.h"

#include "core/FormGate.h"
#include "economy/BigNumber.h"
#include "economy/PlayerManager.h"
#include "economy/UpgradeMgr.h"
#include "engine/Format.h"
#include "flow/AdManager.h"

namespace {

// These types hold their values in minutes; the others are treated as fractions and printed as
// percentages.
bool IsMinutes(UpgradeType t) { return t == UpgradeType::AutoCollectTime || t == UpgradeType::SpeedTime; }

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

// Skips SetActive when nothing changes, which matters because rows are redrawn on every balance
// change.
void SetShown(engine::GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->SetActive(shown);
}

}  // namespace

void UIUpgradeChild::RefreshInfo(std::string key) {
    // The key must be stored first: the lookup below reads info, and key is empty or unspecified
    // after the move.
    info = std::move(key);
    upgradeInfo = UpgradeMgr::Instance().GetUpgradeInfo(info);
    if (!upgradeInfo) return;  // the manager has logged the missing key
    const UpgradeConfigInfo* c = upgradeInfo->ConfigInfo();
    const UpgradeType t = upgradeInfo->Type();
    const int level = upgradeInfo->Level();

    text_.clear();
    engine::fmt::AppendFormat(text_, "LEVEL {0}", level);
    SetText(lb_level.get(), text_);

    if (c) {
        SetText(lb_Title.get(), c->Title);
        if (image) image->SetSprite(c->Sprite);

        // Formatted in two steps: the profit becomes text, then that text fills the slot in the
        // description. A profit of 0.25 enters it as 25 percent, or 5 as "5 min".
        part_.clear();
        engine::fmt::AppendFormat(part_, IsMinutes(t) ? "{0} min" : "{0:p0}", c->Profit);
        text_.clear();
        engine::fmt::AppendFormat(text_, c->Desc, part_);
        SetText(lb_Desc.get(), text_);
    }

    const float addition = upgradeInfo->GetAddition();
    text_.clear();
    if (IsMinutes(t))
        engine::fmt::AppendFormat(text_, "+{0} min", addition);
    else if (t == UpgradeType::UpgradeCost)
        engine::fmt::AppendFormat(text_, "-{0:p0}", addition);
    else
        engine::fmt::AppendFormat(text_, "+{0:p0}", addition);
    SetText(lb_addition.get(), text_);

    const int maxLevel = c ? c->MaxLevel : 0;
    // Level 5 of 20 fills a quarter of the bar. Without a config the maximum counts as 0, so the
    // bar is full and the row falls into the finished state below, with nothing to buy.
    if (slider) slider->fillAmount = maxLevel != 0 ? static_cast<float>(level) / static_cast<float>(maxLevel) : 1.f;

    if (level >= maxLevel) {
        if (btnUpgrade) SetShown(btnUpgrade->gameObject(), false);
        SetShown(btnAds.get(), false);
        SetShown(over.get(), true);
        // Leaves before the price is worked out, since there is no next level to pay for.
        return;
    }

    const double cost = upgradeInfo->GetCost();
    text_.clear();
    MathSelf::BigNumber(cost).AppendTo(text_);
    SetText(lb_prize.get(), text_);
    SetShown(over.get(), false);
    if (btnUpgrade) SetShown(btnUpgrade->gameObject(), true);
    SetText(lb_adContent.get(), "LEVEL+1");

    PlayerManager& player = PlayerManager::Instance();
    bool affordable = false;
    const UpGrades grade = c ? c->Grades : UpGrades::None;
    // The ad is offered only for common research the player can't afford. Epic research never
    // shows it, and a grade of neither kind stays unaffordable.
    if (grade == UpGrades::Epic) {
        affordable = player.CheckEnoughCount(PrizeType::Diamond, cost, false);
        SetShown(btnAds.get(), false);
    } else if (grade == UpGrades::Common) {
        affordable = player.CheckEnoughCount(PrizeType::Gold, cost, false);
        SetShown(btnAds.get(), !affordable);
    }
    SetShown(unactive.get(), !affordable);
    if (btnUpgrade) btnUpgrade->interactable = affordable;
}

// Raises the level with no check of price or maximum; callers must do both where they apply.
void UIUpgradeChild::UpGrade() {
    if (UpgradeInfo* item = Current()) item->SetLevel(item->Level() + 1);
}

void UIUpgradeChild::UpGrade(AdWatchType) {
    // Cleared before any early return, so the ad button works again even when no level is given.
    adPending_ = false;
    // The row may show another item by now (rows are reused as the list
    // scrolls): the level goes to the item the ad was watched for.
    if (!adKey_.empty() && adKey_ != info) {
        // The item is raised directly, because UpGrade() would act on the one the row shows now.
        // It may have reached its top meanwhile, hence the second check.
        UpgradeInfo* item = UpgradeMgr::Instance().GetUpgradeInfo(adKey_);
        if (item && !AtMaxLevel(*item)) item->SetLevel(item->Level() + 1);
        return;
    }
    UpgradeInfo* item = Current();
    // Bought up to the top while the ad played: there is no level left to give.
    if (!item || AtMaxLevel(*item)) return;
    UpGrade();
}

void UIUpgradeChild::OnClick(const std::string& name) {
    // Clicks are matched against the names of the actual button objects, so renaming them in the
    // template needs no change here.
    if (btnUpgrade && name == btnUpgrade->name()) {
        Buy();
        return;
    }
    if (btnAds && name == btnAds->name) {
        WatchAd();
        return;
    }
    BaseMonBehaviour::OnClick(name);
}

void UIUpgradeChild::Buy() {
    UpgradeInfo* item = Current();
    if (!item || AtMaxLevel(*item)) return;
    const UpgradeConfigInfo* c = item->ConfigInfo();
    // The cost is read before the level goes up; read afterwards, GetCost() could give the price
    // of the following level. The config needs no null check, as Current() has made sure of it.
    const double cost = item->GetCost();
    PlayerManager& player = PlayerManager::Instance();
    if (c->Grades == UpGrades::Epic) {
        if (!player.CheckEnoughCount(PrizeType::Diamond, cost, false)) return;
        UpGrade();
        player.SetDiamond(player.Diamond() - static_cast<int>(cost));
    } else if (c->Grades == UpGrades::Common) {
        if (!player.CheckEnoughCount(PrizeType::Gold, cost, false)) return;
        UpGrade();
        player.SetGold(player.Gold() - cost);
    }
}

void UIUpgradeChild::WatchAd() {
    if (adPending_) return;
    AdManager& ads = AdManager::Instance();
    // Asked before the call, so that adPending_ is set only if an ad was ready. With none ready
    // the flag stays false and the player can tap again.
    const bool asked = ads.RewardReady();
    adKey_ = info;
    engine::Ref<UIUpgradeChild> self(this);
    ads.ShowRewardAd(
        AdWatchType::UpGrade,
        [self](AdWatchType type) {
            if (UIUpgradeChild* row = self.get()) row->UpGrade(type);
        },
        true,
        [self] {
            // The row may be gone when the ad fails; the message is shown either way.
            if (UIUpgradeChild* row = self.get()) row->adPending_ = false;
            FormGate::ShowMessage(AdManager::kFailedMessage);
        });
    adPending_ = asked;
}

// Looks the item up again by key instead of relying on the stored pointer. Gives null for an
// unbound row, an unknown key or an item without config, so callers can use ConfigInfo() freely.
UpgradeInfo* UIUpgradeChild::Current() {
    if (info.empty()) return nullptr;
    upgradeInfo = UpgradeMgr::Instance().GetUpgradeInfo(info);
    return upgradeInfo && upgradeInfo->ConfigInfo() ? upgradeInfo : nullptr;
}

bool UIUpgradeChild::AtMaxLevel(const UpgradeInfo& item) const {
    return item.ConfigInfo() && item.Level() >= item.ConfigInfo()->MaxLevel;
}

void UIUpgradeChild::Fields(engine::FieldVisitor& v) {
    ListView_Child<std::string>::Fields(v);
    v("lb_level", lb_level);
    v("lb_Title", lb_Title);
    v("lb_Desc", lb_Desc);
    v("lb_prize", lb_prize);
    v("lb_addition", lb_addition);
    v("lb_adContent", lb_adContent);
    v("slider", slider);
    v("btnAds", btnAds);
    v("unactive", unactive);
    v("btnUpgrade", btnUpgrade);
    v("over", over);
    v("image", image);
}
