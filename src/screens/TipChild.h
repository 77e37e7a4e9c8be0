#pragma once
#include <memory>

#include "economy/GiftInfo.h"
#include "engine/ui/Image.h"
#include "ui/ListView_Child.h"

// One entry of the main screen's list of waiting gifts and tips: its icon
// says what it is, a tap opens its popup.
class TipChild : public ListView_Child<std::shared_ptr<GiftInfo>> {
    GW_COMPONENT(TipChild)
public:
    engine::Ref<engine::Image> image;

    void RefreshInfo(std::shared_ptr<GiftInfo> info) override;
    void OnClick(const std::string& name) override;

    // The popup a gift type opens ("UI/UITip", ...); nullptr for None.
    static const char* PopupFor(GiftType type);

    void Fields(engine::FieldVisitor& v) override;
};
