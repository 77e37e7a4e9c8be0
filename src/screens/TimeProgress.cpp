/*
 * Redraws both boost countdowns every frame from the end times held by FactoryMgr, so an extended
 * boost shows without any event. Both go through Refresh, which compares the end time with the
 * clock, switches the badge and writes the label.
 */
#include "screens/TimeProgress.h"

#include "economy/FactoryMgr.h"
#include "engine/Clock.h"
#include "engine/Format.h"
#include "engine/GameObject.h"

void TimeProgress::OnUpdate() {
    RefreshAutoCollectInfo();
    RefreshBoostInfo();
}

void TimeProgress::AppendCountdown(std::string& out, int64_t remaining) {
    const int64_t seconds = remaining / engine::kTicksPerSecond;
    // Whole seconds are cut, not rounded, and full hours drop out: 3723 seconds is 62 minutes and
    // 3 seconds, shown as "2m3s".
    engine::fmt::AppendFormat(out, "{0}m{1}s", static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

void TimeProgress::Refresh(int64_t endTime, engine::GameObject* badge, engine::Text* label) {
    const int64_t now = engine::Clock::Now();
    const bool running = now < endTime;
    // Runs every frame, so SetActive is called only when the state really changes.
    if (badge && badge->activeSelf() != running) badge->SetActive(running);
    // Once the boost is over the label keeps its last text.
    if (!running || !label) return;
    std::string& s = *buffer_;
    s.clear();
    AppendCountdown(s, endTime - now);
    label->SetText(s);
}

void TimeProgress::RefreshAutoCollectInfo() {
    Refresh(FactoryMgr::Instance().AutoCollectEndTime(), AutoCollect.get(), lb_AutoTime.get());
}

void TimeProgress::RefreshBoostInfo() {
    Refresh(FactoryMgr::Instance().SpeedUpEndTime(), Boost.get(), lb_BoostTime.get());
}

void TimeProgress::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("AutoCollect", AutoCollect);
    v("lb_AutoTime", lb_AutoTime);
    v("Boost", Boost);
    v("lb_BoostTime", lb_BoostTime);
}
