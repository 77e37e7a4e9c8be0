/*
 * Builds the rewarded-ad screen out of scene objects and runs it against the real-time clock until
 * it ends. Create wires up the panel, labels and close button while the root is inactive, then
 * activates it. From there Update refreshes the countdown and ends the ad at endTime, the button
 * leads to Close, and destruction from outside arrives through OnDestroy. These paths all meet in
 * Finish, and the shared finished_ flag lets only the first of them report a result.
 */
#include "engine/ads/AdOverlay.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The cast is unchecked, so the object must have a RectTransform as its transform.
RectTransform* Rect(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }

// Anchored at the centre of its parent (or at `anchor`), `size` big, its pivot
// `pos` from the anchor.
void Place(GameObject* g, Vec2 size, Vec2 pos, Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    RectTransform* rt = Rect(g);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
}

// With the anchors on opposite corners, a size delta of zero means exactly the parent's size, so
// the object follows its parent when that is resized.
void Stretch(GameObject* g) {
    RectTransform* rt = Rect(g);
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 1.f};
    rt->pivot = {0.5f, 0.5f};
    rt->SetSizeDelta({0.f, 0.f});
    rt->SetAnchoredPosition({0.f, 0.f});
}

Text* Label(Scene& scene, GameObject* parent, const char* name, const char* text, int fontSize) {
    GameObject* g = scene.CreateObject(name, parent, true);
    auto* label = g->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = {1.f, 1.f, 1.f, 1.f};
    label->alignment = TextAnchor::MiddleCenter;
    // Labels take no touches, so the "X" stretched over the close button does not catch the press
    // meant for the button.
    label->raycastTarget = false;
    return label;
}

}  // namespace

AdOverlay* AdOverlay::Create(Scene& scene, double seconds, FinishHandler onFinish) {
    GameObject* root = scene.CreateObject(kObjectName, nullptr, true);
    // Built inactive, so that the overlay wakes up complete.
    root->SetActive(false);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;

    GameObject* panel = scene.CreateObject("Panel", root, true);
    Stretch(panel);
    panel->AddComponent<Image>()->color = {0.03f, 0.03f, 0.05f, 0.92f};

    Place(Label(scene, panel, "Title", "Rewarded video", 52)->gameObject(), {640.f, 90.f}, {0.f, 160.f});
    Text* count = Label(scene, panel, "Countdown", "", 120);
    Place(count->gameObject(), {320.f, 160.f}, {0.f, -20.f});

    GameObject* close = scene.CreateObject(kCloseButtonName, panel, true);
    // Anchor and pivot share the corner (1, 1), so the offset is a margin of 32 units on both
    // axes, whatever the panel's size.
    Place(close, {88.f, 88.f}, {-32.f, -32.f}, {1.f, 1.f}, {1.f, 1.f});
    close->AddComponent<Image>()->color = {0.35f, 0.35f, 0.38f, 1.f};
    auto* button = close->AddComponent<Button>();
    Stretch(Label(scene, close, "Label", "X", 48)->gameObject());

    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->countdown = count;
    overlay->closeButton = button;
    // Set before activation, because Awake already works out the first number from it: 5 seconds
    // started at clock 12 end at 17.
    overlay->endTime = Time::realtimeSinceStartup + seconds;
    *overlay->onFinish_ = std::move(onFinish);
    root->SetActive(true);
    return overlay;
}

void AdOverlay::Awake() {
    if (Button* b = closeButton.get()) {
        // The listener holds a Ref rather than a bare pointer, so a click delivered after the
        // overlay is gone does nothing.
        Ref<AdOverlay> self(this);
        b->onClick->AddListener(
            [self] {
                if (AdOverlay* o = self.get()) o->Close();
            },
            reinterpret_cast<uintptr_t>(this));
    }
    ShowSeconds();
}

int AdOverlay::SecondsLeft() const {
    double left = endTime - Time::realtimeSinceStartup;
    // Rounds up, so 4.2 seconds show as 5 and 0 appears only at the end. The tiny subtraction
    // keeps rounding noise such as 3.0000000001 from showing as 4.
    return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

void AdOverlay::ShowSeconds() {
    int seconds = SecondsLeft();
    // Skips the text update while the number is unchanged. shownSeconds_ starts at -1, which
    // SecondsLeft never returns, so the first call always writes.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (Text* t = countdown.get()) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", seconds);
        t->SetText(digits);
    }
}

void AdOverlay::Update() {
    if (*finished_) return;
    ShowSeconds();
    if (Time::realtimeSinceStartup >= endTime) Finish(Result::Completed);
}

void AdOverlay::Close() {
    if (!*finished_) Finish(Result::Closed);
}

void AdOverlay::OnDestroy() {
    if (!*finished_) Finish(Result::Interrupted);
}

void AdOverlay::Finish(Result result) {
    *finished_ = true;
    // The handler moves to a local so that it can run last, after the overlay's own state is
    // settled, without touching any member.
    FinishHandler handler = std::move(*onFinish_);
    *onFinish_ = nullptr;
    // An interrupted overlay is already being destroyed, so only the other results ask for it.
    if (result != Result::Interrupted) GameObject::Destroy(gameObject());
    if (handler) handler(result);
}

void AdOverlay::Fields(FieldVisitor& v) {
    v("countdown", countdown);
    v("closeButton", closeButton);
    v("endTime", endTime);
}

}  // namespace engine
