/*
 * Maps an event value to its text through a table indexed by that value, with "Unknown" for
 * anything outside the range.
 */
#include "core/EventEnum.h"

#include <array>

std::string_view EventName(EventEnum e) {
    // The order must follow the enumerators, because position is value: index 7 is "GoldChange".
    // One name too few would still compile and leave the last entry empty.
    static constexpr std::array<std::string_view, kEventCount> names = {
        "None", "TouchStart", "TouchMove", "TouchEnd", "TouchStartWithOutUI", "TouchMoveWithOutUI",
        "TouchEndWithOutUI", "GoldChange", "GetGold", "DiamondChange", "CreateItem", "WorkShopRecycleGold",
        "WorkShopWaitUnlock", "WorkShopUnlock", "WorkShopReset", "WorkShopLevelUp", "WorkShopStageUp",
        "WorkShopGetGold", "ShowNextLock", "DateReset", "FactoryUnlock", "FactoryWaitUnlock", "FactoryResetUp",
        "ChangeChooseFactory", "RefreshAchievement", "AchievementFinish", "RefreshTask", "TaskFinish",
        "FinisErupt", "GradeLevelUp", "RefreshTip", "FlyReward", "SpeedUpChange", "NextScene", "LastScene"};
    int i = static_cast<int>(e);
    return i >= 0 && i < kEventCount ? names[i] : std::string_view("Unknown");
}
