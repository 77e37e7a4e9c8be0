/*
 * Checks where vertical, horizontal and grid layout groups and content size fitters put their
 * children, and that a later pass follows what changed since the one before. SetUp builds a
 * canvas, a fixed-size list and three children; a test adds a group or fitter to the list, and
 * Frame runs the pass that applies it. The results are read as distances from the list's top and
 * left edges. Changes are followed by another Frame before they are checked, except in the drawing
 * order test, which builds its draw list directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// Tolerance in canvas units. Checks on heights that come from a division by three use the looser
// 1e-2f.
constexpr float kEps = 1e-3f;

// A 300 x 500 list in the middle of the canvas with three children of
// different sizes, created off to the side so the group must place them.
class UiLayoutGroupTest : public UiFixture {
protected:
    // The base SetUp comes first because it sets the screen size the canvas is laid out for. The
    // children get unlike anchors, pivots and offsets, so a group that let any of these leak into
    // its result would miss the expected edges.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        list = MakeRect("List", canvas, {300, 500});
        kids[0] = RT(MakeRect("A", list, {100, 50}, {300, 300}));
        kids[1] = RT(MakeRect("B", list, {200, 80}, {-300, 0}, {1, 1}));
        kids[2] = RT(MakeRect("C", list, {50, 30}, {7, 7}, {0, 0}, {1, 1}));
    }
    // Distance of a child's edges from the list's top and left edges.
    float Top(RectTransform* k) const { return 250 - (k->localPosition.y + k->rect().yMax()); }
    // 150 is half the list's width, as 250 in Top is half its height, so both helpers hold only
    // while the list is 300 x 500 with a centred pivot. A child 100 wide with its centred pivot at
    // x = -90 has its left edge at -140, which is 10 from the list's edge.
    float Left(RectTransform* k) const { return (k->localPosition.x + k->rect().xMin()) + 150; }
    float Height(RectTransform* k) const { return k->rect().height; }
    float Width(RectTransform* k) const { return k->rect().width; }

    // The padding leaves 300 - 20 = 280 across and 500 - 40 = 460 down for the children. The group
    // is returned so that a test can change its settings before the first Frame.
    VerticalLayoutGroup* Vertical() {
        auto* g = list->AddComponent<VerticalLayoutGroup>();
        g->paddingLeft = g->paddingRight = 10;
        g->paddingTop = g->paddingBottom = 20;
        g->spacing = 5;
        return g;
    }

    // These point into the fixture's scene, so they have to be assigned again by SetUp after
    // scene.Clear().
    GameObject* canvas = nullptr;
    GameObject* list = nullptr;
    RectTransform* kids[3]{};
};

// Expected edges of the first and last child. For MiddleCenter, (460 - 170) / 2 = 145 is left
// above the content, so A is at 20 + 145 = 165 and C at 165 + 50 + 5 + 80 + 5 = 305. Across, each
// child is aligned by its own width: C starts at 10 + (280 - 50) / 2 = 125.
struct AlignCase {
    TextAnchor alignment;
    float top0, left0, top2, left2;
};

class UiVerticalAlignment : public UiLayoutGroupTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(UiVerticalAlignment, StacksChildrenWithPaddingSpacingAndAlignment) {
    const AlignCase& c = GetParam();
    // Size control is left at its default, so the group moves the children without resizing them.
    Vertical()->childAlignment = c.alignment;
    Frame();
    EXPECT_NEAR(Top(kids[0]), c.top0, kEps);
    EXPECT_NEAR(Left(kids[0]), c.left0, kEps);
    EXPECT_NEAR(Top(kids[2]), c.top2, kEps);
    EXPECT_NEAR(Left(kids[2]), c.left2, kEps);
    // Sizes are the children's own.
    EXPECT_NEAR(Height(kids[1]), 80, kEps);
    EXPECT_NEAR(Width(kids[1]), 200, kEps);
}

// Content 50 + 80 + 30 + 2 x 5 = 170 high in 460 of room; 280 of room across.
INSTANTIATE_TEST_SUITE_P(Alignments, UiVerticalAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 20, 10, 160, 10},
                                           AlignCase{TextAnchor::MiddleCenter, 165, 100, 305, 125},
                                           AlignCase{TextAnchor::LowerRight, 310, 190, 450, 240}));

TEST_F(UiLayoutGroupTest, ControlledSizesComeFromPreferredSizesAndShareTheRoom) {
    auto* g = Vertical();
    // No child states a preferred width, so the forced expansion alone brings each one to 300 - 2
    // x 10 = 280.
    g->childControlWidth = g->childForceExpandWidth = true;
    g->childControlHeight = g->childForceExpandHeight = true;
    const float preferred[3] = {50, 80, 30};
    LayoutElement* le[3];
    for (int i = 0; i < 3; ++i) {
        le[i] = kids[i]->gameObject()->AddComponent<LayoutElement>();
        // The preferred heights and two gaps take 160 + 10 = 170 of the 460, which leaves 290 to
        // share. A ends at 50 + 96.67 = 146.67.
        le[i]->preferredHeight = preferred[i];
    }
    for (int frame = 0; frame < 3; ++frame) {  // stable: a controlled size never feeds back into itself
        Frame();
        for (RectTransform* k : kids) EXPECT_NEAR(Width(k), 280, kEps);
        // 290 of spare height shared equally.
        EXPECT_NEAR(Height(kids[0]), 50 + 290.f / 3, 1e-2f);
        EXPECT_NEAR(Height(kids[2]), 30 + 290.f / 3, 1e-2f);
        EXPECT_NEAR(Top(kids[2]) + Height(kids[2]), 480, 1e-2f);  // the last one ends on the bottom padding
    }

    // Only a flexible child takes the spare room when nothing is forced.
    g->childForceExpandHeight = false;
    // B is now the only child that can grow, so it gets all 290 and A falls back to its preferred
    // 50.
    le[1]->flexibleHeight = 1;
    Frame();
    EXPECT_NEAR(Height(kids[0]), 50, kEps);
    EXPECT_NEAR(Height(kids[1]), 80 + 290, kEps);
    // The 20 that A gains comes out of B's share: 460 - 10 - (70 + 80 + 30) = 270.
    le[0]->preferredHeight = 70;
    Frame();
    EXPECT_NEAR(Height(kids[0]), 70, kEps);
    EXPECT_NEAR(Height(kids[1]), 80 + 270, kEps);

    // A plain rectangle has no preferred size of its own: controlled, it takes only its share.
    GameObject::Destroy(le[2]);
    // Without its LayoutElement C counts as 0 high, and -1 on B takes back its flexible height so
    // that the three share equally. C gets (460 - 10 - 70 - 80) / 3 = 100.
    g->childForceExpandHeight = true;
    le[1]->flexibleHeight = -1;
    Frame();
    EXPECT_NEAR(Height(kids[2]), (460 - 10 - 70 - 80) / 3.f, 1e-2f);
}

TEST_F(UiLayoutGroupTest, InactiveAndIgnoredChildrenTakeNoPlace) {
    Vertical();
    // B gives up its height and also one gap, so C moves from 160 up to 75.
    kids[1]->gameObject()->SetActive(false);
    Frame();
    EXPECT_NEAR(Top(kids[2]), 20 + 50 + 5, kEps);
    kids[1]->gameObject()->SetActive(true);
    // An ignored child stays active but is left out of the stack, so B moves up to the top
    // padding.
    kids[0]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Frame();
    EXPECT_NEAR(Top(kids[1]), 20, kEps);
    EXPECT_NEAR(Top(kids[2]), 20 + 80 + 5, kEps);

    // A row added later (a list spawning a row) is placed in the next pass.
    RectTransform* d = RT(MakeRect("D", list, {10, 10}, {99, 99}));
    Frame();
    EXPECT_NEAR(Top(d), 20 + 80 + 5 + 30 + 5, kEps);
}

TEST_F(UiLayoutGroupTest, HorizontalPlacesSideBySide) {
    auto* g = list->AddComponent<HorizontalLayoutGroup>();
    // No padding is set, so the row starts at 0. Children and gaps take 100 + 10 + 200 + 10 + 50 =
    // 370, more than the list's 300; with left alignment the row still begins at the left edge and
    // runs past the right one.
    g->spacing = 10;
    g->childAlignment = TextAnchor::MiddleLeft;
    Frame();
    EXPECT_NEAR(Left(kids[0]), 0, kEps);
    EXPECT_NEAR(Left(kids[1]), 110, kEps);
    EXPECT_NEAR(Left(kids[2]), 320, kEps);
    EXPECT_NEAR(Top(kids[0]), (500 - 50) / 2.f, kEps);
    EXPECT_NEAR(Top(kids[1]), (500 - 80) / 2.f, kEps);
}

TEST_F(UiLayoutGroupTest, GridFillsRowsOfCells) {
    auto* g = list->AddComponent<GridLayoutGroup>();
    g->cellSize = {90, 50};
    g->spacing = {10, 10};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    // D and E start at 1 x 1, so a size of 90 x 50 can only come from the cell. Two columns give
    // the rows A B, C D and E, with tops at 0, 60 and 120.
    RectTransform* d = RT(MakeRect("D", list, {1, 1}));
    RectTransform* e = RT(MakeRect("E", list, {1, 1}));
    Frame();
    EXPECT_NEAR(Left(kids[1]), 100, kEps);
    EXPECT_NEAR(Top(kids[1]), 0, kEps);
    EXPECT_NEAR(Left(kids[2]), 0, kEps);
    EXPECT_NEAR(Top(kids[2]), 60, kEps);
    EXPECT_NEAR(Top(e), 120, kEps);
    EXPECT_NEAR(Width(d), 90, kEps);
    EXPECT_NEAR(Height(d), 50, kEps);

    // Flexible: as many columns as fit in 300 (3 x 90 + 2 x 10 = 290).
    g->constraint = GridLayoutGroup::Constraint::Flexible;
    // A fourth column would need 390. With three, C moves up to the end of the first row at 2 x
    // (90 + 10) = 200 and D begins the second.
    Frame();
    EXPECT_NEAR(Left(kids[2]), 200, kEps);
    EXPECT_NEAR(Top(d), 60, kEps);
    EXPECT_NEAR(Left(d), 0, kEps);
}

TEST_F(UiLayoutGroupTest, EachPassFollowsWhatChangedSinceTheLastOne) {
    // A badge anchored to the top-right corner of row A (100 x 50) has had a
    // pass; then a change, and the next pass lays out the hierarchy as it now
    // stands. The change returns the element to check.
    using Change = std::function<GameObject*(GameObject* badge)>;
    // The parent's pivot is the origin for y. The badge's pivot lies on the top edge of a row with
    // a centred pivot, so y is half the row's height: 25 for 50, 75 for 150 and 40 for 80.
    struct Case {
        const char* what;
        Change change;
        float y;     // of the element's pivot in its parent
        float size;  // of the element, both ways
    };
    // Looks up kids[0] when called, so it resizes the row of the current case and not one from an
    // earlier scene.
    auto grow = [this] { kids[0]->sizeDelta = {100, 150}; };
    const Case cases[] = {
        {"nothing", [](GameObject* badge) { return badge; }, 25, 10},
        {"row resized", [&](GameObject* badge) { grow(); return badge; }, 75, 10},
        {"row shown and resized after a pass hidden",
         [&](GameObject* badge) {
             // One whole pass runs while the row is hidden, and the row is resized in the same
             // step that shows it again.
             kids[0]->gameObject()->SetActive(false);
             Frame();
             kids[0]->gameObject()->SetActive(true);
             grow();
             return badge;
         },
         75, 10},
        {"badge added, then the row resized",
         [&](GameObject*) {
             GameObject* second = MakeRect("Second", kids[0]->gameObject(), {10, 10}, {}, {1, 1}, {1, 1});
             Frame();
             grow();
             return second;
         },
         75, 10},
        {"badge moved to row B (200 x 80)",
         [&](GameObject* badge) {
             badge->SetParent(kids[1]->gameObject(), false);
             return badge;
         },
         40, 10},
        {"badge given a fitter",
         [](GameObject* badge) {
             auto* element = badge->AddComponent<LayoutElement>();
             // The fitter takes its 30 x 30 from here. The badge grows away from its pivot, which
             // stays on the row's corner, so y is still 25.
             element->preferredWidth = element->preferredHeight = 30;
             auto* fitter = badge->AddComponent<ContentSizeFitter>();
             fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
             return badge;
         },
         25, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp is called by hand because canvas, list and kids must point into the new hierarchy
        // before the case uses them.
        scene.Clear();
        SetUp();
        Vertical();
        GameObject* badge = MakeRect("Badge", kids[0]->gameObject(), {10, 10}, {}, {1, 1}, {1, 1});
        // This pass has to come before the change. Without it the next one would be a first layout
        // and would show nothing about following a change.
        Frame();
        GameObject* checked = c.change(badge);
        Frame();
        EXPECT_NEAR(RT(checked)->localPosition.y, c.y, kEps);
        EXPECT_NEAR(RT(checked)->rect().width, c.size, kEps);
        EXPECT_NEAR(RT(checked)->rect().height, c.size, kEps);
    }
}

TEST_F(UiLayoutGroupTest, CanvasesDrawInTheirSortingOrderAsItChanges) {
    GameObject* front = MakeCanvas("Front", 5);
    GameObject* frontImage = MakeImage("F", front, {10, 10});
    // Only these two objects have an Image, so the draw list is expected to hold one quad for
    // each: order 0 before 5, then 5 before 9.
    GameObject* listImage = list->AddComponent<Image>()->gameObject();
    UIDrawList drawn;
    UIRenderCollector collector;
    auto order = [&] {
        // No Frame runs after sortingOrder is written, so Build itself has to pick it up. The same
        // draw list is passed again, and two quads are expected the second time too, so Build must
        // replace its contents.
        collector.Build(scene, drawn);
        std::vector<const GameObject*> sources;
        for (const UIQuad& q : drawn.quads()) sources.push_back(q.source);
        return sources;
    };
    EXPECT_EQ(order(), (std::vector<const GameObject*>{listImage, frontImage}));
    canvas->GetComponent<Canvas>()->sortingOrder = 9;
    EXPECT_EQ(order(), (std::vector<const GameObject*>{frontImage, listImage}));
}

TEST_F(UiLayoutGroupTest, ContentSizeFitterGrowsWithItsRows) {
    auto* g = Vertical();
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frame();
    // The height follows the sum of the rows and the width follows the widest one, B. The list
    // shrinks to 220 x 210, so Top no longer applies and the check below measures from the list's
    // own yMax.
    EXPECT_NEAR(RT(list)->rect().height, 40 + 170, kEps);
    EXPECT_NEAR(RT(list)->rect().width, 20 + 200, kEps);
    // The rows sit from its new top.
    EXPECT_NEAR(RT(list)->rect().yMax() - (kids[0]->localPosition.y + kids[0]->rect().yMax()), 20, kEps);
    // Both gaps grow by 10, which takes the content from 170 to 190.
    g->spacing = 15;
    Frame();
    EXPECT_NEAR(RT(list)->rect().height, 40 + 190, kEps);

    // A label sized to its text.
    GameObject* labelObject = MakeRect("Label", canvas, {10, 10});
    auto* label = labelObject->AddComponent<Text>();
    // Overflow keeps the text on one line instead of wrapping it to the 10 units the rectangle
    // starts with.
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    label->SetText("Profit + 200%");
    auto* labelFitter = labelObject->AddComponent<ContentSizeFitter>();
    labelFitter->horizontalFit = labelFitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frame();
    EXPECT_NEAR(RT(labelObject)->rect().width, label->Layout().preferredWidth(), kEps);
    // Shows that the label really grew from its starting 10, which the comparison above alone
    // would not.
    EXPECT_GT(RT(labelObject)->rect().width, 100);
    EXPECT_NEAR(RT(labelObject)->rect().height, 24 * 1.164f, 1e-2f);
}

}  // namespace
