/*
 * Runs a form's open and close effects around a recorded resting pose. Awake records that pose and
 * makes sure there is a canvas group; ShowForm and CloseForm then each start one tween held in
 * effect_, after stopping the one in flight. A close ends in OnCloseFormFinish, reached from the
 * tween's completion or directly when there is nothing to animate. closing_ marks the time
 * between, during which the canvas group's interactable flag is held at false and its former value
 * kept for later.
 */
#include "ui/BaseUI.h"

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenSequence.h"
#include "ui/UI.h"

void BaseUI::Awake() {
    BaseMonBehaviour::Awake();
    Log("Awake");

    for (auto& b : addCloseBtnListenerList) {
        engine::Button* button = b.get();
        if (!button) continue;
        // The listener holds a reference that is tested at click time, so a click after the form
        // is gone does nothing.
        engine::Ref<BaseUI> self(this);
        button->onClick->AddListener(
            [self] {
                if (self) self->CloseForm();
            },
            reinterpret_cast<uintptr_t>(this));
    }

    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    rectTransform = rect;
    if (rect) rect->SyncPosition();
    // For a form without a UI rectangle this stays the resting position for good, since
    // RefreshRestPose changes nothing there.
    initPos = transform()->localPosition;
    if (rect) initAnchoredPos = rect->anchoredPosition;

    // The fades and the click block during a close both work through this group, so a form whose
    // template lacks one gets it here.
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    canvasGroup = group ? group : gameObject()->AddComponent<engine::CanvasGroup>();
}

void BaseUI::OnShow(const FormArgs&) {}
void BaseUI::OnClose() {}

void BaseUI::ShowForm(const FormArgs& args) {
    SetNodeActive(true);
    ShowFormAction();
    // OnShow runs when the open effect has only just started, not when it ends, so a form that
    // slides or scales in is not yet at its resting pose.
    OnShow(args);
}

void BaseUI::CloseForm() {
    // Stops a second close of a hidden form from running OnClose again.
    if (!gameObject()->activeSelf()) {
        Log("界面已经关闭");
        return;
    }
    // Restarting the effect would keep the form (and its buttons) up for
    // another full effect; a "pay then close" button tapped again must not pay twice.
    if (closing_ && EffectPlaying()) {
        Log("界面正在关闭");
        return;
    }
    // The pose is not reset here: a form closed halfway through opening starts its close effect
    // from where it is, and RestPose clears up any leftover at the end.
    engine::Tween::Kill(transform());
    StopEffect();
    // The form leaves the showing forms as soon as the close begins, not when its effect ends.
    if (UI* ui = UI::Existing()) ui->RemoveShowingForm(this);
    BeginClosing();
    CloseFormAction();
}

void BaseUI::BeginClosing() {
    // A close can be started again after its effect was stopped elsewhere. Saving the flag a
    // second time would store the false set below, and the form would stay unclickable after
    // EndClosing.
    if (closing_) return;
    closing_ = true;
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        interactableBeforeClose_ = group->interactable;
        group->interactable = false;
    }
}

void BaseUI::EndClosing() {
    if (!closing_) return;
    closing_ = false;
    if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = interactableBeforeClose_;
}

void BaseUI::RefreshRestPose() {
    engine::RectTransform* rect = rectTransform.get();
    if (!rect) return;
    engine::Vec2 reference = rect->AnchorReference(rect->parentRect());
    // Only x and y follow the parent; z keeps its value from Awake. With an anchored x of 120, a
    // reference x going from -500 to -600 after a resize moves the resting x from -380 to -480.
    initPos.x = reference.x + initAnchoredPos.x;
    initPos.y = reference.y + initAnchoredPos.y;
}

bool BaseUI::StopEffect() {
    if (!effect_->IsActive()) return false;
    effect_->Kill();
    return true;
}

void BaseUI::RestPose() {
    // Settle the rectangle first so the restored local position is seen as a move.
    if (rectTransform) rectTransform->SyncPosition();
    // Alpha, position and scale are all reset whichever effect ran, because an open and a close
    // effect of different kinds may each have left something changed.
    if (canvasGroup) canvasGroup->alpha = 1.f;
    RefreshRestPose();
    transform()->localPosition = initPos;
    transform()->localScale = {1, 1, 1};
    if (rectTransform) rectTransform->SyncPosition();
    EndClosing();
}

engine::Vec2 BaseUI::OffscreenDistance() const {
    engine::RectTransform* rect = rectTransform.get();
    if (!rect) return {};
    engine::Vec2 parent = rect->parentRect().size();
    engine::Vec2 own = rect->rect().size();
    // Half the parent plus half the form: a parent 1000 wide and a form 400 wide give 500 + 200 =
    // 700, which just clears a form resting in the middle.
    return {parent.x * 0.5f + own.x * 0.5f, parent.y * 0.5f + own.y * 0.5f};
}

