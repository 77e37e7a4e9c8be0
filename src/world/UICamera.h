#pragma once
#include "core/BaseMonBehaviour.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"

class WorkShop;

// The preview stage of the lock screen: it shows the model of the workshop
// that was just unlocked. Its own camera draws only while the lock screen
// shows a model, so the preview never stands alone over the world.
class UICamera : public BaseMonBehaviour {
    GW_COMPONENT(UICamera)
public:
    // Renderers of the preview model go on this layer, which only the stage's camera draws.
    static constexpr int kPreviewLayer = 5;
    static constexpr const char* kLockForm = "UI/UILock";

    engine::Ref<engine::GameObject> childNode;
    ::WorkShop* workShop = nullptr;
    int id = 0;
    engine::Ref<engine::Camera> stageCamera;

    static UICamera* Instance() { return instance_.get(); }

    void Awake() override;
    void OnDestroy() override;

    void Update() override;
    void OnWorkShopUnlock(int workShopID);
    void ReCycleChild();

    void Fields(engine::FieldVisitor& v) override;

private:
    static inline engine::Ref<UICamera> instance_;
    bool subscribed_ = false;
};
