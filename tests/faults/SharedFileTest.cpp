// The real program and its parameter file: a file far too large to be the game's is neither
// loaded nor lost, two copies of the game in one folder never lower the best values, not even
// when they save at the same moment, and a file linked into the folder stays linked.
//
// The program runs on a private Xvfb with SDL's dummy audio and is closed with SIGTERM, which
// closes it in order (the shut-down save included).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "FaultSupport.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The peak resident memory of a process in kilobytes, from /proc; -1 if it cannot be read.
long peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            long kb = -1;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

class SharedFileRealProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start(false)) << server.reason(); }

    // SDL's dummy audio; in sanitizer builds, what system libraries keep for good is not ours
    // (see LeakSuppressions.cpp).
    std::map<std::string, std::string> environment() const {
        std::ofstream(directory.file("lsan.supp")) << "leak:libdbus-1.so\n";
        return {{"SDL_AUDIODRIVER", "dummy"},
                {"LSAN_OPTIONS", "suppressions=" + directory.file("lsan.supp")}};
    }

    // The program started in the folder (the test's own by default), once its window is there.
    std::unique_ptr<CRunningChild> launch(const std::string& errorFile, const std::string& folder = "") {
        auto child = std::make_unique<CRunningChild>(std::vector<std::string>{VK_GAME_BINARY},
                                                     folder.empty() ? directory.path() : folder,
                                                     environment(), errorFile);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (findWindowByTitle("Varnel Kodrax") == 0) {
            if (!child->running() || std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the game's window did not appear";
                return child;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return child;
    }

    // Closes the program as a desktop session would, and waits for its end.
    static void close(CRunningChild& child) {
        ::kill(child.pid(), SIGTERM);
        const std::optional<int> code = child.waitExit(30000);
        ASSERT_TRUE(code.has_value()) << "the game did not end on SIGTERM";
        EXPECT_EQ(*code, 0);
    }

    CXServer server;
    CFaultDirectory directory;
};

// 256 MB after a valid start, most of it a hole: costless on disk, seconds and gigabytes to load.
TEST_F(SharedFileRealProgram, AFileFarTooLargeIsNotReadAndIsKeptAside) {
    const std::string file = directory.file("hi-score.dat");
    const std::string gameFile =
        "hi-lines=41/hi-quads=6/st-df=2/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=-8888/st-wy=-8888/st-fs=0/";

    // The peak memory with the game's own file, to compare with.
    writeBytes(file, gameFile);
    long ownFilePeak = 0;
    {
        auto child = launch("");
        ownFilePeak = peakKilobytes(child->pid());
        close(*child);
    }

    writeBytes(file, gameFile);
    constexpr std::uintmax_t BigSize = std::uintmax_t{256} << 20;
    std::filesystem::resize_file(file, BigSize);
    writeBytes(directory.file("hi-score.dat.too-large"), "an older one");
    const std::string errors = directory.file("stderr.txt");
    {
        auto child = launch(errors);
        const long peak = peakKilobytes(child->pid());
        EXPECT_LT(peak, ownFilePeak + 32 * 1024) << "peak memory with the large file " << peak
                                                 << " kB, with the game's own " << ownFilePeak << " kB";
        EXPECT_EQ(std::filesystem::file_size(file), BigSize) << "the file was touched before any save";
        close(*child);
    }

    std::vector<std::string> playerLines;
    std::istringstream text(bytesOf(errors));
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("varnel-kodrax: ", 0) == 0) {
            playerLines.push_back(line);
        }
    }
    ASSERT_EQ(playerLines.size(), 1U) << ::testing::PrintToString(playerLines);
    EXPECT_THAT(playerLines[0], ::testing::HasSubstr("hi-score.dat is larger than 64 KiB"));
    EXPECT_EQ(std::filesystem::file_size(directory.file("hi-score.dat.too-large")), BigSize);
    EXPECT_EQ(bytesOf(directory.file("hi-score.dat.too-large")).substr(0, gameFile.size()), gameFile);
    // The game ran from the defaults, and saved them.
    const std::map<std::string, std::string> keys = gameKeysIn(file);
    EXPECT_EQ(keys.count("hi-lines") != 0 ? keys.at("hi-lines") : "", "0");
    EXPECT_EQ(keys.count("st-df") != 0 ? keys.at("st-df") : "", "0");
}

