/*
 * Starts a coin burst from a given point to the gold or diamond counter. It pays nothing itself,
 * and without the effect form, the bar or the counter it simply plays nothing.
 */
#include "screens/UIRewardBurst.h"

#include "screens/UIEffect.h"
#include "screens/UIPlayer.h"
#include "ui/UI.h"

void UIRewardBurst::Gold(engine::Vec3 from) {
    UI& ui = UI::Instance();
    UIEffect* effect = ui.GetForm<UIEffect>(true);
    UIPlayer* bar = ui.GetForm<UIPlayer>(true);
    if (effect && bar && bar->goldNode) effect->ShowGoldEffect(from, bar->goldNode.get());
}

void UIRewardBurst::Diamonds(engine::Vec3 from) {
    UI& ui = UI::Instance();
    UIEffect* effect = ui.GetForm<UIEffect>(true);
    UIPlayer* bar = ui.GetForm<UIPlayer>(true);
    if (effect && bar && bar->diamondNode) effect->ShowDiamondEffect(from, bar->diamondNode.get());
}
