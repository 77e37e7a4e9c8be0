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
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {
namespace {

// When a scene was last laid out: the frame number, and whether the pass ran
// after that frame had ended (the collector's, before drawing).
struct LastPass {
    const Scene* scene;
    long frame;
    bool afterFrame;
};

std::vector<LastPass>& LastPasses() {
    static std::vector<LastPass> passes;
    return passes;
}

LastPass* FindPass(const Scene* scene) {
    for (LastPass& p : LastPasses())
        if (p.scene == scene) return &p;
    return nullptr;
}

void NotePass(const Scene* scene) {
    const bool after = !scene->inFrame();
    if (LastPass* p = FindPass(scene)) {
        p->frame = Time::frameCount;
        p->afterFrame = after;
        return;
    }
    LastPasses().push_back({scene, Time::frameCount, after});
}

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
        if (auto* crt = child->transform()->As<RectTransform>()) Rebuild(*crt, rect);
    }
}

void LayoutRebuilder::RebuildScene(const Scene* scene, std::vector<Canvas*>& canvases) {
    Canvas::CollectRoots(scene, canvases);
    for (Canvas* c : canvases) {
        auto* rt = c->transform()->As<RectTransform>();
        if (!rt) continue;
        c->DriveRootTransform();
        Transform* parent = rt->parent();
        const auto* parentRt = parent ? parent->As<RectTransform>() : nullptr;
        Rebuild(*rt, parentRt ? parentRt->rect() : Rect{});
    }
    NotePass(scene);
}

void LayoutRebuilder::EnsureScene(const Scene* scene, std::vector<Canvas*>& canvases, bool afterLastFrameCounts) {
    if (const LastPass* p = FindPass(scene)) {
        const bool thisFrame = scene->inFrame() && p->frame == Time::frameCount && !p->afterFrame;
        const bool sinceLastFrame =
            afterLastFrameCounts && scene->inFrame() && p->afterFrame && p->frame == Time::frameCount - 1;
        if (thisFrame || sinceLastFrame) return;
    }
    RebuildScene(scene, canvases);
}

void LayoutRebuilder::Forget(const Scene* scene) {
    auto& passes = LastPasses();
    for (size_t i = 0; i < passes.size(); ++i)
        if (passes[i].scene == scene) {
            passes.erase(passes.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

}  // namespace engine
