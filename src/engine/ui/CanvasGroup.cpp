/*
 * Combines the group settings that apply to an object by walking from it up to the root. Nothing
 * is cached, so a changed group counts from the next query. The three queries share one walk and
 * end it once further groups cannot alter the answer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine {

namespace {

// Calls `visit` for every live, enabled group on `object` and its ancestors,
// nearest first; stops early when `visit` returns false.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
    for (const GameObject* g = object; g; g = g->parent())
        for (const auto& c : g->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group && group->enabled() && !group->destroyed() && !visit(*group)) return;
        }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float a = 1.f;
    ForEachGroup(object, [&a](const CanvasGroup& g) {
        // Clamped per group, so an alpha of 2 above one of 0.5 gives 0.5, not 1.
        a *= Clamp01(g.alpha);
        return a > 0.f;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* object) {
    bool yes = true;
    // The assignment is also the return value, so the first refusal ends the walk.
    ForEachGroup(object, [&yes](const CanvasGroup& g) { return yes = g.interactable; });
    return yes;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* object) {
    bool yes = true;
    ForEachGroup(object, [&yes](const CanvasGroup& g) { return yes = g.blocksRaycasts; });
    return yes;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
