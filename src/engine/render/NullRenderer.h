#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing: headless runs keep the whole scene running without a window.
class NullRenderer final : public Renderer {
public:
    const char* name() const override { return "null"; }
    void BeginFrame(int width, int height) override;
    void DrawScene(const Scene&) override {}
    void DrawUI(const UIDrawList&) override {}
    void DrawOverlays(const Scene&) override {}
    void EndFrame() override { ++frames_; }
    bool ReadPixels(RgbaImage&) override { return false; }
    const RenderStats& stats() const override { return stats_; }
    long frames() const { return frames_; }

private:
    RenderStats stats_;
    long frames_ = 0;
};

}  // namespace engine
