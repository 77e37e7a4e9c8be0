// The window baselines: the least a program must do to show frames in an
// SDL2 window with the same kind of GL context the game asks for.
//   gw_sdl_minimal                     one frame, then leave (start-up baseline)
//   gw_sdl_minimal --present FPS SEC [W H]
//                                      clear and present FPS frames a second
//                                      for SEC seconds, sleeping in between,
//                                      in a W x H window (default 450 x 800;
//                                      the idle-CPU baseline gives the game's size)
#include <SDL.h>
#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    int fps = 0;
    double seconds = 0;
    int width = 450, height = 800;
    if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "--present") == 0) {
        fps = std::atoi(argv[2]);
        seconds = std::atof(argv[3]);
        if (argc == 6) {
            width = std::atoi(argv[4]);
            height = std::atoi(argv[5]);
        }
        if (fps <= 0 || seconds <= 0 || width <= 0 || height <= 0) {
            std::fprintf(stderr, "usage: gw_sdl_minimal [--present FPS SECONDS [WIDTH HEIGHT]]\n");
            return 2;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: gw_sdl_minimal [--present FPS SECONDS [WIDTH HEIGHT]]\n");
        return 2;
    }
    // The window system path the game takes (EGL on X11, unless the
    // environment says otherwise).
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!c) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    glClearColor(0.2f, 0.3f, 0.4f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    glFinish();
    if (fps > 0) {
        using Clock = std::chrono::steady_clock;
        const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        auto next = Clock::now();
        for (bool running = true; running && Clock::now() < end;) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) running = false;
            glClear(GL_COLOR_BUFFER_BIT);
            SDL_GL_SwapWindow(w);
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
