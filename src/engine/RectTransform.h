#pragma once
#include <bit>
#include <cstdint>

#include "engine/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

// Layout of a UI element inside its parent's rectangle: anchors (fractions of
// the parent rectangle), pivot (fraction of its own size), size and the
// position of the pivot relative to the anchors.
//
// Size: the element's rectangle is the anchors' box in the parent rectangle
// grown by sizeDelta (with both anchors equal, sizeDelta is simply the size).
// rect() is that rectangle in the element's own space, the pivot at (0, 0).
//
// Position: the two position fields describe the same point, the pivot.
// localPosition.xy is the pivot in the parent's space (the parent's pivot at the
// origin), as for every transform; anchoredPosition is the same point measured
// from the anchor reference point (the anchors' box taken at this element's pivot):
//
//     localPosition.xy == AnchorReference() + anchoredPosition
//
// Either may be written: templates and layout code set anchoredPosition,
// tweens, lists and SetPosition move localPosition. SyncPosition() reconciles
// them: when localPosition moved since the last sync it wins and
// anchoredPosition follows; otherwise localPosition follows anchoredPosition
// and the parent's (possibly resized) rectangle, so an element anchored to the
// top stays on the top when the screen grows. The UI layout pass syncs every
// element of every canvas twice a frame (before input is handled and before
// drawing), unless nothing it reads was written since its last pass; the
// element's creation step and every getter and setter below sync on the spot.
// localPosition.z is never touched.
class RectTransform : public Transform {
    GW_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // Each change of these (and of localPosition) is counted in LayoutWrites.
    TrackedVec2 anchorMin{Vec2{0.5f, 0.5f}};
    TrackedVec2 anchorMax{Vec2{0.5f, 0.5f}};
    TrackedVec2 pivot{Vec2{0.5f, 0.5f}};
    TrackedVec2 sizeDelta{Vec2{100.f, 100.f}};
    TrackedVec2 anchoredPosition{};

    // The element's rectangle in its own space (pivot at the origin).
    Rect rect() const;
    // The same, for a given parent rectangle (the layout pass walks top-down with it).
    Rect RectInParent(const Rect& p) const {
        const Vec2 size{p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                        p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    // The parent's rectangle; an empty rectangle at the origin when the parent
    // is not a UI element (a world-space canvas under a 3D object).
    Rect parentRect() const;
    // Where anchoredPosition is measured from, in the parent's space.
    Vec2 AnchorReference(const Rect& p) const {
        return {p.x + p.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                p.y + p.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    }

    // Distances of the lower-left and upper-right corners from the lower-left
    // and upper-right anchors.
    Vec2 offsetMin();
    Vec2 offsetMax();
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Makes the rectangle `size` long on `axis` without moving the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one parent edge, `inset` from it and `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // The same, given the parent's rectangle (what parentRect() would answer).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size, const Rect& parentRect);

    // Corners in this element's space and in world space, in the order
    // lower-left, upper-left, upper-right, lower-right. For a screen-space
    // canvas world space is the screen in pixels (origin bottom-left).
    void GetLocalCorners(Vec3 out[4]) const;
    void GetWorldCorners(Vec3 out[4]);

    // Reconciles localPosition and anchoredPosition (see above).
    void SyncPosition();
    void SyncPosition(const Rect& parentRect);
    // The same for every UI ancestor, top-down, then this element: after it
    // position() is current even if anchors or sizes changed this frame.
    void SyncWithAncestors();

    // What the layout pass reads of this element and what the last sync left
    // behind. While it holds the same bits and the parent's rectangle is the
    // same, a sync changes nothing.
    struct LayoutState {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, local;
        Vec2 syncedLocal, syncedAnchored, syncedReference;
        float synced;
    };
    LayoutState layoutState() const {
        return {anchorMin,    anchorMax,       pivot,           sizeDelta,
                anchoredPosition, {localPosition.x, localPosition.y}, syncedLocal_, syncedAnchored_,
                syncedReference_, synced_ ? 1.f : 0.f};
    }
    // Zero when layoutState() would hold the same bits as `s`: compared in
    // place and without a branch, since the pass asks it of every element
    // each frame and ORs the answers.
    [[gnu::always_inline]] uint64_t LayoutStateDiff(const LayoutState& s) const {
        auto bits = [](Vec2 v) { return std::bit_cast<uint64_t>(v); };
        const Vec2 local{localPosition.x, localPosition.y};
        return (bits(anchorMin) ^ bits(s.anchorMin)) | (bits(anchorMax) ^ bits(s.anchorMax)) |
               (bits(pivot) ^ bits(s.pivot)) | (bits(sizeDelta) ^ bits(s.sizeDelta)) |
               (bits(anchoredPosition) ^ bits(s.anchoredPosition)) | (bits(local) ^ bits(s.local)) |
               (bits(syncedLocal_) ^ bits(s.syncedLocal)) | (bits(syncedAnchored_) ^ bits(s.syncedAnchored)) |
               (bits(syncedReference_) ^ bits(s.syncedReference)) |
               (std::bit_cast<uint32_t>(synced_ ? 1.f : 0.f) ^ std::bit_cast<uint32_t>(s.synced));
    }

    void Awake() override;
    void Fields(FieldVisitor& v) override;

private:
    // The values seen by the last sync; a change of either side is detected
    // against them. A copy carries them along with the values they describe.
    Vec2 syncedLocal_{};
    Vec2 syncedAnchored_{};
    Vec2 syncedReference_{};
    bool synced_ = false;
};

}  // namespace engine
