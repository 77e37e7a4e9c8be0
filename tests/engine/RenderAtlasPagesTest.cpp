#include <gtest/gtest.h>

#include "engine/render/AtlasPages.h"

using namespace engine;

namespace {

// Pages of 100 x 100 texels without padding: a 50 x 50 picture takes a quarter.
class AtlasPagesTest : public ::testing::Test {
protected:
    AtlasPages pages{100, 3, 0};
    AtlasPages::Placement at;
    int evicted = -2;

    int PlaceQuarter() {
        EXPECT_TRUE(pages.Place(50, 50, at, evicted));
        return at.page;
    }
};

TEST_F(AtlasPagesTest, OpensPagesAsTheyFillUp) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PlaceQuarter(), 0);
    EXPECT_EQ(PlaceQuarter(), 1);
    EXPECT_EQ(evicted, -1);
    EXPECT_EQ(pages.pageCount(), 2);
    // Slots on one page never overlap.
    AtlasPages::Placement a, b;
    AtlasPages fresh(100, 1, 0);
    int e;
    ASSERT_TRUE(fresh.Place(60, 30, a, e));
    ASSERT_TRUE(fresh.Place(60, 30, b, e));
    bool apart = a.slot.y + a.slot.h <= b.slot.y || b.slot.y + b.slot.h <= a.slot.y ||
                 a.slot.x + a.slot.w <= b.slot.x || b.slot.x + b.slot.w <= a.slot.x;
    EXPECT_TRUE(apart);
}

TEST_F(AtlasPagesTest, EvictsThePageDrawnLeastRecently) {
    // Fill all three pages, one frame each, then draw page 0 again later.
    for (int page = 0; page < 3; ++page) {
        pages.BeginFrame();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(PlaceQuarter(), page);
    }
    pages.BeginFrame();
    pages.Touch(0);
    pages.BeginFrame();
    EXPECT_EQ(PlaceQuarter(), 1);  // page 1 was drawn longest ago
    EXPECT_EQ(evicted, 1);
    EXPECT_EQ(pages.evictions(), 1);
    // The emptied page takes the next pictures without another eviction.
    EXPECT_EQ(PlaceQuarter(), 1);
    EXPECT_EQ(evicted, -1);
}

TEST_F(AtlasPagesTest, NeverEvictsAPageDrawnInTheCurrentFrame) {
    pages.BeginFrame();
    for (int i = 0; i < 12; ++i) PlaceQuarter();
    // Every page holds something of this frame: the thirteenth waits.
    EXPECT_FALSE(pages.Place(50, 50, at, evicted));
    EXPECT_EQ(evicted, -1);
    EXPECT_EQ(pages.evictions(), 0);
    // Next frame only page 2 is drawn again; the picture goes on page 0.
    pages.BeginFrame();
    pages.Touch(2);
    EXPECT_EQ(PlaceQuarter(), 0);
    EXPECT_EQ(evicted, 0);
}

TEST_F(AtlasPagesTest, RefusesWhatNoPageCanHoldAndRoundsToTheGrid) {
    EXPECT_FALSE(pages.Place(101, 10, at, evicted));
    AtlasPages grid(128, 1, 8, 8);
    ASSERT_TRUE(grid.Place(13, 21, at, evicted));
    EXPECT_EQ(at.slot.w, 13);
    EXPECT_EQ(at.slot.h, 21);
    EXPECT_EQ(at.slot.x % 8, 0);
    EXPECT_EQ(at.slot.y % 8, 0);
    ASSERT_TRUE(grid.Place(13, 21, at, evicted));
    EXPECT_EQ(at.slot.x % 8, 0);  // the first took 16 + 2 x 8 padding
    EXPECT_GE(at.slot.x, 16 + 16);
}

}  // namespace
