#pragma once
#include <string>

#include "screens/UITask_Child.h"
#include "ui/BaseUI.h"

// The task screen: the two normal tasks and the loop task, each a row that
// can be claimed once its target is reached.
class UITask : public BaseUI {
    GW_COMPONENT(UITask)
public:
    static std::string getPath() { return "UI/UITask"; }

    engine::Ref<UITask_Child> normalTask;
    engine::Ref<UITask_Child> normalTask2;
    engine::Ref<UITask_Child> loopTask;

    void Awake() override;
    void OnShow(const FormArgs& args) override;

    void Fields(engine::FieldVisitor& v) override;
};
