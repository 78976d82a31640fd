// The libraries under the program write lines of their own to standard error: alsa-lib while SDL
// looks for an audio device, GLib under the soundfont loader when the soundfont is damaged,
// fontconfig for a locale whose name is no language tag, PipeWire without its configuration. The
// real program on a private X server plays one game in each case: standard error holds none of
// their lines, only our one notice where no sound output exists; with the debug switch their
// messages come through the debug output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FaultSupport.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

namespace {

using ::testing::HasSubstr;

constexpr int StartTimeoutMs = 15000;
constexpr int ExitTimeoutMs = 15000;
constexpr const char* InstalledSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const std::string noSoundOutput = "varnel-kodrax: no sound output: the music is off\n";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Setup { None, NoSoundCard, EmptyPipeWireConfiguration, DamagedSoundFont };

struct CLibraryCase {
    const char* name;
    Setup setup;
    std::map<std::string, std::string> environment;
    // All of standard error without the debug switch.
    std::string quiet;
    // A part of what the library says, seen on standard error with the switch; none when empty.
    std::string withDebug;
};

void PrintTo(const CLibraryCase& test, std::ostream* out) {
    *out << test.name;
}

const CLibraryCase libraryCases[] = {
    // ALSA told to use a card that does not exist: alsa-lib explains each step that fails.
    {"NoSoundCard", Setup::NoSoundCard, {{"SDL_AUDIODRIVER", "alsa"}}, noSoundOutput, "ALSA lib "},
    // The PipeWire client finds no configuration (and, without a server, no output).
    {"PipeWireWithoutConfiguration",
     Setup::EmptyPipeWireConfiguration,
     {{"SDL_AUDIODRIVER", "pipewire"}},
     noSoundOutput,
     ""},
    // The soundfont loader gives up on the file part way, asserting inside GLib.
    {"DamagedSoundFont", Setup::DamagedSoundFont, {{"SDL_AUDIODRIVER", "dummy"}}, "", "CRITICAL"},
    // Locale names that are no language tag, and one that is a tag of no language.
    {"WindowsLocaleName",
     Setup::None,
     {{"SDL_AUDIODRIVER", "dummy"}, {"LC_ALL", "english_United-States.1252"}},
     "",
     ""},
    {"LocaleNameOneWord",
     Setup::None,
     {{"SDL_AUDIODRIVER", "dummy"}, {"LANG", "invalid"}, {"LC_ALL", ""}},
     "",
     ""},
    {"UnknownLocale", Setup::None, {{"SDL_AUDIODRIVER", "dummy"}, {"LC_ALL", "xx_YY.UTF-8"}}, "", ""},
};

class LibraryMessages : public ::testing::TestWithParam<std::tuple<CLibraryCase, bool>> {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(VK_SOURCE_DIR) + "/bgm.mid", directory.file("bgm.mid"));
        ASSERT_TRUE(server.start(false)) << server.reason();
    }

    // The program's command line and environment for the case: the debug switch only as asked.
    std::vector<std::string> prepare(const CLibraryCase& test, bool debug,
                                     std::map<std::string, std::string>& env) {
        env = test.environment;
        env["VARNEL_KODRAX_DEBUG"] = debug ? "1" : "";
        env["FC_LANG"] = "";
        env["PIPEWIRE_DEBUG"] = "";
        std::vector<std::string> arguments = {VK_GAME_BINARY};
        switch (test.setup) {
        case Setup::None:
            break;
        case Setup::NoSoundCard:
            std::ofstream(directory.file("asound.conf"))
                << "pcm.!default { type hw card \"VkNoSuchCard\" }\n";
            env["ALSA_CONFIG_PATH"] = directory.file("asound.conf");
            break;
        case Setup::EmptyPipeWireConfiguration:
            std::filesystem::create_directory(directory.file("pipewire"));
            env["PIPEWIRE_CONFIG_DIR"] = directory.file("pipewire");
            env["PIPEWIRE_RUNTIME_DIR"] = directory.file("pipewire");
            break;
        case Setup::DamagedSoundFont: {
            // The installed soundfont cut short, put in its place in a mount namespace of the
            // program's own (as the user mapped to root, so that no privilege is needed).
            const std::string whole = fileText(InstalledSoundFont);
            EXPECT_GT(whole.size(), 300000U) << InstalledSoundFont << " (timgm6mb-soundfont)";
            std::ofstream(directory.file("damaged.sf2"), std::ios::binary) << whole.substr(0, 300000);
            arguments = {"/usr/bin/unshare",
                         "--mount",
                         "--map-root-user",
                         "/bin/sh",
                         "-c",
                         "mount --bind \"$1\" \"$2\" && exec \"$3\"",
                         "sh",
                         directory.file("damaged.sf2"),
                         InstalledSoundFont,
                         VK_GAME_BINARY};
            break;
        }
        }
        return arguments;
    }

    CXServer server;
    CFaultDirectory directory;
};

// One game started (the music starts with it, opening the audio output) and the program closed.
TEST_P(LibraryMessages, StayOffTheTerminalUnlessAskedFor) {
    const auto& [test, debug] = GetParam();
    std::map<std::string, std::string> env;
    const std::vector<std::string> arguments = prepare(test, debug, env);
    const std::string errorFile = directory.file("stderr");
    CRunningChild game(arguments, directory.path(), env, errorFile);

    unsigned long window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    while (window == 0 && std::chrono::steady_clock::now() < deadline && game.running()) {
        window = findWindowByTitle("Varnel Kodrax");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(window, 0UL) << fileText(errorFile);
    settledWindowGeometry(window);
    // The keys are handled in order: the game and its music start before the quit key closes it.
    runCommand("xdotool key --delay 100 --window " + std::to_string(window) + " a ctrl+q 2>/dev/null");
    ASSERT_EQ(game.waitExit(ExitTimeoutMs), 0) << fileText(errorFile);

    const std::string errors = fileText(errorFile);
    if (!debug) {
        EXPECT_EQ(errors, test.quiet);
        return;
    }
    EXPECT_THAT(errors, HasSubstr(test.quiet));
    if (!test.withDebug.empty()) {
        EXPECT_THAT(errors, HasSubstr(test.withDebug));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, LibraryMessages,
                         ::testing::Combine(::testing::ValuesIn(libraryCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithDebug" : "Quiet");
                         });

} // namespace
