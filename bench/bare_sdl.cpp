// The floor for the whole-process figures: a bare SDL2 program that does what the game's window
// needs and nothing more. It sets the same hints, starts video and joystick as the game does,
// opens a 250 x 500 window, presents one frame of the game's background colour, then waits on
// a 40 ms timer (the game's joystick poll) until it is told to quit (SIGTERM becomes SDL_QUIT).
//
// With VK_REPORT_FIRST_FRAME set, it writes "VK_FIRST_FRAME <ns>" to standard error when its
// first present has returned, <ns> being CLOCK_MONOTONIC in nanoseconds, as the game does.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int Width = 250;
constexpr int Height = 500;
constexpr Uint32 TimerMs = 40;

void present(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        return;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 32, 32, 32));
    SDL_UpdateWindowSurface(window);
}

void reportFirstFrame() {
    if (std::getenv("VK_REPORT_FIRST_FRAME") == nullptr) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "VK_FIRST_FRAME %lld\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec));
}

} // namespace

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Width,
                                          Height, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    present(window);
    reportFirstFrame();

    Uint32 due = SDL_GetTicks() + TimerMs;
    for (bool running = true; running;) {
        const Uint32 now = SDL_GetTicks();
        if (static_cast<Sint32>(due - now) <= 0) {
            due += TimerMs;
            continue;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(due - now)) == 1) {
            if (event.type == SDL_QUIT) {
                running = false;
            } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                present(window);
            }
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
