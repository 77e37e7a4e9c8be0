#pragma once
#include <functional>
#include <string>

namespace engine {

class AudioDevice;
class FontMetrics;
class Haptics;
class Renderer;
class Scene;
class UIDrawList;

// How the launcher wants the platform set up.
struct PlatformOptions {
    std::string title = "Gildworks";
    // Window size in pixels; 0 fits a portrait window of the reference shape to the display.
    int windowWidth = 0;
    int windowHeight = 0;
    bool vsync = true;
    int maxFps = 60;
    // Font file for the interface; empty: DejaVu Sans, looked for at start-up.
    std::string fontPath;
    bool audio = true;
    // Ask for desktop OpenGL 3.3 core before OpenGL ES 3.0.
    bool desktopGlFirst = false;
    // Multisampling of the frame (smooth edges on the world's shapes); 1: off.
    int msaaSamples = 4;
};

// The outside world of one run: a window with its renderer, input, sound and
// haptics, or nothing at all (NullPlatform). The launcher picks one at
// start-up; the rest of the game only sees this interface.
//
// A frame of the main loop:
//   while (platform.PollEvents(&scene)) {
//       scene.Frame(platform.WaitForNextFrame());
//       platform.PresentFrame(scene, &drawList);
//   }
class Platform {
public:
    virtual ~Platform() = default;
    virtual const char* name() const = 0;

    // Handles what happened since the last call: pointer input goes to the
    // InputQueue, going to and coming back from the background to
    // `scene`.SetApplicationPaused. False once the player closed the window.
    virtual bool PollEvents(Scene* scene) = 0;
    // Waits as long as the frame cap asks and returns the real seconds since
    // the previous call (headless: the fixed step, at once).
    virtual double WaitForNextFrame() = 0;
    // Draws the scene's cameras, the interface and the debug panel, and shows
    // the frame. Draws nothing while the application is in the background.
    virtual void PresentFrame(const Scene& scene, const UIDrawList* ui) = 0;
    // Writes the last frame drawn as a PNG; false with the reason in `error`.
    virtual bool Screenshot(const std::string& path, std::string* error = nullptr) = 0;

    virtual Renderer& renderer() = 0;
    virtual AudioDevice& audio() = 0;
    virtual Haptics& haptics() = 0;
    // The measures of the font the interface is drawn with.
    virtual const FontMetrics& fontMetrics() const = 0;
    virtual bool inBackground() const = 0;
    // Frames drawn and shown so far, and frames that would have looked like
    // the one on screen and were not drawn (both 0 without a window).
    virtual long framesPresented() const { return 0; }
    virtual long framesSkipped() const { return 0; }
    // Drawn with Dear ImGui each presented frame (the debug panel); empty: none.
    virtual void SetDebugPanel(std::function<void()> draw) = 0;
    // Closes the window (also done by the destructor).
    virtual void Close() = 0;
};

}  // namespace engine
