#pragma once
#include <cstdint>
#include <string>

#include "core/BaseMonBehaviour.h"
#include "engine/ui/Text.h"

// The countdowns of the two timed boosts (auto-collect and the production
// boost): each badge shows while its boost runs, with the minutes and
// seconds left ("5m3s"; hours are not shown).
class TimeProgress : public BaseMonBehaviour {
    GW_COMPONENT(TimeProgress)
public:
    engine::Ref<engine::GameObject> AutoCollect;
    engine::Ref<engine::Text> lb_AutoTime;
    engine::Ref<engine::GameObject> Boost;
    engine::Ref<engine::Text> lb_BoostTime;

    void OnUpdate() override;
    void RefreshAutoCollectInfo();
    void RefreshBoostInfo();

    // "{0}m{1}s" with the minute (0-59) and second (0-59) parts of a span of ticks.
    static void AppendCountdown(std::string& out, int64_t remainingTicks);

    void Fields(engine::FieldVisitor& v) override;

private:
    void Refresh(int64_t endTime, engine::GameObject* badge, engine::Text* label);
    engine::Transient<std::string> buffer_;
};
