#pragma once
#include <memory>
#include <string>

#include "engine/ui/ScrollRect.h"
#include "screens/UIAchievement_Child.h"
#include "ui/BaseUI.h"
#include "ui/ListView.h"

// The chosen factory's achievements in a scrolling list. Claiming one closes
// the list and opens the reward popup, which brings the list back.
class UIAchievement : public BaseUI {
    GW_COMPONENT(UIAchievement)
public:
    static std::string getPath() { return "UI/UIAchievement"; }

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<UIAchievement_Child> achievement;
    engine::Transient<std::unique_ptr<ListView<int, UIAchievement_Child>>> listView;

    void Awake() override;
    void OnShow(const FormArgs& args) override;
    void OnRefreshAchievementList(int id);

    void Fields(engine::FieldVisitor& v) override;
};
