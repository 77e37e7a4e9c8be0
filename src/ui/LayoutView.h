/*
 * Keeps a list of data elements and shows them through pooled rows. SetData clears the old items,
 * packs one Item per element and calls Render_Item, which takes a row from the pool for each item
 * lacking one and hands it to Fill. Selection is kept as an index plus a flag on the item, and
 * reaches the row and the owner through the callbacks in viewInfo. Render_Item is virtual, so a
 * derived view can decide which items get rows.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/BasePoolComponent.h"
#include "core/LogClass.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "ui/ViewInfo.h"

// One row per data element, rows taken from a pool and filled; the content's
// own layout group places them (in spawn order). Owned by the screen that
// makes it, as a plain object.
template <class T, class K>
class LayoutView {
public:
    // The link between an element and its row. An item can exist without a row, so its state is
    // kept here rather than in the row; position is not set in this class.
    struct Item {
        int index = 0;
        T data{};
        engine::Ref<K> component;  // the row showing it, or none
        bool is_Select = false;
        engine::Vec2 position{};
    };

    // Runs parallel to items, with the same length and order. Rows are filled from the item's own
    // copy, so changing an element here alone does not show.
    std::vector<T> datas;
    // -1 means nothing is selected.
    int selected_index = -1;
    engine::Ref<BufferPool::BasePoolComponent> node_pool;
    std::vector<Item> items;
    engine::Ref<engine::RectTransform> content;
    ViewInfo<T, K> viewInfo;

    LayoutView(engine::RectTransform* contentRect, engine::GameObject* rowTemplate, ViewInfo<T, K> info,
               int defaultCount)
        : content(contentRect), viewInfo(std::move(info)) {
        // The template serves only as the source for copies, so it is hidden.
        if (rowTemplate) rowTemplate->SetActive(false);
        node_pool = BufferPool::BasePoolComponent::Init(rowTemplate, contentRect, nullptr);
        // Warm the pool so the first rows cost no copies.
        std::vector<engine::GameObject*> warm;
        // All the rows are taken before any goes back; returning each one at once could let the
        // pool hand out the same row again instead of making another.
        for (int i = 0; i < defaultCount; ++i)
            if (engine::GameObject* row = node_pool->GetNode(contentRect)) warm.push_back(row);
        for (engine::GameObject* row : warm) node_pool->RecycleNode(row);
    }
    virtual ~LayoutView() = default;
    LayoutView(const LayoutView&) = delete;
    LayoutView& operator=(const LayoutView&) = delete;

    // Replaces every item and shows them.
    void SetData(std::vector<T> list) {
        // Must run before the data is replaced, since the selection and the rows still belong to
        // the old items.
        Clear_Items();
        datas = std::move(list);
        PackAll();
        if (!items.empty()) Render_Item();
    }

    // Refills every row that exists.
    void RefreshAll() {
        for (Item& item : items)
            if (item.component) Fill(item);
    }

    void Refresh_Item(int index, T data) {
        if (index < 0 || index >= static_cast<int>(items.size())) {
            LogClass::WarnLog("invalid index:" + std::to_string(index), loggerName_);
            return;
        }
        // Both copies are updated, the item's first because the move below empties data.
        items[index].data = data;
        datas[index] = std::move(data);
        if (items[index].component) Fill(items[index]);
    }

    void Select_Item(int index) {
        // Selecting the current item again does not run the callbacks a second time.
        if (index == selected_index) return;
        if (selected_index != -1) Inner_Select_Item(selected_index, false);
        Inner_Select_Item(index, true);
    }

    void Cancel_Select_Item() {
        if (selected_index == -1) return;
        Inner_Select_Item(selected_index, false);
        selected_index = -1;
    }

    // The selected item's data; nullptr while nothing is selected.
    const T* selected_data() const {
        if (selected_index < 0 || selected_index >= static_cast<int>(items.size())) return nullptr;
        // Points into items, so it must not be kept across SetData or Clear_Items.
        return &items[selected_index].data;
    }

    // Drops the selection, hands every row back to the pool and forgets the data.
    void Clear_Items() {
        // The selection goes first, while its row is still attached and can be unmarked before the
        // pool takes it.
        Cancel_Select_Item();
        for (Item& item : items) Recycle_Node(item);
        items.clear();
        datas = std::vector<T>();
    }

protected:
    Item Pack_Item(const T& data) {
        Item item;
        item.data = data;
        return item;
    }

    K* Spawn_Node(int /*index*/) {
        if (!node_pool) return nullptr;
        K* row = node_pool->template GetNode<K>(content.get());
        // Only z is reset here; x and y are left to whatever places the rows.
        if (row) row->transform()->localPosition.z = 0.f;
        return row;
    }

    void Recycle_Node(Item& item) {
        K* row = item.component.get();
        if (!row || !row->gameObject()->activeSelf()) return;
        // The callback gets the row while it is still active and not yet back in the pool, the
        // last chance to undo what was set up on it.
        if (viewInfo.recycleAction) viewInfo.recycleAction(row);
        if (node_pool) node_pool->RecycleNode(row->gameObject());
        item.component = nullptr;
    }

    void Inner_Select_Item(int index, bool is_select) {
        if (index < 0 || index >= static_cast<int>(items.size())) {
            LogClass::WarnLog("index:" + std::to_string(index) + " is out of range[0," +
                                  std::to_string(static_cast<int>(items.size()) - 1) + "]",
                              loggerName_);
            return;
        }
        Item& item = items[index];
        item.is_Select = is_select;
        if (K* row = item.component.get(); row && viewInfo.select_setterAction)
            viewInfo.select_setterAction(row, is_select, item.index);
        // Deselecting does not touch selected_index; Cancel_Select_Item resets it, and a new
        // selection overwrites it.
        if (is_select) {
            selected_index = index;
            if (viewInfo.select_cbAction) viewInfo.select_cbAction(item.data, item.index);
        }
    }

    virtual void Render_Item() {
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            Item& item = items[i];
            // Items that already have a row keep it and are not filled again.
            if (item.component) continue;
            item.component = Spawn_Node(i);
            if (item.component) Fill(item);
        }
    }

    // One packed item per element of `datas`, numbered in order.
    void PackAll() {
        items.reserve(datas.size());
        for (const T& d : datas) {
            items.push_back(Pack_Item(d));
            // Taken after the push, so the first item gets 0.
            items.back().index = static_cast<int>(items.size()) - 1;
        }
    }

    void Fill(Item& item) {
        K* row = item.component.get();
        if (!row) return;
        // A setter replaces RefreshInfo rather than adding to it. With neither, the row stays as
        // the pool delivered it; the check is made at compile time, so such a row type still
        // compiles.
        if (viewInfo.item_setterAction) {
            viewInfo.item_setterAction(item.data, row, item.index);
        } else {
            if constexpr (requires { row->RefreshInfo(item.data); }) row->RefreshInfo(item.data);
        }
    }

    std::string loggerName_ = "LayoutView";
};
