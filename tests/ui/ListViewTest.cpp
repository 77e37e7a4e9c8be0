/*
 * Checks that list views create rows only for the items in view and reuse them through a pool. The
 * fixture builds a 300 x 400 scroll area with an empty content object and a row template 100 high;
 * a view made from them gets its items through SetData() and works out the visible window from the
 * content's position. Tests move the content with ScrollTo(), then call On_Scrolling() or run a
 * frame, and compare the items that hold a row. A shared counter in the row class shows how often
 * rows were filled, and the last tests cover the view without scrolling and the cell placement.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/ScrollRect.h"
#include "ui/LayoutUtil.h"
#include "ui/LayoutView.h"
#include "ui/ListView.h"
#include "ui/ListView_Child.h"

namespace {

class TestRow : public ListView_Child<int> {
    GW_COMPONENT(TestRow)
public:
    // Shared by all rows, because the view makes the copies itself and a test wants the total.
    // SetUp() sets it back to zero, or counts would leak from one test to the next.
    static inline int refreshes = 0;
    void RefreshInfo(int value) override {
        info = value;
        ++refreshes;
    }
};

using Rows = ListView<int, TestRow>;

// Each value equals its index, so the number found in a row tells which item the row was filled
// for.
std::vector<int> Numbers(int n) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// A scroll area of 300 x 400 with every pivot on the top edge, its content,
// and a 300 x 100 row template.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        TestRow::refreshes = 0;
        root = scene.CreateObject("Canvas", nullptr, true);
        Rect(root)->sizeDelta = {750, 1334};
        scrollObj = scene.CreateObject("Scroll", root, true);
        Place(scrollObj, {300, 400}, {0.5f, 1.f});
        scroll = scrollObj->AddComponent<engine::ScrollRect>();
        contentObj = scene.CreateObject("Content", scrollObj, true);
        Place(contentObj, {300, 0}, {0.5f, 1.f});
        Rect(contentObj)->anchorMin = Rect(contentObj)->anchorMax = {0.5f, 1.f};
        // Place() has already synced once, but the anchors changed afterwards, so the position has
        // to be brought in line again.
        Rect(contentObj)->SyncPosition();
        // Must be set before a view is built on this scroll area; a view that finds no content
        // reports it and shows nothing.
        scroll->content = Rect(contentObj);
        rowTemplate = scene.CreateObject("Row", contentObj, true);
        Place(rowTemplate, {300, 100}, {0.5f, 1.f});
        rowTemplate->AddComponent<TestRow>();
    }

    // The cast is unchecked, so pass only objects whose transform is a RectTransform.
    static engine::RectTransform* Rect(engine::GameObject* g) {
        return static_cast<engine::RectTransform*>(g->transform());
    }
    static void Place(engine::GameObject* g, engine::Vec2 size, engine::Vec2 pivot) {
        engine::RectTransform* r = Rect(g);
        r->sizeDelta = size;
        r->pivot = pivot;
        r->SyncPosition();
    }
    // A positive y moves the content up, which scrolls down the list: 150 hides the first 150
    // units. The view is not told, so a test must call On_Scrolling() or run a frame afterwards.
    void ScrollTo(float y) {
        engine::RectTransform* c = Rect(contentObj);
        c->SyncPosition();
        c->localPosition.y = y;
        c->SyncPosition();
    }
    // Items that have a row, as "first-last"; "" when none.
    template <class V>
    static std::string Window(const V& view) {
        // One pass finds the first and last item with a row and counts the rows. Rows at 1, 2 and
        // 4 give a count of 3 for a span of 4, so the result is "1-4 with holes"; a gap in the
        // window cannot hide behind correct ends.
        int first = -1, last = -1, count = 0;
        for (size_t i = 0; i < view.items.size(); ++i)
            if (view.items[i].component) {
                if (first < 0) first = static_cast<int>(i);
                last = static_cast<int>(i);
                ++count;
            }
        if (first < 0) return "";
        std::string w = std::to_string(first) + "-" + std::to_string(last);
        return count == last - first + 1 ? w : w + " with holes";
    }
    // Rows in use plus idle rows. Since rows go back to the pool instead of being destroyed, a
    // constant sum while scrolling means that no new copy was made.
    static size_t RowsMade(const Rows& view) { return view.node_pool->GetList.size() + view.node_pool->PoolList.size(); }

    engine::Scene scene;
    engine::GameObject* root = nullptr;
    engine::GameObject* scrollObj = nullptr;
    engine::GameObject* contentObj = nullptr;
    engine::GameObject* rowTemplate = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(ListViewTest, TwentyRowsInAFourHundredViewportShowOnlyTheVisibleOnes) {
    // The last argument is the number of rows made in advance. The pool grows beyond it when more
    // are needed.
    Rows view(scroll, rowTemplate, ViewInfo<int, TestRow>(ListViewDir::Vertical), 3);
    EXPECT_FALSE(rowTemplate->activeSelf()) << "the template is hidden";
    EXPECT_EQ(view.node_pool->PoolList.size(), 3u) << "pool warmed";
    EXPECT_TRUE(view.node_pool->GetList.empty());

    view.SetData(Numbers(20), true);
    EXPECT_FLOAT_EQ(Rect(contentObj)->rect().height, 2000.f);
    EXPECT_EQ(Window(view), "0-4") << "item 4's top edge touches the viewport's bottom";
    EXPECT_EQ(RowsMade(view), 5u) << "three warm rows and two new copies";
    for (int i = 0; i <= 4; ++i) {
        TestRow* row = view.items[i].component.get();
        EXPECT_EQ(row->info, i);
        // Rows hang from the content's top edge with their pivot on top, so item i starts exactly
        // i rows down, and item 4 sits at -400.
        EXPECT_FLOAT_EQ(row->transform()->localPosition.y, -100.f * i);
        EXPECT_FLOAT_EQ(row->transform()->localPosition.x, 0.f);
        EXPECT_EQ(row->transform()->parent(), contentObj->transform());
    }

    ScrollTo(150);
    // The window follows from the content's position alone; the argument is the same in every call
    // here. At 150 the view covers 150 to 550, from item 1 (100 to 200) to item 5 (500 to 600).
    view.On_Scrolling({0, 0});
    EXPECT_EQ(Window(view), "1-5");
    EXPECT_EQ(view._start_index, 1);
    EXPECT_EQ(view._stop_index, 5);
    EXPECT_EQ(RowsMade(view), 5u) << "item 0's row went back and came out again for item 5";

    ScrollTo(1600);  // the bottom; item 15's bottom edge touches the viewport's top
    view.On_Scrolling({0, 0});
    EXPECT_EQ(Window(view), "15-19");
    ScrollTo(1800);  // pulled past the bottom counts as the bottom
    view.On_Scrolling({0, 0});
    EXPECT_EQ(Window(view), "15-19");
    ScrollTo(-60);  // past the top
    view.On_Scrolling({0, 0});
    EXPECT_EQ(Window(view), "0-4");
    EXPECT_EQ(RowsMade(view), 5u) << "scrolling reuses rows";
}

// A bottom margin taller than the viewport: scrolled into the margin, no item
// is in view, and no row may be spawned for the ones above it.
TEST_F(ListViewTest, ABottomMarginTallerThanTheViewportKeepsTheWindowToTheVisibleRows) {
    ViewInfo<int, TestRow> info(ListViewDir::Vertical);
    info.bottom = 1000;
    Rows view(scroll, rowTemplate, info, 3);
    view.SetData(Numbers(20), true);
    // Twenty rows of 100 plus the margin of 1000. The furthest scroll position is therefore 3000 -
    // 400 = 2600.
    EXPECT_FLOAT_EQ(Rect(contentObj)->rect().height, 3000.f);
    EXPECT_EQ(Window(view), "0-4");

    // The rows end at 2000. At 1900 item 18 just touches the top of the view, while at 2100
    // everything in view is margin. 2900 is treated as 2600, and the last case checks that rows
    // return after an empty window.
    struct Case {
        float y;
        const char* window;
    } cases[] = {
        {1900, "18-19"},  // the last two rows and the start of the margin
        {2100, ""},       // only margin in view
        {2600, ""},       // the bottom
        {2900, ""},       // pulled past the bottom
        {1600, "15-19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        ScrollTo(c.y);
        view.On_Scrolling({0, 0});
        EXPECT_EQ(Window(view), c.window);
        EXPECT_LE(RowsMade(view), 5u) << "rows only for the visible items";
    }
}

TEST_F(ListViewTest, ClearItemsIsOpenToScreensAndHandsEveryRowBack) {
    ViewInfo<int, TestRow> info(ListViewDir::Vertical);
    int reported = 0;
    info.select_cbAction = [&reported](const int&, int) { ++reported; };
    Rows view(scroll, rowTemplate, info, 3);
    view.SetData(Numbers(20), true);
    view.Select_Item(2);
    ASSERT_EQ(view.selected_index, 2);
    // Clearing also drops the selection, but without calling select_cbAction: the final count is
    // still the one call made by Select_Item().
    view.Clear_Items();
    EXPECT_EQ(view.selected_index, -1);
    EXPECT_EQ(view.selected_data(), nullptr);
    EXPECT_TRUE(view.items.empty());
    EXPECT_TRUE(view.datas.empty());
    EXPECT_TRUE(view.node_pool->GetList.empty()) << "every row is back in the pool";
    EXPECT_EQ(view.node_pool->PoolList.size(), 5u);
    view.SetData(Numbers(3), true);
    EXPECT_EQ(Window(view), "0-2") << "the view is usable again";
    EXPECT_EQ(reported, 1);
}

TEST_F(ListViewTest, TheScrollAreaDrivesTheWindowDuringFrames) {
    Rows view(scroll, rowTemplate, ViewInfo<int, TestRow>(ListViewDir::Vertical), 5);
    view.SetData(Numbers(20), true);
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scene.Frame(1.f / 60.f);
    // No On_Scrolling() call follows, so the scroll area itself must notify the view during the
    // frame. The view then covers 450 to 850, which is items 4 to 8.
    ScrollTo(450);
    scene.Frame(1.f / 60.f);
    EXPECT_EQ(Window(view), "4-8");
}

TEST_F(ListViewTest, ScrollingInsideTheSameWindowTouchesNoRow) {
    Rows view(scroll, rowTemplate, ViewInfo<int, TestRow>(ListViewDir::Vertical), 3);
    view.SetData(Numbers(20), true);
    ScrollTo(150);
    view.On_Scrolling({0, 0});
    std::vector<TestRow*> before;
    // Item i is stored at position i - 1. The comparisons below use the same shift, also after the
    // window has moved.
    for (int i = 1; i <= 5; ++i) before.push_back(view.items[i].component.get());
    int refreshes = TestRow::refreshes;
    size_t idle = view.node_pool->PoolList.size();

    // 160 to 560 still touches items 1 to 5, so the window is unchanged and there is nothing to
    // recycle or fill.
    ScrollTo(160);
    view.On_Scrolling({0, 0});
    EXPECT_EQ(Window(view), "1-5");
    EXPECT_EQ(TestRow::refreshes, refreshes);
    EXPECT_EQ(view.node_pool->PoolList.size(), idle);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(view.items[i].component.get(), before[i - 1]);

    // Moving the window by one recycles one row and fills one; the rows that
    // stay in view keep their objects and are not filled again.
    ScrollTo(250);
    view.On_Scrolling({0, 0});
    EXPECT_EQ(Window(view), "2-6");
    EXPECT_EQ(TestRow::refreshes, refreshes + 1);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(view.items[i].component.get(), before[i - 1]);
    EXPECT_EQ(view.items[6].component->info, 6);
}

TEST_F(ListViewTest, RefreshesReachOnlyRowsThatExistAndLaterRowsShowTheNewData) {
    Rows view(scroll, rowTemplate, ViewInfo<int, TestRow>(ListViewDir::Vertical), 3);
    view.SetData(Numbers(20), true);
    int refreshes = TestRow::refreshes;
    view.RefreshAll();
    EXPECT_EQ(TestRow::refreshes, refreshes + 5);

    // The new value is stored although the item has no row. The row it gets after scrolling to the
    // bottom is filled from that stored value.
    view.Refresh_Item(15, 99);
    EXPECT_EQ(TestRow::refreshes, refreshes + 5) << "item 15 has no row yet";
    EXPECT_EQ(view.datas[15], 99);
    view.Refresh_Item(2, 42);
    EXPECT_EQ(view.items[2].component->info, 42);

    ScrollTo(1600);
    view.On_Scrolling({0, 0});
    EXPECT_EQ(view.items[15].component->info, 99);

    engine::LogCapture log;
    // With 20 items the valid indices run from 0 to 19, so these two lie just outside on either
    // side. Each gives a warning and leaves the data alone.
    view.Refresh_Item(-1, 5);
    view.Refresh_Item(20, 5);
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"[ListView]:invalid index:-1", "[ListView]:invalid index:20"}));
    EXPECT_EQ(view.datas[19], 19);
}

TEST_F(ListViewTest, EmptyDataReturnsEveryRowAndShrinksTheContentToTheViewport) {
    int recycled = 0;
    ViewInfo<int, TestRow> info(ListViewDir::Vertical);
    info.recycleAction = [&recycled](TestRow*) { ++recycled; };
    Rows view(scroll, rowTemplate, info, 3);
    view.SetData(Numbers(20), true);
    view.SetData({}, true);
    EXPECT_EQ(recycled, 5);
    EXPECT_TRUE(view.node_pool->GetList.empty());
    EXPECT_EQ(view.items.size(), 0u);
    EXPECT_EQ(Window(view), "");
    // Without items the rows would add up to a height of zero, but the content never gets smaller
    // than the viewport, hence 400.
    EXPECT_EQ(Rect(contentObj)->rect().size(), (engine::Vec2{300, 400}));
    EXPECT_EQ(view._start_index, -1);
    EXPECT_EQ(view._stop_index, -1);
}

TEST_F(ListViewTest, ScrollToFirstPutsTheContentTopOnTheViewportTop) {
    Rows view(scroll, rowTemplate, ViewInfo<int, TestRow>(ListViewDir::Vertical), 3);
    view.SetData(Numbers(20), true);
    ScrollTo(900);
    view.On_Scrolling({0, 0});
    view.SetData(Numbers(12), false);
    EXPECT_FLOAT_EQ(Rect(contentObj)->localPosition.y, 900.f) << "kept where it was";
    // Twelve rows are 1200 high, so the furthest position is 800 and the content at 900 counts as
    // that. The view covers 800 to 1200; item 7 ends at 800 and still counts as touching.
    EXPECT_EQ(Window(view), "7-11") << "past the new bottom counts as the bottom";
    view.SetData(Numbers(12), true);
    EXPECT_FLOAT_EQ(Rect(contentObj)->localPosition.y, 0.f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
    EXPECT_EQ(Window(view), "0-4");
}

TEST_F(ListViewTest, SelectionReportsAndShowsOneItemAtATime) {
    std::vector<std::string> calls;
    ViewInfo<int, TestRow> info(ListViewDir::Vertical);
    info.select_setterAction = [&calls](TestRow* row, bool on, int index) {
        calls.push_back("row" + std::to_string(row->info) + (on ? "+" : "-") + std::to_string(index));
    };
    info.select_cbAction = [&calls](const int& data, int index) {
        calls.push_back("picked " + std::to_string(data) + "@" + std::to_string(index));
    };
    Rows view(scroll, rowTemplate, info, 3);
    // The values differ from their indices by ten, so a callback that mixed up data and index
    // would show in the recorded text.
    view.SetData({10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, true);
    view.Select_Item(2);
    view.Select_Item(2);  // already selected: nothing
    view.Select_Item(3);
    // The second Select_Item(2) leaves no trace. A change of selection first switches the old row
    // off, then the new one on, and reports the pick last.
    EXPECT_EQ(calls, (std::vector<std::string>{"row12+2", "picked 12@2", "row12-2", "row13+3", "picked 13@3"}));
    ASSERT_NE(view.selected_data(), nullptr);
    EXPECT_EQ(*view.selected_data(), 13);

    engine::LogCapture log;
    calls.clear();
    // Ten items end at index 9, so this is one too far. The range is checked only after the old
    // selection has been released, which leaves nothing selected.
    view.Select_Item(10);
    EXPECT_EQ(log.Count("[ListView]:index:10 is out of range[0,9]"), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"row13-3"}) << "the old one was let go first";
    view.Cancel_Select_Item();
    EXPECT_EQ(view.selected_index, -1);
    EXPECT_EQ(view.selected_data(), nullptr);
}

TEST_F(ListViewTest, AScrollAreaWithoutContentIsReportedAndStaysInert) {
    scroll->content = nullptr;
    engine::LogCapture log;
    Rows view(scroll, rowTemplate, ViewInfo<int, TestRow>(ListViewDir::Vertical), 2);
    EXPECT_EQ(log.Count("[ListView]:ScrollRect 节点没有设置要放置的子节点"), 1);
    view.SetData(Numbers(5), true);
    view.On_Scrolling({0, 0});
    EXPECT_EQ(Window(view), "");
}

TEST_F(ListViewTest, GridKeepsRoomForAPartialLastLine) {
    Place(rowTemplate, {150, 100}, {0.5f, 1.f});
    ViewInfo<int, TestRow> info(ListViewDir::Vertical, 2);
    Rows view(scroll, rowTemplate, info, 2);
    // Seven items at two per line need four lines, because the last, half-filled line counts in
    // full: 4 x 100 = 400.
    view.SetData(Numbers(7), true);
    EXPECT_FLOAT_EQ(Rect(contentObj)->rect().height, 400.f) << "four lines of two";
    EXPECT_EQ(Window(view), "0-6");
    EXPECT_EQ(view.items[5].position, (engine::Vec2{75, -200}));
    EXPECT_EQ(view.items[6].position, (engine::Vec2{-75, -300}));
}

TEST_F(ListViewTest, HorizontalListShowsTheColumnsInView) {
    Place(scrollObj, {400, 100}, {0.f, 1.f});
    Place(contentObj, {0, 100}, {0.f, 1.f});
    Rect(contentObj)->anchorMin = Rect(contentObj)->anchorMax = {0.f, 1.f};
    Rect(contentObj)->SyncPosition();
    Place(rowTemplate, {100, 100}, {0.f, 1.f});
    Rows view(scroll, rowTemplate, ViewInfo<int, TestRow>(ListViewDir::Horizontal), 2);
    // The view's constructor sets both scroll flags from the direction it is given.
    EXPECT_TRUE(scroll->horizontal);
    EXPECT_FALSE(scroll->vertical);
    view.SetData(Numbers(10), true);
    EXPECT_FLOAT_EQ(Rect(contentObj)->rect().width, 1000.f);
    EXPECT_EQ(Window(view), "0-4");
    engine::RectTransform* c = Rect(contentObj);
    c->SyncPosition();
    // Sideways the sign is the other way round: the content moves left, to negative x, to reveal
    // later items. The view now covers 150 to 550, which is items 1 to 5.
    c->localPosition.x = -150;
    c->SyncPosition();
    view.On_Scrolling({0, 0});
    EXPECT_EQ(Window(view), "1-5");
    EXPECT_FLOAT_EQ(view.items[3].component->transform()->localPosition.x, 300.f);
}

TEST_F(ListViewTest, LayoutViewFillsRowsInOrderAndReusesThem) {
    std::vector<std::string> filled;
    int recycled = 0;
    ViewInfo<int, TestRow> info(ListViewDir::Vertical);
    info.item_setterAction = [&filled](const int& data, TestRow* row, int index) {
        row->info = data;
        filled.push_back(std::to_string(data) + "@" + std::to_string(index));
    };
    info.recycleAction = [&recycled](TestRow*) { ++recycled; };
    LayoutView<int, TestRow> view(Rect(contentObj), rowTemplate, info, 4);
    view.SetData({7, 8, 9});
    EXPECT_EQ(filled, (std::vector<std::string>{"7@0", "8@1", "9@2"}));
    EXPECT_EQ(TestRow::refreshes, 0) << "the setter replaces RefreshInfo";
    // Rows are children of the content in spawn order (the template sits first).
    ASSERT_EQ(contentObj->children().size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(view.items[i].component->gameObject(), contentObj->children()[i + 1].get());

    filled.clear();
    view.SetData({1, 2});
    // All three rows go back before the two new ones are taken, even though two of them could have
    // stayed.
    EXPECT_EQ(recycled, 3);
    EXPECT_EQ(filled, (std::vector<std::string>{"1@0", "2@1"}));
    EXPECT_EQ(view.node_pool->GetList.size() + view.node_pool->PoolList.size(), 4u) << "no copies beyond the warm ones";
    view.RefreshAll();
    // Two fills from SetData() and two more from RefreshAll(), since only the items that exist now
    // are refreshed.
    EXPECT_EQ(filled.size(), 4u);
    view.SetData({});
    EXPECT_TRUE(view.node_pool->GetList.empty());
}

TEST(LayoutUtilTest, PlacesGridCellsFromTheContentTopLeft) {
    struct Case {
        bool vertical;
        // lineSize is the number of cells per line. In a vertical layout index / lineSize is the
        // row and index % lineSize the column; in a horizontal layout the two swap.
        int index, lineSize;
        engine::Vec2 expected;
    } cases[] = {
        // space (110, 60), offsets (50, 25), content offsets (200, 300), margins (10, 5)
        {true, 0, 1, {-140, 270}},
        {true, 3, 1, {-140, 90}},
        {true, 4, 3, {-30, 210}},
        {true, 5, 3, {80, 210}},
        {false, 0, 1, {-140, 270}},
        {false, 3, 1, {190, 270}},
        {false, 4, 3, {-30, 210}},
        {false, 5, 3, {-30, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + "/" + std::to_string(c.index) + "/" + std::to_string(c.lineSize));
        engine::Vec2 p = c.vertical
                             ? LayoutUtil::Vertical_Layout(c.index, 110, 60, c.lineSize, 50, 25, 200, 300, 10, 5)
                             : LayoutUtil::Horizontal_Layout(c.index, 110, 60, c.lineSize, 50, 25, 200, 300, 10, 5);
        // For the vertical case with index 4 and line size 3, both row and column are 1: x = 110 +
        // 50 + 10 - 200 = -30 and y = 300 - 25 - 5 - 60 = 210.
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

}  // namespace
