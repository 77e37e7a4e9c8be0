#pragma once
#include <memory>
#include <string>

#include "engine/RectTransform.h"
#include "screens/UIStore_Child.h"
#include "ui/BaseUI.h"
#include "ui/LayoutView.h"

// The store: gold packs (seconds of every factory's income) and speed-up
// packs, all paid in diamonds through the store table. Its close button is
// the player bar's, shown only while the store is open.
class UIStore : public BaseUI {
    GW_COMPONENT(UIStore)
public:
    static std::string getPath() { return "UI/UIStore"; }

    engine::Ref<engine::RectTransform> content_money;
    engine::Ref<UIStore_Child> child_money;
    engine::Transient<std::unique_ptr<LayoutView<int, UIStore_Child>>> layout_money;
    engine::Ref<engine::RectTransform> content_time;
    engine::Ref<UIStore_Child> child_time;
    engine::Transient<std::unique_ptr<LayoutView<int, UIStore_Child>>> layout_time;

    void Awake() override;
    void OnShow(const FormArgs& args) override;
    void OnClose() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    static void ShowBarClose(bool shown);
};
