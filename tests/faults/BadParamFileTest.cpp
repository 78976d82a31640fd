// The game with a damaged, hostile or unwritable "hi-score.dat": it starts and plays a game,
// a valid file is never replaced by a worse one, and what cannot be written is reported on the
// debug output while the values stay in memory.
//
// "Worse" here: a file whose records loaded is only ever replaced by one that loads with all ten
// keys, keeps every other record of the old file with its value, and holds best values no lower
// than the old ones. A file that did not load (garbage without records, a pipe, a device, a
// dangling link) may be replaced by a clean one. A file the game may not write (read-only, in a
// read-only directory, or not even readable) stays byte for byte as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "FaultSupport.h"
#include "platform/os/DebugOutput.h"
#include "platform/window/VirtualKeys.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr const char* ParamFile = "hi-score.dat";

// A file the game itself could have written, with best values 41 and 6 and one foreign key.
const std::string validFile =
    "hi-lines=41/hi-quads=6/foo=bar/st-df=1/st-ds=2/st-dn=0/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/";

std::string garbage(std::size_t size, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    const std::string meaningful = std::string("=/=/-09\n\r\0", 10);
    for (char& c : bytes) {
        c = generator() % 3 == 0 ? meaningful[generator() % meaningful.size()]
                                 : static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

std::string longNumbers() {
    const std::string digits(400, '9');
    return "hi-lines=" + digits + "/hi-quads=-" + digits + "/st-df=" + digits + "/st-ds=-" + digits +
           "/st-dn=" + digits + "/st-wx=-" + digits + "/st-wy=" + digits + "/st-fs=" + digits +
           "/st-cw=" + digits + "/st-ch=" + digits + "/";
}

enum class Access {
    Writable, // the game may replace the file
    ReadOnly, // saves must fail and leave the file as it is
};

struct CBadFileCase {
    const char* name;
    // Makes the file (or what stands at its place) in the current directory.
    std::function<void()> prepare;
    Access access = Access::Writable;
    // Permission bits must hold: for root, its overriding capabilities are lowered.
    bool needsPermissions = false;
};

void write(const std::string& bytes) {
    std::ofstream out(ParamFile, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const CBadFileCase badFileCases[] = {
    {"Empty", [] { write(""); }},
    {"BinaryGarbage", [] { write(garbage(64 << 10, 6)); }},
    {"SeveralMegabytes",
     [] { write("hi-lines=41/note=" + std::string(3 << 20, 'n') + "/hi-quads=6/" + garbage(1 << 20, 7)); }},
    {"WithoutASlash", [] { write("hi-lines=41 hi-quads=6 st-df=1 st-cw=250=st-ch=500"); }},
    {"VeryLongNumbers", [] { write(longNumbers()); }},
    {"SizesAndPlacesOutOfRange",
     [] { write("st-cw=-400/st-ch=0/st-wx=-2147483648/st-wy=2147483647/st-fs=-1/hi-lines=-5/"); }},
    {"Directory", [] { std::filesystem::create_directory(ParamFile); }, Access::ReadOnly},
    {"NamedPipe", [] { ASSERT_EQ(::mkfifo(ParamFile, 0644), 0); }},
    {"EndlessDevice", [] { std::filesystem::create_symlink("/dev/zero", ParamFile); }},
    {"DanglingLink", [] { std::filesystem::create_symlink("nowhere/at/all", ParamFile); }},
    {"Unreadable",
     [] {
         write(validFile);
         ::chmod(ParamFile, 0);
     },
     Access::ReadOnly, true},
    {"ReadOnlyFile",
     [] {
         write(validFile);
         ::chmod(ParamFile, 0444);
     },
     Access::ReadOnly, true},
    {"InReadOnlyDirectory",
     [] {
         write(validFile);
         ::chmod(".", 0555);
     },
     Access::ReadOnly, true},
    // The file is kept elsewhere and linked in; its own folder cannot be written.
    {"LinkedIntoAReadOnlyFolder",
     [] {
         std::filesystem::create_directory("kept");
         std::ofstream("kept/scores", std::ios::binary) << validFile;
         ::chmod("kept", 0555);
         std::filesystem::create_symlink("kept/scores", ParamFile);
     },
     Access::ReadOnly, true},
    {"InRemovedDirectory", [] { std::filesystem::remove(std::filesystem::current_path()); },
     Access::ReadOnly},
};

class BadParamFile : public CGameTest, public ::testing::WithParamInterface<CBadFileCase> {
protected:
    void SetUp() override {
        // A file that blocks the game (a pipe without a writer) ends the test instead of hanging it.
        ::alarm(120);
    }
    void TearDown() override {
        ::alarm(0);
        ::chmod(".", 0755);
    }

    // The bytes at the file's place, if it is a regular file that can be read.
    static std::optional<std::string> bytesNow() {
        std::error_code error;
        if (!std::filesystem::is_regular_file(ParamFile, error)) {
            return std::nullopt;
        }
        if (!CParamIO::fileExists(ParamFile)) {
            return std::nullopt;
        }
        return readFile(ParamFile);
    }

    // The game's values as the ten keys would be written now, for the values kept in the game.
    std::map<std::string, std::string> gameValues() const {
        return {{"hi-lines", std::to_string(game->bestLines)},
                {"hi-quads", std::to_string(game->bestQuads)},
                {"st-df", std::to_string(game->cellStyle)},
                {"st-ds", std::to_string(game->shadowMode)},
                {"st-dn", std::to_string(game->nextMode)}};
    }

    std::vector<std::string> errors;
};

TEST_P(BadParamFile, GameStartsAndPlaysAndNoValidFileIsReplacedByAWorseOne) {
    const CBadFileCase& fault = GetParam();
    std::optional<CPermissionsEnforced> permissions;
    if (fault.needsPermissions) {
        permissions.emplace();
        ASSERT_TRUE(permissions->ok()) << "permission bits cannot be made to hold for this process";
    }
    fault.prepare();
    const std::optional<std::string> before = bytesNow();
    const auto recordsBefore = recordsIn(ParamFile);
    std::map<std::string, std::string> keysBefore = gameKeysIn(ParamFile);

    {
        platform::CDebugSinkScope errorsOnly([this](std::string_view message) {
            if (message.rfind("ERROR:", 0) == 0) {
                errors.emplace_back(message);
            }
        });
        start();
        const std::int32_t nextModeBefore = game->nextMode;
        startPlaying();
        press('T'); // a display setting: saved at once
        EXPECT_EQ(game->nextMode, nextModeBefore == 0 || nextModeBefore == 1 ? nextModeBefore + 1
                                  : nextModeBefore == 2                      ? 0
                                                                             : nextModeBefore);
        dropUntilGameOver();
        waitOneTick(); // the game over is saved
        EXPECT_EQ(game->gameState, GameState::Greying);
        ws.runFor(10000);
        EXPECT_EQ(game->gameState, GameState::Title);
        // A second game: the program goes on normally after the failures.
        startPlaying();
        press(platform::VK_UP);
        EXPECT_EQ(game->gameState, GameState::Playing);
    }

    const std::map<std::string, std::string> inMemory = gameValues();
    if (keysBefore.count("hi-lines") != 0) {
        EXPECT_GE(game->bestLines, std::stoll(keysBefore["hi-lines"])) << "the best lines fell in memory";
    }

    bool saveFailuresReported = false;
    for (const std::string& error : errors) {
        saveFailuresReported |= error.find("CParamIO.saveStateToFile()") != std::string::npos;
    }

    if (fault.access == Access::ReadOnly) {
        EXPECT_TRUE(saveFailuresReported) << "a save that could not be written was not reported";
        // The file is as it was: its bytes when it could be read, else it is still there.
        if (before) {
            ::chmod(".", 0755);
            EXPECT_EQ(bytesNow(), before);
        }
        if (std::string(fault.name) == "Unreadable") {
            ::chmod(ParamFile, 0644);
            EXPECT_EQ(readFile(ParamFile), validFile) << "the unreadable file was replaced";
        }
        if (std::string(fault.name) == "Directory") {
            EXPECT_TRUE(std::filesystem::is_directory(ParamFile));
        }
        if (std::string(fault.name) == "LinkedIntoAReadOnlyFolder") {
            EXPECT_TRUE(std::filesystem::is_symlink(ParamFile));
        }
        // The values stay in memory: the game's own values are what it shows and would save.
        EXPECT_EQ(gameValues(), inMemory);
    } else {
        EXPECT_FALSE(saveFailuresReported) << ::testing::PrintToString(errors);
        // The file now loads with all ten keys, and the game's values are those in it.
        const std::map<std::string, std::string> keysAfter = gameKeysIn(ParamFile);
        for (const std::string& key : gameKeys) {
            EXPECT_EQ(keysAfter.count(key), 1U) << "key " << key << " is missing after the saves";
        }
        for (const auto& [key, value] : inMemory) {
            EXPECT_EQ(keysAfter.count(key) != 0 ? keysAfter.at(key) : "", value) << key;
        }
        // Every record of a file that loaded is still there with its value, the game's keys aside.
        if (recordsBefore) {
            const auto recordsAfter = recordsIn(ParamFile).value_or(decltype(*recordsBefore){});
            for (const auto& record : *recordsBefore) {
                if (std::find(gameKeys.begin(), gameKeys.end(), record.first) != gameKeys.end()) {
                    continue;
                }
                EXPECT_NE(std::find(recordsAfter.begin(), recordsAfter.end(), record), recordsAfter.end())
                    << "record " << ::testing::PrintToString(record.first.substr(0, 40)) << " was lost";
            }
        }
    }

    // Shut-down: saved if the file exists, reported if that fails; it must not crash either way.
    {
        platform::CDebugSinkScope quiet([](std::string_view) {});
        game.reset();
    }
    if (fault.access == Access::ReadOnly && before) {
        ::chmod(".", 0755);
        EXPECT_EQ(bytesNow(), before) << "the shut-down replaced a file that may not be written";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BadParamFile, ::testing::ValuesIn(badFileCases),
                         [](const ::testing::TestParamInfo<CBadFileCase>& info) { return info.param.name; });

// The valid file of a player, played on normally: nothing of it is lost, and what the session
// changed is in the file and comes back at the next start.
using BadParamFileValid = CGameTest;

TEST_F(BadParamFileValid, ValidFileKeepsEveryRecordAndTakesTheSessionsValues) {
    writeFile(ParamFile, validFile);
    {
        platform::CDebugSinkScope quiet([](std::string_view) {});
        start();
        startPlaying();
        press('E');
        dropUntilGameOver();
        waitOneTick();
        game.reset();
    }
    const auto records = recordsIn(ParamFile);
    ASSERT_TRUE(records.has_value());
    EXPECT_THAT(*records, ::testing::Contains(std::pair<std::string, std::string>("foo", "bar")));
    const auto keys = gameKeysIn(ParamFile);
    EXPECT_EQ(keys.at("hi-lines"), "41");
    EXPECT_EQ(keys.at("hi-quads"), "6");
    EXPECT_EQ(keys.at("st-df"), "2");
    EXPECT_EQ(keys.at("st-ds"), "2");
}

} // namespace
