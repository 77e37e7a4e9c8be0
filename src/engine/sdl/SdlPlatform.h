#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Platform.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/ImGuiLayer.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlHaptics.h"
#include "engine/sdl/TtfFont.h"

namespace engine {

// The window build's platform: an SDL2 window in portrait with an OpenGL ES
// 3.0 context (desktop GL 3.3 core where ES is not offered), the GL
// renderer, SDL2_ttf text, SDL2_mixer sound, SDL haptics and the ImGui
// backends. While the window is minimised or has lost the focus the game is
// told it is in the background and nothing is drawn.
//
// Frames follow what the player sees: the game steps at the frame cap
// (Application::targetFrameRate, else the launcher's maxFps; 10 a second in
// the background), but a frame that would look exactly like the one on the
// screen is neither drawn nor presented. The model's time does not depend on
// it: every frame still runs the scene with its real length.
class SdlPlatform final : public Platform {
public:
    // Opens the window; nullptr with the reason in `error` when it cannot.
    static std::unique_ptr<SdlPlatform> Create(const PlatformOptions& options, std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    const char* name() const override { return "window"; }
    bool PollEvents(Scene* scene) override;
    double WaitForNextFrame() override;
    void PresentFrame(const Scene& scene, const UIDrawList* ui) override;
    bool Screenshot(const std::string& path, std::string* error = nullptr) override;

    Renderer& renderer() override { return *renderer_; }
    AudioDevice& audio() override;
    Haptics& haptics() override { return *haptics_; }
    const FontMetrics& fontMetrics() const override { return *font_; }
    bool inBackground() const override { return minimized_ || hidden_ || !focused_; }
    void SetDebugPanel(std::function<void()> draw) override { panel_ = std::move(draw); }
    void Close() override;

    SDL_Window* window() const { return window_; }
    // "OpenGL ES 3.2 Mesa ..." or the desktop equivalent.
    const std::string& glVersion() const { return glVersion_; }
    long framesPresented() const override { return frames_; }
    // Frames that looked like the one on screen and were not drawn again.
    long framesSkipped() const override { return framesSkipped_; }
    // Frames a second the loop runs at now.
    int frameCap() const;

    // How a finished frame reaches the window.
    enum class WindowCopy {
        Whole,       // all of it every present: what the back buffer holds is unknown
        KeptBuffer,  // what changed: the back buffer keeps the last frame after a swap
        BufferAge,   // what changed since the frame the back buffer holds (it says which)
    };
    WindowCopy windowCopy() const { return windowCopy_; }
    static const char* WindowCopyName(WindowCopy copy);

    // Only Create makes one.
    struct Key {
        explicit Key() = default;
    };
    explicit SdlPlatform(Key) {}

private:
    bool Open(const PlatformOptions& options, std::string& error);
    bool CreateContext(int width, int height, const std::string& title, bool desktopFirst, std::string& error);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void PushPointer(const SDL_Event& e);
    void RefreshScreenSize();
    // Finds out what the window's back buffer holds after a swap.
    void ChooseWindowCopy();
    int BufferAge() const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool es_ = true;
    std::string glVersion_;
    std::unique_ptr<TtfFont> font_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> sdlAudio_;
    NullAudioDevice silentAudio_;
    std::unique_ptr<SdlHaptics> haptics_;
    ImGuiLayer imgui_;
    std::function<void()> panel_;
    int maxFps_ = 60;
    std::chrono::steady_clock::time_point nextFrame_{}, lastFrame_{};
    // Draw the next frame even if it looks like the last (the window was
    // uncovered, came back from the background).
    bool redraw_ = true;
    uint64_t panelLook_ = 0;
    long framesSkipped_ = 0;
    bool minimized_ = false, hidden_ = false, focused_ = true;
    bool wasInBackground_ = false;
    bool quit_ = false;
    bool screenSaverOff_ = false;
    bool sdlStarted_ = false;
    long frames_ = 0;
    WindowCopy windowCopy_ = WindowCopy::Whole;
    // The EGL display and surface of the window, when it draws through EGL.
    void* eglDisplay_ = nullptr;
    void* eglSurface_ = nullptr;
};

// The window platform for the launcher.
std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options, std::string* error = nullptr);

}  // namespace engine
