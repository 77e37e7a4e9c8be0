#pragma once
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;
class Scene;

// The UI layout pass: puts every screen-space canvas on the screen, then walks
// each canvas top-down syncing positions with anchors (RectTransform),
// resizing content size fitters and arranging layout groups. Inactive
// subtrees are skipped (they sync when shown again). Runs before input is
// handled and before drawing; allocates nothing.
class LayoutRebuilder {
public:
    // `canvases` is reused storage for the scene's canvas list.
    static void RebuildScene(const Scene* scene, std::vector<Canvas*>& canvases);
    // One tree, given its parent's rectangle.
    static void Rebuild(RectTransform& root, const Rect& parentRect);

    // What the element would like to be on `axis` (0 width, 1 height): a
    // LayoutElement's preferred size, else its layout group's, else its
    // label's text, else its picture's native size, else 0.
    static float PreferredSize(RectTransform& rt, int axis);
};

}  // namespace engine
