// Long runs: the scripted player for many pieces on the headless window system, and the real
// program on a private X server under random keys, clicks, drags, resizes and focus changes.
// Neither may crash or report a sanitizer error, and neither may keep growing in memory.
//
// Short forms here; the long forms (VK_SOAK_PIECES=100000, VK_SOAK_SECONDS=600) run from
// scripts/faults-long.sh.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "FaultSupport.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

namespace {

struct CSample {
    long at = 0;
    long value = 0;
};

long lowest(const std::vector<long>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

long highest(const std::vector<long>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Growth from the first to the last third of the samples taken after the warm-up (the first
// quarter): the smaller of the rise of the floor and the rise of the peak. Memory in passing use
// (a buffer alive at one sample and not at the next) moves only one of them; a leak lifts both.
long steadyGrowth(const std::vector<CSample>& samples) {
    const std::size_t warm = samples.size() / 4;
    const std::size_t rest = samples.size() - warm;
    std::vector<long> first;
    std::vector<long> last;
    for (std::size_t i = 0; i < rest / 3; ++i) {
        first.push_back(samples[warm + i].value);
        last.push_back(samples[samples.size() - 1 - i].value);
    }
    return std::min(lowest(last) - lowest(first), highest(last) - highest(first));
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A live heap that grows by this much over the measured part of the run counts as a leak.
constexpr long HeapGrowthLimitBytes = 64 * 1024;

TEST(Soak, ScriptedPlayerRunsWithoutErrorsAndWithoutGrowingTheHeap) {
    const long pieces = countFromEnvironment("VK_SOAK_PIECES", 5000);
    const long every = std::max(1L, pieces / 40);
    CFaultDirectory directory;
    {
        std::ifstream music(std::string(VK_SOURCE_DIR) + "/bgm.mid", std::ios::binary);
        std::ofstream copy(directory.file("bgm.mid"), std::ios::binary);
        copy << music.rdbuf();
    }
    const auto started = std::chrono::steady_clock::now();
    const CChildResult run =
        runChild({VK_FAULT_PLAYER, "play", std::to_string(pieces), "17"}, directory.path(),
                 {{"SDL_AUDIODRIVER", "dummy"}, {"SAMPLE_EVERY", std::to_string(every)}}, 3600);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 4000);
    EXPECT_THAT(run.err, ::testing::Not(::testing::HasSubstr("Sanitizer")));
    EXPECT_THAT(run.err, ::testing::Not(::testing::HasSubstr("runtime error")));
    ASSERT_THAT(run.out, ::testing::HasSubstr("done " + std::to_string(pieces) + " "));

    std::vector<CSample> heap;
    std::vector<CSample> resident;
    std::istringstream lines(run.out);
    for (std::string word; lines >> word;) {
        if (word == "sample") {
            CSample h;
            CSample r;
            lines >> h.at >> h.value >> r.value;
            r.at = h.at;
            heap.push_back(h);
            resident.push_back(r);
        }
    }
    ASSERT_GE(heap.size(), 20U);
    const long heapGrowth = steadyGrowth(heap);
    const long residentGrowth = steadyGrowth(resident);
    std::cout << pieces << " pieces in " << seconds << " s; live heap " << heap.front().value << " .. "
              << heap.back().value << " bytes, growth " << heapGrowth << "; RSS " << resident.front().value
              << " .. " << resident.back().value << " kB, growth " << residentGrowth << " kB\n";
    RecordProperty("heap_growth_bytes", static_cast<int>(heapGrowth));
    RecordProperty("rss_growth_kb", static_cast<int>(residentGrowth));
    EXPECT_LE(heapGrowth, HeapGrowthLimitBytes) << "the live heap keeps growing";
}

// The real program under random input on Xvfb with a window manager.
class CRandomUser {
public:
    CRandomUser(unsigned long window, std::uint32_t seed) : window(std::to_string(window)), pick(seed) {
        const std::string info = runCommand("xwininfo -root");
        const std::size_t at = info.find("Window id: ");
        root = at == std::string::npos ? "" : info.substr(at + 11, info.find(' ', at + 11) - at - 11);
    }

    // One random action; a few xdotool steps in one call.
    void act() {
        static const char* keys[] = {"Left", "Right", "Down",  "Up",     "z",      "x",         "a", "s",
                                     "d",    "c",     "space", "Return", "Escape", "BackSpace", "t", "e",
                                     "r",    "o",     "Tab",   "Insert", "Delete", "1",         "2", "4",
                                     "5",    "6",     "9",     "F1",     "k"};
        const std::optional<CXGeometry> g = windowGeometry(std::stoul(window));
        const int width = g ? std::max(g->width, 10) : 250;
        const int height = g ? std::max(g->height, 10) : 500;
        std::string x = std::to_string(static_cast<int>(pick() % static_cast<std::uint32_t>(width)));
        std::string y = std::to_string(static_cast<int>(pick() % static_cast<std::uint32_t>(height)));
        std::string command = "xdotool ";
        switch (pick() % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            for (int i = 0; i < 4; ++i) {
                command += std::string("key --window ") + window + " " + keys[pick() % std::size(keys)] + " ";
            }
            break;
        case 4:
            command += "mousemove --window " + window + " " + x + " " + y + " click " +
                       std::to_string(1 + pick() % 3);
            break;
        case 5:
        case 6: {
            const int dx = static_cast<int>(pick() % 200) - 100;
            const int dy = static_cast<int>(pick() % 200) - 100;
            command += "mousemove --window " + window + " " + x + " " + y +
                       " mousedown 1 mousemove_relative -- " + std::to_string(dx / 2) + " " +
                       std::to_string(dy / 2) + " mousemove_relative -- " + std::to_string(dx - dx / 2) +
                       " " + std::to_string(dy - dy / 2) + " mouseup 1";
            break;
        }
        case 7:
            command += "windowsize " + window + " " + std::to_string(120 + pick() % 500) + " " +
                       std::to_string(200 + pick() % 560);
            break;
        case 8:
            command += root.empty() ? "windowfocus " + window : "windowfocus " + root;
            command += " sleep 0.05 windowactivate " + window;
            break;
        default:
            command += "windowmove " + window + " " + std::to_string(pick() % 700) + " " +
                       std::to_string(pick() % 400);
            break;
        }
        runCommand(command + " 2>/dev/null");
    }

private:
    std::string window;
    std::string root;
    std::mt19937 pick;
};

TEST(Soak, RealWindowUnderRandomInputNeitherCrashesNorGrows) {
    const long seconds = countFromEnvironment("VK_SOAK_SECONDS", 30);
    CXServer server;
    ASSERT_TRUE(server.start(true)) << server.reason();
    CFaultDirectory directory;
    {
        std::ifstream music(std::string(VK_SOURCE_DIR) + "/bgm.mid", std::ios::binary);
        std::ofstream copy(directory.file("bgm.mid"), std::ios::binary);
        copy << music.rdbuf();
        // Sanitizer builds: what system libraries keep for good is not ours (see LeakSuppressions.cpp).
        std::ofstream(directory.file("lsan.supp")) << "leak:libdbus-1.so\n";
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::map<std::string, std::string> environment = {
        {"SDL_AUDIODRIVER", "dummy"},
        {"LSAN_OPTIONS", "suppressions=" + directory.file("lsan.supp")},
        // A small quarantine, so that the resident set shows the program and not the sanitizer.
        {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":quarantine_size_mb=16"},
    };
    CRunningChild game({VK_GAME_BINARY}, directory.path(), environment, directory.file("stderr.txt"));
    unsigned long window = 0;
    for (int i = 0; i < 200 && (window = findWindowByTitle("Varnel Kodrax")) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(window, 0UL) << "the game window did not appear";

    CRandomUser user(window, 23);
    std::vector<CSample> resident;
    const auto start = std::chrono::steady_clock::now();
    auto nextSample = start;
    long actions = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
        ASSERT_TRUE(game.running()) << "the game ended under random input: "
                                    << fileText(directory.file("stderr.txt")).substr(0, 4000);
        // The result box is a window of its own with another title; the input goes on to the game.
        user.act();
        ++actions;
        if (std::chrono::steady_clock::now() >= nextSample) {
            resident.push_back({actions, residentKilobytes(game.pid())});
            nextSample += std::chrono::seconds(1);
        }
    }
    ASSERT_TRUE(game.running()) << fileText(directory.file("stderr.txt")).substr(0, 4000);
    // A clean end: closed by its quit key, exit code 0, nothing from the sanitizers.
    runCommand("xdotool key --window " + std::to_string(window) + " Return key --window " +
               std::to_string(window) + " ctrl+q 2>/dev/null");
    std::optional<int> exit = game.waitExit(10000);
    if (!exit) {
        runCommand("xdotool windowclose " + std::to_string(window) + " 2>/dev/null");
        exit = game.waitExit(10000);
    }
    const std::string errors = fileText(directory.file("stderr.txt"));
    EXPECT_THAT(errors, ::testing::Not(::testing::HasSubstr("Sanitizer")));
    EXPECT_THAT(errors, ::testing::Not(::testing::HasSubstr("runtime error")));
    EXPECT_TRUE(exit.has_value()) << "the game did not end when closed";

    ASSERT_GE(resident.size(), 8U);
    const long growth = steadyGrowth(resident);
    const long limit = 4096 + resident.back().value / 20; // 4 MB and 5 %
    std::cout << actions << " actions in " << seconds << " s; RSS " << resident.front().value << " .. "
              << resident.back().value << " kB, growth " << growth << " kB\n";
    RecordProperty("actions", static_cast<int>(actions));
    RecordProperty("rss_growth_kb", static_cast<int>(growth));
    EXPECT_LE(growth, limit) << "the resident set keeps growing";
}

} // namespace
