/*
 * Moves the content by pointer drags and leftover velocity, and reports where it ended up as a
 * position along each axis. UpdateBounds measures both rectangles in the view's local space into
 * the shared state; CalculateOffset and the normalised positions read those measurements, so
 * measuring has to come first. The drag handlers place the content as the pointer moves. Update
 * then measures the drag's velocity or, after release, applies spring, inertia or clamping, and
 * tells the listeners last.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards `target` (the classic smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it: a smoothTime of 0.1 and dt of 0.02 give x = 0.4 and
    // a decay of about 0.67.
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = dt > 0.f ? (out - target) / dt : 0.f;
    }
    return out;
}

// How far the content follows a finger that pulls it `overStretch` past an end.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    float sign = overStretch < 0.f ? -1.f : 1.f;
    // Grows ever more slowly and stays below viewSize: with a view of 100, a pull of 30 gives
    // about 14 and a pull of 100 about 35.
    return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * sign;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    Transform* t = transform();
    return t ? t->As<RectTransform>() : nullptr;
}

Vec2 ScrollRect::ContentPosition() const {
    RectTransform* c = content.get();
    return c ? Vec2{c->localPosition.x, c->localPosition.y} : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    c->localPosition.x = p.x;
    c->localPosition.y = p.y;
    c->SyncPosition();
}

// Without a view or content the previous measurements stay in place.
void ScrollRect::UpdateBounds() {
    State& s = *state_;
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return;
    Rect vr = view->rect();
    s.view = {vr.min(), vr.max()};
    c->SyncPosition();
    Vec3 corners[4];
    c->GetLocalCorners(corners);
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    // Going through world space and taking the extremes gives an upright box in view space even
    // when the content is scaled or rotated.
    for (Vec3 corner : corners) {
        Vec3 p = view->InverseTransformPoint(c->TransformPoint(corner));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Kept before the growing below, because NormalizedPosition needs the real edge of a short
    // content.
    s.contentRaw = {lo, hi};
    // Content smaller than the view behaves as if it filled it, held at its pivot side.
    for (int a = 0; a < 2; ++a) {
        float excess = Get(s.view.size(), a) - (Get(hi, a) - Get(lo, a));
        if (excess > 0.f) {
            // Content 40 high in a view of 100 has an excess of 60; with pivot 1 the lower edge
            // drops by 60 and the upper one stays, so the list hangs from the top.
            At(lo, a) -= excess * Get(c->pivot, a);
            At(hi, a) += excess * (1.f - Get(c->pivot, a));
        }
    }
    s.content = {lo, hi};
}

// Returns the correction that brings the content back to its end after a move by `delta`, or zero
// when no gap opens. With a view of 0..100, content at -200..100 moved by -30 ends at 70, so the
// correction is +30. Testing one end and then the other is enough, since the grown content is at
// least as large as the view.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const State& s = *state_;
    for (int a = 0; a < 2; ++a) {
        if (!Scrolls(a)) continue;
        float lo = Get(s.content.min, a) + Get(delta, a);
        float hi = Get(s.content.max, a) + Get(delta, a);
        if (lo > Get(s.view.min, a) + 1e-3f)
            At(offset, a) = Get(s.view.min, a) - lo;
        else if (hi < Get(s.view.max, a) - 1e-3f)
            At(offset, a) = Get(s.view.max, a) - hi;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) {
    UpdateBounds();
    const State& s = *state_;
    float hidden = Get(s.content.size(), axis) - Get(s.view.size(), axis);
    if (hidden <= 1e-3f) return Get(s.contentRaw.max, axis) >= Get(s.view.max, axis) - 1e-3f ? 1.f : 0.f;
    // With a view of 0..100 and content at -200..100, hidden is 200 and the result is 200 / 200 =
    // 1, the top end.
    return (Get(s.view.min, axis) - Get(s.content.min, axis)) / hidden;
}

Vec2 ScrollRect::normalizedPosition() { return {NormalizedPosition(0), NormalizedPosition(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalizedPosition(0, v.x);
    SetNormalizedPosition(1, v.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    if (!content) return;
    UpdateBounds();
    State& s = *state_;
    float hidden = Get(s.content.size(), axis) - Get(s.view.size(), axis);
    // The inverse of NormalizedPosition: with 200 hidden and the view starting at 0, a value of
    // 0.5 puts the content's lower edge at -100. Values outside 0..1 are not clamped here.
    float wantedMin = Get(s.view.min, axis) - value * hidden;
    float delta = wantedMin - Get(s.content.min, axis);
    if (std::fabs(delta) < 0.01f) return;
    Vec2 pos = ContentPosition();
    At(pos, axis) += delta;
    SetContentPosition(pos);
    // Otherwise inertia would carry the content away from the position just set.
    At(s.velocity, axis) = 0.f;
    UpdateBounds();
}

Vec2 ScrollRect::ScreenToView(Vec2 screen) const {
    RectTransform* view = viewRect();
    if (!view) return screen;
    Vec3 p = view->InverseTransformPoint({screen.x, screen.y, 0.f});
    return {p.x, p.y};
}

void ScrollRect::OnPress() { StopMovement(); }

void ScrollRect::OnBeginDrag(Vec2 screenPosition) {
    if (!content || !isActiveAndEnabled()) return;
    State& s = *state_;
    UpdateBounds();
    s.pointerStart = ScreenToView(screenPosition);
    s.contentStart = ContentPosition();
    s.dragging = true;
}

void ScrollRect::OnDrag(Vec2 screenPosition) {
    State& s = *state_;
    if (!s.dragging || !content || !isActiveAndEnabled()) return;
    UpdateBounds();
    Vec2 current = ContentPosition();
    // Measured from where the drag began, not from the last event, so limits applied on the way do
    // not add up and the content meets the finger again when it returns.
    Vec2 pos = s.contentStart + (ScreenToView(screenPosition) - s.pointerStart);
    for (int a = 0; a < 2; ++a)
        if (!Scrolls(a)) At(pos, a) = Get(current, a);
    Vec2 offset = CalculateOffset(pos - current);
    pos = pos + offset;
    // `pos` now sits exactly at the end; Elastic gives back a damped part of the pull, against the
    // direction of the correction.
    if (movementType == MovementType::Elastic)
        for (int a = 0; a < 2; ++a)
            if (Get(offset, a) != 0.f) At(pos, a) -= RubberDelta(Get(offset, a), Get(s.view.size(), a));
    SetContentPosition(pos);
}

// The velocity is left alone, so Update can carry the movement on.
void ScrollRect::OnEndDrag(Vec2) { state_->dragging = false; }

void ScrollRect::RememberPrevious() {
    State& s = *state_;
    s.prevPosition = ContentPosition();
    s.prevView = s.view;
    s.prevContent = s.content;
}

// Takes the current state as the baseline, so enabling alone does not count as a move in the next
// Update.
void ScrollRect::OnEnable() {
    UpdateBounds();
    RememberPrevious();
}

void ScrollRect::OnDisable() {
    state_->dragging = false;
    StopMovement();
}

void ScrollRect::Update() {
    if (!content) return;
    State& s = *state_;
    const float dt = Time::unscaledDeltaTime;
    UpdateBounds();
    Vec2 offset = CalculateOffset({});
    Vec2 pos = ContentPosition();
    if (!s.dragging && dt > 0.f && (!(offset == Vec2{}) || !(s.velocity == Vec2{}))) {
        for (int a = 0; a < 2; ++a) {
            float& v = At(s.velocity, a);
            if (!Scrolls(a)) {
                v = 0.f;
            } else if (movementType == MovementType::Elastic && Get(offset, a) != 0.f) {
                // The spring starts with the velocity the content already has, so a fling past the
                // end runs on into the spring without a jump.
                At(pos, a) = SmoothDamp(Get(pos, a), Get(pos, a) + Get(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1.f) v = 0.f;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, half a second
                // leaves about 0.37 of the velocity.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.f) v = 0.f;
                At(pos, a) += v * dt;
            } else {
                v = 0.f;
            }
        }
        // The move is not applied yet, so the correction is worked out for the planned step and
        // the content never shows past its end.
        if (movementType == MovementType::Clamped) pos = pos + CalculateOffset(pos - ContentPosition());
        SetContentPosition(pos);
        UpdateBounds();
    }
    if (s.dragging && inertia && dt > 0.f) {
        Vec2 measured = (ContentPosition() - s.prevPosition) / dt;
        // Smooths uneven pointer steps: a frame of 0.02 s moves the velocity a fifth of the way to
        // the measured one, and frames of 0.1 s or more take it over whole.
        float k = std::min(1.f, dt * 10.f);
        s.velocity = s.velocity + (measured - s.velocity) * k;
    }
    if (!(ContentPosition() == s.prevPosition) || !(s.view == s.prevView) || !(s.content == s.prevContent)) {
        // Stored before the listeners run, so a listener that moves the content is noticed in the
        // next Update.
        RememberPrevious();
        onValueChanged->Invoke(normalizedPosition());
    }
}

void ScrollRect::Fields(FieldVisitor& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
}

}  // namespace engine
