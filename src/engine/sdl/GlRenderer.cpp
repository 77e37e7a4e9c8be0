/*
 * Draws a scene and its interface into an offscreen target and copies the result to the window,
 * limiting itself to the changed rectangles where it can. PrepareFrame fills the queue and has
 * damage_ compare it with the frame before; DrawFrame then runs BeginFrame, DrawScene, DrawUI and
 * DrawOverlays once per changed rectangle, EndFrame resolves the target and PresentToWindow copies
 * it. The flags prepared_, collected_ and bounded_ carry state from step to step, so the order
 * matters. The GL work needs the context to be current.
 */
#include "engine/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sky.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

// The interface pass calls back into DrawPreview, so a camera's picture lands at its place in the
// interface's drawing order.
GlRenderer::GlRenderer(TtfFont& font) : ui_(font) { ui_.SetPreviewDrawer(this); }

// Without multisampling drawFbo_ is the same name as fbo_, hence the comparison before deleting.
// Names are still 0 if no frame was begun.
GlRenderer::~GlRenderer() {
    if (drawFbo_ && drawFbo_ != fbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (drawColor_) glDeleteRenderbuffers(1, &drawColor_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool GlRenderer::Init(bool es, int samples, std::string& error) {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for 8 where the driver offers 4 gives 4; asking for 0 gives 1, which means no
    // multisampling.
    samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(most)));
    // The chain stops at the first pass that fails, so `error` holds that pass's message.
    return meshes_.Init(es, error) && particles_.Init(es, error) && shadows_.Init(es, error) &&
           sky_.Init(es, error) && ui_.Init(es, error);
}

void GlRenderer::ResizeTarget(int width, int height) {
    if (width == targetWidth_ && height == targetHeight_ && fbo_) return;
    // A surface of another size: the window's buffers are new as well.
    presents_.Forget();
    // The names are made once; a later resize only gives them new storage. samples_ is read here,
    // so Init has to come before the first frame.
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
        if (samples_ > 1) {
            glGenFramebuffers(1, &drawFbo_);
            glGenRenderbuffers(1, &drawColor_);
        } else {
            drawFbo_ = fbo_;
        }
    }
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    if (samples_ > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
        // The same colour format as the texture: a multisample resolve by blit needs matching
        // formats.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    // Depth goes to whichever framebuffer was bound last: drawFbo_ when multisampling, else fbo_.
    // With multisampling fbo_ therefore holds colour alone and is no target for depth-tested
    // drawing.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    targetWidth_ = width;
    targetHeight_ = height;
}

void GlRenderer::BeginFrame(int width, int height) {
    // A surface of 0 by 0 becomes 1 by 1, so the target and the aspect ratios never see a zero
    // size.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    Screen::width = width_;
    Screen::height = height_;
    stats_ = RenderStats{};
    // A frame begun outside DrawFrame's part loop covers the whole target, and EndFrame must then
    // resolve all of it.
    if (!bounded_) drawnInParts_ = false;
    collected_ = false;
    hasWorldCamera_ = false;
    ResizeTarget(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width_, height_);
    // glClear obeys both the scissor and the depth mask, so these come first. When one part is
    // drawn, the clear leaves the rest of the last frame standing.
    ScissorAll();
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::ScissorAll() {
    if (!bounded_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(bound_.x0, bound_.y0, bound_.width(), bound_.height());
}

// Intersects the rectangle with the part being drawn. With a part spanning x 100 to 200, a
// rectangle at 150 that is 100 wide is cut to 150 to 200. If the two do not meet, the size becomes
// 0 and nothing is drawn; a negative size would be a GL error and leave the former scissor in
// force.
void GlRenderer::ScissorWithin(int x, int y, int w, int h) {
    glEnable(GL_SCISSOR_TEST);
    if (bounded_) {
        const int x0 = std::max(x, bound_.x0), y0 = std::max(y, bound_.y0);
        const int x1 = std::min(x + w, bound_.x1), y1 = std::min(y + h, bound_.y1);
        glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
        glScissor(x, y, w, h);
    }
}

void GlRenderer::DrawFrame(const Scene& scene, const UIDrawList* ui) {
    const auto& parts = damage_.rects();
    // Three changed rectangles make three passes. A whole redraw makes one, and so does an empty
    // list, which is then drawn unbounded.
    const size_t passes = damage_.whole() || parts.empty() ? 1 : parts.size();
    RenderStats total;
    for (size_t i = 0; i < passes; ++i) {
        bounded_ = !damage_.whole() && !parts.empty();
        if (bounded_) bound_ = parts[i];
        // Each part is drawn as the whole frame would be, inside its scissor,
        // from what PrepareFrame gathered.
        if (i > 0) prepared_ = true;
        // PrepareFrame stored the clamped surface size in Screen, so each pass gets the size the
        // damage was worked out for. BeginFrame also zeroes stats_, which is why the totals are
        // kept apart.
        BeginFrame(Screen::width, Screen::height);
        DrawScene(scene);
        if (ui) DrawUI(*ui);
        DrawOverlays(scene);
        total.drawCalls += stats_.drawCalls;
        total.meshInstances += stats_.meshInstances;
        total.particles += stats_.particles;
        total.uiQuads += stats_.uiQuads;
        total.uploadBytes += stats_.uploadBytes;
        // Every pass is handed the same interface list, so these take the largest count rather
        // than the sum: passes reporting 40, 40 and 35 sprites give 40.
        total.uiUploads = std::max(total.uiUploads, stats_.uiUploads);
        total.spritesDrawn = std::max(total.spritesDrawn, stats_.spritesDrawn);
        total.spritesUntextured = std::max(total.spritesUntextured, stats_.spritesUntextured);
        total.spritesDeferred = std::max(total.spritesDeferred, stats_.spritesDeferred);
    }
    stats_ = total;
    // Set after the loop for EndFrame, which resolves just damage_'s rectangles when this is true.
    drawnInParts_ = !damage_.whole() && !parts.empty();
    bounded_ = false;
    ScissorAll();
}

void GlRenderer::DrawCamera(const Camera& camera) {
    int x = static_cast<int>(std::lround(camera.pixelX())), y = static_cast<int>(std::lround(camera.pixelY()));
    int w = static_cast<int>(std::lround(camera.pixelWidth())), h = static_cast<int>(std::lround(camera.pixelHeight()));
    // A viewport that rounds to nothing is skipped, before any GL state is touched.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    ScissorWithin(x, y, w, h);
    if (bounded_) {
        // Drawing one part of the frame: shapes that lie outside it are left out.
        const auto& cams = queue_.cameras();
        // PrepareFrame fills views_ in the order of the queue's cameras, so one index serves both
        // lists.
        for (size_t k = 0; k < cams.size() && k < views_.size(); ++k) {
            if (cams[k] != &camera) continue;
            if (itemPixels_.size() < cams.size()) itemPixels_.resize(cams.size());
            if (pixelsReady_.size() < cams.size()) pixelsReady_.resize(cams.size(), 0);
            // The rectangles do not depend on the part, so the first part works them out and the
            // others reuse them. PrepareFrame clears the flags for the next frame. Entry n belongs
            // to mesh n of the queue, an order that must be kept.
            if (!pixelsReady_[k]) {
                auto& pixels = itemPixels_[k];
                pixels.clear();
                for (const auto& item : queue_.meshes()) pixels.push_back(FrameDamage::MeshPixels(views_[k], item));
                pixelsReady_[k] = 1;
            }
            // The pass is given a pointer into itemPixels_, which is resized above, before the
            // pointer is taken. ClearPart ends its use after the view is drawn.
            meshes_.SetPart(&itemPixels_[k], bound_);
            break;
        }
    }
    DrawView(camera, camera.projectionMatrix() * camera.worldToCameraMatrix(), x, y, w, h);
    meshes_.ClearPart();
    ScissorAll();
    glViewport(0, 0, width_, height_);
}

// The viewport does not limit glClear but the scissor does, so the caller must set both first. The
// x, y, w and h given here serve the sky alone.
void GlRenderer::DrawView(const Camera& camera, const Mat4& viewProj, int x, int y, int w, int h) {
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Opaque shapes lay down the depth that the later steps are tested against. Sky and shadows
    // follow, then the see-through shapes and particles, which blend over what is already there.
    meshes_.DrawOpaque(queue_, camera, viewProj, stats_);
    // With the other clear modes the colour already in the target is kept, and a sky would paint
    // over it.
    if (camera.clearFlags == Camera::ClearFlags::SolidColor)
        if (const Sky* sky = camera.gameObject()->GetComponent<Sky>(); sky && sky->enabled())
            sky_.Draw(*sky, camera, viewProj, x, y, w, h, stats_);
    shadows_.Draw(queue_, camera, viewProj, stats_);
    meshes_.DrawSeeThrough(queue_, camera, viewProj, stats_);
    particles_.Draw(queue_, camera, viewProj, stats_);
}

// Draws the first viewOnly camera whose object is named `stage` into `rect`, in GL pixels. Nothing
// is drawn if the queue was not collected for this frame or no camera has that name.
void GlRenderer::DrawPreview(const std::string& stage, const Rect& rect, const Rect* clip) {
    if (!collected_) return;
    const Camera* camera = nullptr;
    for (const Camera* c : queue_.cameras())
        if (c->viewOnly && c->gameObject()->name == stage) {
            camera = c;
            break;
        }
    if (!camera) return;
    const int x = static_cast<int>(std::lround(rect.xMin())), y = static_cast<int>(std::lround(rect.yMin()));
    const int w = static_cast<int>(std::lround(rect.width)), h = static_cast<int>(std::lround(rect.height));
    Rect shown = clip ? Rect::Intersect(rect, *clip) : rect;
    if (w <= 0 || h <= 0 || shown.width <= 0.f || shown.height <= 0.f) return;
    // The viewport takes the full rectangle and the scissor the clipped one, so a half-hidden
    // preview is cut off rather than squeezed.
    glViewport(x, y, w, h);
    ScissorWithin(static_cast<int>(std::floor(shown.xMin())), static_cast<int>(std::floor(shown.yMin())),
                  static_cast<int>(std::ceil(shown.width)), static_cast<int>(std::ceil(shown.height)));
    // The element's own shape, whatever the camera's viewport says.
    Mat4 proj = Mat4::Perspective(camera->fieldOfView, static_cast<float>(w) / static_cast<float>(h),
                                  camera->nearClipPlane, camera->farClipPlane);
    DrawView(*camera, proj * camera->worldToCameraMatrix(), x, y, w, h);
    // The interface goes on drawing after this call, so the scissor and viewport of the whole
    // target are put back.
    ScissorAll();
    glViewport(0, 0, width_, height_);
}

// Falls back to the first ordinary camera in the queue when the main camera is missing or belongs
// to another scene, and to null when there is none. The fallback reads queue_, so Collect has to
// run first.
const Camera* GlRenderer::WorldCamera(const Scene& scene) const {
    // World-space canvases are seen through the main camera, the one the
    // event system hits them through.
    const Camera* world = Camera::main();
    if (world && world->gameObject()->scene() != &scene) world = nullptr;
    if (!world)
        for (const Camera* c : queue_.cameras())
            if (!c->overlay && !c->viewOnly) {
                world = c;
                break;
            }
    return world;
}

void GlRenderer::DrawScene(const Scene& scene) {
    // What PrepareFrame gathered is used for one pass only; clearing the flag makes a later
    // DrawScene collect afresh unless it is set again.
    if (!prepared_) queue_.Collect(scene);
    prepared_ = false;
    collected_ = true;
    meshes_.Upload(queue_, stats_);
    const Camera* world = WorldCamera(scene);
    if (world) {
        worldViewProj_ = world->projectionMatrix() * world->worldToCameraMatrix();
        hasWorldCamera_ = true;
    }
    for (const Camera* c : queue_.cameras())
        if (!c->overlay && !c->viewOnly) DrawCamera(*c);
}

void GlRenderer::DrawUI(const UIDrawList& list) {
    // Null tells the interface pass that no camera exists for world-space canvases, as when
    // DrawScene found none or was not called since BeginFrame.
    ui_.Draw(list, hasWorldCamera_ ? &worldViewProj_ : nullptr, width_, height_, stats_);
}

void GlRenderer::DrawOverlays(const Scene& scene) {
    // Lets overlay cameras be drawn in a frame where DrawScene did not run; otherwise its queue
    // and uploads are reused.
    if (!collected_) {
        queue_.Collect(scene);
        meshes_.Upload(queue_, stats_);
        collected_ = true;
    }
    for (const Camera* c : queue_.cameras())
        if (c->overlay && !c->viewOnly) DrawCamera(*c);
}

// Source and target rectangles are identical, as resolving a multisampled framebuffer requires in
// ES 3.0. When `whole` is false and `parts` is empty, nothing is copied.
void GlRenderer::CopyParts(GLuint from, GLuint to, bool whole, const std::vector<PixelRect>& parts) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    if (whole) {
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        return;
    }
    for (const PixelRect& r : parts)
        glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlRenderer::EndFrame() {
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Blits are cut by the scissor too, so one left on would lose part of the resolve below.
    glDisable(GL_SCISSOR_TEST);
    // Outside the parts drawn again, the resolved frame is still right.
    if (drawFbo_ != fbo_) CopyParts(drawFbo_, fbo_, !drawnInParts_, damage_.rects());
    // Until the next present, the window lacks these parts too.
    presents_.Drawn(!drawnInParts_, damage_.rects());
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Call it after EndFrame and before the swap. What the back buffer lacks is asked first, and the
// present is noted only once the copy is made.
void GlRenderer::PresentToWindow(int bufferAge) {
    presentedWhole_ = presents_.ToCopy(bufferAge, copies_);
    CopyParts(fbo_, 0, presentedWhole_, copies_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    presents_.Presented();
}

bool GlRenderer::ReadWindowPixels(RgbaImage& out) {
    if (targetWidth_ <= 0 || targetHeight_ <= 0) return false;
    out.Resize(targetWidth_, targetHeight_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // FlipToImageRows expects rows without padding. At an alignment of 8, a row of 3 pixels would
    // take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    FlipToImageRows(out);
    return true;
}

// ---- what of the next frame differs from the last one? -----------------

bool GlRenderer::CameraLook::operator==(const CameraLook& o) const {
    // The matrices are compared by their bytes, so 0 and -0 count as different; the cost of that
    // is a redraw, not a stale picture.
    return std::memcmp(viewProj.m, o.viewProj.m, sizeof viewProj.m) == 0 && x == o.x && y == o.y && w == o.w &&
           h == o.h && clearFlags == o.clearFlags && background == o.background && cullingMask == o.cullingMask &&
           overlay == o.overlay && viewOnly == o.viewOnly;
}

bool GlRenderer::FrameWideChange(int width, int height) const {
    if (!drawnOnce_ || width != lastWidth_ || height != lastHeight_) return true;
    // Pictures left out of the last frame (no atlas room yet) are tried again.
    if (ui_.retryPending()) return true;
    // Other font measures lay the same labels out anew.
    if (FontMetrics::generation() != lastFontGeneration_) return true;
    // The lists also differ when a camera is added, removed or moved in the order. These looks and
    // the light can alter pixels anywhere, so no set of rectangles is worked out for them.
    if (!(cameraLooks_ == lastCameraLooks_)) return true;
    const RenderQueue::LightInfo& light = queue_.light();
    return !(light.direction == lastLight_.direction) || !(light.color == lastLight_.color) ||
           !(light.ambient == lastLight_.ambient) || !(light.groundAmbient == lastLight_.groundAmbient) ||
           !(light.fillColor == lastLight_.fillColor) || !(light.rimColor == lastLight_.rimColor);
}

bool GlRenderer::PrepareFrame(const Scene& scene, const UIDrawList* ui, int width, int height, bool whole) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Camera viewports are fractions of the surface the frame is drawn on.
    Screen::width = width;
    Screen::height = height;
    // Collected before the cameras are read, since WorldCamera and the loop below both work from
    // the queue.
    queue_.Collect(scene);
    prepared_ = true;
    cameraLooks_.clear();
    views_.clear();
    const Camera* world = WorldCamera(scene);
    for (const Camera* c : queue_.cameras()) {
        CameraLook& look = cameraLooks_.emplace_back();
        look.viewProj = c->projectionMatrix() * c->worldToCameraMatrix();
        look.x = c->pixelX();
        look.y = c->pixelY();
        look.w = c->pixelWidth();
        look.h = c->pixelHeight();
        look.clearFlags = c->clearFlags;
        look.background = c->backgroundColor;
        look.cullingMask = c->cullingMask;
        look.overlay = c->overlay;
        look.viewOnly = c->viewOnly;
        FrameDamage::View& view = views_.emplace_back();
        view.viewProj = look.viewProj;
        view.x = look.x;
        view.y = look.y;
        view.w = look.w;
        view.h = look.h;
        view.cullingMask = c->cullingMask;
        view.viewOnly = c->viewOnly;
    }
    Mat4 worldViewProj;
    if (world) worldViewProj = world->projectionMatrix() * world->worldToCameraMatrix();
    // Has to run before the last-frame values below are overwritten, as it compares against them.
    whole = whole || FrameWideChange(width, height);
    std::fill(pixelsReady_.begin(), pixelsReady_.end(), 0);
    damage_.Compare(queue_, views_, ui, world ? &worldViewProj : nullptr, width, height, whole);
    // From here this frame counts as the last one, although it is not drawn yet. A true result
    // must therefore be followed by DrawFrame, or the next comparison starts from a picture the
    // target never got.
    drawnOnce_ = true;
    lastWidth_ = width;
    lastHeight_ = height;
    lastFontGeneration_ = FontMetrics::generation();
    lastCameraLooks_.assign(cameraLooks_.begin(), cameraLooks_.end());
    lastLight_ = queue_.light();
    return !damage_.unchanged();
}

// Drops the gathered queue, so that a DrawScene called without a new PrepareFrame collects again.
void GlRenderer::SkipFrame() {
    prepared_ = false;
    stats_.drawCalls = 0;
    stats_.uploadBytes = 0;
    stats_.uiUploads = 0;
}

void GlRenderer::FlipToImageRows(RgbaImage& out) {
    // GL counts rows from the bottom; images from the top.
    const size_t row = static_cast<size_t>(out.width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in: with 5 rows, 0 and 4 then 1 and 3 change places, and the
    // middle one stays.
    for (int y = 0; y < out.height / 2; ++y) {
        uint8_t* a = out.pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = out.pixels.data() + static_cast<size_t>(out.height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The frame is opaque; blending leaves premultiplied alpha behind in it.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
}

// Reads fbo_ because glReadPixels cannot read a multisampled framebuffer. With multisampling the
// picture is the one EndFrame last resolved, not one still being drawn.
bool GlRenderer::ReadPixels(RgbaImage& out) {
    if (!fbo_ || targetWidth_ <= 0 || targetHeight_ <= 0) return false;
    out.Resize(targetWidth_, targetHeight_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    FlipToImageRows(out);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    return true;
}

}  // namespace engine
