/*
 * Copies object trees and edits them by writing their members directly, so that no activation runs
 * until Activate is called. Copy records each original with its copy in the map as it descends,
 * and callers use the finished map to redirect references to the copies.
 */
#include "engine/TemplateBuilder.h"

namespace engine {

std::unique_ptr<GameObject> TemplateBuilder::Copy(const GameObject* src, CopyMap& m) {
    auto t = std::unique_ptr<Transform>(static_cast<Transform*>(src->transform()->Clone().release()));
    auto dst = std::make_unique<GameObject>(src->name, std::move(t));
    m[src] = dst.get();
    m[src->transform()] = dst->transform();
    dst->persistent = src->persistent;
    dst->activeSelf_ = src->activeSelf_;
    // Slot 0 is the transform, which was cloned above and already belongs to dst.
    for (size_t i = 1; i < src->components_.size(); ++i) {
        const Component* c = src->components_[i].get();
        if (c->destroyed()) continue;
        auto copy = c->Clone();
        m[c] = copy.get();
        AddComponent(dst.get(), std::move(copy));
    }
    for (const auto& ch : src->children_) {
        // A destroyed child is left out with its whole subtree, and so gets no map entry.
        if (ch->destroyed()) continue;
        AddChild(dst.get(), Copy(ch.get(), m));
    }
    return dst;
}

void TemplateBuilder::AddChild(GameObject* parent, std::unique_ptr<GameObject> child) {
    GameObject::TouchHierarchy();
    child->parent_ = parent;
    parent->children_.push_back(std::move(child));
}

Component* TemplateBuilder::AddComponent(GameObject* g, std::unique_ptr<Component> c) {
    GameObject::TouchHierarchy();
    c->gameObject_ = g;
    g->components_.push_back(std::move(c));
    return g->components_.back().get();
}

void TemplateBuilder::SetActiveSilently(GameObject* g, bool active) {
    g->activeSelf_ = active;
    GameObject::TouchHierarchy();
}
void TemplateBuilder::Activate(GameObject* g) { g->UpdateActivation(); }

}  // namespace engine
