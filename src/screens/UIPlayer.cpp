/*
 * Routes the bar's buttons: the store is opened and closed by path, so its class is not needed
 * here, while the settings form is shown by type. Other names are ignored.
 */
#include "screens/UIPlayer.h"

#include "engine/GameObject.h"
#include "screens/UIMain.h"
#include "screens/UISetting.h"
#include "ui/UI.h"

void UIPlayer::Awake() {
    BaseUI::Awake();
    // Hidden at creation; the bar itself does not show it again.
    if (btnClose) btnClose->SetActive(false);
}

void UIPlayer::OnClick(const std::string& name) {
    if (name == "BtnAdd") {
        UIMain::OpenForm("UI/UIStore");
    } else if (name == "btnClose") {
        UI::Instance().CloseFormByPath("UI/UIStore");
    } else if (name == "btnSetting") {
        UI::Instance().ShowForm<UISetting>();
    }
}

void UIPlayer::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("btnClose", btnClose);
    v("goldNode", goldNode);
    v("diamondNode", diamondNode);
}
