/*
 * Numbers the events that code can subscribe to and emit; the values run without gaps from 0, so
 * they double as array indexes.
 */
#pragma once
#include <string_view>

enum class EventEnum {
    None = 0,
    TouchStart = 1,
    TouchMove = 2,
    TouchEnd = 3,
    TouchStartWithOutUI = 4,
    TouchMoveWithOutUI = 5,
    TouchEndWithOutUI = 6,
    GoldChange = 7,
    GetGold = 8,
    DiamondChange = 9,
    CreateItem = 10,
    WorkShopRecycleGold = 11,
    WorkShopWaitUnlock = 12,
    WorkShopUnlock = 13,
    WorkShopReset = 14,
    WorkShopLevelUp = 15,
    WorkShopStageUp = 16,
    WorkShopGetGold = 17,
    ShowNextLock = 18,
    DateReset = 19,
    FactoryUnlock = 20,
    FactoryWaitUnlock = 21,
    FactoryResetUp = 22,
    ChangeChooseFactory = 23,
    RefreshAchievement = 24,
    AchievementFinish = 25,
    RefreshTask = 26,
    TaskFinish = 27,
    FinisErupt = 28,
    GradeLevelUp = 29,
    RefreshTip = 30,
    FlyReward = 31,
    SpeedUpChange = 32,
    NextScene = 33,
    LastScene = 34,
};

/* One more than the highest value, 34 + 1. The name table and the slot array of EventManager take
   their size from it, so a new enumerator needs a higher count here. */
constexpr int kEventCount = 35;

std::string_view EventName(EventEnum e);
