#pragma once
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ListView_Child.h"

class StoreConfigInfo;

// One pack of the store: how long it lasts (or how many seconds of income it
// is worth), what it gives and its price in diamonds, with the buy button.
class UIStore_Child : public ListView_Child<int> {
    GW_COMPONENT(UIStore_Child)
public:
    // After a purchase the buy button rests this long (real time), so a
    // double tap buys one pack; a deliberate second tap buys another.
    static constexpr float kBuyRest = 0.6f;
    static constexpr const char* kBoughtMessage = "purchase succeeds";

    engine::Ref<engine::Text> lb_time;
    engine::Ref<engine::Text> lb_prize;
    engine::Ref<engine::Text> lb_value;
    const StoreConfigInfo* storeConfigInfo = nullptr;
    // The "btnBuy" button of the row.
    engine::Ref<engine::Button> btnBuy;

    // `id`: the pack's ID in the store table.
    void RefreshInfo(int id) override;
    void OnClick(const std::string& name) override;
    void OnDisable() override;

    // The duration label of a pack of `seconds`: only the largest whole unit
    // ("1d", "5h", "30m"); false (label kept) below one minute.
    static bool AppendDuration(std::string& out, int seconds);

    void Fields(engine::FieldVisitor& v) override;

private:
    void Buy();
    void Rest();
    void Refuse();

    std::string text_;
    engine::Transient<engine::Tween> rest_;
    engine::Transient<engine::Tween> shake_;
};
