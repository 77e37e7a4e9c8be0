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

GlRenderer::GlRenderer(TtfFont& font) : ui_(font) { ui_.SetPreviewDrawer(this); }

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
    samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(most)));
    return meshes_.Init(es, error) && particles_.Init(es, error) && shadows_.Init(es, error) &&
           sky_.Init(es, error) && ui_.Init(es, error);
}

void GlRenderer::ResizeTarget(int width, int height) {
    if (width == targetWidth_ && height == targetHeight_ && fbo_) return;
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    if (samples_ > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    targetWidth_ = width;
    targetHeight_ = height;
}

void GlRenderer::BeginFrame(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    Screen::width = width_;
    Screen::height = height_;
    stats_ = RenderStats{};
    collected_ = false;
    hasWorldCamera_ = false;
    ResizeTarget(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawCamera(const Camera& camera) {
    int x = static_cast<int>(std::lround(camera.pixelX())), y = static_cast<int>(std::lround(camera.pixelY()));
    int w = static_cast<int>(std::lround(camera.pixelWidth())), h = static_cast<int>(std::lround(camera.pixelHeight()));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    DrawView(camera, camera.projectionMatrix() * camera.worldToCameraMatrix(), x, y, w, h);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
}

void GlRenderer::DrawView(const Camera& camera, const Mat4& viewProj, int x, int y, int w, int h) {
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (camera.clearFlags == Camera::ClearFlags::SolidColor)
        if (const Sky* sky = camera.gameObject()->GetComponent<Sky>(); sky && sky->enabled())
            sky_.Draw(*sky, camera, viewProj, x, y, w, h, stats_);
    meshes_.DrawOpaque(queue_, camera, viewProj, stats_);
    shadows_.Draw(queue_, camera, viewProj, stats_);
    meshes_.DrawSeeThrough(queue_, camera, viewProj, stats_);
    particles_.Draw(queue_, camera, viewProj, stats_);
}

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
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<int>(std::floor(shown.xMin())), static_cast<int>(std::floor(shown.yMin())),
              static_cast<int>(std::ceil(shown.width)), static_cast<int>(std::ceil(shown.height)));
    // The element's own shape, whatever the camera's viewport says.
    Mat4 proj = Mat4::Perspective(camera->fieldOfView, static_cast<float>(w) / static_cast<float>(h),
                                  camera->nearClipPlane, camera->farClipPlane);
    DrawView(*camera, proj * camera->worldToCameraMatrix(), x, y, w, h);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
}

void GlRenderer::DrawScene(const Scene& scene) {
    if (!prepared_) queue_.Collect(scene);
    prepared_ = false;
    collected_ = true;
    meshes_.Upload(queue_, stats_);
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
    if (world) {
        worldViewProj_ = world->projectionMatrix() * world->worldToCameraMatrix();
        hasWorldCamera_ = true;
    }
    for (const Camera* c : queue_.cameras())
        if (!c->overlay && !c->viewOnly) DrawCamera(*c);
}

void GlRenderer::DrawUI(const UIDrawList& list) {
    ui_.Draw(list, hasWorldCamera_ ? &worldViewProj_ : nullptr, width_, height_, stats_);
}

void GlRenderer::DrawOverlays(const Scene& scene) {
    if (!collected_) {
        queue_.Collect(scene);
        meshes_.Upload(queue_, stats_);
        collected_ = true;
    }
    for (const Camera* c : queue_.cameras())
        if (c->overlay && !c->viewOnly) DrawCamera(*c);
}

void GlRenderer::EndFrame() {
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (drawFbo_ != fbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void GlRenderer::PresentToWindow() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

// ---- does the next frame look like the last one? ------------------------

bool GlRenderer::CameraLook::operator==(const CameraLook& o) const {
    return std::memcmp(viewProj.m, o.viewProj.m, sizeof viewProj.m) == 0 && x == o.x && y == o.y && w == o.w &&
           h == o.h && clearFlags == o.clearFlags && background == o.background && cullingMask == o.cullingMask &&
           overlay == o.overlay;
}

bool GlRenderer::SameMesh(const RenderQueue::MeshItem& a, const RenderQueue::MeshItem& b) {
    // The normal matrix follows from the model matrix, so it needs no compare.
    return std::memcmp(a.model.m, b.model.m, sizeof a.model.m) == 0 && a.color == b.color && a.shape == b.shape &&
           a.layer == b.layer && a.unlit == b.unlit && a.transparent == b.transparent;
}

bool GlRenderer::LooksLikeLastFrame(const UIDrawList* ui, int width, int height) {
    if (!drawnOnce_ || width != lastWidth_ || height != lastHeight_) return false;
    // Live particles move every frame; the frame after the last one must clear them.
    if (!queue_.particleSystems().empty() || lastHadParticles_) return false;
    if (ui != lastUi_ || (ui && ui->version() != lastUiVersion_)) return false;
    // Pictures left out of the last frame (no atlas room yet) are tried again.
    if (ui && ui_.retryPending()) return false;
    // Other font measures lay the same labels out anew.
    if (FontMetrics::generation() != lastFontGeneration_) return false;
    if (!(cameraLooks_ == lastCameraLooks_)) return false;
    const RenderQueue::LightInfo& light = queue_.light();
    if (!(light.direction == lastLight_.direction) || !(light.color == lastLight_.color) ||
        !(light.ambient == lastLight_.ambient))
        return false;
    const auto& meshes = queue_.meshes();
    if (meshes.size() != lastMeshes_.size()) return false;
    for (size_t i = 0; i < meshes.size(); ++i)
        if (!SameMesh(meshes[i], lastMeshes_[i])) return false;
    return true;
}

void GlRenderer::RememberLook(const UIDrawList* ui, int width, int height) {
    drawnOnce_ = true;
    lastWidth_ = width;
    lastHeight_ = height;
    lastUi_ = ui;
    lastUiVersion_ = ui ? ui->version() : 0;
    lastFontGeneration_ = FontMetrics::generation();
    lastCameraLooks_.assign(cameraLooks_.begin(), cameraLooks_.end());
    lastMeshes_.assign(queue_.meshes().begin(), queue_.meshes().end());
    lastLight_ = queue_.light();
    lastHadParticles_ = !queue_.particleSystems().empty();
}

bool GlRenderer::PrepareFrame(const Scene& scene, const UIDrawList* ui, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Camera viewports are fractions of the surface the frame is drawn on.
    Screen::width = width;
    Screen::height = height;
    queue_.Collect(scene);
    prepared_ = true;
    cameraLooks_.clear();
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
    }
    if (LooksLikeLastFrame(ui, width, height)) return false;
    RememberLook(ui, width, height);
    return true;
}

void GlRenderer::SkipFrame() {
    prepared_ = false;
    stats_.drawCalls = 0;
    stats_.uploadBytes = 0;
    stats_.uiUploads = 0;
}

bool GlRenderer::ReadPixels(RgbaImage& out) {
    if (!fbo_ || targetWidth_ <= 0 || targetHeight_ <= 0) return false;
    out.Resize(targetWidth_, targetHeight_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL counts rows from the bottom; images from the top.
    const size_t row = static_cast<size_t>(targetWidth_) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < targetHeight_ / 2; ++y) {
        uint8_t* a = out.pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = out.pixels.data() + static_cast<size_t>(targetHeight_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The frame is opaque; blending leaves premultiplied alpha behind in it.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    return true;
}

}  // namespace engine
