#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "persist/ParamIO.h"
#include "platform/os/DebugOutput.h"
#include "tests/persist/ParamTestSupport.h"
#include "tests/support/ChildProcess.h"

namespace {

using platform::CDebugCapture;
using platform::CDebugSinkScope;

CParamIO loadedFrom(const std::string& path, const std::string& bytes) {
    writeBytes(path, bytes);
    CParamIO io;
    CDebugCapture swallow;
    io.loadStateFromFile(path);
    return io;
}

// A child saves two different stores in turn, as fast as it can, and is
// killed at a random moment. Whenever it dies, the file must hold one of the
// two contents whole: never nothing, never a mix or a prefix.
TEST(ParamSaveKill, FileIsAlwaysOneWholeSaveWhenTheSaverIsKilled) {
    constexpr int Iterations = 200;
    constexpr int ShortestRangeMicroseconds = 3000;

    CScratchDirectory scratch;
    const std::string target = scratch.path("hi-score.dat");
    const std::string shortBytes = "hi-lines=37/hi-quads=4/st-df=1/";
    const std::string longBytes = "note=" + std::string(1 << 15, 'n') +
                                  "/hi-lines=1/hi-quads=2/st-df=0/st-ds=1/st-dn=2/st-cw=250/"
                                  "st-ch=500/st-wx=-8888/st-wy=-8888/st-fs=0/";
    const CParamIO shortStore = loadedFrom(scratch.path("short.src"), shortBytes);
    const CParamIO longStore = loadedFrom(scratch.path("long.src"), longBytes);
    std::filesystem::remove(scratch.path("short.src"));
    std::filesystem::remove(scratch.path("long.src"));
    {
        CDebugCapture swallow;
        shortStore.saveStateToFile(target);
    }

    // The kills spread over a few rounds of both saves, however long the
    // flushes of this machine's disk take, so that they land in every step.
    auto start = std::chrono::steady_clock::now();
    {
        CDebugSinkScope discard([](std::string_view) {});
        longStore.saveStateToFile(target);
        shortStore.saveStateToFile(target);
    }
    auto round =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    int longestDelay = std::max(ShortestRangeMicroseconds, static_cast<int>(3 * round.count()));

    std::mt19937 generator(7);
    std::uniform_int_distribution<int> delay(0, longestDelay);
    int seenShort = 0;
    int seenLong = 0;
    for (int i = 0; i < Iterations; ++i) {
        CChildProcess child;
        ASSERT_TRUE(child.fork([&]() -> int {
            CDebugSinkScope discard([](std::string_view) {});
            for (;;) {
                longStore.saveStateToFile(target);
                shortStore.saveStateToFile(target);
            }
        }));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(generator)));
        child.kill();
        ASSERT_TRUE(child.end().has_value());

        std::optional<std::string> bytes = readBytes(target);
        ASSERT_TRUE(bytes.has_value()) << "no file after kill " << i;
        if (*bytes == shortBytes) {
            ++seenShort;
        } else if (*bytes == longBytes) {
            ++seenLong;
        } else {
            FAIL() << "kill " << i << " left " << bytes->size() << " bytes that are neither save";
        }
    }
    // Both contents must have been seen, or the kills never landed mid-save.
    EXPECT_GT(seenShort, 0);
    EXPECT_GT(seenLong, 0);

    // A kill between creating and renaming leaves that save's temporary file:
    // at most one per kill, and the target is still the only file read.
    std::size_t leftovers = scratch.entries().size() - 1;
    EXPECT_LE(leftovers, static_cast<std::size_t>(Iterations));
    RecordProperty("leftover_temporary_files", static_cast<int>(leftovers));
    std::cout << "short " << seenShort << ", long " << seenLong << ", leftover temporary files " << leftovers
              << "\n";
}

} // namespace
