/*
 * Shows a long list with few rows by tracking which items overlap the visible area. The
 * constructor measures the scroll area, the row template and the content, then listens for
 * scrolling. SetData sizes the content, computes a position for each item and renders the first
 * window; after that, On_Scrolling turns the content's position into a first and last index, and
 * Render_Item recycles rows outside that range and spawns those missing inside it. Positions are
 * relative to the content's pivot, so the offsets measured from the pivots must be current before
 * items are laid out.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/LogClass.h"
#include "engine/ui/ScrollRect.h"
#include "ui/LayoutUtil.h"
#include "ui/LayoutView.h"

// A LayoutView inside a scroll area that places the rows itself and keeps
// rows only for the items at least partly in view, handing the others back to
// the pool as the player scrolls.
template <class T, class K>
class ListView : public LayoutView<T, K> {
    using Base = LayoutView<T, K>;

public:
    engine::Ref<engine::ScrollRect> scrollView;
    // The size of the visible area, and below it the size of one row.
    float width = 0, height = 0;
    float item_Width = 0, item_Height = 0;
    // The offset pairs hold the distance from the left edge and from the top edge to the pivot: of
    // a row here, then of the content, then of the scroll area.
    float offset_x = 0, offset_y = 0;
    float contentOffset_x = 0, contentOffset_y = 0;
    float scrollOffset_x = 0, scrollOffset_y = 0;
    // The first and last item in view, both included; -1 and -1 mean none.
    int _start_index = -1, _stop_index = -1;

    ListView(engine::ScrollRect* scroll, engine::GameObject* rowTemplate, ViewInfo<T, K> info, int defaultCount)
        : Base(scroll ? scroll->content.get() : nullptr, rowTemplate, std::move(info), defaultCount) {
        this->loggerName_ = "ListView";
        scrollView = scroll;
        if (!scroll) {
            LogClass::ErrLog("ScrollRect 节点没有设置要放置的子节点", this->loggerName_);
            return;
        }
        this->content = scroll->content.get();

        auto* area = dynamic_cast<engine::RectTransform*>(scroll->transform());
        if (area) {
            engine::Rect r = area->rect();
            width = r.width;
            height = r.height;
            scrollOffset_x = area->pivot.x * width;
            // The pivot is measured from the bottom, so the distance from the top uses 1 -
            // pivot.y: a height of 600 with pivot 0.25 gives 450.
            scrollOffset_y = height * (1.f - area->pivot.y);
        }
        if (auto* row = rowTemplate ? dynamic_cast<engine::RectTransform*>(rowTemplate->transform()) : nullptr) {
            engine::Rect r = row->rect();
            item_Width = r.width;
            item_Height = r.height;
            offset_x = row->pivot.x * item_Width;
            offset_y = item_Height * (1.f - row->pivot.y);
        }
        engine::RectTransform* c = this->content.get();
        if (!c) {
            LogClass::ErrLog("ScrollRect 节点没有设置要放置的子节点", this->loggerName_);
            return;
        }

        const ViewInfo<T, K>& vi = this->viewInfo;
        if (vi.dir == ListViewDir::Vertical) {
            // Each column brings its gap, and the last gap is taken off again: margins 5 and 5,
            // rows 100 wide, gap 10 and 3 columns need 10 + 330 - 10 = 330.
            float needed = vi.left + vi.right + (item_Width + vi.gap_x) * static_cast<float>(vi.col_row) - vi.gap_x;
            if (width < needed) width = needed;
            // The size across the scroll direction is set here; the size along it depends on the
            // item count and is set in Resize_Content.
            c->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, needed);
            contentOffset_x = c->pivot.x * width;
        } else {
            // In a horizontal list col_row counts the rows in a column, so the height is the fixed
            // side.
            float needed = vi.top + vi.bottom + (item_Height + vi.gap_y) * static_cast<float>(vi.col_row) - vi.gap_y;
            if (height < needed) height = needed;
            c->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, needed);
            contentOffset_y = (1.f - c->pivot.y) * height;
        }

        scroll->vertical = vi.dir == ListViewDir::Vertical;
        scroll->horizontal = vi.dir == ListViewDir::Horizontal;
        if (area) {
            area->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
            area->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
        }
        // The handler captures a plain this, so the destructor has to remove it under the same
        // key.
        scroll->onValueChanged->AddListener([this](engine::Vec2 p) { On_Scrolling(p); }, ListenerKey());
        // Set only after every check has passed; until then SetData stores the data but shows no
        // rows, and On_Scrolling does nothing.
        usable_ = true;
    }

    ~ListView() override {
        // The scroll area may be destroyed before this list, and then there is no listener left to
        // remove.
        if (engine::ScrollRect* s = scrollView.get(); s && !s->destroyed())
            s->onValueChanged->RemoveListener(ListenerKey());
    }

    void SetData(std::vector<T> list, bool scrollToFirst) {
        this->Clear_Items();
        this->datas = std::move(list);
        this->PackAll();
        if (!usable_) return;

        // This must come before Layout_Items, because resizing changes the content offset that the
        // positions are computed from.
        Resize_Content();
        Layout_Items();
        // Forgets the old window. If the new list had the same range, On_Scrolling would otherwise
        // see no change and leave the new items without rows.
        _start_index = _stop_index = -1;

        engine::RectTransform* c = this->content.get();
        engine::ScrollRect* s = scrollView.get();
        if (scrollToFirst && c && s) {
            c->SyncPosition();
            if (this->viewInfo.dir == ListViewDir::Vertical) {
                // Lines up the top edge of the content with the top edge of the view: offsets of
                // 300 for the view and 0 for the content give y = 300.
                c->localPosition.y = scrollOffset_y - contentOffset_y;
                c->SyncPosition();
                s->SetVerticalNormalizedPosition(1.f);
            } else {
                // The same for the left edges; the sign is turned round because the distance from
                // the left edge to the pivot runs along positive x.
                c->localPosition.x = contentOffset_x - scrollOffset_x;
                c->SyncPosition();
                s->SetHorizontalNormalizedPosition(0.f);
            }
        }
        // Called directly so that the first rows appear even if the scroll position did not
        // change; the argument is ignored.
        if (!this->items.empty()) On_Scrolling({0, 0});
    }

    // The scroll area's value-changed handler: works out which items are in
    // view and moves the row window when that changed.
    void On_Scrolling(engine::Vec2 /*position*/) {
        engine::RectTransform* c = this->content.get();
        if (!usable_ || !c || this->items.empty()) return;
        c->SyncPosition();
        const int n = static_cast<int>(this->items.size());
        int start = -1, stop = -1;
        engine::Rect contentRect = c->rect();

        if (this->viewInfo.dir == ListViewDir::Vertical) {
            // Over-scrolling past an end counts as being at that end.
            float lo = scrollOffset_y - contentOffset_y;
            // The content moves up by at most the part that does not fit: a view 600 high with lo
            // 300 and content 1500 high gives hi = 300 + 900 = 1200.
            float hi = lo + contentRect.height - height;
            float y = c->localPosition.y;
            if (y < lo) y = lo;
            if (y > hi) y = hi;
            // Converts the view's edges to the coordinates of the item positions, measured from
            // the content's pivot.
            float top = scrollOffset_y - y;
            float bottom = top - height;
            // Looks for the first item whose lower edge is at or below the view's top. With rows
            // 100 high, no gaps or margins, the content pivot at the top and a view from -250 to
            // -850, start is 2 (lower edge -300) and the search below gives stop 8 (upper edge
            // -800).
            for (int i = 0; i < n && start < 0; ++i)
                if (this->items[i].position.y - (item_Height - offset_y) <= top) start = i;
            for (int i = n - 1; i >= 0 && stop < 0; --i)
                if (this->items[i].position.y + offset_y >= bottom) stop = i;
        } else {
            // Scrolling forward moves the content left, so here hi is the start of the list and lo
            // its end: a view 400 wide, content 1000 wide and hi -200 give lo = -800.
            float hi = contentOffset_x - scrollOffset_x;
            float lo = hi - (contentRect.width - width);
            float x = c->localPosition.x;
            if (x < lo) x = lo;
            if (x > hi) x = hi;
            float left = -scrollOffset_x - x;
            float right = left + width;
            // Compares the right edge of each item with the left side of the view, then in the
            // second loop the left edge with the right side. Touching an edge counts as in view.
            for (int i = 0; i < n && start < 0; ++i)
                if (this->items[i].position.x + (item_Width - offset_x) >= left) start = i;
            for (int i = n - 1; i >= 0 && stop < 0; --i)
                if (this->items[i].position.x - offset_x <= right) stop = i;
        }
        // Only one end found (the view shows nothing but a margin) or a
        // crossed range: no item is in view.
        if (start < 0 || stop < 0 || start > stop) start = stop = -1;
        // Most of the cost lies in rendering, so a scroll that leaves the same items in view ends
        // here.
        if (start == _start_index && stop == _stop_index) return;
        // Stored before rendering, since Render_Item reads the window from these fields.
        _start_index = start;
        _stop_index = stop;
        Render_Item();
    }