void BaseUI::ShowFormAction() {
    // Showing again while an effect runs (a close not yet finished, or the
    // previous open) starts over from the resting pose; the interrupted close
    // must not hide the form once it is showing again.
    bool interrupted = engine::Tween::Kill(transform()) > 0;
    // StopEffect stands first so that it runs even when interrupted is already true; the other way
    // round, || would skip it.
    interrupted = StopEffect() || interrupted;
    if (interrupted) RestPose();
    EndClosing();  // a close whose effect someone else stopped
    RefreshRestPose();

    // Each case first puts the form in its starting state and then tweens back to rest, so the
    // first frame does not show the form in place. Slides change one axis only.
    engine::Transform* t = transform();
    engine::CanvasGroup* group = canvasGroup.get();
    const engine::Vec2 d = OffscreenDistance();
    const float time = ShowEffectTime;
    if (rectTransform) rectTransform->SyncPosition();

    switch (ShowEffectType) {
        case ShowEffectEnum::FromTop:
            t->localPosition.y = initPos.y + d.y;
            *effect_ = engine::Tween::LocalMoveY(t, initPos.y, time);
            break;
        case ShowEffectEnum::FromBottom:
            t->localPosition.y = initPos.y - d.y;
            *effect_ = engine::Tween::LocalMoveY(t, initPos.y, time);
            break;
        case ShowEffectEnum::FromLeft:
            t->localPosition.x = initPos.x - d.x;
            *effect_ = engine::Tween::LocalMoveX(t, initPos.x, time);
            break;
        case ShowEffectEnum::FromRight:
            t->localPosition.x = initPos.x + d.x;
            *effect_ = engine::Tween::LocalMoveX(t, initPos.x, time);
            break;
        case ShowEffectEnum::FromCenter:
            // OutBack carries the scale a little past 1 before it settles.
            t->localScale = {initScale, initScale, initScale};
            *effect_ = engine::Tween::Scale(t, 1.f, time).SetEase(engine::Ease::OutBack);
            break;
        case ShowEffectEnum::FormCenterAndFadeIn: {
            t->localScale = {initScale, initScale, initScale};
            if (group) group->alpha = 0.f;
            auto seq = engine::Tween::Sequence();
            seq.Append(engine::Tween::Scale(t, 1.f, time).SetEase(engine::Ease::OutBack));
            // Join runs the fade alongside the scale; Append would make it wait until the scale
            // had ended.
            if (group) seq.Join(engine::Tween::Fade(group, 1.f, time));
            *effect_ = seq;
            break;
        }
        case ShowEffectEnum::FadeIn:
            // Without a group the form simply appears.
            if (!group) break;
            group->alpha = 0.f;
            *effect_ = engine::Tween::Fade(group, 1.f, time);
            break;
        default:
            break;
    }
}

void BaseUI::CloseFormAction() {
    engine::Transform* t = transform();
    engine::CanvasGroup* group = canvasGroup.get();
    const engine::Vec2 d = OffscreenDistance();
    const float time = CloseEffectTime;
    if (rectTransform) rectTransform->SyncPosition();
    // The slide targets below are measured from initPos, so it has to match the parent's present
    // size first.
    RefreshRestPose();
    engine::Ref<BaseUI> self(this);
    // The tween may outlive the form, so the callback tests its reference before using it.
    auto finish = [self] {
        if (self) self->OnCloseFormFinish();
    };

    switch (CloseEffectType) {
        case CloseEffectEnum::ToTop:
            *effect_ = engine::Tween::LocalMoveY(t, initPos.y + d.y, time).OnComplete(finish);
            break;
        case CloseEffectEnum::ToBottom:
            *effect_ = engine::Tween::LocalMoveY(t, initPos.y - d.y, time).OnComplete(finish);
            break;
        case CloseEffectEnum::ToLeft: {
            float endX = initPos.x - d.x;
            Log("endLeftPosX:" + engine::fmt::General(endX));
            *effect_ = engine::Tween::LocalMoveX(t, endX, time).OnComplete(finish);
            break;
        }
        case CloseEffectEnum::ToRight:
            *effect_ = engine::Tween::LocalMoveX(t, initPos.x + d.x, time).OnComplete(finish);
            break;
        case CloseEffectEnum::ToCenter:
            *effect_ = engine::Tween::Scale(t, initScale, time).SetEase(engine::Ease::InBack).OnComplete(finish);
            break;
        case CloseEffectEnum::ToCenterAndFadeOut: {
            auto seq = engine::Tween::Sequence();
            seq.Append(engine::Tween::Scale(t, initScale, time).SetEase(engine::Ease::InBack));
            if (group) seq.Join(engine::Tween::Fade(group, 0.f, time));
            // Appended after the scale and the joined fade, so the form is hidden once both are
            // done.
            seq.AppendCallback(finish);
            *effect_ = seq;
            break;
        }
        case CloseEffectEnum::FadeOut:
            // With nothing to fade, the close still has to finish, or the form would stay up with
            // its clicks blocked.
            if (!group) {
                OnCloseFormFinish();
                break;
            }
            *effect_ = engine::Tween::Fade(group, 0.f, time).OnComplete(finish);
            break;
        // With no effect the whole close happens inside CloseForm: the form is already hidden when
        // that call returns.
        default:
            OnCloseFormFinish();
            break;
    }
}

void BaseUI::OnCloseFormFinish() {
    // The pose and the interactable flag are restored before OnClose, and the object is hidden
    // last, so OnClose runs on a form that is still active and back at rest.
    RestPose();
    OnClose();
    SetNodeActive(false);
}

void BaseUI::SetNodeActive(bool isShow) { gameObject()->SetActive(isShow); }

void BaseUI::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("isShowBg", isShowBg);
    v("layer", layer);
    v("ShowEffectType", ShowEffectType);
    v("CloseEffectType", CloseEffectType);
    v("ShowEffectTime", ShowEffectTime);
    v("CloseEffectTime", CloseEffectTime);
    v("addCloseBtnListenerList", addCloseBtnListenerList);
    v("initScale", initScale);
}
