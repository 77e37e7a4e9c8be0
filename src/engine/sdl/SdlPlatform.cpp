/*
 * Runs the game's window: starts SDL, a GL context and the services around it, then takes events,
 * paces frames and presents them. Open builds in order of need (context, font, renderer, then
 * sound, haptics and debug panel), and Close takes down whatever was reached. Events set redraw_
 * and the background flags, and PresentFrame reads them to decide whether to draw, skip or do
 * nothing. ChooseWindowCopy settles once how much is known about the back buffer, and BufferAge
 * turns that into a number for each present.
 */
#include "engine/sdl/SdlPlatform.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/input/InputQueue.h"
#include "engine/input/Keys.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/FontMetrics.h"

namespace engine {
namespace {
constexpr int kMostFps = 240;
constexpr int kBackgroundFps = 10;
}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options, std::string* error) {
    std::string why;
    auto p = SdlPlatform::Create(options, why);
    if (!p && error) *error = why;
    return p;
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformOptions& options, std::string& error) {
    auto p = std::make_unique<SdlPlatform>(Key{});
    if (!p->Open(options, error)) {
        // Open returns at the first failure without cleaning up. Close runs here and again from
        // the destructor, so it must cope with a half-opened platform and with a second call.
        p->Close();
        return nullptr;
    }
    return p;
}

SdlPlatform::~SdlPlatform() { Close(); }

bool SdlPlatform::CreateContext(int width, int height, const std::string& title, bool desktopFirst,
                                std::string& error) {
    // OpenGL ES 3.0 first (what phones have), then desktop GL 3.3 core.
    struct Try {
        int profile, major, minor;
        bool es;
    } tries[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}, {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}};
    if (desktopFirst) std::swap(tries[0], tries[1]);
    std::string reasons;
    for (const Try& t : tries) {
        // Clears what the previous try asked for, so that an ES request does not leak into the
        // desktop one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // The attributes above must be set before the window is made, so each try makes its own
        // window and destroys it if no context comes.
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            context_ = SDL_GL_CreateContext(window_);
            if (context_) {
                es_ = t.es;
                return true;
            }
            reasons += std::string(t.es ? " ES 3.0: " : " GL 3.3: ") + SDL_GetError() + ";";
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        } else {
            reasons += std::string(" window: ") + SDL_GetError() + ";";
        }
    }
    error = "cannot open the game window with OpenGL ES 3.0 or OpenGL 3.3 (" + reasons + " )";
    return false;
}

bool SdlPlatform::Open(const PlatformOptions& options, std::string& error) {
    // On X11, draw through EGL where it can: it says whether the window keeps
    // its back buffer after a swap, so that a frame changed in a few places
    // is copied to the window in those places only. SDL_VIDEO_X11_FORCE_EGL=0
    // in the environment keeps GLX.
    const bool eglAsked = SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT) == SDL_TRUE &&
                          SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the game window: no video (") + SDL_GetError() +
                "); a run without a window needs --headless";
        return false;
    }
    // From here on Close owes an SDL_Quit.
    sdlStarted_ = true;
    int width = options.windowWidth, height = options.windowHeight;
    if (width <= 0 || height <= 0) {
        // Portrait, the reference shape, as tall as the display comfortably allows.
        SDL_Rect usable{0, 0, 800, 1000};
        SDL_GetDisplayUsableBounds(0, &usable);
        // A usable height of 1000 gives a window 850 high, or the reference height if that is
        // smaller; the width follows from the reference ratio.
        height = std::min(Screen::kReferenceHeight, static_cast<int>(usable.h * 0.85f));
        width = height * Screen::kReferenceWidth / Screen::kReferenceHeight;
    }
    if (!CreateContext(width, height, options.title, options.desktopGlFirst, error)) {
        // Without EGL in play a second attempt would only repeat the first, so its error stands.
        if (!eglAsked) return false;
        // No EGL for this display: GLX then.
        const std::string eglError = error;
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        // Unloading makes the next window load the GL library again, now with the hint at 0.
        SDL_GL_UnloadLibrary();
        if (!CreateContext(width, height, options.title, options.desktopGlFirst, error)) {
            error += " (through EGL:" + eglError + ")";
            return false;
        }
    }
    // The steps below need this context current: the EGL queries in ChooseWindowCopy, the swap
    // interval, the version string and the renderer's start.
    SDL_GL_MakeCurrent(window_, context_);
    ChooseWindowCopy();
    // Where vsync is refused the interval is set to 0, and WaitForNextFrame alone paces the loop.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // A maxFps of 0 becomes 1 and 1000 becomes 240.
    maxFps_ = std::clamp(options.maxFps, 1, kMostFps);
    glVersion_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));

    font_ = std::make_unique<TtfFont>();
    // A missing font ends the start, unlike missing sound or a missing debug panel, which only log
    // a warning.
    if (!font_->Open(options.fontPath, error)) return false;
    renderer_ = std::make_unique<GlRenderer>(*font_);
    std::string shaderError;
    if (!renderer_->Init(es_, options.msaaSamples, shaderError)) {
        error = "the renderer cannot start on " + glVersion_ + ": " + shaderError;
        return false;
    }
    FontMetrics::SetActive(font_.get());

    if (options.audio) {
        sdlAudio_ = std::make_unique<SdlAudioDevice>();
        std::string audioError;
        if (!sdlAudio_->Open(audioError)) {
            // The game plays on without sound, and says so.
            Log::Warning("sound is off: " + audioError + " (set SDL_AUDIODRIVER=dummy where there is no sound card)");
            sdlAudio_.reset();
        }
    }
    // audio() yields the silent device when sdlAudio_ was dropped above, so a device is installed
    // either way.
    AudioDevice::Use(&audio());
    haptics_ = std::make_unique<SdlHaptics>();
    Haptics::Use(haptics_.get());
    if (!imgui_.Init(window_, context_, es_)) Log::Warning("the debug panel is unavailable: ImGui could not start");

    SDL_ShowWindow(window_);
    RefreshScreenSize();
    // The clocks start last, so the time spent opening does not count towards the first frame's
    // length.
    lastFrame_ = nextFrame_ = std::chrono::steady_clock::now();
    Log::Info("window " + std::to_string(Screen::width) + "x" + std::to_string(Screen::height) + ", " + glVersion_ +
              ", font " + font_->path() + ", frames copied to the window " + WindowCopyName(windowCopy_));
    return true;
}

