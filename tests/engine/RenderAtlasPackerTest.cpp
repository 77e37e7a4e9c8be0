/*
 * Fills an atlas packer with a repeating mix of sizes and compares each new slot with the border
 * and with the slots handed out before it. The full packer then shows refusal, reuse after Reset
 * and the size limits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/AtlasPacker.h"

using namespace engine;

namespace {

// A clear gap along one axis is enough; a distance of exactly gap still counts as apart.
bool Apart(const AtlasPacker::Slot& a, const AtlasPacker::Slot& b, int gap) {
    return a.x + a.w + gap <= b.x || b.x + b.w + gap <= a.x || a.y + a.h + gap <= b.y || b.y + b.h + gap <= a.y;
}

TEST(AtlasPackerTest, KeepsPicturesApartAndInsideUntilFull) {
    const int padding = 3;
    AtlasPacker packer(256, 256, padding);
    std::vector<AtlasPacker::Slot> slots;
    // Mixed sizes, as glyphs and icons come, until nothing more goes in.
    const int sizes[][2] = {{10, 14}, {40, 40}, {7, 20}, {64, 30}, {12, 12}, {100, 8}, {30, 60}};
    double area = 0;
    // A success zeroes misses, so the loop ends only after seven refusals in a row, once for each
    // size.
    for (int round = 0, misses = 0; misses < 7; ++round) {
        const int* s = sizes[round % 7];
        AtlasPacker::Slot slot;
        if (!packer.Add(s[0], s[1], slot)) {
            ++misses;
            continue;
        }
        misses = 0;
        EXPECT_EQ(slot.w, s[0]);
        EXPECT_EQ(slot.h, s[1]);
        EXPECT_GE(slot.x, padding);
        EXPECT_GE(slot.y, padding);
        EXPECT_LE(slot.x + slot.w + padding, 256);
        EXPECT_LE(slot.y + slot.h + padding, 256);
        // Each slot keeps its own padding, so neighbours are 3 + 3 = 6 texels apart.
        for (const auto& other : slots) ASSERT_TRUE(Apart(slot, other, 2 * padding)) << "overlap at " << round;
        slots.push_back(slot);
        area += (s[0] + 2 * padding) * (s[1] + 2 * padding);
    }
    // Shelves waste some height, but most of the texture holds pictures.
    EXPECT_GT(area / (256.0 * 256.0), 0.6);
    AtlasPacker::Slot slot;
    EXPECT_FALSE(packer.Add(40, 40, slot));
    packer.Reset();
    EXPECT_TRUE(packer.Add(40, 40, slot));
    EXPECT_EQ(slot.x, padding);
    EXPECT_EQ(slot.y, padding);
}

TEST(AtlasPackerTest, RefusesWhatCannotFit) {
    AtlasPacker packer(64, 64, 2);
    AtlasPacker::Slot slot;
    EXPECT_FALSE(packer.Add(61, 10, slot));  // wider than the atlas with its padding
    EXPECT_FALSE(packer.Add(0, 10, slot));
    // 60 + 2 x 2 fills the 64 exactly, so the refused calls must have taken no room.
    EXPECT_TRUE(packer.Add(60, 60, slot));
}

}  // namespace
