/*
 * Checks that a label is measured and drawn with the face its font name selects. Fake metrics with
 * a different glyph width for each face are installed through FontMetrics::SetActive, so a label's
 * preferred width tells which face laid it out, and the fixture takes them out again after each
 * test. The other tests read the built-in metrics and the quads that a collector builds for an
 * outlined label.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/ui/ApproxFontMetrics.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// A face whose every glyph is `width` ems wide.
class WidthMetrics final : public FontMetrics {
public:
    explicit WidthMetrics(float width) : width_(width) {}
    float Advance(char32_t, float size) const override { return size * width_; }
    float LineHeight(float size) const override { return size; }
    float Ascent(float size) const override { return size * 0.8f; }

private:
    float width_;
};

// Three faces of different widths: a label's width says which face laid it out.
class ThreeFaces final : public FontMetrics {
public:
    // The object itself stands for the body face: a caller that never asks for a face, or asks for
    // one other than Display and Cjk, gets 0.5 em per glyph.
    float Advance(char32_t c, float size) const override { return body.Advance(c, size); }
    float LineHeight(float size) const override { return size; }
    float Ascent(float size) const override { return size * 0.8f; }
    const FontMetrics& Face(FontFace face) const override {
        return face == FontFace::Display ? static_cast<const FontMetrics&>(display)
               : face == FontFace::Cjk   ? static_cast<const FontMetrics&>(cjk)
                                         : *this;
    }
    WidthMetrics body{0.5f}, display{0.75f}, cjk{1.f};
};

class UiTextFaceTest : public UiFixture {
protected:
    // The active metrics are global while the ones installed here are locals of a test, so without
    // this reset the next test would measure through a dead object.
    void TearDown() override {
        FontMetrics::SetActive(nullptr);
        UiFixture::TearDown();
    }
    Text* MakeLabel(const char* text, const char* font) {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* g = MakeRect("Label", canvas, {400, 60});
        auto* t = g->AddComponent<Text>();
        t->fontSize = 20;
        t->font = font;
        t->SetText(text);
        return t;
    }
};

TEST_F(UiTextFaceTest, EachFontNameLaysOutWithItsOwnFace) {
    ThreeFaces faces;
    FontMetrics::SetActive(&faces);
    // Names match by exact case: "Display" with a capital and the unknown "comic" both fall back
    // to the body width, 4 * 20 * 0.5 = 40, against 60 at 0.75 em and 80 at 1 em.
    struct Case {
        const char* font;
        float width;  // four glyphs at size 20
    } cases[] = {{"body", 40}, {"display", 60}, {"cjk", 80}, {"Display", 40}, {"", 40}, {"comic", 40}};
    for (const Case& c : cases) {
        Text* t = MakeLabel("1.5K", c.font);
        EXPECT_FLOAT_EQ(t->preferredWidth(), c.width) << "font '" << c.font << "'";
    }
}

TEST_F(UiTextFaceTest, ChangingTheFaceLaysTheLabelOutAgain) {
    ThreeFaces faces;
    FontMetrics::SetActive(&faces);
    Text* t = MakeLabel("abcd", "body");
    EXPECT_FLOAT_EQ(t->preferredWidth(), 40);
    // Taken after the first width was read, since that read has already laid the label out.
    // Writing the font field must then cost exactly one more layout, done by the next read.
    const long builds = t->layoutCount();
    t->font = "display";
    EXPECT_FLOAT_EQ(t->preferredWidth(), 60);
    EXPECT_EQ(t->layoutCount(), builds + 1);
}

TEST_F(UiTextFaceTest, HeadlessMeasuresKnowTheDisplayFace) {
    // The built-in measures stand in for the window's fonts: the rounded face
    // sets digits in other widths than the body face, and both put CJK a full em wide.
    const FontMetrics& m = FontMetrics::Active();
    const FontMetrics& body = m.Face(FontFace::Body);
    const FontMetrics& display = m.Face(FontFace::Display);
    EXPECT_NE(body.Advance(U'1', 40), display.Advance(U'1', 40));
    EXPECT_NE(body.LineHeight(40), display.LineHeight(40));
    EXPECT_FLOAT_EQ(display.Advance(U'金', 40), 40);
    EXPECT_FLOAT_EQ(m.Face(FontFace::Cjk).Advance(U'金', 40), 40);
    EXPECT_NEAR(display.Advance(U'W', 100), 93.8f, 0.1f);  // Comfortaa Bold's W
}

TEST_F(UiTextFaceTest, OutlinedLabelsDrawEveryRimBeforeTheFills) {
    Screen::width = 1500;  // two pixels per unit
    Screen::height = 2668;
    Text* t = MakeLabel("ab", "display");
    t->outline = 3;
    t->outlineColor = {0, 0, 0.2f, 0.5f};
    t->color = {1, 1, 1, 1};
    UIDrawList list;
    UIRenderCollector collector;
    collector.Build(scene, list);
    ASSERT_EQ(list.size(), 4u);
    // Two glyphs, each drawn twice, come in the order a rim, b rim, a fill, b fill, so the rim of
    // b cannot cover the fill of a. i % 2 picks the letter and i < 2 the pass.
    for (int i = 0; i < 4; ++i) {
        const UIQuad& q = list.quads()[i];
        EXPECT_EQ(q.kind, UIQuad::Kind::Glyph);
        EXPECT_EQ(q.face, static_cast<uint8_t>(FontFace::Display));
        EXPECT_EQ(q.codepoint, i % 2 == 0 ? U'a' : U'b');
        const bool rim = i < 2;
        // 3 units at two pixels per unit make 6 pixels; a fill carries 0.
        EXPECT_FLOAT_EQ(q.outline, rim ? 6.f : 0.f) << i;
        EXPECT_EQ(q.color, rim ? Color(0, 0, 0.2f, 0.5f) : Color(1, 1, 1, 1)) << i;
    }
    // The rim sits exactly under its glyph.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(list.quads()[0].corners[k], list.quads()[2].corners[k]);

    // No rim without an outline, nor with a transparent rim colour.
    t->outlineColor.a = 0;
    // The list is not cleared by hand, so a count of 2 also shows that Build starts it afresh.
    collector.Build(scene, list);
    EXPECT_EQ(list.size(), 2u);
    // Made opaque again so that the zero outline is the only reason left for having no rim.
    t->outlineColor.a = 1;
    t->outline = 0;
    collector.Build(scene, list);
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