// The texts finish the sentence "frames copied to the window ..." that Open logs.
const char* SdlPlatform::WindowCopyName(WindowCopy copy) {
    switch (copy) {
        case WindowCopy::KeptBuffer: return "where they changed (the window keeps its buffer)";
        case WindowCopy::BufferAge: return "where they changed (the window tells its buffer's age)";
        case WindowCopy::Whole: break;
    }
    return "whole";
}

namespace {
// Matches whole words of a space-separated list: "EGL_EXT_buffer_age" is not found in
// "EGL_EXT_buffer_age2", because the next character is neither a space nor the end. A null list
// gives false.
bool HasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
}  // namespace

void SdlPlatform::ChooseWindowCopy() {
    // Whole is the answer that assumes nothing, and every early return below that finds no better
    // mode leaves it in place.
    windowCopy_ = WindowCopy::Whole;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return;  // GLX, or no EGL at all
    eglDisplay_ = display;
    eglSurface_ = surface;
    if (HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_EXT_buffer_age")) {
        windowCopy_ = WindowCopy::BufferAge;
        return;
    }
    // Else ask for the buffer to be kept, where the surface's kind allows it.
    EGLint id = 0, count = 0, kinds = 0, behaviour = 0;
    EGLConfig config = nullptr;
    // The surface reports only its config's id, so the config itself is looked up by that id;
    // exactly one must match.
    if (eglQuerySurface(display, surface, EGL_CONFIG_ID, &id) != EGL_TRUE) return;
    const EGLint query[] = {EGL_CONFIG_ID, id, EGL_NONE};
    if (eglChooseConfig(display, query, &config, 1, &count) != EGL_TRUE || count != 1) return;
    if (eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &kinds) != EGL_TRUE ||
        !(kinds & EGL_SWAP_BEHAVIOR_PRESERVED_BIT))
        return;
    if (eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) != EGL_TRUE) return;
    // Reads the setting back, and counts on a kept buffer only if the surface confirms it.
    if (eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
        behaviour == EGL_BUFFER_PRESERVED)
        windowCopy_ = WindowCopy::KeptBuffer;
}

// Tells how many frames old the back buffer's contents are: 1 is the last frame presented, 2 the
// one before it, and 0 means the contents are unknown. A failed query also gives 0.
int SdlPlatform::BufferAge() const {
    switch (windowCopy_) {
        case WindowCopy::KeptBuffer: return 1;
        case WindowCopy::BufferAge: {
            EGLint age = 0;
            if (eglQuerySurface(static_cast<EGLDisplay>(eglDisplay_), static_cast<EGLSurface>(eglSurface_),
                                EGL_BUFFER_AGE_EXT, &age) != EGL_TRUE)
                return 0;
            return age;
        }
        case WindowCopy::Whole: break;
    }
    return 0;
}

