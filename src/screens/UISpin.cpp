/*
 * Runs the prize wheel: labels the segments from the spin records, turns the wheel after a
 * rewarded ad and pays the drawn segment. The result is fixed before the wheel moves:
 * StartTurnWheel draws rollID and works out the angle that brings this segment under the pointer,
 * and the end of the turn calls GetReward, which pays by rollID and not by the angle. GetReward
 * also notes the payment in lastPayout_, which the state report gives out beside the segment read
 * back from the angle, so the two can be compared.
 */
#include "screens/UISpin.h"

#include <cmath>

#include "core/ConfigManager.h"
#include "core/ExtendMethod.h"
#include "core/FormGate.h"
#include "core/SpinConfig.h"
#include "economy/BigNumber.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/StateReport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/AdManager.h"
#include "screens/UIRewardBurst.h"
#include "ui/UI.h"

namespace {

// Registered during static initialisation, while the function runs when a report is asked for. It
// gives null without a UI or the wheel's form. stoppedOnDrawn also needs rollID above 0, so it is
// false before a first draw.
[[maybe_unused]] const bool kStateRegistered = engine::StateReport::Add("spin", []() -> nlohmann::json {
    UI* ui = UI::Existing();
    auto* spin = ui ? dynamic_cast<UISpin*>(ui->GetFormByPath(UISpin::getPath())) : nullptr;
    if (!spin) return nullptr;
    const UISpin::Payout& paid = spin->LastPayout();
    return {{"turning", spin->Turning()},
            {"rollID", spin->rollID},
            {"underPointer", spin->SegmentUnderPointer()},
            {"stoppedOnDrawn", !spin->Turning() && spin->rollID > 0 && spin->SegmentUnderPointer() == spin->rollID},
            {"lastPaid",
             {{"segment", paid.segment},
              {"gold", paid.gold},
              {"diamonds", paid.diamonds},
              {"label", paid.label},
              {"walletRose", paid.walletRose},
              {"labelMatches", paid.labelMatches}}}};
});

// Null when the table or the record is absent; callers then leave the segment alone or pay
// nothing.
const SpinInfo* Record(int id) {
    SpinConfig* table = ConfigManager::GetConfig<SpinConfig>();
    return table ? table->GetConfigInfoByKey(id) : nullptr;
}

}  // namespace

// The inverse of the angle worked out in StartTurnWheel. The added 30 is half a segment, so a
// segment counts from 30 degrees before its centre to 30 after. With initAngle 30 and the wheel at
// 100: 100 + 30 + 30 = 160, 160 / 60 gives 2, so segment 3.
int UISpin::SegmentUnderPointer() const {
    if (!actionTarget) return 0;
    // Segment k rests under the pointer at 60 (k - 1) - initAngle degrees, 60 degrees wide.
    float a = std::fmod(actionTarget->localEulerAngles().z + initAngle + 30.f, 360.f);
    // fmod keeps the sign of its input, so a negative angle is moved up into range.
    if (a < 0.f) a += 360.f;
    // Adding 360 to a tiny negative float can round to exactly 360, which would give index 6; % 6
    // brings it back to segment 1.
    return static_cast<int>(a / 60.f) % 6 + 1;
}

// The index counts from 0, one below the segment's number.
engine::Transform* UISpin::SegmentImage(int index) const {
    engine::Transform* wheel = actionTarget.get();
    if (!wheel || index < 0 || index >= wheel->childCount()) return nullptr;
    return wheel->GetChild(index)->Find("Image");
}

void UISpin::OnShow(const FormArgs&) {
    if (btnHire) btnHire->interactable = true;
    engine::Transform* wheel = actionTarget.get();
    if (!wheel) return;
    for (int i = 0; i < wheel->childCount(); ++i) {
        // Records count from 1 and children from 0, so child 0 shows record 1. A child without a
        // record keeps its look.
        const SpinInfo* r = Record(i + 1);
        if (!r) continue;
        engine::GameObject* segment = wheel->GetChild(i)->gameObject();
        engine::Text* label = segment->GetComponentInChildren<engine::Text>(true);
        engine::Transform* picture = SegmentImage(i);
        engine::Image* image = picture ? picture->gameObject()->GetComponent<engine::Image>() : nullptr;
        text_.clear();
        if (r->RewardEnum == RewardEnum::Earnings) {
            ExtendMethod::SetImage(image, "Gold", true);
            MathSelf::BigNumber(FactoryMgr::Instance().GetAllWorkSpeed() * r->RewardValue).AppendTo(text_);
        } else if (r->RewardEnum == RewardEnum::Diamond) {
            ExtendMethod::SetImage(image, "Diamond", true);
            engine::fmt::AppendFormat(text_, "{0}", r->RewardValue);
        } else {
            // Another kind of reward leaves the segment as it is, and GetReward pays nothing for
            // it.
            continue;
        }
        if (label) label->SetText(text_);
    }
}

