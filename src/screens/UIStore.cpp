/*
 * Fills two pack lists and borrows the player bar's close button while the form is open. Awake
 * builds the list views once, and OnShow then hands them fresh pack IDs from StoreManager. OnClose
 * must mirror OnShow, because the button lives on UIPlayer and would otherwise stay visible after
 * the store has gone.
 */
#include "screens/UIStore.h"

#include "economy/StoreManager.h"
#include "engine/GameObject.h"
#include "screens/UIPlayer.h"
#include "ui/UI.h"

namespace {

// A missing row template is passed on as a null object instead of being dereferenced here.
std::unique_ptr<LayoutView<int, UIStore_Child>> MakeView(engine::RectTransform* content, UIStore_Child* row) {
    // An all-zero description: the content's own layout group places the rows.
    ViewInfo<int, UIStore_Child> info;
    info.dir = static_cast<ListViewDir>(0);
    info.col_row = 0;
    return std::make_unique<LayoutView<int, UIStore_Child>>(content, row ? row->gameObject() : nullptr,
                                                            std::move(info), 3);
}

}  // namespace

void UIStore::Awake() {
    BaseUI::Awake();
    *layout_money = MakeView(content_money.get(), child_money.get());
    *layout_time = MakeView(content_time.get(), child_time.get());
}

void UIStore::OnShow(const FormArgs& /*args*/) {
    StoreManager& store = StoreManager::Instance();
    if (*layout_money) (*layout_money)->SetData(store.GetStoreList(StoreType::GetTimeMoney));
    if (*layout_time) (*layout_time)->SetData(store.GetStoreList(StoreType::TimeSpeedUp));
    ShowBarClose(true);
}

void UIStore::OnClose() { ShowBarClose(false); }

void UIStore::ShowBarClose(bool shown) {
    UIPlayer* bar = UI::Instance().GetForm<UIPlayer>(true);
    // Tolerates a missing bar or button, and skips SetActive when the state already matches.
    if (bar && bar->btnClose && bar->btnClose->activeSelf() != shown) bar->btnClose->SetActive(shown);
}

void UIStore::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("content_money", content_money);
    v("child_money", child_money);
    v("content_time", content_time);
    v("child_time", child_time);
}
