#include "screens/UIRewardBurst.h"

#include "ui/UI.h"

#if __has_include("screens/UIEffect.h") && __has_include("screens/UIPlayer.h")
#include "screens/UIEffect.h"
#include "screens/UIPlayer.h"
#define GW_HAS_COIN_EFFECT 1
#endif

void UIRewardBurst::Gold(engine::Vec3 from) {
#ifdef GW_HAS_COIN_EFFECT
    UI& ui = UI::Instance();
    UIEffect* effect = ui.GetForm<UIEffect>(true);
    UIPlayer* bar = ui.GetForm<UIPlayer>(true);
    if (effect && bar && bar->goldNode) effect->ShowGoldEffect(from, bar->goldNode.get());
#else
    (void)from;
#endif
}

void UIRewardBurst::Diamonds(engine::Vec3 from) {
#ifdef GW_HAS_COIN_EFFECT
    UI& ui = UI::Instance();
    UIEffect* effect = ui.GetForm<UIEffect>(true);
    UIPlayer* bar = ui.GetForm<UIPlayer>(true);
    if (effect && bar && bar->diamondNode) effect->ShowDiamondEffect(from, bar->diamondNode.get());
#else
    (void)from;
#endif
}
