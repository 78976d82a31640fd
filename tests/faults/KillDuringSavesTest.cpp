// The game killed with SIGKILL at random moments of a session that saves all the time: the file
// is afterwards always complete and loads with every key, and the next save removes the
// temporary files the kills left once they are a minute old.
//
// The sessions run the whole game on the headless window system in a child process (the
// scripted player): its saves take the same path as in the real program (the settings keys and
// the game over call saveSettings, which writes through the parameter store's atomic replace),
// and without an X server in the way the child saves hundreds of times a second, so that most
// kills land inside a save. VK_FAULT_KILLS sets the number of kills (the long form: 100).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FaultSupport.h"

namespace {

const std::string firstFile =
    "hi-lines=3/hi-quads=0/st-df=0/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/";

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KillDuringSaves, FileIsAlwaysCompleteAndLoadsWithEveryKey) {
    const long kills = countFromEnvironment("VK_FAULT_KILLS", 25);
    CFaultDirectory directory;
    const std::string file = directory.file("hi-score.dat");
    {
        std::ofstream out(file, std::ios::binary);
        out << firstFile;
    }

    // How long the child takes to come up; the kills spread over its start-up and the saves after.
    const auto started = std::chrono::steady_clock::now();
    {
        CRunningChild probe({VK_FAULT_PLAYER, "saves", "0"}, directory.path(), {});
        ASSERT_TRUE(probe.waitForLine("ready", 30000)) << probe.output();
    }
    const auto startUp =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    const int longestDelay = static_cast<int>(startUp.count()) + 300;

    const std::regex wholeFile("([^=/]+=-?[0-9]+/)+");
    std::mt19937 generator(11);
    std::uniform_int_distribution<int> delay(0, longestDelay);
    std::set<std::string> contentsSeen;
    for (long i = 0; i < kills; ++i) {
        {
            CRunningChild child({VK_FAULT_PLAYER, "saves", std::to_string(i + 1)}, directory.path(), {});
            std::this_thread::sleep_for(std::chrono::milliseconds(delay(generator)));
            const int status = child.kill();
            ASSERT_EQ(status, -1000 + SIGKILL)
                << "the child ended by itself before kill " << i << ": " << child.output();
        }
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "no file after kill " << i;
        const std::string bytes = bytesOf(file);
        ASSERT_TRUE(std::regex_match(bytes, wholeFile)) << "kill " << i << " left: " << bytes;
        const auto keys = gameKeysIn(file);
        for (const std::string& key : gameKeys) {
            ASSERT_EQ(keys.count(key), 1U) << "key " << key << " missing after kill " << i << ": " << bytes;
        }
        contentsSeen.insert(bytes);
    }
    // The children did save: the file went through several contents.
    EXPECT_GT(contentsSeen.size(), 1U);

    // A kill between the creation and the rename of a save leaves its temporary file. The next
    // save removes those that are more than a minute old, and nothing else: not a fresh one,
    // which another copy may still be writing, and no file that only looks alike.
    const auto aged = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("hi-score.dat.", 0) == 0 && name.size() == std::string("hi-score.dat.XXXXXX").size()) {
            leftovers.push_back(name);
            std::filesystem::last_write_time(entry.path(), aged);
        }
    }
    const std::vector<std::string> notOurs = {"hi-score.dat.bak", "hi-score.dat.Ab12", "hi-score.dat.Ab1234x",
                                              "hi-score.dat.Ab-123", "other.dat.Ab1234"};
    for (const std::string& name : notOurs) {
        std::ofstream(directory.file(name)) << "kept";
        std::filesystem::last_write_time(directory.file(name), aged);
    }
    std::ofstream(directory.file("hi-score.dat.Stale1")) << "left by a kill";
    std::filesystem::last_write_time(directory.file("hi-score.dat.Stale1"), aged);
    std::ofstream(directory.file("hi-score.dat.Fresh1")) << "being written";
    const CChildResult save = runChild({VK_FAULT_PLAYER, "save", "0", "0"}, directory.path(), {}, 60);
    ASSERT_EQ(save.exitCode, 0) << save.out << save.err;
    std::vector<std::string> remaining;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        remaining.push_back(entry.path().filename().string());
    }
    std::vector<std::string> expected = notOurs;
    expected.insert(expected.end(), {"hi-score.dat", "hi-score.dat.Fresh1", "hi-score.dat.lock"});
    std::sort(remaining.begin(), remaining.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(remaining, expected);
    RecordProperty("kills", static_cast<int>(kills));
    RecordProperty("distinct_contents", static_cast<int>(contentsSeen.size()));
    RecordProperty("leftover_temporary_files", static_cast<int>(leftovers.size()));
    std::cout << kills << " kills, " << contentsSeen.size() << " distinct files seen, " << leftovers.size()
              << " leftover temporary files\n";
}

} // namespace
