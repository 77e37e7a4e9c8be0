#pragma once
#include "engine/render/RenderStats.h"
#include "engine/render/RgbaImage.h"

namespace engine {

class Scene;
class UIDrawList;

// Draws frames. One frame is:
//   BeginFrame(w, h); DrawScene(scene); DrawUI(list); DrawOverlays(scene); EndFrame();
// The window build draws with OpenGL; headless runs use the NullRenderer.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;

    // Starts a frame on a surface of `width` x `height` pixels.
    virtual void BeginFrame(int width, int height) = 0;
    // What the scene's cameras see (meshes, particles), overlay cameras excluded.
    virtual void DrawScene(const Scene& scene) = 0;
    // The interface, on top of the world.
    virtual void DrawUI(const UIDrawList& list) = 0;
    // Cameras marked `overlay`, drawn over the interface (preview stages).
    virtual void DrawOverlays(const Scene& scene) = 0;
    virtual void EndFrame() = 0;

    // The pixels of the frame drawn last; false when nothing is drawn.
    virtual bool ReadPixels(RgbaImage& out) = 0;
    virtual const RenderStats& stats() const = 0;
};

}  // namespace engine
