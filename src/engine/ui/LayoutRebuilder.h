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
// handled and before drawing; allocates nothing. Which elements the walk
// reaches, with their fitters and groups, is kept from one pass to the next
// and found again only when the hierarchy (GameObject::hierarchyVersion) or
// the canvases' draw order changed.
//
// One pass a frame is enough: the canvases' hook and the event system (before
// a raycast) ask for it with EnsureScene, which skips the pass when the
// scene's layout is already current; the draw-list collector always runs it,
// after the frame's updates and tweens, and what it leaves stays current for
// the next frame's input phase when `afterLastFrameCounts`.
//
// A pass over a scene whose elements (their anchors, pivots, sizes, both
// position fields and their last sync), canvases and screen hold the very
// bits the last pass left does nothing; with an enabled fitter or layout
// group every pass runs in full. While nothing counted in LayoutWrites was
// written since, and the hierarchy and screen are the same, it knows that
// without looking at a single element; after a write (perhaps only to a 3D
// object) it compares the elements with what it kept.
class LayoutRebuilder {
public:
    // Returns the scene's root canvases in draw order (the pass's own list,
    // valid until the scene's next pass).
    static const std::vector<Canvas*>& RebuildScene(const Scene* scene);
    // The pass, unless one already ran during this frame (or, with
    // `afterLastFrameCounts`, after the previous frame had ended).
    static void EnsureScene(const Scene* scene, bool afterLastFrameCounts);
    // How many passes have walked their elements, against those that found
    // nothing written since the last one and stopped there.
    static unsigned long PassesRun();
    static unsigned long PassesSkipped();
    // Drops what is remembered about a scene's last pass (its last canvas left).
    static void Forget(const Scene* scene);
    // One tree, given its parent's rectangle.
    static void Rebuild(RectTransform& root, const Rect& parentRect);

    // What the element would like to be on `axis` (0 width, 1 height): a
    // LayoutElement's preferred size, else its layout group's, else its
    // label's text, else its picture's native size, else 0.
    static float PreferredSize(RectTransform& rt, int axis);
};

}  // namespace engine
