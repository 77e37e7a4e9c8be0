/*
 * Shows one line of text through a single tween sequence: reset, pop in, hold, fade out, close.
 * OnShow rebuilds the sequence each time and keeps it in playAnimation, so the next show can stop
 * it.
 */
#include "screens/UIMessage.h"

#include "engine/GameObject.h"

namespace {

constexpr float kPopTime = 0.2f;
constexpr float kHoldTime = 2.0f;
constexpr float kFadeOutTime = 0.2f;

std::string MessageText(const FormArgs& args) {
    // A literal passed as an argument is held as const char*, not std::string, so both are tried;
    // a null pointer or another type gives empty text.
    if (const auto* s = std::any_cast<std::string>(&args[0])) return *s;
    if (const auto* c = std::any_cast<const char*>(&args[0]); c && *c) return *c;
    return {};
}

}  // namespace

void UIMessage::OnShow(const FormArgs& args) {
    std::string text;
    if (args.empty())
        ErrLog("没有消息内容");
    else
        text = MessageText(args);
    if (lb_message) lb_message->SetText(text);

    // Left running, the old sequence would reach its last callback and close the form under the
    // new message.
    if (playAnimation->IsActive()) playAnimation->Kill();

    engine::Ref<UIMessage> self(this);
    engine::Transform* panel = bg.get();
    engine::CanvasGroup* group = canvasGroup.get();
    auto seq = engine::Tween::Sequence();
    seq.AppendCallback([self] {
        if (!self) return;
        if (self->canvasGroup) self->canvasGroup->alpha = 0.f;
        if (self->bg) self->bg->localScale = {0, 0, 0};
    });
    if (panel) seq.Append(engine::Tween::Scale(panel, engine::Vec3{1, 1, 1}, kPopTime));
    if (group) {
        engine::Tween fadeIn = engine::Tween::Fade(group, 1.f, kPopTime);
        if (panel)
            seq.Join(fadeIn);
        else
            seq.Append(fadeIn);
        seq.AppendInterval(kHoldTime);
        seq.Append(engine::Tween::Fade(group, 0.f, kFadeOutTime));
    } else {
        // Without a group nothing fades, so the hold takes over the fade's 0.2 s: 2.2 s instead of
        // 2.0 s.
        seq.AppendInterval(kHoldTime + kFadeOutTime);
    }
    seq.AppendCallback([self] {
        if (self) self->CloseForm();
    });
    *playAnimation = seq;
}

void UIMessage::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("lb_message", lb_message);
    v("bg", bg);
}
