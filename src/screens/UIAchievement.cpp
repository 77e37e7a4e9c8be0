/*
 * Builds the list view once in Awake, with the achievement entry as its template, and refills it
 * from AchievementMgr at every show. Between shows, a RefreshAchievement event redraws the single
 * row it names.
 */
#include "screens/UIAchievement.h"

#include <algorithm>

#include "economy/AchievementMgr.h"

void UIAchievement::Awake() {
    BaseUI::Awake();
    *listView = std::make_unique<ListView<int, UIAchievement_Child>>(
        scrollRect.get(), achievement ? achievement->gameObject() : nullptr,
        ViewInfo<int, UIAchievement_Child>(ListViewDir::Vertical), 4);
    RegEvent(EventEnum::RefreshAchievement, this, &UIAchievement::OnRefreshAchievementList);
}

void UIAchievement::OnShow(const FormArgs&) {
    if (auto* list = listView->get()) list->SetData(AchievementMgr::Instance().GetAchievementList(), true);
}

void UIAchievement::OnRefreshAchievementList(int id) {
    auto* list = listView->get();
    if (!list) return;
    auto it = std::find(list->datas.begin(), list->datas.end(), id);
    // Turns the id into its row index: with ids 3, 7 and 9 listed, id 7 gives 1. An id that is not
    // listed gives -1.
    list->Refresh_Item(it == list->datas.end() ? -1 : static_cast<int>(it - list->datas.begin()), id);
}

void UIAchievement::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("scrollRect", scrollRect);
    v("achievement", achievement);
}
