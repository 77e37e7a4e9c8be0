#pragma once
#include <string>

#include "ui/BaseUI.h"

// The player bar at the top of the screen: the gold and diamond counters
// (targets of the coin bursts), the button that opens the store, the store's
// close button and the settings button.
class UIPlayer : public BaseUI {
    GW_COMPONENT(UIPlayer)
public:
    static std::string getPath() { return "UI/UIPlayer"; }

    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::Transform> goldNode;
    engine::Ref<engine::Transform> diamondNode;

    void Awake() override;
    void OnClick(const std::string& name) override;

    void Fields(engine::FieldVisitor& v) override;
};