void UISpin::OnClick(const std::string& name) {
    if (name == "btnHire") {
        if (Turning() || adPending_) return;
        AdManager& ads = AdManager::Instance();
        const bool asked = ads.RewardReady();
        engine::Ref<UISpin> self(this);
        ads.ShowRewardAd(
            AdWatchType::TurnTable,
            [self](AdWatchType type) {
                if (UISpin* spin = self.get()) spin->StartTurnWheel(type);
            },
            true,
            [self] {
                if (UISpin* spin = self.get()) spin->adPending_ = false;
                FormGate::ShowMessage(AdManager::kFailedMessage);
            });
        adPending_ = asked;
    } else if (name == "btnClose") {
        // During a turn this button does not close the form but moves the turn forward in time;
        // once the wheel stands, a tap closes it.
        if (Turning())
            tweener->Goto(kFastForwardTo, true);
        else
            CloseForm();
    } else {
        BaseUI::OnClick(name);
    }
}

void UISpin::StartTurnWheel(AdWatchType) {
    adPending_ = false;
    engine::Transform* wheel = actionTarget.get();
    // A second turn would replace rollID while the first is still on its way to being paid.
    if (!wheel || Turning()) return;
    if (btnHire) btnHire->interactable = false;
    // Five outcomes: with segments 60 degrees apart a sixth segment is never drawn.
    rollID = engine::Random::Range(1, 6);
    // Stops the wheel off centre but inside the segment: the jitter stays within 25 degrees and
    // the edge is 30 away.
    const int jitter = engine::Random::Range(-25, 25);
    // Segment 3 with initAngle 30 and jitter 10 gives 120 - 30 + 10 = 100.
    endAngle = static_cast<float>(rollID * 60 - 60) - initAngle + static_cast<float>(jitter);
    Log(engine::fmt::Format("rollID:{0} endAngle:{1}", rollID, endAngle));

    // The start angle is brought into 0 to 360. In the target below the two z terms cancel,
    // leaving endAngle + 1080: for 100 that is 1180, the same resting place with three full turns
    // added.
    float z = std::fmod(wheel->localEulerAngles().z, 360.f);
    if (z < 0.f) z += 360.f;
    engine::Ref<UISpin> self(this);
    *tweener = engine::Tween::LocalRotate(wheel, {0.f, 0.f, z + (endAngle - z + 1080.f)}, kTurnTime,
                                          engine::RotateMode::FastBeyond360)
                   .OnComplete([self] {
                       if (UISpin* spin = self.get()) spin->GetReward();
                   });
}

void UISpin::GetReward() {
    *tweener = engine::Tween();
    // Enabled before the record is looked up, so the wheel can be used again even when there is
    // nothing to pay.
    if (btnHire) btnHire->interactable = true;
    const SpinInfo* r = Record(rollID);
    if (!r) return;
    engine::Transform* picture = SegmentImage(rollID - 1);
    // The coins start from the segment's picture, or from the form's own position when it has
    // none.
    const engine::Vec3 start = picture ? picture->position() : transform()->position();
    PlayerManager& player = PlayerManager::Instance();
    // Kept so that walletRose can tell whether the paid currency rose by exactly the amount and
    // the other stayed the same.
    const double goldBefore = player.Gold();
    const int diamondsBefore = player.Diamond();
    lastPayout_ = {};
    lastPayout_.segment = rollID;
    // The label is what the player was promised; it is noted here to be compared with what is
    // paid.
    if (engine::Transform* wheel = actionTarget.get(); wheel && rollID - 1 < wheel->childCount())
        if (auto* label = wheel->GetChild(rollID - 1)->gameObject()->GetComponentInChildren<engine::Text>(true))
            lastPayout_.label = label->text();
    if (r->RewardEnum == RewardEnum::Earnings) {
        // The work speed is read again now, not taken from when the wheel opened. A speed of 50
        // and a value of 600 pay 30000; if the speed has changed since OnShow, the amount can
        // differ from the label and labelMatches turns false.
        const double amount = FactoryMgr::Instance().GetAllWorkSpeed() * r->RewardValue;
        Log("奖励为:" + MathSelf::BigNumber(amount).ToString() + "钱");
        player.SetGold(player.Gold() + amount);
        lastPayout_.gold = amount;
        // Compared as formatted text, so amounts that BigNumber writes alike count as equal.
        lastPayout_.labelMatches = lastPayout_.label == MathSelf::BigNumber(amount).ToString();
        lastPayout_.walletRose = player.Gold() == goldBefore + amount && player.Diamond() == diamondsBefore;
        UIRewardBurst::Gold(start);
    } else if (r->RewardEnum == RewardEnum::Diamond) {
        Log(engine::fmt::Format("奖励为:{0}钻石", r->RewardValue));
        player.SetDiamond(player.Diamond() + r->RewardValue);
        lastPayout_.diamonds = r->RewardValue;
        lastPayout_.labelMatches = lastPayout_.label == std::to_string(r->RewardValue);
        lastPayout_.walletRose = player.Diamond() == diamondsBefore + r->RewardValue && player.Gold() == goldBefore;
        UIRewardBurst::Diamonds(start);
    }
}

// Ends a turn still running and drops its tween, so nothing goes on moving the wheel of a closed
// form.
void UISpin::OnClose() {
    if (Turning()) tweener->Kill();
    *tweener = engine::Tween();
    // StartTurnWheel disabled the button, and a turn cut short may not reach GetReward to enable
    // it.
    if (btnHire) btnHire->interactable = true;
}

void UISpin::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("actionTarget", actionTarget);
    v("btnHire", btnHire);
    v("initAngle", initAngle);
}
