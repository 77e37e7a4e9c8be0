#pragma once
#include <memory>
#include <string>

#include "core/ConfigEnums.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "screens/UIUpgradeChild.h"
#include "ui/BaseUI.h"
#include "ui/ListView.h"

class UpgradeInfo;

// The research screen: common research of the chosen factory, bought with
// gold, and epic research for every factory, bought with diamonds, each tab a
// scrolling list of UIUpgradeChild rows. Reopens on the last tab, where it was.
class UIUpgrade : public BaseUI {
    GW_COMPONENT(UIUpgrade)
public:
    static std::string getPath() { return "UI/UIUpgrade"; }

    engine::Ref<engine::GameObject> Common;
    engine::Ref<engine::GameObject> Epic;
    UpGrades currentChooseUpGrades = UpGrades::None;
    engine::Ref<engine::ScrollRect> scrollRect_Common;
    engine::Ref<engine::ScrollRect> scrollRect_Epic;
    engine::Ref<UIUpgradeChild> child_common;
    engine::Ref<UIUpgradeChild> child_epic;
    // Made when the form is created; copies of the form make their own.
    engine::Transient<std::unique_ptr<ListView<std::string, UIUpgradeChild>>> listView_Common;
    engine::Transient<std::unique_ptr<ListView<std::string, UIUpgradeChild>>> listView_Epic;

    void Awake() override;
    void OnShow(const FormArgs& args) override;
    void SetUpGrades(UpGrades chooseUpGrades, bool scrollToFirst);
    void OnClick(const std::string& name) override;

    void OnGradeLevelUp(UpgradeInfo* item);
    void OnGoldChange();
    void OnDiamondChange();

    void Fields(engine::FieldVisitor& v) override;

private:
    ListView<std::string, UIUpgradeChild>* ListOf(UpGrades grade) const;
};
