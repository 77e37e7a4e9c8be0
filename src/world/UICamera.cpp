/*
 * Puts a copy of the newly unlocked workshop's model in front of a separate camera and switches
 * that camera with the lock form. OnWorkShopUnlock replaces the model and wakes Update, which sets
 * the camera and then sleeps until something relevant changes.
 */
#include "world/UICamera.h"

#include "core/EventManager.h"
#include "core/WorkShopConfig.h"
#include "economy/WorkShop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "ui/UI.h"

void UICamera::Awake() {
    BaseMonBehaviour::Awake();
    instance_ = this;
    // For the stage's whole life, shown or not.
    EventManager::Instance().RegisterEvent<int>(EventEnum::WorkShopUnlock,
                                                EventManager::MakeHandler(this, &UICamera::OnWorkShopUnlock));
    subscribed_ = true;
    if (stageCamera) stageCamera->SetEnabled(false);
}

void UICamera::OnDestroy() {
    // The event manager may already be gone at shutdown, so it is checked before it is used.
    if (subscribed_ && EventManager::HasInstance())
        EventManager::Instance().UnRegisterEvent<int>(EventEnum::WorkShopUnlock,
                                                      HandlerId::Of(this, &UICamera::OnWorkShopUnlock));
    subscribed_ = false;
    // Another stage may have taken over the instance since, and its reference must survive.
    if (instance_.get() == this) instance_ = nullptr;
}

void UICamera::OnWorkShopUnlock(int workShopID) {
    // Runs while id still holds the previous workshop, which ReCycleChild tests. A workshop
    // without a model therefore leaves the stage empty, not showing the old one.
    ReCycleChild();
    id = workShopID;
    const WorkShopConfigInfo* row = WorkShop::GetConfigInfo(workShopID);
    engine::GameObject* model = row ? engine::Resources::Load(row->ClearnessPrefab) : nullptr;
    if (!model) return;
    engine::GameObject* copy = engine::Instantiate(model, gameObject());
    copy->transform()->localPosition = {0.f, 0.f, 4.5f};
    std::vector<engine::MeshRenderer*> renderers;
    copy->GetComponentsInChildren(renderers, true);
    // Renderers and particle systems both have to change layer, or the stage's camera would miss
    // part of the model.
    for (auto* r : renderers) r->layer = kPreviewLayer;
    std::vector<engine::ParticleSystem*> effects;
    copy->GetComponentsInChildren(effects, true);
    for (auto* p : effects) p->layer = kPreviewLayer;
    childNode = copy;
    // Update sleeps while the stage is empty, so without this the camera would stay off.
    Wake();
}

void UICamera::Update() {
    engine::Camera* cam = stageCamera.get();
    if (!cam) return;
    static const std::string lockForm(kLockForm);
    // While there is no UI but a model is waiting, neither branch below sleeps, so Update tries
    // again next frame.
    UI* ui = UI::Existing();
    const bool hasModel = static_cast<bool>(childNode);
    const bool show = hasModel && ui && ui->IsShowing(lockForm);
    if (cam->enabled() != show) cam->SetEnabled(show);
    // Nothing changes until a model comes (OnWorkShopUnlock) or, with one
    // on the stage, until a form shows or closes.
    if (!hasModel) {
        Sleep();
    } else if (ui) {
        Sleep();
        ui->WakeOnShowingChange(*this);
    }
}

void UICamera::ReCycleChild() {
    if (id != 0 && childNode) {
        engine::GameObject::Destroy(childNode.get());
        childNode = nullptr;
    }
    if (stageCamera) stageCamera->SetEnabled(false);
}

void UICamera::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("childNode", childNode);
    v("id", id);
    v("stageCamera", stageCamera);
}
