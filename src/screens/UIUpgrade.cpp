/*
 * Switches between two research tabs and keeps the visible one up to date. SetUpGrades is the
 * single place where a tab is chosen: it empties the other list, swaps the panels and loads the
 * keys from UpgradeMgr. After that, events drive the screen. A level change redraws one row, and a
 * change of gold or diamonds redraws the tab priced in that currency. The handlers check
 * currentChooseUpGrades first, so the hidden tab costs no work.
 */
#include "screens/UIUpgrade.h"

#include <algorithm>

#include "core/EnumNames.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"

namespace {

using Rows = ListView<std::string, UIUpgradeChild>;

std::unique_ptr<Rows> MakeList(engine::ScrollRect* scroll, UIUpgradeChild* row, int defaultCount) {
    return std::make_unique<Rows>(scroll, row ? row->gameObject() : nullptr,
                                  ViewInfo<std::string, UIUpgradeChild>(ListViewDir::Vertical), defaultCount);
}

// Accepts a null object, so a template without one of the panels still works.
void SetShown(engine::GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}

}  // namespace

void UIUpgrade::Awake() {
    BaseUI::Awake();
    RegEvent(EventEnum::GradeLevelUp, this, &UIUpgrade::OnGradeLevelUp);
    RegEvent(EventEnum::GoldChange, this, &UIUpgrade::OnGoldChange);
    RegEvent(EventEnum::DiamondChange, this, &UIUpgrade::OnDiamondChange);
    *listView_Common = MakeList(scrollRect_Common.get(), child_common.get(), 5);
    *listView_Epic = MakeList(scrollRect_Epic.get(), child_epic.get(), 4);
}

// The first show opens the common tab at its top. Later shows reload the remembered tab without
// scrolling, so levels and prices are fresh but the position is kept.
void UIUpgrade::OnShow(const FormArgs&) {
    if (currentChooseUpGrades != UpGrades::None)
        SetUpGrades(currentChooseUpGrades, false);
    else
        SetUpGrades(UpGrades::Common, true);
}

void UIUpgrade::SetUpGrades(UpGrades chooseUpGrades, bool scrollToFirst) {
    currentChooseUpGrades = chooseUpGrades;
    Rows* target = nullptr;
    if (chooseUpGrades == UpGrades::Epic) {
        // The list being left is emptied before its panel is hidden, so only one list holds data
        // at a time.
        if (Rows* other = listView_Common->get()) other->SetData({}, false);
        SetShown(Common.get(), false);
        SetShown(Epic.get(), true);
        target = listView_Epic->get();
    } else if (chooseUpGrades == UpGrades::Common) {
        if (Rows* other = listView_Epic->get()) other->SetData({}, false);
        SetShown(Common.get(), true);
        SetShown(Epic.get(), false);
        target = listView_Common->get();
    } else {
        // Any other value is only logged; neither panel nor list is touched.
        ErrLog("currentChooseUpGrades not find :" + std::string(EnumName(chooseUpGrades)));
        return;
    }
    if (target) target->SetData(UpgradeMgr::Instance().GetUpgradeList(chooseUpGrades), scrollToFirst);
}

void UIUpgrade::OnClick(const std::string& name) {
    if (name == "btnCommon") {
        // Tapping the tab that is already open does nothing, which keeps its scroll position.
        if (currentChooseUpGrades != UpGrades::Common) SetUpGrades(UpGrades::Common, true);
    } else if (name == "btnEpic") {
        if (currentChooseUpGrades != UpGrades::Epic) SetUpGrades(UpGrades::Epic, true);
    } else {
        BaseUI::OnClick(name);
    }
}

void UIUpgrade::OnGradeLevelUp(UpgradeInfo* item) {
    // Items of the other tab are skipped, as their keys are not in the visible list; that tab
    // reads new levels when it is next loaded.
    if (!item || !item->ConfigInfo() || item->ConfigInfo()->Grades != currentChooseUpGrades) return;
    Rows* list = ListOf(currentChooseUpGrades);
    if (!list) return;
    const std::string& key = item->GetSaveKey();
    auto it = std::find(list->datas.begin(), list->datas.end(), key);
    // The row is found by save key. A key that is not in the list gives index -1, which
    // Refresh_Item receives as "no such row".
    int index = it == list->datas.end() ? -1 : static_cast<int>(it - list->datas.begin());
    list->Refresh_Item(index, key);
}

void UIUpgrade::OnGoldChange() {
    // Gold decides only whether common research is affordable, so the epic tab need not react.
    if (currentChooseUpGrades != UpGrades::Common) return;
    if (Rows* list = listView_Common->get()) list->RefreshAll();
}

void UIUpgrade::OnDiamondChange() {
    if (currentChooseUpGrades != UpGrades::Epic) return;
    if (Rows* list = listView_Epic->get()) list->RefreshAll();
}

// Also gives null for a known grade whose list has not been made yet, so callers must check the
// result.
Rows* UIUpgrade::ListOf(UpGrades grade) const {
    if (grade == UpGrades::Common) return listView_Common->get();
    if (grade == UpGrades::Epic) return listView_Epic->get();
    return nullptr;
}

void UIUpgrade::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("Common", Common);
    v("Epic", Epic);
    v("currentChooseUpGrades", currentChooseUpGrades);
    v("scrollRect_Common", scrollRect_Common);
    v("scrollRect_Epic", scrollRect_Epic);
    v("child_common", child_common);
    v("child_epic", child_epic);
}
