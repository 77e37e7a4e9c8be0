#pragma once
#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "ui/BaseUI.h"

class GiftInfo;

// A new feature explained: the title and text of a new-feature record.
class UINew : public BaseUI {
    GW_COMPONENT(UINew)
public:
    static std::string getPath() { return "UI/UINew"; }

    std::shared_ptr<GiftInfo> giftInfo;
    engine::Ref<engine::Text> lb_title;
    engine::Ref<engine::Text> lb_Desc;

    void OnShow(const FormArgs& args) override;
    void OnClose() override;

    void Fields(engine::FieldVisitor& v) override;
};
