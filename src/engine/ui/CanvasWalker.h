#pragma once
#include "engine/ui/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Mat4.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

// One element of a canvas as the walk reaches it, with everything inherited
// from above already folded in.
struct UIElement {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;
    const Canvas* canvas = nullptr;
    Rect rect;         // in the element's own space
    Mat4 world;        // own space -> world (screen pixels on a screen-space canvas)
    float alpha = 1;   // product of the alphas of the enabled groups on and above it
    bool blocksRaycasts = true;
    bool worldSpace = false;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped

    // The corners of `local` (a rectangle in the element's space) in world
    // space: lower-left, upper-left, upper-right, lower-right.
    void Corners(const Rect& local, Vec3 out[4]) const {
        out[0] = world.MultiplyPoint3x4({local.xMin(), local.yMin(), 0});
        out[1] = world.MultiplyPoint3x4({local.xMin(), local.yMax(), 0});
        out[2] = world.MultiplyPoint3x4({local.xMax(), local.yMax(), 0});
        out[3] = world.MultiplyPoint3x4({local.xMax(), local.yMin(), 0});
    }
};

// Walks the active elements of a canvas in draw order: a parent before its
// children, children in sibling order (later ones draw on top). Reads only:
// the layout pass has already put every element in place. No allocation.
class CanvasWalker {
public:
    // visit(const UIElement&) -> bool: false skips the element's children.
    template <class Visit>
    static void Walk(Canvas& canvas, Visit&& visit) {
        auto* rt = canvas.transform()->As<RectTransform>();
        if (!rt || !canvas.gameObject()->activeInHierarchy()) return;
        UIElement e;
        e.object = canvas.gameObject();
        e.rectTransform = rt;
        e.canvas = &canvas;
        e.worldSpace = canvas.renderMode == Canvas::RenderMode::WorldSpace;
        e.rect = rt->rect();
        e.world = WorldMatrix(rt);
        e.alpha = CanvasGroup::EffectiveAlpha(e.object);
        e.blocksRaycasts = CanvasGroup::EffectiveBlocksRaycasts(e.object);
        ApplyMask(e);
        if (!visit(static_cast<const UIElement&>(e))) return;
        Children(e, visit);
    }

    // Own space -> world of any transform, composed from the root down.
    static Mat4 WorldMatrix(const Transform* t) {
        Mat4 local = Mat4::TRS(t->localPosition, t->localRotation, t->localScale);
        const Transform* p = t->parent();
        return p ? WorldMatrix(p) * local : local;
    }

private:
    static void ApplyMask(UIElement& e) {
        auto* mask = e.object->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled() || e.worldSpace) return;
        Vec3 c[4];
        e.Corners(e.rect, c);
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, c[i].x);
            x1 = std::max(x1, c[i].x);
            y0 = std::min(y0, c[i].y);
            y1 = std::max(y1, c[i].y);
        }
        Rect r = Rect::MinMax(x0, y0, x1, y1);
        e.clip = e.clipped ? Rect::Intersect(e.clip, r) : r;
        e.clipped = true;
    }

    template <class Visit>
    static void Children(const UIElement& parent, Visit& visit) {
        for (const auto& child : parent.object->children()) {
            GameObject* g = child.get();
            if (!g->activeInHierarchy() || g->destroyed()) continue;
            auto* rt = g->transform()->As<RectTransform>();
            if (!rt) continue;
            UIElement e = parent;
            e.object = g;
            e.rectTransform = rt;
            e.rect = rt->RectInParent(parent.rect);
            e.world = parent.world * Mat4::TRS(rt->localPosition, rt->localRotation, rt->localScale);
            for (const auto& c : g->components())
                if (const auto* group = c->As<CanvasGroup>(); group && group->enabled() && !group->destroyed()) {
                    e.alpha *= Clamp01(group->alpha);
                    e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
                }
            ApplyMask(e);
            if (visit(static_cast<const UIElement&>(e))) Children(e, visit);
        }
    }
};

}  // namespace engine
