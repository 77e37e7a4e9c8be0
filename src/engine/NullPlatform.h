#pragma once
#include "engine/Platform.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/ApproxFontMetrics.h"

namespace engine {

// The headless platform: no window, no sound, no input of its own (the
// automation driver and tests inject it). The scene runs exactly as in the
// window build; nothing is drawn.
class NullPlatform final : public Platform {
public:
    NullPlatform();
    ~NullPlatform() override;
    NullPlatform(const NullPlatform&) = delete;
    NullPlatform& operator=(const NullPlatform&) = delete;

    const char* name() const override { return "headless"; }
    bool PollEvents(Scene* scene) override;
    double WaitForNextFrame() override;
    void PresentFrame(const Scene& scene, const UIDrawList* ui) override;
    bool Screenshot(const std::string& path, std::string* error = nullptr) override;

    Renderer& renderer() override { return renderer_; }
    AudioDevice& audio() override { return audio_; }
    Haptics& haptics() override;
    const FontMetrics& fontMetrics() const override { return metrics_; }
    bool inBackground() const override { return false; }
    // Headless runs have no debug panel.
    void SetDebugPanel(std::function<void()>) override {}
    void Close() override {}

private:
    NullRenderer renderer_;
    NullAudioDevice audio_;
    ApproxFontMetrics metrics_;
};

}  // namespace engine
