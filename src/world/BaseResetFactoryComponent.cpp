/*
 * Shows what resetting a factory costs and starts the reset when btn_up is clicked. The cost is
 * read again each time the panel is enabled.
 */
#include "world/BaseResetFactoryComponent.h"

#include "economy/BigNumber.h"
#include "economy/FactoryMgr.h"

void BaseResetFactoryComponent::OnEnable() {
    BaseMonBehaviour::OnEnable();
    RefreshCost();
}

void BaseResetFactoryComponent::RefreshCost() {
    FactoryInfo* f = FactoryMgr::Instance().GetFactoryInfo(factoryID);
    if (!f || !lb_cost) return;
    // The text buffer is kept between calls, so it must be cleared or the new cost would be
    // appended to the old.
    std::string& s = *text_;
    s.clear();
    s += "<sprite=0>";
    MathSelf::BigNumber(f->GetResetCost()).AppendTo(s);
    lb_cost->SetText(s);
}

void BaseResetFactoryComponent::OnClick(const std::string& name) {
    // Other button names go to the base class.
    if (name != "btn_up") {
        BaseMonBehaviour::OnClick(name);
        return;
    }
    if (FactoryInfo* f = FactoryMgr::Instance().GetFactoryInfo(factoryID)) f->ReSetFactory();
}

void BaseResetFactoryComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("lb_cost", lb_cost);
    v("factoryID", factoryID);
}
