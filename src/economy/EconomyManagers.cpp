/*
 * Starts the economy's singletons one after another and steps those with per-frame work. Each call
 * finishes before the next begins, so within a frame the gift, flying-gold and task steps see what
 * the factory step has already changed.
 */
#include "economy/EconomyManagers.h"

#include "economy/AchievementMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/FlyGoldMgr.h"
#include "economy/GiftMgr.h"
#include "economy/PlayerManager.h"
#include "economy/StoreManager.h"
#include "economy/TaskManager.h"
#include "economy/UpgradeMgr.h"

void EconomyManagers::InitAll() {
    PlayerManager::Instance().Init();
    FactoryMgr::Instance().Init();
    AchievementMgr::Instance().Init();
    UpgradeMgr::Instance().Init();
    TaskManager::Instance().Init();
    GiftMgr::Instance().Init();
    FlyGoldMgr::Instance().Init();
    StoreManager::Instance().Init();
}

void EconomyManagers::TickAll() {
    FactoryMgr::Instance().OnUpdate();
    GiftMgr::Instance().OnUpdate();
    FlyGoldMgr::Instance().OnUpdate();
    TaskManager::Instance().OnUpdate();
}
