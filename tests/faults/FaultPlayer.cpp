// A scripted player: the whole game on the headless window system in the current directory, run
// as a child process by the fault tests, so that each run has its own environment (audio driver,
// font configuration), its own files and can be killed.
//
//   vk_fault_player play PIECES [SEED] [--no-soundfont]
//       Plays PIECES pieces with random moves and drops, game after game, with the real MIDI
//       player (without soundfont candidates when asked). Writes "font FAMILY" (or "font none"),
//       a "sample PIECES LIVE_BYTES RSS_KB" line every SAMPLE_EVERY pieces (environment, 0 for
//       none) and "done PIECES GAMES" at the end.
//   vk_fault_player saves SEED
//       Writes "ready" once the game is up, then saves the settings as often as it can: display
//       keys during play (each saves at once) and a game over now and then. Never ends.
//   vk_fault_player save LINES QUADS [--hold]
//       Starts the game, takes LINES and QUADS as its best values and saves once, writing
//       "saving" before and "saved" after. With --hold the save stops inside its flush, after
//       "held", until a file named "release" appears in the folder.

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "game/GameMain.h"
#include "game/Music.h"
#include "platform/audio/MidiPlayer.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/FileSystem.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowStyles.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of live heap bytes (its allocator replaces malloc's statistics).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace platform;

namespace {

// The window system without records that only grow: the result box answers at once, as a
// player who presses Enter would, and is not kept.
class CSoakWindowSystem : public headless::CHeadlessWindowSystem {
public:
    std::int32_t messageBox(WindowHandle, const std::string&, const std::string&, std::uint32_t) override {
        return IDOK;
    }
};

// The real MIDI player without any soundfont candidate: it opens the file and plays nothing.
class CMusicWithoutSoundFont : public CMusicDevice {
public:
    CMusicWithoutSoundFont() : player({}, {}) {}
    void open(const std::string& path) override { player.open(path); }
    void restart(WindowHandle) override { player.playFromStart(); }
    void stop() override { player.stop(); }
    void close() override { player.close(); }

private:
    CMidiPlayer player;
};

class CRandomGame : public CGameMain {
public:
    CRandomGame(std::unique_ptr<CMusicDevice> device, std::uint32_t seed)
        : CGameMain(nullptr, SW_SHOWNORMAL, "", std::move(device)), generator(seed) {}
    std::uint32_t random(std::uint32_t n) override { return generator() % n; }
    std::mt19937 generator;
};

std::size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

void say(const std::string& line) {
    std::string whole = line + "\n";
    if (::write(STDOUT_FILENO, whole.data(), whole.size()) < 0) {
        std::_Exit(3);
    }
}

class CPlayer {
public:
    CPlayer(CSoakWindowSystem& ws, CRandomGame& game, std::uint32_t seed) : ws(ws), game(game), moves(seed) {}

    void press(std::int32_t key) {
        WindowHandle window = game.window->getWindowHandle();
        ws.sendKey(window, key, true);
        ws.sendKey(window, key, false);
    }

    // From the title or a game over to the next game in play.
    void toPlaying() {
        for (int guard = 0; game.gameState != GameState::Playing && guard < 1000; ++guard) {
            if (game.gameState == GameState::Title) {
                press(VK_SPACE);
                ++games;
            } else {
                ws.runFor(100);
            }
        }
        if (game.gameState != GameState::Playing) {
            say("stuck in state " + std::to_string(static_cast<int>(game.gameState)));
            std::exit(2);
        }
    }

    // A few random moves, sometimes some gravity, then a hard drop.
    void onePiece() {
        toPlaying();
        static constexpr std::int32_t Steer[] = {VK_LEFT, VK_RIGHT, 'Z', 'X', 'A', 'S', VK_DOWN};
        const int count = static_cast<int>(moves() % 6);
        for (int i = 0; i < count; ++i) {
            press(Steer[moves() % std::size(Steer)]);
        }
        if (moves() % 8 == 0) {
            ws.runFor(moves() % 2000);
        }
        if (game.gameState == GameState::Playing) {
            press(VK_UP);
        }
        ws.clearCalls();
    }

