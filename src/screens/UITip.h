#pragma once
#include <memory>
#include <string>

#include "ui/BaseUI.h"

class GiftInfo;

// A hint from the gift list. The hint itself is the template's content;
// its OK button closes it through the close list.
class UITip : public BaseUI {
    GW_COMPONENT(UITip)
public:
    static std::string getPath() { return "UI/UITip"; }

    std::shared_ptr<GiftInfo> giftInfo;

    void OnShow(const FormArgs& args) override;
    void OnClick(const std::string& name) override;
};
