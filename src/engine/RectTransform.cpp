/*
 * Computes UI rectangles from the parent chain and keeps localPosition and anchoredPosition in
 * step while the layout fields are edited. The setters share one pattern: sync, so that a pending
 * move of localPosition is absorbed, write the field, then sync again to carry the result to
 * localPosition. The synced members remember both positions and the reference point, which is how
 * a later sync tells which side changed.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"

namespace engine {
namespace {

TrackedFloat& At(TrackedVec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// Recurses through rect() up to the first parent that is not a RectTransform, so callers that need
// the result twice fetch it once and pass it on.
Rect RectTransform::parentRect() const {
    Transform* t = parent();
    const RectTransform* p = t ? t->As<RectTransform>() : nullptr;
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const { return RectInParent(parentRect()); }

void RectTransform::SyncPosition() { SyncPosition(parentRect()); }

void RectTransform::SyncPosition(const Rect& parentRect) {
    Vec2 reference = AnchorReference(parentRect);
    Vec2 local{localPosition.x, localPosition.y};
    // If both sides changed, localPosition wins. With the reference at x 50 and anchoredPosition.x
    // 10, localPosition.x is 60; moving it to 80 makes anchoredPosition.x 30.
    if (!(local == syncedLocal_)) {
        anchoredPosition = local - reference;
    } else if (!synced_ || !(anchoredPosition == syncedAnchored_) || !(reference == syncedReference_)) {
        local = reference + anchoredPosition;
        localPosition.x = local.x;
        localPosition.y = local.y;
    }
    // What the sync leaves behind is read by the layout pass too.
    if (!synced_ || !(local == syncedLocal_) || !(anchoredPosition == syncedAnchored_) ||
        !(reference == syncedReference_))
        LayoutWrites::Note();
    // The tests above compare against the previous sync, so these are replaced last.
    syncedLocal_ = local;
    syncedAnchored_ = anchoredPosition;
    syncedReference_ = reference;
    synced_ = true;
}

Vec2 RectTransform::offsetMin() {
    SyncPosition();
    return anchoredPosition - Mul(sizeDelta, pivot);
}

Vec2 RectTransform::offsetMax() {
    SyncPosition();
    return anchoredPosition + Mul(sizeDelta, Vec2{1.f - pivot.x, 1.f - pivot.y});
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Reading the upper-right corner first keeps it in place. With pivot 0.5, size 100 and
    // position 0, setting the minimum to -30 gives size 80 and position 10, and the maximum stays
    // 50.
    Vec2 max = offsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + Mul(sizeDelta, pivot);
    SyncPosition();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + Mul(sizeDelta, pivot);
    SyncPosition();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Rect p = parentRect();
    // Without this sync a localPosition moved since the last one would win in the sync below and
    // overwrite v.
    SyncPosition(p);
    anchoredPosition = v;
    SyncPosition(p);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Rect p = parentRect();
    SyncPosition(p);
    sizeDelta = v;
    SyncPosition(p);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect p = parentRect();
    SyncPosition(p);
    int a = static_cast<int>(axis);
    // The anchors already span part of the parent, so sizeDelta holds the rest: parent width 400,
    // anchors 0.25 and 0.75 and size 150 give 150 - 200 = -50.
    At(sizeDelta, a) = size - Get(p.size(), a) * (Get(anchorMax, a) - Get(anchorMin, a));
    SyncPosition(p);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    SetInsetAndSizeFromParentEdge(edge, inset, size, parentRect());
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size, const Rect& p) {
    SyncPosition(p);
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.f : 0.f;
    At(anchorMin, a) = anchor;
    At(anchorMax, a) = anchor;
    At(sizeDelta, a) = size;
    // The pivot's distance from the chosen edge, negative when measured back from the top or
    // right. Inset 10, size 40 and pivot 0.25 give 20 from the left and -40 from the right.
    At(anchoredPosition, a) = fromEnd ? -inset - size * (1.f - Get(pivot, a)) : inset + size * Get(pivot, a);
    SyncPosition(p);
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::SyncWithAncestors() {
    if (Transform* t = parent())
        if (auto* p = t->As<RectTransform>()) p->SyncWithAncestors();
    SyncPosition();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) {
    SyncWithAncestors();
    GetLocalCorners(out);
    for (int i = 0; i < 4; ++i) out[i] = TransformPoint(out[i]);
}

void RectTransform::Awake() {
    // Ancestors were created first, so their positions already agree; a
    // creation step that reads this element's local position sees the template's.
    SyncPosition();
}

void RectTransform::Fields(FieldVisitor& v) {
    Transform::Fields(v);
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("sizeDelta", sizeDelta);
    v("anchoredPosition", anchoredPosition);
}

}  // namespace engine