void SdlPlatform::Close() {
    // ImGui's backends shut down first, while the window and the context they were set up with
    // still exist.
    imgui_.Shutdown();
    // The renderer was built on *font_, so it goes before the font, and before the context is
    // deleted.
    renderer_.reset();
    // The active metrics are withdrawn only if they are this platform's own; another owner's stay
    // installed.
    if (font_ && &FontMetrics::Active() == font_.get()) FontMetrics::SetActive(nullptr);
    font_.reset();
    // This comparison has to come before sdlAudio_ is reset: afterwards audio() would return the
    // silent device, and the pointer to the destroyed one would stay installed.
    if (AudioDevice::Installed() && &AudioDevice::Current() == &audio()) AudioDevice::Use(nullptr);
    sdlAudio_.reset();
    if (haptics_ && Haptics::Installed() && &Haptics::Current() == haptics_.get()) Haptics::Use(nullptr);
    haptics_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Fonts must be closed before SDL_ttf shuts down, hence after font_ is reset.
    if (TTF_WasInit()) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
    // Keeps a second Close from calling SDL_Quit again.
    sdlStarted_ = false;
}

AudioDevice& SdlPlatform::audio() {
    if (sdlAudio_) return *sdlAudio_;
    return silentAudio_;
}

void SdlPlatform::RefreshScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // An empty size is ignored and the last real one kept, so Screen does not drop to zero.
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e) {
    // Minimised, hidden and unfocused are kept as separate flags because one of them is enough for
    // inBackground: a window restored without the focus is still in the background.
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshScreenSize(); break;
        // The window system may have lost what was on screen.
        case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
        default: break;
    }
}

void SdlPlatform::PushPointer(const SDL_Event& e) {
    int ww = 1, wh = 1, dw = Screen::width, dh = Screen::height;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Window points to drawable pixels, origin moved to the bottom-left.
    auto at = [&](int x, int y) {
        // With a window of 400x800 points and a drawable of 800x1600, the point (100, 200) scales
        // to (200, 400) and comes out as (200, 1199), since 1600 - 1 - 400 = 1199. The max keeps a
        // zero window size from dividing.
        float px = static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
        float py = static_cast<float>(y) * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
        return Vec2{px, static_cast<float>(dh) - 1.f - py};
    };
    // SDL gives finger positions as fractions of the window, so they scale by the drawable size
    // alone: y = 0.25 of 1600 also gives 1199.
    auto fingerAt = [&](float x, float y) {
        return Vec2{x * static_cast<float>(dw), static_cast<float>(dh) - 1.f - y * static_cast<float>(dh)};
    };
    // Right is 1 and middle 2; the left button and any extra ones come out as 0.
    auto button = [](Uint8 b) { return b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : 0; };
    // SDL's finger ids are 64 bits wide. The low 31 bits fit a non-negative int, and one finger
    // gets the same number for down, move and up.
    auto finger = [](SDL_FingerID id) { return static_cast<int>(id & 0x7FFFFFFF); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            InputQueue::Push(PointerEvent::Mouse(
                e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                at(e.button.x, e.button.y), button(e.button.button)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            InputQueue::Push(PointerEvent::Mouse(PointerEvent::Kind::Move, at(e.motion.x, e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Down, fingerAt(e.tfinger.x, e.tfinger.y),
                                                  finger(e.tfinger.fingerId)));
            break;
        case SDL_FINGERMOTION:
            InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Move, fingerAt(e.tfinger.x, e.tfinger.y),
                                                  finger(e.tfinger.fingerId)));
            break;
        case SDL_FINGERUP:
            InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Up, fingerAt(e.tfinger.x, e.tfinger.y),
                                                  finger(e.tfinger.fingerId)));
            break;
        default: break;
    }
}

