#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/PresentHistory.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/GlMeshPass.h"
#include "engine/sdl/GlParticlePass.h"
#include "engine/sdl/GlShadowPass.h"
#include "engine/sdl/GlSkyPass.h"
#include "engine/sdl/GlUiPass.h"

namespace engine {

class TtfFont;

// The OpenGL ES 3.0 renderer (it runs on desktop GL 3.3 core as well). A
// frame is drawn into an offscreen framebuffer, so that the frame can be read
// back at any time for a screenshot, and then copied to the window.
// Cameras marked viewOnly draw only where the interface's PreviewViews name
// them, in the interface's drawing order.
class GlRenderer final : public Renderer, private PreviewDrawer {
public:
    explicit GlRenderer(TtfFont& font);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `es`: the context is OpenGL ES (else desktop core); `samples`: the
    // multisampling asked for (1: none). False with the reason in `error`.
    bool Init(bool es, int samples, std::string& error);
    int samples() const { return samples_; }

    const char* name() const override { return "opengl"; }
    void BeginFrame(int width, int height) override;
    void DrawScene(const Scene& scene) override;
    void DrawUI(const UIDrawList& list) override;
    void DrawOverlays(const Scene& scene) override;
    void EndFrame() override;
    bool ReadPixels(RgbaImage& out) override;
    const RenderStats& stats() const override { return stats_; }

    const SpriteAtlas& spriteAtlas() const { return ui_.sprites(); }

    // Copies the finished frame (EndFrame resolved it) to the window's
    // framebuffer: all of it, or only what changed since the frame the
    // window's back buffer still holds. `bufferAge`: 0 when what the back
    // buffer holds is unknown; n when it holds the frame presented n swaps
    // ago (1: the last one, as a window whose buffer is kept after a swap).
    void PresentToWindow(int bufferAge = 0);
    // The window's back buffer, as the next swap would show it.
    bool ReadWindowPixels(RgbaImage& out);
    // The last PresentToWindow copied the whole frame.
    bool presentedWhole() const { return presentedWhole_; }

    // Gathers what the next frame would show (the scene's cameras, meshes,
    // light and particles, the interface's quads, the surface size) and
    // compares it with the last frame drawn (FrameDamage). True when the
    // frame would look different (or none was drawn yet): then DrawFrame
    // draws the parts that differ, from what was gathered here. False: the
    // last frame still shows exactly this, and the platform need not draw or
    // present anything. `whole`: draw the whole frame whatever changed.
    bool PrepareFrame(const Scene& scene, const UIDrawList* ui, int width, int height, bool whole = false);
    // Draws what PrepareFrame found changed: the whole frame (cameras, the
    // interface, the overlay cameras), or each changed part of it again,
    // scissored. EndFrame then resolves those parts.
    void DrawFrame(const Scene& scene, const UIDrawList* ui);
    // The next DrawFrame draws the whole frame, whatever PrepareFrame found.
    void DrawWhole() { damage_.MakeWhole(); }
    // Where the frame PrepareFrame looked at differs from the last one.
    const FrameDamage& damage() const { return damage_; }
    // The frame PrepareFrame found unchanged was not drawn: it cost no draw
    // calls and no uploads, and shows what the last one showed.
    void SkipFrame();

private:
    void DrawCamera(const Camera& camera);
    // The camera's clear and everything it sees, through `viewProj`, into
    // the viewport and scissor already set.
    void DrawView(const Camera& camera, const Mat4& viewProj, int x, int y, int w, int h);
    void DrawPreview(const std::string& stage, const Rect& rect, const Rect* clip) override;
    void ResizeTarget(int width, int height);
    // Copies the whole target, or only `parts` of it, from one framebuffer to another.
    void CopyParts(GLuint from, GLuint to, bool whole, const std::vector<PixelRect>& parts);
    // Turns rows read from GL (bottom first) into an image's (top first).
    static void FlipToImageRows(RgbaImage& out);
    // Scissor to the part being drawn (none: the whole target), or to a
    // rectangle inside it.
    void ScissorAll();
    void ScissorWithin(int x, int y, int w, int h);
    const Camera* WorldCamera(const Scene& scene) const;
    bool FrameWideChange(int width, int height) const;

    // What a camera contributes to the look of a frame.
    struct CameraLook {
        Mat4 viewProj;
        float x = 0, y = 0, w = 0, h = 0;
        Camera::ClearFlags clearFlags{};
        Color background{};
        int cullingMask = 0;
        bool overlay = false;
        bool viewOnly = false;
        bool operator==(const CameraLook& o) const;
    };

    GlMeshPass meshes_;
    GlParticlePass particles_;
    GlShadowPass shadows_;
    GlSkyPass sky_;
    GlUiPass ui_;
    RenderQueue queue_;
    RenderStats stats_;
    // Frames are drawn into drawFbo_ (multisampled when samples_ > 1) and
    // resolved into fbo_, whose colour texture is what the window and
    // screenshots get.
    GLuint fbo_ = 0, color_ = 0;
    GLuint drawFbo_ = 0, drawColor_ = 0, depth_ = 0;
    int samples_ = 1;
    int width_ = 0, height_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    Mat4 worldViewProj_;
    bool hasWorldCamera_ = false;
    bool collected_ = false;
    // The queue was filled by PrepareFrame for the frame being drawn.
    bool prepared_ = false;
    // The part being drawn, when only parts of the frame are.
    bool bounded_ = false;
    PixelRect bound_;
    // The look of the last frame drawn.
    bool drawnOnce_ = false;
    int lastWidth_ = 0, lastHeight_ = 0;
    unsigned lastFontGeneration_ = 0;
    std::vector<CameraLook> cameraLooks_, lastCameraLooks_;
    RenderQueue::LightInfo lastLight_;
    std::vector<FrameDamage::View> views_;
    // Per camera of the frame, the pixels of each mesh item (worked out
    // when the frame is drawn in parts).
    std::vector<std::vector<PixelRect>> itemPixels_;
    std::vector<char> pixelsReady_;
    FrameDamage damage_;
    // The last frame drawn was drawn in parts (damage_'s rectangles).
    bool drawnInParts_ = false;

    // What the window's back buffer lacks of the finished frame.
    PresentHistory presents_;
    std::vector<PixelRect> copies_;
    bool presentedWhole_ = true;
};

}  // namespace engine
