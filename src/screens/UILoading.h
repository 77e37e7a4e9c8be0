#pragma once
#include <string>

#include "ui/BaseUI.h"

// The loading form, shown while the interface is in its Loading scene type.
// Everything it shows is in its template.
class UILoading : public BaseUI {
    GW_COMPONENT(UILoading)
public:
    static std::string getPath() { return "UI/UILoading"; }

    void OnShow(const FormArgs& args) override;
};
