#pragma once
#include "engine/Component.h"

namespace engine {

class GameObject;

// Group settings for a UI subtree: alpha multiplies down the tree, and an
// object takes clicks or raycasts only while every group above it allows them.
class CanvasGroup : public Component {
    GW_COMPONENT(CanvasGroup)
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The alpha `object` is drawn with: the product of the alphas (each held
    // to 0..1) of every enabled group on it and on its ancestors. 1 without groups.
    static float EffectiveAlpha(const GameObject* object);
    // False as soon as one enabled group on the object or above it says no.
    static bool EffectiveInteractable(const GameObject* object);
    static bool EffectiveBlocksRaycasts(const GameObject* object);

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
