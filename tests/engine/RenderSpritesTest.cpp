/*
 * Rasterises the vector recipes of ProceduralSprites into RGBA images and measures the pixels,
 * mostly their alpha, with no stored pictures to compare against. Recipes are found by name or
 * walked through All(), and each carries its native size and nine-slice insets. Only the first
 * test calls RegisterAll, since it alone looks names up in SpriteLibrary; the others go straight
 * to the recipes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Sprite.h"
#include "engine/render/ProceduralSprites.h"

using namespace engine;

namespace {

// Alpha is the fourth byte, scaled to 0..1. Row 0 is the top of the picture.
float AlphaAt(const RgbaImage& img, int x, int y) { return img.at(x, y)[3] / 255.f; }

TEST(ProceduralSpritesTest, EveryPictureTheGameNamesIsRegisteredWithItsSize) {
    ProceduralSprites::RegisterAll();
    for (const char* name : {"coin", "diamond", "gift", "tip", "clock", "lightning", "lock", "arrow", "close",
                             "button_green", "button_blue", "panel", "star", "wheel", "wheel_pointer", "ad", "finger"}) {
        const SpriteDef* def = SpriteLibrary::Find(name);
        ASSERT_NE(def, nullptr) << name;
        const auto* recipe = ProceduralSprites::Find(name);
        ASSERT_NE(recipe, nullptr) << name;
        EXPECT_EQ(def->size, recipe->size) << name;
    }
    EXPECT_EQ(ProceduralSprites::Find("no_such_sprite"), nullptr);
    // An unknown name is reported by a false return, so callers have to check it.
    RgbaImage img;
    EXPECT_FALSE(ProceduralSprites::Rasterize("no_such_sprite", 8, 8, img));
}

TEST(ProceduralSpritesTest, EveryRecipeDrawsSomethingWithinItsFrame) {
    for (const auto& r : ProceduralSprites::All()) {
        RgbaImage img;
        int w = static_cast<int>(r.size.x), h = static_cast<int>(r.size.y);
        ProceduralSprites::Rasterize(r, w, h, img);
        // The extremes start swapped, so the first pixel sets both.
        float maxA = 0, minA = 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                maxA = std::max(maxA, AlphaAt(img, x, y));
                minA = std::min(minA, AlphaAt(img, x, y));
            }
        EXPECT_GT(maxA, 0.5f) << r.name << " draws nothing";
        // The plain white sprite is the one recipe allowed to cover its frame completely.
        if (std::string(r.name) != "white") {
            EXPECT_LT(minA, 0.05f) << r.name << " fills its whole frame";
        }
        // Nine-slice insets leave a middle to stretch.
        EXPECT_LT(r.border[0] + r.border[2], r.size.x) << r.name;
        EXPECT_LT(r.border[1] + r.border[3], r.size.y) << r.name;
    }
}

TEST(ProceduralSpritesTest, LooksTheSameAtAnyResolution) {
    // A vector picture drawn four times larger and averaged back down matches
    // the one drawn at its native size.
    for (const char* name : {"coin", "lock", "button_orange", "star"}) {
        const auto* r = ProceduralSprites::Find(name);
        int w = static_cast<int>(r->size.x), h = static_cast<int>(r->size.y);
        RgbaImage small, big;
        ProceduralSprites::Rasterize(*r, w, h, small);
        ProceduralSprites::Rasterize(*r, w * 4, h * 4, big);
        double diff = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float a = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) a += AlphaAt(big, x * 4 + i, y * 4 + j);
                // Each small pixel is compared with the mean of the 4 x 4 block it covers in the
                // big picture. The sum is then averaged over all pixels, so a few edge pixels may
                // differ by more than 0.01.
                diff += std::fabs(a / 16.f - AlphaAt(small, x, y));
            }
        EXPECT_LT(diff / (w * h), 0.01) << name;
    }
}

TEST(ProceduralSpritesTest, EdgesStayOnePixelWideWhenEnlarged) {
    RgbaImage img;
    ASSERT_TRUE(ProceduralSprites::Rasterize("circle", 512, 512, img));
    // The scan runs along the middle row from the left edge to the centre and so crosses the
    // outline once. A 64-pixel picture stretched to 512 would smear a one-pixel edge over about 8
    // pixels.
    int soft = 0;
    for (int x = 0; x < 256; ++x) {
        float a = AlphaAt(img, x, 256);
        soft += a > 0.02f && a < 0.98f;
    }
    EXPECT_LE(soft, 2);
    EXPECT_GT(AlphaAt(img, 256, 256), 0.99f);
    EXPECT_LT(AlphaAt(img, 2, 256), 0.01f);
}

TEST(ProceduralSpritesTest, ArrowsPointTheWayTheirNamesSay) {
    struct Case {
        const char* name;
        float dx, dy;  // y up
    } cases[] = {{"arrow_right", 1, 0}, {"arrow_left", -1, 0}, {"arrow_up", 0, 1}, {"arrow_down", 0, -1},
                 {"chevron_right", 1, 0}, {"chevron_up", 0, 1}};
    for (const auto& c : cases) {
        RgbaImage img;
        ASSERT_TRUE(ProceduralSprites::Rasterize(c.name, 64, 64, img));
        // The tip is the opaque point furthest along the direction.
        float best = -1e9f, across = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                if (AlphaAt(img, x, y) < 0.5f) continue;
                // Pixel centres measured from the middle of the image, with y turned upwards:
                // pixel (63, 0) becomes (31.5, 31.5).
                float px = x + 0.5f - 32.f, py = 32.f - (y + 0.5f);
                float along = px * c.dx + py * c.dy;
                if (along > best) {
                    best = along;
                    // Distance from the axis through the centre: px for an arrow pointing up, -py
                    // for one pointing right. It belongs to the tip only, so it is updated
                    // together with best.
                    across = px * c.dy - py * c.dx;
                }
            }
        // The tip must reach more than half way from the centre to the edge, which is 32 away.
        EXPECT_GT(best, 16.f) << c.name;
        EXPECT_LT(std::fabs(across), 4.f) << c.name << ": the tip is off the axis";
    }
}

TEST(ProceduralSpritesTest, CoinIsGoldAndDiamondIsBlue) {
    RgbaImage coin, gem;
    ProceduralSprites::Rasterize("coin", 64, 64, coin);
    ProceduralSprites::Rasterize("diamond", 64, 64, gem);
    // The bytes are promoted to int before the margin is added, so the comparison cannot wrap at
    // 255.
    const uint8_t* c = coin.at(20, 40);
    EXPECT_GT(c[0], c[2] + 80);
    EXPECT_GT(c[1], c[2] + 40);
    const uint8_t* g = gem.at(32, 40);
    EXPECT_GT(g[2], g[0] + 80);
}

}  // namespace