bool SdlPlatform::PollEvents(Scene* scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // F1 shows and hides the debug panel (only a --debug game has one).
        if (panel_ && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat)
            ++Application::debugPanelToggles;
        // Android's back key and Escape on a desktop close the top-most popup.
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
            Keys::Press(Keys::Key::Back);
        // While a panel is set ImGui is handed each event, but its answer only holds back pointer
        // events; quit and window events are handled below regardless.
        const bool panelKeeps = panel_ && imgui_.ProcessEvent(e);
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                Application::quitRequested = true;
                break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
            case SDL_APP_WILLENTERBACKGROUND: minimized_ = true; break;
            case SDL_APP_DIDENTERFOREGROUND: minimized_ = false; break;
            default:
                if (!panelKeeps) PushPointer(e);
                break;
        }
    }
    // Compared once the queue is empty, so a focus lost and regained within one batch causes no
    // pause. The scene and the sound hear only of real changes.
    const bool background = inBackground();
    if (background != wasInBackground_) {
        wasInBackground_ = background;
        // Set on entering the background too, where PresentFrame returns before clearing it, so it
        // lasts until the window is back.
        redraw_ = true;
        audio().SetPaused(background);
        if (scene) scene->SetApplicationPaused(background);
    }
    // SDL is called only when the wish changes, not on every poll.
    if (Application::screenNeverSleep != screenSaverOff_) {
        screenSaverOff_ = Application::screenNeverSleep;
        if (screenSaverOff_)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    // Either flag ends the loop: the window's own quit event sets both, while other code can ask
    // through Application alone.
    return !quit_ && !Application::quitRequested;
}

int SdlPlatform::frameCap() const {
    // In the background a few frames a second keep the game's clock going.
    if (inBackground()) return kBackgroundFps;
    // A target of 0 or less means no request: 0 gives maxFps_, 30 gives 30, and 500 is cut to 240.
    const int asked = Application::targetFrameRate > 0 ? Application::targetFrameRate : maxFps_;
    return std::clamp(asked, 1, kMostFps);
}

// Sleeps until the next deadline and returns the seconds since the previous wake-up, so the time
// includes both the frame's work and any oversleeping.
double SdlPlatform::WaitForNextFrame() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / frameCap()));
    // Deadlines follow each other a period apart, so the cap holds on
    // average whatever a frame cost; after a long stall the cadence restarts
    // instead of rushing to catch up.
    nextFrame_ += period;
    const auto now = Clock::now();
    // With a period of 10 ms, a frame 5 ms late skips the sleep and its successor is due 5 ms
    // later, which recovers the loss. At 25 ms late the deadline moves to now and the lost time is
    // dropped.
    if (nextFrame_ < now - period) nextFrame_ = now;
    // Sleep, never spin: an idle game should leave the processor idle.
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
    const auto woke = Clock::now();
    const double dt = std::chrono::duration<double>(woke - lastFrame_).count();
    lastFrame_ = woke;
    return dt;
}

void SdlPlatform::PresentFrame(const Scene& scene, const UIDrawList* ui) {
    // Nothing is counted or cleared here, so a pending redraw survives.
    if (!window_ || inBackground()) return;
    RefreshScreenSize();
    bool panelChanged = false;
    if (panel_) {
        // The panel has to run even for a frame that ends up skipped, because its fingerprint is
        // the only sign that it changed.
        const uint64_t look = imgui_.Build(panel_);
        panelChanged = look != panelLook_;
        panelLook_ = look;
    }
    // Called ahead of the test, not inside it, so that the renderer has prepared the frame whether
    // it is then skipped or drawn.
    const bool changed = renderer_->PrepareFrame(scene, ui, Screen::width, Screen::height, redraw_);
    if (!changed && !panelChanged && !redraw_) {
        // What the player sees is already on screen.
        renderer_->SkipFrame();
        ++framesSkipped_;
        return;
    }
    // Cleared only past the early returns, once a frame is certain to be drawn.
    redraw_ = false;
    // The debug panel is drawn over the whole frame after it: while it
    // shows, every frame drawn is drawn whole.
    if (panel_) renderer_->DrawWhole();
    renderer_->DrawFrame(scene, ui);
    // Comes before EndFrame, so the panel belongs to the frame that is then copied to the window.
    if (panel_) imgui_.Render();
    renderer_->EndFrame();
    // The age describes the current back buffer, so it is asked for before the swap replaces that
    // buffer.
    renderer_->PresentToWindow(BufferAge());
    SDL_GL_SwapWindow(window_);
    if (frames_ == 0) Log::Info("first frame presented");
    ++frames_;
}

bool SdlPlatform::Screenshot(const std::string& path, std::string* error) {
    // frames_ grows only after a swap, so until the first one there is no picture to read. The
    // image comes from the renderer, not from the window, and `error` may be null.
    if (frames_ == 0) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    RgbaImage img;
    if (!renderer_->ReadPixels(img)) {
        if (error) *error = "the frame could not be read back";
        return false;
    }
    return PngWriter::Write(path, img, error);
}

}  // namespace engine
