#pragma once
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/ScrollRectEvent.h"

namespace engine {

// A scroll area: the player drags `content` inside `viewport` (the scroll
// area's own rectangle when unset). Content moves by its local position, so a
// list that places the content itself and the drag agree.
//
// Released, the content keeps moving with its drag velocity (inertia, slowing
// by `decelerationRate` per second) and, past either end, springs back
// (Elastic; dragged past an end it follows the finger less and less), stops
// at the end (Clamped) or not at all (Unrestricted). Runs on unscaled time, so
// lists scroll while the game is paused. `onValueChanged` fires in the frame
// step whenever the content or either rectangle moved. Put a RectMask2D on
// the viewport to clip the rows.
class ScrollRect : public Component {
    GW_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    Transient<ScrollRectEvent> onValueChanged;

    RectTransform* viewRect() const;
    Vec2 velocity() const { return state_->velocity; }
    void SetVelocity(Vec2 v) { state_->velocity = v; }
    void StopMovement() { state_->velocity = {}; }
    bool dragging() const { return state_->dragging; }

    // 0 at the left/bottom end, 1 at the right/top end. Content no larger than
    // the viewport reads 1 when its right (top) edge reaches the viewport's, else 0:
    // a short list hanging from the top reads 1.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() { return NormalizedPosition(0); }
    float verticalNormalizedPosition() { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }

    // Pointer steps, in screen pixels; the event system calls them. A press
    // catches a moving list; a drag begins once the pointer has moved far enough.
    void OnPress();
    void OnBeginDrag(Vec2 screenPosition);
    void OnDrag(Vec2 screenPosition);
    void OnEndDrag(Vec2 screenPosition);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    struct State {
        Vec2 velocity{};
        bool dragging = false;
        Vec2 pointerStart{};
        Vec2 contentStart{};
        Vec2 prevPosition{};
        Bounds prevView{}, prevContent{};
        Bounds view{}, content{};
        Bounds contentRaw{};  // before a short content is grown to the view
    };

    float NormalizedPosition(int axis);
    void SetNormalizedPosition(int axis, float value);
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 p);
    Vec2 ScreenToView(Vec2 screen) const;
    void RememberPrevious();

    Transient<State> state_;
};

}  // namespace engine
