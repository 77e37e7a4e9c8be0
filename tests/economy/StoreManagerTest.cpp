/*
 * Checks how the store manager looks up offers: by kind, as a list of ids, and by id, as a pointer
 * to the table row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RewardsFixture.h"
#include "core/StoreConfig.h"
#include "economy/StoreManager.h"

namespace rewards_test {
namespace {

class StoreManagerTest : public RewardsFixture {};

TEST_F(StoreManagerTest, ListsOffersOfOneKindInTableOrder) {
    EditTables([] {
        auto& list = ConfigManager::GetConfig<StoreConfig>()->tableList;
        // The copy keeps the kind of the existing speed-up offer. With id 7 placed in front of id
        // 2, table order and id order differ, so a list sorted by id would fail.
        StoreConfigInfo more = list[1];
        more.ID = 7;
        more.Value = 600;
        list.insert(list.begin(), more);  // a speed-up pack ahead of the others
    });
    StartGame();
    const StoreManager& store = StoreManager::Instance();
    EXPECT_EQ(store.GetStoreList(StoreType::GetTimeMoney), std::vector<int>{1});
    EXPECT_EQ(store.GetStoreList(StoreType::TimeSpeedUp), (std::vector<int>{7, 2}));
    EXPECT_TRUE(store.GetStoreList(StoreType::None).empty());
}

TEST_F(StoreManagerTest, FindsAnOfferByIdOrNothingWithoutComplaint) {
    StartGame();
    // Capturing starts after start-up, so the log holds just the two lookups. An unknown id is an
    // ordinary null result and logs nothing.
    engine::LogCapture log;
    const StoreConfigInfo* pack = StoreManager::Instance().GetStoreInfo(2);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->Value, 1800);
    EXPECT_EQ(pack->PrizeType, PrizeType::Diamond);
    EXPECT_EQ(StoreManager::Instance().GetStoreInfo(99), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace rewards_test
