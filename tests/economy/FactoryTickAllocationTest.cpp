#include <cstdlib>
#include <new>

#include "FactoryModelFixture.h"

// Counts the heap allocations made through operator new while a test asks
// for it. Everything else in this binary allocates as usual.
namespace {
bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using FactoryTickAllocationTest = FactoryModelTest;

// The factory tick runs every frame: production cycles, waiting unlocks,
// auto-collect and the speed-up watch must not touch the heap once warm.
TEST_F(FactoryTickAllocationTest, SteadyStateFramesAllocateNothing) {
    for (int id = 1; id <= 10; ++id) StoreInt(LocalSave::ComposeKey(WorkShop::GetSaveKey(id), "isUnlock"), 1);
    StoreInt("FactoryInfo_2_isUnlock", 1);
    StoreInt(LocalSave::ComposeKey(WorkShop::GetSaveKey(11), "isUnlock"), 1);
    StoreInt(LocalSave::ComposeKey(WorkShop::GetSaveKey(12), "waitUnlock"), 1);
    LocalSave::SetLong(LocalSave::ComposeKey(WorkShop::GetSaveKey(12), "endUnlockTime"), Now() + Ticks(3600));
    StartGame();
    Mgr().AddAutoCollectTime(3600);
    Mgr().AddSpeedUpEndTime(3600);

    // Listeners on what the tick sends, as the views will have; counting
    // allocates nothing.
    long items = 0, golds = 0, collections = 0, shopGolds = 0;
    auto& bus = EventManager::Instance();
    bus.RegisterEvent<std::vector<double>>(EventEnum::CreateItem, EventManager::MakeHandler<std::vector<double>>(
        &items, 1, [&items](const std::vector<double>&) { ++items; }));
    bus.RegisterEvent<double>(EventEnum::GetGold,
                              EventManager::MakeHandler<double>(&golds, 1, [&golds](const double&) { ++golds; }));
    bus.RegisterEvent(EventEnum::WorkShopRecycleGold,
                      EventManager::MakeHandler(&collections, 1, [&collections] { ++collections; }));
    bus.RegisterEvent<int>(EventEnum::WorkShopGetGold,
                           EventManager::MakeHandler<int>(&shopGolds, 1, [&shopGolds](const int&) { ++shopGolds; }));

    Play(10, 1.0f / 60);  // warm-up: every workshop has run a cycle and been collected
    items = golds = collections = 0;

    g_allocations = 0;
    g_counting = true;
    Play(10, 1.0f / 60);
    g_counting = false;
    EXPECT_GT(items, 20) << "the frames did produce";
    EXPECT_GE(collections, 9) << "and auto-collect ran";
    EXPECT_EQ(g_allocations, 0);
}

}  // namespace
