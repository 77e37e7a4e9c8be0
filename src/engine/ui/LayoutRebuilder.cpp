#include "engine/ui/LayoutRebuilder.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

template <class T>
T* Enabled(GameObject* g) {
    T* c = g->GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

void FitAxis(RectTransform& rt, const Rect& parentRect, int axis) {
    float size = LayoutRebuilder::PreferredSize(rt, axis);
    float parentSize = axis == 0 ? parentRect.width : parentRect.height;
    float anchors = axis == 0 ? rt.anchorMax.x - rt.anchorMin.x : rt.anchorMax.y - rt.anchorMin.y;
    (axis == 0 ? rt.sizeDelta.x : rt.sizeDelta.y) = size - parentSize * anchors;
}

}  // namespace

float LayoutRebuilder::PreferredSize(RectTransform& rt, int axis) {
    GameObject* g = rt.gameObject();
    if (auto* le = Enabled<LayoutElement>(g)) {
        float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (v >= 0.f) return v;
    }
    if (auto* group = Enabled<LayoutGroup>(g)) {
        Vec2 s = group->PreferredSize(rt);
        return axis == 0 ? s.x : s.y;
    }
    if (auto* text = Enabled<Text>(g)) return axis == 0 ? text->preferredWidth() : text->preferredHeight();
    if (auto* image = Enabled<Image>(g); image && !image->sprite.empty())
        if (const SpriteDef* sprite = SpriteLibrary::Find(image->sprite))
            return axis == 0 ? sprite->size.x : sprite->size.y;
    // Never the current size: a size the group set must not come back as the wish for it.
    return 0.f;
}

void LayoutRebuilder::Rebuild(RectTransform& rt, const Rect& parentRect) {
    GameObject* g = rt.gameObject();
    rt.SyncPosition(parentRect);
    if (auto* fitter = Enabled<ContentSizeFitter>(g)) {
        for (int axis = 0; axis < 2; ++axis)
            if (fitter->Fits(axis)) FitAxis(rt, parentRect, axis);
        rt.SyncPosition(parentRect);
    }
    const Rect rect = rt.RectInParent(parentRect);
    if (auto* group = Enabled<LayoutGroup>(g)) group->SetLayout(rt, rect);
    for (const auto& child : g->children()) {
        if (!child->activeSelf() || child->destroyed()) continue;
        if (auto* crt = dynamic_cast<RectTransform*>(child->transform())) Rebuild(*crt, rect);
    }
}

void LayoutRebuilder::RebuildScene(const Scene* scene, std::vector<Canvas*>& canvases) {
    Canvas::CollectRoots(scene, canvases);
    for (Canvas* c : canvases) {
        auto* rt = dynamic_cast<RectTransform*>(c->transform());
        if (!rt) continue;
        c->DriveRootTransform();
        Rebuild(*rt, rt->parentRect());
    }
}

}  // namespace engine