    CSoakWindowSystem& ws;
    CRandomGame& game;
    std::mt19937 moves;
    long games = 0;
};

int play(long pieces, std::uint32_t seed, bool withSoundFont) {
    const char* every = std::getenv("SAMPLE_EVERY");
    const long sampleEvery = every != nullptr ? std::atol(every) : 0;

    // As the program does: the font lookup starts in a child while there is one thread.
    CGameMain::prepareFonts();
    CSoakWindowSystem ws;
    CWindowSystemScope scope(ws);
    std::unique_ptr<CMusicDevice> device =
        withSoundFont ? makeDefaultMusicDevice() : std::make_unique<CMusicWithoutSoundFont>();
    // The trace of every save and load would drown the output; the game's messages are not the subject.
    CDebugSinkScope quiet([](std::string_view) {});
    CRandomGame game(std::move(device), seed);
    if (!game.windowCreated) {
        say("no window");
        return 1;
    }
    say(std::string("font ") + (game.hudFont != nullptr ? game.hudFont->familyName() : "none"));
    CPlayer player(ws, game, seed + 1);
    for (long piece = 1; piece <= pieces; ++piece) {
        player.onePiece();
        // Now and then the display settings and the frame change too.
        if (piece % 97 == 0) {
            player.press('T');
            player.press('E');
            player.press('R');
            player.press(VK_TAB);
        }
        if (sampleEvery > 0 && piece % sampleEvery == 0) {
            say("sample " + std::to_string(piece) + " " + std::to_string(liveHeapBytes()) + " " +
                std::to_string(residentKilobytes()));
        }
    }
    say("done " + std::to_string(pieces) + " " + std::to_string(player.games));
    game.window->close();
    return 0;
}

[[noreturn]] void saves(std::uint32_t seed) {
    CSoakWindowSystem ws;
    CWindowSystemScope scope(ws);
    CDebugSinkScope quiet([](std::string_view) {});
    CRandomGame game(std::make_unique<CMusicWithoutSoundFont>(), seed);
    if (!game.windowCreated) {
        say("no window");
        std::_Exit(1);
    }
    say("ready");
    CPlayer player(ws, game, seed + 1);
    std::mt19937 pick(seed + 2);
    static constexpr std::int32_t SettingKeys[] = {'T', 'E', 'R'};
    for (;;) {
        player.toPlaying();
        for (int i = 0; i < 20 && game.gameState == GameState::Playing; ++i) {
            player.press(SettingKeys[pick() % 3]);
        }
        // Piece after piece until the game is lost: the game over saves too.
        if (pick() % 4 == 0) {
            while (game.gameState == GameState::Playing) {
                player.press(VK_UP);
            }
            ws.runFor(200);
        } else {
            player.onePiece();
        }
        ws.clearCalls();
    }
}

// The save's first flush (that of its new file, before the rename) waits for "release".
class CHeldFlush : public CFileCalls {
public:
    int fsync(int descriptor) override {
        if (!held) {
            held = true;
            say("held");
            while (!std::filesystem::exists("release")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return CFileCalls::fsync(descriptor);
    }

private:
    bool held = false;
};

int saveOnce(std::int32_t lines, std::int32_t quads, bool hold) {
    CSoakWindowSystem ws;
    CWindowSystemScope scope(ws);
    CDebugSinkScope quiet([](std::string_view) {});
    CRandomGame game(std::make_unique<CMusicWithoutSoundFont>(), 1);
    if (!game.windowCreated) {
        say("no window");
        return 1;
    }
    game.bestLines = lines;
    game.bestQuads = quads;
    {
        CHeldFlush heldFlush;
        std::optional<CFileCallsScope> calls;
        if (hold) {
            calls.emplace(heldFlush);
        }
        say("saving");
        game.saveSettings();
    }
    say("saved");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "play" && argc > 2) {
        const long pieces = std::atol(argv[2]);
        const std::uint32_t seed = argc > 3 ? static_cast<std::uint32_t>(std::atol(argv[3])) : 1;
        const bool withSoundFont = !(argc > 4 && std::string(argv[4]) == "--no-soundfont");
        return play(pieces, seed, withSoundFont);
    }
    if (mode == "save" && argc > 3) {
        const bool hold = argc > 4 && std::string(argv[4]) == "--hold";
        return saveOnce(std::atoi(argv[2]), std::atoi(argv[3]), hold);
    }
    if (mode == "saves" && argc > 2) {
        saves(static_cast<std::uint32_t>(std::atol(argv[2])));
    }
    std::fprintf(stderr, "usage: vk_fault_player play PIECES [SEED] [--no-soundfont] | saves SEED | save "
                         "LINES QUADS [--hold]\n");
    return 64;
}