protected:
    // Computes a position for each item, with or without a row, because the scroll handler tests
    // them all. With rows 100 high, gap 10, offset_y 50, top margin 10, one column and no content
    // offset, item 2 sits at y = -220 - 50 - 10 = -280.
    void Layout_Items() {
        const ViewInfo<T, K>& vi = this->viewInfo;
        for (int i = 0; i < static_cast<int>(this->items.size()); ++i) {
            auto& item = this->items[i];
            item.index = i;
            if (vi.dir == ListViewDir::Vertical)
                item.position = LayoutUtil::Vertical_Layout(i, item_Width + vi.gap_x, item_Height + vi.gap_y,
                                                            vi.col_row, offset_x, offset_y, contentOffset_x,
                                                            contentOffset_y, vi.left, vi.top);
            else
                item.position = LayoutUtil::Horizontal_Layout(i, item_Width + vi.gap_x, item_Height + vi.gap_y,
                                                              vi.col_row, offset_x, offset_y, contentOffset_x,
                                                              contentOffset_y, vi.left, vi.top);
        }
    }

    void Render_Item() override {
        const int n = static_cast<int>(this->items.size());
        // Rows leaving the view go back first, so the loop below can reuse them for items coming
        // in. With an empty window (-1, -1) each index is past the end, and all rows are returned.
        for (int i = 0; i < n; ++i)
            if (i < _start_index || i > _stop_index) this->Recycle_Node(this->items[i]);
        if (_start_index == -1 && _stop_index == -1) return;
        for (int i = std::max(_start_index, 0); i <= _stop_index && i < n; ++i) {
            auto& item = this->items[i];
            if (!item.component) {
                item.component = this->Spawn_Node(i);
                // When the pool gives no row, the item stays empty and is tried again at the next
                // change of window.
                if (!item.component) continue;
                Place(item);
                this->Fill(item);
            } else {
                // A row that stays in view is only moved, not filled again; its contents change
                // through Refresh_Item or RefreshAll.
                Place(item);
            }
        }
    }

    void Resize_Content() {
        engine::RectTransform* c = this->content.get();
        if (!c) return;
        using Axis = engine::RectTransform::Axis;
        const ViewInfo<T, K>& vi = this->viewInfo;
        const int n = static_cast<int>(this->items.size());
        // An empty list makes the content as large as the view, leaving nothing to scroll.
        if (n == 0) {
            c->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
            c->SetSizeWithCurrentAnchors(Axis::Vertical, height);
            engine::Rect r = c->rect();
            contentOffset_x = r.width * c->pivot.x;
            contentOffset_y = r.height * (1.f - c->pivot.y);
            return;
        }
        // A partial last line of a grid still gets its room.
        const int perLine = std::max(vi.col_row, 1);
        // Rounds up: 7 items at 3 per line give (7 + 2) / 3 = 3 lines.
        const float lines = static_cast<float>((n + perLine - 1) / perLine);
        if (vi.dir == ListViewDir::Vertical) {
            // With 3 lines of 100, gap 10 and margins of 10 this is 20 + 300 + 20 = 340, raised to
            // the view's height if that is larger. Content is thus at least as high as the view,
            // which keeps lo from passing hi in On_Scrolling.
            float h = std::max(height, vi.top + vi.bottom + item_Height * lines + vi.gap_y * (lines - 1.f));
            c->SetSizeWithCurrentAnchors(Axis::Vertical, h);
            // Measured again after resizing: unless the pivot is at the top, its distance from the
            // top edge changes with the height.
            contentOffset_y = c->rect().height * (1.f - c->pivot.y);
        } else {
            float w = std::max(width, vi.left + vi.right + item_Width * lines + vi.gap_x * (lines - 1.f));
            c->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
            contentOffset_x = c->rect().width * c->pivot.x;
        }
    }

private:
    void Place(typename Base::Item& item) {
        engine::Transform* t = item.component->transform();
        // Settle the rectangle first so the new local position is seen as a move.
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        if (rt) rt->SyncPosition();
        t->localPosition = {item.position.x, item.position.y, 0.f};
        if (rt) rt->SyncPosition();
    }
    // Adding and removing the listener must use the same key, and the object's address is unique
    // while it lives.
    uintptr_t ListenerKey() const { return reinterpret_cast<uintptr_t>(this); }

    bool usable_ = false;
};
