#pragma once
#include <string>

#include "core/BaseMonBehaviour.h"
#include "engine/ui/Text.h"

// The gold and diamond counters (either label may be left out).
class CurrencyComponent : public BaseMonBehaviour {
    GW_COMPONENT(CurrencyComponent)
public:
    engine::Ref<engine::Text> lb_gold;
    engine::Ref<engine::Text> lb_diamond;

    void Awake() override;
    void OnEnable() override;

    void ShowGold();
    void ShowDiamond();
    void OnGoldChange();
    void OnDiamondChange();
    void OnDateReset();

    void Fields(engine::FieldVisitor& v) override;

private:
    // Built in place so that a counter ticking every second allocates nothing.
    engine::Transient<std::string> buffer_;
};
