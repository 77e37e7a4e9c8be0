/*
 * Finds the interface element under a screen point by walking the same canvas tree that drawing
 * uses. Overlay canvases are tested first, from the end of the collected list, and the first one
 * with a hit ends the search. Only then are world-space canvases projected through the main camera
 * and compared by sorting order and depth.
 */
#include "engine/ui/UIRaycaster.h"

#include <limits>

#include "engine/ui/Image.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Inside a convex quad given in order (either winding); edges count as inside.
bool InQuad(const Vec2 q[4], Vec2 p) {
    // Cross gives the side of an edge the point lies on. Inside, all four signs agree; mixed signs
    // mean outside, and zero, on an edge, counts for neither side.
    bool neg = false, pos = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        neg = neg || c < 0.f;
        pos = pos || c > 0.f;
    }
    return !(neg && pos);
}

bool Eligible(const UIElement& e) {
    return e.blocksRaycasts && UIRaycaster::IsRaycastTarget(e.object);
}

}  // namespace

bool UIRaycaster::IsRaycastTarget(const GameObject* object) {
    if (auto* image = object->GetComponent<Image>(); image && image->enabled() && image->raycastTarget) return true;
    if (auto* text = object->GetComponent<Text>(); text && text->enabled() && text->raycastTarget) return true;
    return false;
}

UIRaycastHit UIRaycaster::Raycast(const Scene* scene, Vec2 screen, std::vector<Canvas*>& canvases) {
    Canvas::CollectRoots(scene, canvases);

    // Screen-space canvases, top-most first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        // Stopping here relies on CollectRoots placing the overlay canvases after all the others.
        if (canvas->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) break;
        UIRaycastHit hit;
        CanvasWalker::Walk(*canvas, [&](const UIElement& e) {
            if (e.clipped && !e.clip.Contains(screen)) return true;  // children are clipped as well
            if (!Eligible(e)) return true;
            Vec3 c[4];
            e.Corners(e.rect, c);
            Vec2 q[4] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
            // A later element overwrites an earlier hit, so the one drawn last wins.
            if (InQuad(q, screen)) hit = {e.object, canvas};
            return true;
        });
        if (hit) return hit;
    }

    // World-space canvases, through the camera.
    Camera* camera = nullptr;
    UIRaycastHit best;
    int bestOrder = std::numeric_limits<int>::min();
    float bestDepth = std::numeric_limits<float>::max();
    for (Canvas* canvas : canvases) {
        if (canvas->renderMode != Canvas::RenderMode::WorldSpace) break;
        // The camera is looked up only once a world-space canvas turns up; without a main camera
        // the result is an empty hit.
        if (!camera) camera = Camera::main();
        if (!camera) break;
        CanvasWalker::Walk(*canvas, [&](const UIElement& e) {
            if (!Eligible(e)) return true;
            Vec3 c[4];
            e.Corners(e.rect, c);
            Vec2 q[4];
            float depth = 0;
            for (int i = 0; i < 4; ++i) {
                Vec3 s = camera->WorldToScreenPoint(c[i]);
                // One corner behind the camera rules out the whole element, because its projected
                // outline would be meaningless.
                if (s.z <= 0.f) return true;  // behind the camera
                q[i] = {s.x, s.y};
                // Averages the four corner depths: 4, 4, 6 and 6 give 5.
                depth += s.z * 0.25f;
            }
            if (!InQuad(q, screen)) return true;
            // Later elements of one canvas draw on top of earlier ones.
            bool sameCanvas = best.canvas == canvas;
            // Within one canvas, draw order beats distance: a later element at depth 5 replaces an
            // earlier one at depth 4.
            if (!best || canvas->sortingOrder > bestOrder || sameCanvas || depth < bestDepth) {
                best = {e.object, canvas};
                bestOrder = canvas->sortingOrder;
                bestDepth = depth;
            }
            return true;
        });
    }
    return best;
}

}  // namespace engine
