#pragma once
#include <string>

#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "flow/AdWatchType.h"
#include "ui/BaseUI.h"

// The prize wheel. Every turn costs one rewarded ad; the outcome is drawn at
// random, the wheel turns three full turns plus the way to the drawn segment,
// and the prize (seconds of all factories' production as gold, or diamonds)
// is paid when it stops.
class UISpin : public BaseUI {
    GW_COMPONENT(UISpin)
public:
    static std::string getPath() { return "UI/UISpin"; }

    static constexpr float kTurnTime = 3.0f;
    // "btnClose" during a turn jumps here, just before the end.
    static constexpr float kFastForwardTo = 2.9f;

    // The wheel; its children, in order, are the segments 1, 2, 3, ...
    engine::Ref<engine::Transform> actionTarget;
    engine::Ref<engine::Button> btnHire;
    engine::Transient<engine::Tween> tweener;
    float initAngle = 0.f;
    float endAngle = 0.f;
    int rollID = 0;

    void OnShow(const FormArgs& args) override;
    void OnClick(const std::string& name) override;
    void StartTurnWheel(AdWatchType adWatchType);
    void GetReward();
    void OnClose() override;

    bool Turning() const { return tweener->IsActive(); }
    // The segment under the pointer at the wheel's current angle (1-based).
    int SegmentUnderPointer() const;

    // What the last turn paid, for the automation driver's state report.
    struct Payout {
        int segment = 0;
        double gold = 0;
        int diamonds = 0;
        std::string label;       // the segment's label when it was paid
        bool walletRose = false; // the balance went up by exactly the prize
        bool labelMatches = false; // the label reads the amount paid
    };
    const Payout& LastPayout() const { return lastPayout_; }

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Transform* SegmentImage(int index) const;

    // An ad was asked for and has not ended yet.
    bool adPending_ = false;
    std::string text_;
    Payout lastPayout_;
};
