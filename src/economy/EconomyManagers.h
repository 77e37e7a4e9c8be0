#pragma once

// The eight model managers as the game starts and drives them. Everything
// that runs the model (the game manager, the balance simulator, tests) goes
// through here so that the order is written once.
class EconomyManagers {
public:
    // Init() of PlayerManager, FactoryMgr, AchievementMgr, UpgradeMgr,
    // TaskManager, GiftMgr, FlyGoldMgr and StoreManager, in this order.
    static void InitAll();
    // One frame of play: FactoryMgr, GiftMgr, FlyGoldMgr, TaskManager.
    static void TickAll();
};
