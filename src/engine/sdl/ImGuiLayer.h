#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>

#include <imgui.h>

namespace engine {

// Dear ImGui on the window: the SDL2 and OpenGL 3 backends, set up once. The
// debug panel is drawn through it each presented frame; pointer events over
// the panel are the panel's, not the game's.
class ImGuiLayer {
public:
    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool Init(SDL_Window* window, void* glContext, bool es);
    void Shutdown();
    // Hands an event to ImGui; true when ImGui keeps a pointer event for itself.
    bool ProcessEvent(const SDL_Event& e);
    // One ImGui frame around `panel`, drawn into the current framebuffer.
    void Draw(const std::function<void()>& panel);
    // The same in two steps: Build runs the panel and returns a fingerprint
    // of what it would draw (equal fingerprints draw equal pixels); Render
    // draws what the last Build made.
    uint64_t Build(const std::function<void()>& panel);
    void Render();

private:
    void LoadPanelFont();
    bool ready_ = false;
    ImVector<ImWchar> glyphRanges_;  // must outlive the font atlas
    bool built_ = false;
};

}  // namespace engine