// Copy B starts and never plays; copy A (the whole game on the headless window system, in a
// process of its own) plays in the same folder, scores and quits; then B is closed.
TEST_F(SharedFileRealProgram, TwoCopiesInOneFolderNeverLowerTheBestValues) {
    auto copyB = launch("");

    // This seed's random play clears a row; its settings keys cycle once, frame style included.
    const CChildResult copyA = runChild({VK_FAULT_PLAYER, "play", "100", "4", "--no-soundfont"},
                                        directory.path(), environment(), 120);
    ASSERT_EQ(copyA.exitCode, 0) << copyA.out << copyA.err;
    const std::map<std::string, std::string> afterA = gameKeysIn(directory.file("hi-score.dat"));
    ASSERT_EQ(afterA.count("hi-lines"), 1U);
    ASSERT_GT(std::stoi(afterA.at("hi-lines")), 0)
        << "copy A cleared no row; the test needs a seed that does";
    ASSERT_EQ(afterA.at("st-df"), "1");
    ASSERT_EQ(afterA.at("st-fs"), "1");

    close(*copyB);
    const std::map<std::string, std::string> afterB = gameKeysIn(directory.file("hi-score.dat"));
    // A's best values, B's own settings and window.
    EXPECT_EQ(afterB.at("hi-lines"), afterA.at("hi-lines"));
    EXPECT_EQ(afterB.at("hi-quads"), afterA.at("hi-quads"));
    for (const char* key : {"st-df", "st-ds", "st-dn", "st-fs"}) {
        EXPECT_EQ(afterB.at(key), "0") << key;
    }
}

// Copy A is held inside its save, after it has read and merged the stored best values and
// before its new file takes the old one's place; copy B saves meanwhile. B's save waits for A's
// and merges what A wrote: each copy's better value is kept.
TEST(SharedFileTwoCopiesSaving, AtTheSameMomentKeepEachCopysBestValue) {
    CFaultDirectory directory;
    const std::string file = directory.file("hi-score.dat");
    writeBytes(file, "hi-lines=37/hi-quads=4/st-df=0/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=-8888/"
                     "st-wy=-8888/st-fs=0/");
    CRunningChild copyA({VK_FAULT_PLAYER, "save", "120", "2", "--hold"}, directory.path(), {});
    ASSERT_TRUE(copyA.waitForLine("held", 30000)) << copyA.output();
    CRunningChild copyB({VK_FAULT_PLAYER, "save", "99", "9"}, directory.path(), {});
    ASSERT_TRUE(copyB.waitForLine("saving", 30000)) << copyB.output();
    // B cannot finish its save while A holds the file.
    EXPECT_FALSE(copyB.waitExit(1000).has_value()) << copyB.output();
    writeBytes(directory.file("release"), "");
    EXPECT_EQ(copyA.waitExit(30000), std::optional<int>(0)) << copyA.output();
    EXPECT_EQ(copyB.waitExit(30000), std::optional<int>(0)) << copyB.output();
    const std::map<std::string, std::string> keys = gameKeysIn(file);
    EXPECT_EQ(keys.count("hi-lines") != 0 ? keys.at("hi-lines") : "", "120");
    EXPECT_EQ(keys.count("hi-quads") != 0 ? keys.at("hi-quads") : "", "9");
}

// The player keeps the file elsewhere and links it into the data folder: the saves of a whole
// session go to the linked file, replaced in its own folder, and the link stays.
TEST_F(SharedFileRealProgram, ALinkedFileStaysLinkedAndTheFileItNamesIsSaved) {
    std::filesystem::create_directory(directory.file("kept"));
    const std::string kept = directory.file("kept/hi-score.dat");
    writeBytes(kept, "hi-lines=12/hi-quads=3/st-df=2/");
    std::filesystem::create_directory(directory.file("data"));
    const std::string link = directory.file("data/hi-score.dat");
    std::filesystem::create_symlink("../kept/hi-score.dat", link);
    close(*launch("", directory.file("data")));
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "../kept/hi-score.dat");
    const std::map<std::string, std::string> keys = gameKeysIn(kept);
    EXPECT_EQ(keys.size(), gameKeys.size()) << bytesOf(kept);
    EXPECT_EQ(keys.count("hi-lines") != 0 ? keys.at("hi-lines") : "", "12");
    EXPECT_EQ(keys.count("st-df") != 0 ? keys.at("st-df") : "", "2");
}

} // namespace
