// The Windows installer under Wine, as a player uses it: a silent install into the user's own
// programs folder, the Start-menu shortcut (its target and working folder), a start from that
// folder that saves there, and a silent uninstall that keeps the player's hi-score.dat unless
// asked.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "WineHarness.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

namespace {

const char* const uninstallKey =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VarnelKodrax";

// What a shell link names: its target and the folder the program starts in.
struct CShortcut {
    std::string target;
    std::string workingFolder;
};

std::uint32_t readNumber(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

// The shell link format: a 76-byte header with the flags, the item list, the link
// information with the local path of the target, then counted strings (name, relative path,
// working folder, ...), each present when its flag is set.
std::optional<CShortcut> readShortcut(const std::string& bytes) {
    constexpr std::uint32_t HasItemList = 0x1, HasLinkInfo = 0x2, HasName = 0x4, HasRelativePath = 0x8,
                            HasWorkingFolder = 0x10, Unicode = 0x80;
    try {
        if (readNumber(bytes, 0, 4) != 0x4C) {
            return std::nullopt;
        }
        const std::uint32_t flags = readNumber(bytes, 20, 4);
        std::size_t at = 0x4C;
        if (flags & HasItemList) {
            at += 2 + readNumber(bytes, at, 2);
        }
        CShortcut link;
        if (flags & HasLinkInfo) {
            const std::uint32_t size = readNumber(bytes, at, 4);
            const std::uint32_t pathOffset = readNumber(bytes, at + 16, 4);
            link.target = std::string(bytes.c_str() + at + pathOffset);
            at += size;
        }
        const auto counted = [&] {
            const std::uint32_t count = readNumber(bytes, at, 2);
            at += 2;
            std::string text;
            for (std::uint32_t i = 0; i < count; ++i) {
                if (flags & Unicode) {
                    text += static_cast<char>(readNumber(bytes, at, 2)); // the paths here are ASCII
                    at += 2;
                } else {
                    text += bytes.at(at++);
                }
            }
            // Some writers count the terminating null too.
            while (!text.empty() && text.back() == '\0') {
                text.pop_back();
            }
            return text;
        };
        if (flags & HasName) {
            counted();
        }
        if (flags & HasRelativePath) {
            counted();
        }
        if (flags & HasWorkingFolder) {
            link.workingFolder = counted();
        }
        return link;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

class WineInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(VK_WINDOWS_SETUP))
            << VK_WINDOWS_SETUP << " is missing: build it with scripts/package-windows.sh";
        ASSERT_TRUE(server.start(true)) << server.reason();
        ASSERT_TRUE(prefix.made()) << "no Wine prefix";
    }

    // The install folder and the shortcut as the installer left them.
    void install() {
        ASSERT_EQ(prefix.run(std::string("'") + VK_WINDOWS_SETUP + "' /S"), 0);
        const std::string location = prefix.registryValue(uninstallKey, "InstallLocation");
        const std::size_t at = location.find("C:\\");
        ASSERT_NE(at, std::string::npos) << "no entry in the installed programs:\n" << location;
        installFolder = location.substr(at, location.find_first_of("\r\n", at) - at);
        folder = prefix.unixPath(installFolder);
        ASSERT_FALSE(folder.empty()) << installFolder;
        const std::filesystem::path programs = folder.parent_path();
        const std::filesystem::path user = programs.parent_path().parent_path().parent_path();
        shortcutFile = user / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Varnel Kodrax.lnk";
    }

    CXServer server;
    CWinePrefix prefix;
    std::string installFolder;
    std::filesystem::path folder;
    std::filesystem::path shortcutFile;
};

TEST_F(WineInstaller, InstallsForTheUserStartsFromTheShortcutsFolderAndUninstallsKeepingTheSave) {
    install();
    if (HasFatalFailure()) {
        return;
    }
    // The user's own programs folder: no elevation is needed to write there.
    EXPECT_EQ(folder.filename(), "Varnel Kodrax");
    EXPECT_EQ(folder.parent_path().filename(), "Programs");
    EXPECT_EQ(folder.parent_path().parent_path().filename(), "Local");
    for (const char* name : {"varnel-kodrax.exe", "bgm.mid", "README.txt", "uninstall.exe"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    }
    EXPECT_NE(prefix.registryValue(uninstallKey, "UninstallString").find(installFolder + "\\uninstall.exe"),
              std::string::npos);
    EXPECT_NE(prefix.registryValue(uninstallKey, "DisplayName").find("Varnel Kodrax"), std::string::npos);

    const std::optional<CShortcut> shortcut = readShortcut(fileText(shortcutFile));
    ASSERT_TRUE(shortcut.has_value()) << shortcutFile << " is missing or no shell link";
    EXPECT_EQ(shortcut->target, installFolder + "\\varnel-kodrax.exe");
    EXPECT_EQ(shortcut->workingFolder, installFolder);

    // Started as the shortcut starts it, the game finds its music there and saves there.
    {
        CRun game({VK_WINE_RUN, (folder / "varnel-kodrax.exe").string()},
                  prefix.unixPath(shortcut->workingFolder));
        ASSERT_TRUE(game.start());
        const unsigned long window = waitForWindow("Varnel Kodrax", 60000);
        ASSERT_NE(window, 0u) << game.file("output.txt");
        activate(window);
        pressKeys("shift+q");
        ASSERT_EQ(game.waitExit(20000), std::optional<int>(0)) << game.file("output.txt");
        EXPECT_EQ(game.file("output.txt").find("bgm.mid"), std::string::npos) << game.file("output.txt");
    }
    const std::string saved = fileText(folder / "hi-score.dat");
    EXPECT_NE(saved.find("st-cw="), std::string::npos) << saved;

    // The silent uninstall takes everything it brought and leaves the player's file.
    ASSERT_EQ(prefix.run("'" + (folder / "uninstall.exe").string() + "' /S"), 0);
    for (const char* name : {"varnel-kodrax.exe", "bgm.mid", "README.txt", "uninstall.exe"}) {
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(shortcutFile));
    EXPECT_EQ(prefix.registryValue(uninstallKey, "DisplayName").find("Varnel Kodrax"), std::string::npos);
    EXPECT_EQ(fileText(folder / "hi-score.dat"), saved);

    // Asked to, it removes the file too, and the folder with it.
    install();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(fileText(folder / "hi-score.dat"), saved) << "a new install keeps the save";
    ASSERT_EQ(prefix.run("'" + (folder / "uninstall.exe").string() + "' /S /REMOVESAVE"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
