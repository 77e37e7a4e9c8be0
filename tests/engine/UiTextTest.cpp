/*
 * Checks text on its way from markup to the screen. TextLayout is tested alone first: it turns a
 * string, settings and metrics into placed glyphs. Then come the Text component, which keeps its
 * layout between frames, and the collector that turns it into quads in pixels. All the layout
 * tests but the alignment one use metrics of half an em per character, so expected positions are
 * plain sums. The two component tests swap the global metrics and put them back themselves,
 * because their fixture class adds no teardown.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/Sprite.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"

using namespace engine;
using uitest::UiFixture;

namespace {

constexpr float kEps = 1e-3f;

// Every glyph 10 wide, lines 20 apart: easy numbers.
class FixedMetrics final : public FontMetrics {
public:
    // Widths follow the size: 10 at the default size of 20, but 20 at the size of 40 that the icon
    // tests use.
    float Advance(char32_t, float size) const override { return size * 0.5f; }
    float LineHeight(float size) const override { return size; }
    float Ascent(float size) const override { return size * 0.8f; }
};

// Whatever is not set here keeps the default of TextSettings; the tests count on rich text and
// truncation being on until they switch them off.
TextSettings Settings(Vec2 size, TextAnchor a = TextAnchor::UpperLeft, float fontSize = 20.f) {
    TextSettings s;
    s.fontSize = fontSize;
    s.size = size;
    s.alignment = a;
    return s;
}

// Flattens the placed glyphs into a string that is easy to compare, with '#' for an icon, which is
// known by a sprite index of 0 or more. Spaces, line breaks and truncated lines leave no glyph, so
// they are missing from the result.
std::u32string Codepoints(const TextLayout& l) {
    std::u32string out;
    for (const auto& g : l.glyphs()) out += g.sprite >= 0 ? U'#' : g.codepoint;
    return out;
}

TEST(UiTextLayout, GoldIconTagBecomesOneLineHighSpriteBeforeTheAmount) {
    FixedMetrics m;
    TextLayout l;
    // At size 40 a character is 20 wide: the icon takes 0 to 40, the four characters start at 40,
    // 60, 80 and 100, and the line ends at 120.
    l.Build("<sprite=0>1.5K", Settings({400, 60}, TextAnchor::UpperLeft, 40), m);
    ASSERT_EQ(Codepoints(l), U"#1.5K");
    const TextGlyph& icon = l.glyphs()[0];
    EXPECT_EQ(icon.sprite, 0);
    EXPECT_NEAR(icon.width, 40, kEps);  // one line of a 40-unit font
    EXPECT_NEAR(icon.height, 40, kEps);
    EXPECT_NEAR(l.glyphs()[1].x, 40, kEps);  // the amount starts right after the icon
    EXPECT_NEAR(l.glyphs()[4].x, 40 + 3 * 20, kEps);
    EXPECT_NEAR(l.preferredWidth(), 40 + 4 * 20, kEps);
    EXPECT_EQ(l.lineCount(), 1);
}

TEST(UiTextLayout, TagsThatAreNotTagsStayText) {
    FixedMetrics m;
    TextLayout l;
    TextSettings s = Settings({1000, 100});
    // A sprite tag without a number and a '<' that is never closed stay as text, while <b> is
    // taken out. The two spaces leave no glyph.
    l.Build("<sprite=x> <b>bold</b> a<b", s, m);
    EXPECT_EQ(Codepoints(l), U"<sprite=x>bolda<b");
    s.richText = false;
    l.Build("<sprite=0>", s, m);
    EXPECT_EQ(Codepoints(l), U"<sprite=0>");
}

TEST(UiTextLayout, ColourTagsColourOnlyTheirGlyphs) {
    FixedMetrics m;
    TextLayout l;
    // Colour tags nest: closing the inner one brings the outer red back for d, and closing the
    // outer one leaves e without a colour of its own. The last hex pair is alpha, 80 being 128 of
    // 255.
    l.Build("a<color=#ff000080>b<color=green>c</color>d</color>e", Settings({1000, 100}), m);
    ASSERT_EQ(Codepoints(l), U"abcde");
    const auto& g = l.glyphs();
    EXPECT_FALSE(g[0].colored);
    EXPECT_TRUE(g[1].colored);
    EXPECT_EQ(g[1].color, Color(1, 0, 0, 128.f / 255.f));
    EXPECT_EQ(g[2].color, Color(0, 1, 0, 1));
    EXPECT_EQ(g[3].color, Color(1, 0, 0, 128.f / 255.f));  // back to the outer colour
    EXPECT_FALSE(g[4].colored);
}

struct AlignCase {
    TextAnchor anchor;
    float x, y;  // first glyph's cell, from the rectangle's top-left, y down
};

class UiTextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(UiTextAlignment, LinePlacedInNinePositions) {
    // "Hi" with the built-in metrics at size 20: 20.6 wide, lines 23.28 apart,
    // in a 200 x 100 rectangle: 179.4 free across, 76.72 free down.
    TextLayout l;
    l.Build("Hi", Settings({200, 100}, GetParam().anchor), FontMetrics::Active());
    ASSERT_EQ(l.glyphs().size(), 2u);
    EXPECT_NEAR(l.glyphs()[0].x, GetParam().x, 0.01f);
    EXPECT_NEAR(l.glyphs()[0].y, GetParam().y, 0.01f);
}

// Centre and middle take half of the free space, 179.4 / 2 = 89.7 and 76.72 / 2 = 38.36; right and
// lower take all of it. As y runs down, the lower anchors have the largest y.
INSTANTIATE_TEST_SUITE_P(Anchors, UiTextAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{TextAnchor::UpperCenter, 89.7f, 0},
                                           AlignCase{TextAnchor::UpperRight, 179.4f, 0},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 38.36f},
                                           AlignCase{TextAnchor::MiddleCenter, 89.7f, 38.36f},
                                           AlignCase{TextAnchor::MiddleRight, 179.4f, 38.36f},
                                           AlignCase{TextAnchor::LowerLeft, 0, 76.72f},
                                           AlignCase{TextAnchor::LowerCenter, 89.7f, 76.72f},
                                           AlignCase{TextAnchor::LowerRight, 179.4f, 76.72f}));

TEST(UiTextLayout, WrapsAtSpacesAndInsideOverlongWordsAndCjk) {
    FixedMetrics m;  // 10 per character at size 20, lines 20 apart
    TextLayout l;
    l.Build("aaa bbb ccc", Settings({75, 200}), m);
    ASSERT_EQ(l.lineCount(), 2);  // "aaa bbb" is 70 wide, "ccc" goes down
    EXPECT_EQ(Codepoints(l), U"aaabbbccc");
    EXPECT_NEAR(l.glyphs()[6].x, 0, kEps);
    EXPECT_NEAR(l.glyphs()[6].y, 20, kEps);
    // The preferred width ignores wrapping: 11 characters, both spaces included, make 110 although
    // only 75 are given. The preferred height does count the wrapped lines, 2 * 20.
    EXPECT_NEAR(l.preferredWidth(), 110, kEps);
    EXPECT_NEAR(l.preferredHeight(), 40, kEps);

    // Right-aligned, a line's trailing space does not push it left.
    l.Build("aaa bbb ccc", Settings({75, 200}, TextAnchor::UpperRight), m);
    // The first line has 75 - 70 = 5 free and the second 75 - 30 = 45. With its trailing space
    // counted, the first would be 80 wide and start at -5.
    EXPECT_NEAR(l.glyphs()[0].x, 5, kEps);
    EXPECT_NEAR(l.glyphs()[6].x, 45, kEps);

    l.Build("abcdefgh", Settings({35, 200}), m);
    EXPECT_EQ(l.lineCount(), 3);  // abc / def / gh
    EXPECT_NEAR(l.glyphs()[3].y, 20, kEps);
    EXPECT_NEAR(l.glyphs()[3].x, 0, kEps);

    l.Build("你好世界吗", Settings({25, 200}), m);
    EXPECT_EQ(l.lineCount(), 3);  // two by two, no spaces needed

    // A newline breaks the line however much width is left. It makes no glyph itself, so glyph 1
    // is the b.
    l.Build("a\nb", Settings({1000, 200}), m);
    EXPECT_EQ(l.lineCount(), 2);
    EXPECT_NEAR(l.glyphs()[1].y, 20, kEps);
}

TEST(UiTextLayout, TruncationDropsLinesBelowTheRectangleButKeepsTheFirst) {
    FixedMetrics m;
    TextLayout l;
    TextSettings s = Settings({1000, 45});
    // Two lines of 20 fit into 45, while a third would end at 60. The dropped line still counts in
    // lineCount(); only visibleLineCount() and the glyphs leave it out.
    l.Build("one\ntwo\nthree", s, m);
    EXPECT_EQ(l.lineCount(), 3);
    EXPECT_EQ(l.visibleLineCount(), 2);
    EXPECT_EQ(Codepoints(l), U"onetwo");

    s.size.y = 5;  // smaller than one line
    l.Build("one\ntwo\nthree", s, m);
    EXPECT_EQ(l.visibleLineCount(), 1);

    // The height is still 5, so with truncation off the rectangle no longer limits the lines at
    // all.
    s.truncate = false;
    l.Build("one\ntwo\nthree", s, m);
    EXPECT_EQ(l.visibleLineCount(), 3);
}

TEST(UiTextLayout, Utf8AndBadBytes) {
    FixedMetrics m;
    TextLayout l;
    // The first three bytes decode to one character. The byte 0xff can never occur in UTF-8 and
    // becomes the replacement character instead of being dropped. The x also ends the \xa8 escape,
    // which would swallow a following hex digit.
    l.Build("\xe2\x88\xa8x\xff", Settings({1000, 100}), m);
    EXPECT_EQ(Codepoints(l), U"\u2228x\uFFFD");
}

class UiTextTest : public UiFixture {};

TEST_F(UiTextTest, LayoutIsRecomputedOnlyWhenSomethingItDependsOnChanges) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* label = MakeRect("Label", canvas, {300, 50});
    auto* text = label->AddComponent<Text>();
    text->SetText("<sprite=0>100");
    UIDrawList list;
    UIRenderCollector collector;
    // Only the first Build finds no layout to reuse; the other four draw from the kept one.
    for (int i = 0; i < 5; ++i) collector.Build(scene, list);
    EXPECT_EQ(text->layoutCount(), 1);

    text->SetText("<sprite=0>100");  // labels re-set to the same text cost nothing
    collector.Build(scene, list);
    EXPECT_EQ(text->layoutCount(), 1);

    text->SetText("<sprite=0>101");
    collector.Build(scene, list);
    collector.Build(scene, list);
    EXPECT_EQ(text->layoutCount(), 2);

    // Size, font size and active metrics are changed without any call on the label, so it has to
    // notice the difference by itself when it is next collected.
    RT(label)->sizeDelta = {320, 50};
    collector.Build(scene, list);
    EXPECT_EQ(text->layoutCount(), 3);

    text->fontSize = 30;
    collector.Build(scene, list);
    EXPECT_EQ(text->layoutCount(), 4);

    FixedMetrics fixed;
    FontMetrics::SetActive(&fixed);
    collector.Build(scene, list);
    // Put back while the local metrics are still alive, as the global pointer must not outlast
    // them.
    FontMetrics::SetActive(nullptr);
    EXPECT_EQ(text->layoutCount(), 5);
}

TEST_F(UiTextTest, CollectorDrawsGlyphsAndTheCoinInScreenPixels) {
    SpriteLibrary::Register("coin", {64, 64});
    Screen::width = 1500;  // twice the reference: two pixels per unit
    Screen::height = 2668;
    FixedMetrics fixed;
    FontMetrics::SetActive(&fixed);

    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* label = MakeRect("Label", canvas, {200, 40}, {0, 0}, {0, 1}, {0, 1});  // top-left corner
    auto* text = label->AddComponent<Text>();
    text->fontSize = 40;
    text->color = {1, 1, 0, 1};
    text->SetText("<sprite=0>12");
    UIDrawList list;
    UIRenderCollector collector;
    collector.Build(scene, list);
    // Reset ahead of the assertions, because a failing ASSERT leaves the test at once and would
    // skip it. The quads already hold their final numbers and need no metrics any more.
    FontMetrics::SetActive(nullptr);

    ASSERT_EQ(list.size(), 3u);
    const UIQuad& coin = list.quads()[0];
    EXPECT_EQ(coin.kind, UIQuad::Kind::Sprite);
    ASSERT_NE(coin.sprite, nullptr);
    EXPECT_EQ(coin.sprite->name, "coin");
    EXPECT_EQ(coin.color, Color(1, 1, 1, 1));  // the icon keeps its own colours
    // A 40-unit square at the top-left corner of the screen, in pixels.
    EXPECT_NEAR(coin.corners[1].x, 0, kEps);
    // Corner 1 is the top left and corner 3 the bottom right. Screen y runs up, so the top edge is
    // at 2668 and the icon, 40 units or 80 pixels high, reaches down to 2588.
    EXPECT_NEAR(coin.corners[1].y, 2668, kEps);
    EXPECT_NEAR(coin.corners[3].x, 80, kEps);
    EXPECT_NEAR(coin.corners[3].y, 2668 - 80, kEps);

    const UIQuad& one = list.quads()[1];
    EXPECT_EQ(one.kind, UIQuad::Kind::Glyph);
    EXPECT_EQ(one.codepoint, U'1');
    // Everything is doubled into pixels, the font size from 40 to 80 as well. The 1 starts where
    // the icon ends, at 80, and is 80 * 0.5 = 40 wide, which puts the 2 at 120.
    EXPECT_NEAR(one.fontSize, 80, kEps);
    EXPECT_EQ(one.color, Color(1, 1, 0, 1));
    EXPECT_NEAR(one.corners[0].x, 80, kEps);
    EXPECT_EQ(list.quads()[2].codepoint, U'2');
    EXPECT_NEAR(list.quads()[2].corners[0].x, 80 + 40, kEps);
    EXPECT_EQ(one.source, label);
}

}  // namespace
