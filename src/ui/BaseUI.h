#pragma once
#include <string>
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/RectTransform.h"
#include "engine/tween/Tween.h"
#include "ui/CloseEffectEnum.h"
#include "core/FormArgs.h"
#include "ui/ShowEffectEnum.h"
#include "ui/UILayer.h"

// Base of every form. A form is created once from its template, then shown
// and closed many times; each show starts its open effect and then calls
// OnShow, each close plays its close effect, puts the form back exactly where
// it was created, calls OnClose and hides it.
//
// Every concrete form also declares `static std::string getPath()` returning
// "UI/" followed by its class name: the template path and the form's key.
class BaseUI : public BaseMonBehaviour {
    GW_COMPONENT(BaseUI)
public:
    bool isShowBg = false;
    UILayer layer = UILayer::NONE;
    ShowEffectEnum ShowEffectType = ShowEffectEnum::None;
    CloseEffectEnum CloseEffectType = CloseEffectEnum::None;
    float ShowEffectTime = 0.2f;
    float CloseEffectTime = 0.2f;
    std::vector<engine::Ref<engine::Button>> addCloseBtnListenerList;
    float initScale = 0.4f;

    // Taken when the form object is created.
    engine::Ref<engine::RectTransform> rectTransform;
    // The resting local position. A form on a UI rectangle rests at
    // initAnchoredPos (measured from its anchors, taken at creation), so a form
    // anchored to a canvas edge stays on that edge when the window is resized;
    // initPos is that pose in the parent's current size, worked out again at
    // the start of every effect and when the form comes to rest.
    engine::Vec3 initPos{};
    engine::Vec2 initAnchoredPos{};
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Awake() override;

    virtual void OnShow(const FormArgs& args);
    virtual void OnClose();

    // Activates the form, starts the open effect, then OnShow(args).
    void ShowForm(const FormArgs& args);
    // Closes with the close effect (only a form that is active). While the
    // effect plays the form takes no clicks (its canvas group is not
    // interactable) and a second close changes nothing.
    void CloseForm();
    void ShowFormAction();
    void CloseFormAction();
    void OnCloseFormFinish();
    void SetNodeActive(bool isShow);

    // The template path the form manager created this form from.
    const std::string& FormPath() const { return formPath_; }
    // True while an open or close effect of this form is playing.
    bool EffectPlaying() const { return effect_->IsActive(); }
    // True from CloseForm until the close effect has finished (or a show cancelled it).
    bool Closing() const { return closing_; }

    void Fields(engine::FieldVisitor& v) override;

private:
    friend class UI;
    // Stops the effect in flight; true when there was one.
    bool StopEffect();
    void RestPose();
    // initPos for the parent's current size.
    void RefreshRestPose();
    void BeginClosing();
    void EndClosing();
    // Distances that carry the form just outside its parent (dx, dy).
    engine::Vec2 OffscreenDistance() const;

    std::string formPath_;
    engine::Transient<engine::Tween> effect_;
    bool closing_ = false;
    bool interactableBeforeClose_ = true;
};
