// The settings and best values in "hi-score.dat": loading, the three save moments, the file's
// bytes, old and unknown keys, and clearing the best values.
#include <filesystem>

#include "platform/os/PlayerNotice.h"
#include "tests/support/HeadlessGame.h"

using namespace platform;

// The file name is relative, so the tests work in the current directory. A file to be loaded must
// be written before start(); what the game saved is read back afterwards.
class SettingsTest : public CGameTest {
protected:
    // Quitting ends play but leaves the game object in place, so its fields and params can still
    // be read until game.reset().
    void quit() { press('Q', VK_SHIFT); }
    bool fileExists() const { return std::filesystem::exists("hi-score.dat"); }
    // Reads the order from the game's memory, not from the file.
    std::vector<std::string> keyOrder() const {
        std::vector<std::string> names;
        for (const CParam& p : game->params.params()) {
            names.push_back(p.strParamName);
        }
        return names;
    }
};

TEST_F(SettingsTest, FirstStartCreatesAnEmptyFileAndTheExitWritesTheTenKeys) {
    start();
    EXPECT_TRUE(fileExists());
    EXPECT_EQ(readFile("hi-score.dat"), "");
    EXPECT_EQ(app()->getClientSize(), (Size{250, 500}));
    EXPECT_EQ(app()->getFrameStyle(), 0);
    // The outer rectangle includes the frame, so its left edge lies further out than the (1024 -
    // 250) / 2 = 387 of the client alone.
    const Rect outer = ws.getWindowRect(handle());
    EXPECT_EQ(outer.left, 383); // centred on the 1024-pixel screen
    EXPECT_EQ(outer.top, 105);  // centred over the work area
    EXPECT_EQ(game->bestLines + game->bestQuads + game->cellStyle + game->shadowMode + game->nextMode, 0);
    quit();
    // Each entry is name=value closed by a slash, with no line breaks. Keys that the file lacked
    // are added in this order, which the other tests rely on.
    EXPECT_EQ(
        readFile("hi-score.dat"),
        "hi-lines=0/hi-quads=0/st-df=0/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/");
}

TEST_F(SettingsTest, SavedValuesAreRestoredAndWrittenBackInTheirOrder) {
    // The order differs from the default one to show that loaded keys keep their places. The
    // negative st-wx, a window partly off the left edge, must survive without being centred or
    // clipped.
    writeFile(
        "hi-score.dat",
        "st-fs=0/hi-lines=37/hi-quads=4/st-df=1/st-ds=2/st-dn=2/st-cw=300/st-ch=600/st-wx=-50/st-wy=40/");
    start();
    EXPECT_EQ(game->bestLines, 37);
    EXPECT_EQ(game->bestQuads, 4);
    EXPECT_EQ(game->cellStyle, 1);
    EXPECT_EQ(game->shadowMode, 2);
    EXPECT_EQ(game->nextMode, 2);
    EXPECT_EQ(app()->getClientSize(), (Size{300, 600}));
    quit();
    EXPECT_EQ(
        readFile("hi-score.dat"),
        "st-fs=0/hi-lines=37/hi-quads=4/st-df=1/st-ds=2/st-dn=2/st-cw=300/st-ch=600/st-wx=-50/st-wy=40/");
}

TEST_F(SettingsTest, OldNameOfTheQuadsKeyIsRenamedInPlace) {
    // The entry keeps its first place and its value and changes only its name; the missing keys
    // follow it.
    writeFile("hi-score.dat", "hi-plinta=7/");
    start();
    EXPECT_EQ(game->bestQuads, 7);
    quit();
    EXPECT_EQ(
        readFile("hi-score.dat"),
        "hi-quads=7/hi-lines=0/st-df=0/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/");
}

// Position in the file decides, neither the name nor the size: 7 wins when it stands first, and so
// does 3 in the reversed file.
TEST_F(SettingsTest, WithBothNamesTheFirstQuadsRecordCounts) {
    writeFile("hi-score.dat", "hi-plinta=7/hi-quads=3/");
    start();
    EXPECT_EQ(game->bestQuads, 7);
    game.reset();

    writeFile("hi-score.dat", "hi-quads=3/hi-plinta=7/");
    // The second game runs on a window system of its own. The order of these three matters, since
    // they are destroyed in reverse: the game first, then the scope, then the window system.
    headless::CHeadlessWindowSystem second;
    CWindowSystemScope secondScope(second);
    CScriptedGame again(std::make_unique<CRecordingMusic>(&musicCalls));
    EXPECT_EQ(again.bestQuads, 3);
}

TEST_F(SettingsTest, UnknownAndMissingKeys) {
    writeFile("hi-score.dat", "hi-lines=3/foo=1/st-df=1/");
    start();
    EXPECT_EQ(game->bestLines, 3);
    quit();
    // The unknown foo stays in place with its value, and the missing keys go to the end.
    EXPECT_EQ(readFile("hi-score.dat"), "hi-lines=3/foo=1/st-df=1/hi-quads=0/st-ds=0/st-dn=0/st-cw=250/"
                                        "st-ch=500/st-wx=383/st-wy=105/st-fs=0/");
}

TEST_F(SettingsTest, OnlyAFrameStyleGivesItAndDefaultsForTheRest) {
    writeFile("hi-score.dat", "st-fs=2/");
    start();
    EXPECT_EQ(app()->getFrameStyle(), 2);
    EXPECT_EQ(app()->getClientSize(), (Size{250, 500}));
    quit();
    // The only key loaded stays first, and the nine others follow in their default order.
    EXPECT_EQ(keyOrder(), (std::vector<std::string>{"st-fs", "hi-lines", "hi-quads", "st-df", "st-ds",
                                                    "st-dn", "st-cw", "st-ch", "st-wx", "st-wy"}));
}

TEST_F(SettingsTest, GameOverTickSavesTheGamesBestValues) {
    writeFile("hi-score.dat", "hi-lines=2/hi-quads=5/");
    start();
    startPlaying();
    // One value above the saved best and one below it: lines rise from 2 to 3, quads stay at 5.
    game->onCounters(3, 1); // as a clear would report
    dropUntilGameOver();
    // Reaching game over does not save yet; the file changes with the tick that follows.
    EXPECT_EQ(readFile("hi-score.dat"), "hi-lines=2/hi-quads=5/");
    waitOneTick();
    EXPECT_EQ(
        readFile("hi-score.dat"),
        "hi-lines=3/hi-quads=5/st-df=0/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/");
}

TEST_F(SettingsTest, ClearBestOnTheTitleDeletesTheFileAndStartsNothing) {
    writeFile("hi-score.dat", "hi-lines=9/hi-quads=2/");
    start();
    press('O');
    EXPECT_EQ(game->gameState, GameState::Title);
    EXPECT_EQ(game->bestLines, 0);
    EXPECT_EQ(game->bestQuads, 0);
    EXPECT_FALSE(fileExists());

    // Quitting before the next save leaves no file; the next start uses the defaults.
    quit();
    // The exit saves only into an existing file, so clearing the best values is not undone by
    // quitting.
    EXPECT_FALSE(fileExists());
    game.reset();

    headless::CHeadlessWindowSystem second;
    CWindowSystemScope secondScope(second);
    CScriptedGame again(std::make_unique<CRecordingMusic>(&musicCalls));
    EXPECT_EQ(again.bestLines, 0);
    EXPECT_EQ(again.bestQuads, 0);
    EXPECT_TRUE(fileExists());
    // The next start finds no file and creates an empty one, as on a first start.
    EXPECT_EQ(readFile("hi-score.dat"), "");
}

TEST_F(SettingsTest, ClearBestBeforeAGameLeavesThatGamesCountsAsTheBest) {
    writeFile("hi-score.dat", "hi-lines=9/hi-quads=2/");
    start();
    press('O');
    startPlaying();
    game->onCounters(1, 0);
    // Clearing during play resets the best values and not the state of play. The next report then
    // sets the best again, here to 2.
    press('9', VK_SHIFT); // the other binding, during play
    EXPECT_EQ(game->bestLines, 0);
    EXPECT_EQ(game->gameState, GameState::Playing);
    game->onCounters(2, 0);
    dropUntilGameOver();
    // Unlike the exit, this save writes although the file is gone, so a game finished after
    // clearing is recorded.
    waitOneTick();
    EXPECT_EQ(
        readFile("hi-score.dat"),
        "hi-lines=2/hi-quads=0/st-df=0/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/");
}

TEST_F(SettingsTest, ShutdownWithoutTheFileSavesNothing) {
    start();
    // Removing the file from outside has the same effect on the exit as clearing the best values.
    std::filesystem::remove("hi-score.dat");
    quit();
    EXPECT_FALSE(fileExists());
}

TEST_F(SettingsTest, BestValuesFollowTheCountersAndNeverFall) {
    start();
    game->bestLines = 5;
    // onCounters takes the totals of the game, not increments: the count becomes 3, and the best
    // stays 5 because it is larger.
    game->onCounters(3, 0);
    EXPECT_EQ(game->lineCount, 3);
    EXPECT_EQ(game->bestLines, 5);
    game->onCounters(6, 1);
    EXPECT_EQ(game->bestLines, 6);
    EXPECT_EQ(game->bestQuads, 1);
    // A report of zero takes the counts back and leaves the best values alone.
    game->onCounters(0, 0);
    EXPECT_EQ(game->lineCount, 0);
    EXPECT_EQ(game->bestLines, 6);
    EXPECT_EQ(game->bestQuads, 1);
}

// A lost display: the best values so far, the display settings and the window's last place and
// size are saved at once, from memory; the game does not need its window for it.
TEST_F(SettingsTest, LostDisplaySavesWhatTheGameKeepsFromMemory) {
    start();
    startPlaying();
    game->onCounters(4, 1);
    press('E'); // cell style 1, saved at once
    // The move comes after the save made by the key, so 40 and 30 can reach the file only through
    // a later save.
    ws.userMove(handle(), {40, 30});
    ws.loseDisplay();
    EXPECT_EQ(readFile("hi-score.dat"),
              "hi-lines=4/hi-quads=1/st-df=1/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=40/st-wy=30/st-fs=0/");
}

// As at the exit, a file deleted by the player is not brought back.
TEST_F(SettingsTest, LostDisplayAfterClearBestSavesNothing) {
    start();
    press('O');
    ASSERT_FALSE(fileExists());
    ws.loseDisplay();
    EXPECT_FALSE(fileExists());
}

// Once the game is gone, a lost display has nothing of it to save.
TEST_F(SettingsTest, LostDisplayAfterTheGameHasGoneSavesNothing) {
    start();
    quit();
    // The window system outlives the game here. If it still called into the game on the loss, it
    // would use a destroyed object.
    game.reset();
    std::filesystem::remove("hi-score.dat");
    ws.loseDisplay();
    EXPECT_FALSE(fileExists());
}

// A file of 64 KiB and one byte more, with best values the game must not take from it.
std::string tooLargeFile() {
    std::string bytes = "hi-lines=41/hi-quads=6/st-df=2/st-cw=400/st-ch=800/note=";
    // Pads the value of note to exactly 65536 bytes, and the closing slash makes 65537. The
    // content stays well-formed, so size alone is the reason to refuse it.
    bytes.resize(64 * 1024, 'n');
    return bytes + "/";
}

TEST_F(SettingsTest, ATooLargeFileIsNotLoadedAndIsMovedAsideBeforeTheFirstSave) {
    const std::string big = tooLargeFile();
    writeFile("hi-score.dat", big);
    // A file from an earlier move is already there, so the test also covers the case where the new
    // one must replace it.
    writeFile("hi-score.dat.too-large", "an older one");
    std::vector<std::string> lines;
    {
        // The capture surrounds only start(), so the single notice expected below comes from
        // loading.
        platform::CPlayerNoticeCapture errors;
        start();
        lines = errors.notices();
    }
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("hi-score.dat is larger than 64 KiB"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("hi-score.dat.too-large"), std::string::npos) << lines[0];
    // The defaults, and the file still where it was until something is saved.
    EXPECT_EQ(game->bestLines, 0);
    EXPECT_EQ(game->bestQuads, 0);
    EXPECT_EQ(game->cellStyle, 0);
    EXPECT_EQ(app()->getClientSize(), (Size{250, 500}));
    EXPECT_TRUE(game->params.params().empty());
    // Refusing the file does not touch it; it is moved just before something is written in its
    // place.
    EXPECT_EQ(readFile("hi-score.dat"), big);

    quit();
    // The refused file is kept byte for byte under the second name, while the save below holds
    // only defaults.
    EXPECT_EQ(readFile("hi-score.dat.too-large"), big);
    EXPECT_EQ(
        readFile("hi-score.dat"),
        "hi-lines=0/hi-quads=0/st-df=0/st-ds=0/st-dn=0/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/");
}

TEST_F(SettingsTest, ClearBestMovesATooLargeFileAsideInsteadOfDeletingIt) {
    const std::string big = tooLargeFile();
    writeFile("hi-score.dat", big);
    {
        platform::CPlayerNoticeCapture errors;
        start();
    }
    // Clearing normally deletes the file. One that was never loaded is moved instead, so its
    // contents are not lost.
    press('O');
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(readFile("hi-score.dat.too-large"), big);
}

// Another copy of the game saves into the same file while this one runs.
TEST_F(SettingsTest, EverySaveKeepsTheLargerBestValuesOfTheFileAndItsOwnSettings) {
    writeFile("hi-score.dat", "hi-lines=3/hi-quads=5/st-df=1/");
    start();
    // Written after start(), so the game holds 3 and 5 in memory and sees these values only when
    // it saves.
    writeFile("hi-score.dat", "st-dn=2/hi-lines=12/hi-quads=1/st-df=2/st-ds=2/st-cw=300/st-ch=600/st-fs=2/");
    startPlaying();
    press('T'); // a display-setting save
    // The larger value is taken for each number on its own: 12 lines from the file against 3, 5
    // quads from memory against 1. The game's own fields are raised too, not just the file.
    EXPECT_EQ(game->bestLines, 12);
    EXPECT_EQ(game->bestQuads, 5);
    // Settings, window values and key order come from this game's memory: st-df stays 1 although
    // the file says 2, and st-dn is the 1 just set by the key, not the file's 2.
    EXPECT_EQ(
        readFile("hi-score.dat"),
        "hi-lines=12/hi-quads=5/st-df=1/st-ds=0/st-dn=1/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/");

    // The older name counts in the other copy's file too, and a missing best value changes nothing.
    writeFile("hi-score.dat", "hi-plinta=9/");
    // The file now holds only quads, under the older name: 9 replaces 5, while lines stay at 12
    // because no value is there to compare.
    quit();
    EXPECT_EQ(
        readFile("hi-score.dat"),
        "hi-lines=12/hi-quads=9/st-df=1/st-ds=0/st-dn=1/st-cw=250/st-ch=500/st-wx=383/st-wy=105/st-fs=0/");
}

// A damaged file: a client side of less than one pixel per cell, or one that is not a number,
// takes its default; a frame style other than the three is the normal frame. Both are saved so.
struct CDamagedWindowCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* file;
    // The size expected after defaults have replaced the bad sides.
    Size size;
    std::int32_t frameStyle;
};

// GoogleTest finds this by argument-dependent lookup and prints the file text for a failing case;
// otherwise it would show the struct's raw bytes.
void PrintTo(const CDamagedWindowCase& c, std::ostream* os) {
    *os << c.file;
}

class SettingsDamagedWindowTest : public SettingsTest,
                                  public ::testing::WithParamInterface<CDamagedWindowCase> {};

TEST_P(SettingsDamagedWindowTest, StartsAndSavesWithTheDefaults) {
    const CDamagedWindowCase& c = GetParam();
    writeFile("hi-score.dat", c.file);
    start();
    EXPECT_EQ(app()->getClientSize(), c.size);
    EXPECT_EQ(app()->getFrameStyle(), c.frameStyle);
    quit();
    const std::string saved = readFile("hi-score.dat");
    // Width and height can be searched as one string because st-ch directly follows st-cw in each
    // case, whether loaded or added at the save.
    EXPECT_NE(
        saved.find("st-cw=" + std::to_string(c.size.width) + "/st-ch=" + std::to_string(c.size.height) + "/"),
        std::string::npos)
        << saved;
    EXPECT_NE(saved.find("st-fs=" + std::to_string(c.frameStyle) + "/"), std::string::npos) << saved;
}

// Each side is judged alone against 10 columns and 20 rows: 9 x 19 falls back to 250 x 500, 10 x
// 20 is kept, and 300 x 0 becomes 300 x 500. Frame styles -5, 3, 99 and a word all become 0.
INSTANTIATE_TEST_SUITE_P(
    , SettingsDamagedWindowTest,
    ::testing::Values(CDamagedWindowCase{"ZeroSize", "st-cw=0/st-ch=0/st-fs=0/", {250, 500}, 0},
                      CDamagedWindowCase{"NegativeSize", "st-cw=-5/st-ch=-500/st-fs=0/", {250, 500}, 0},
                      CDamagedWindowCase{"OnePixel", "st-cw=1/st-ch=1/st-fs=0/", {250, 500}, 0},
                      CDamagedWindowCase{"JustBelowACell", "st-cw=9/st-ch=19/st-fs=0/", {250, 500}, 0},
                      CDamagedWindowCase{"Text", "st-cw=wide/st-ch=tall/st-fs=0/", {250, 500}, 0},
                      CDamagedWindowCase{"OneBadSide", "st-cw=300/st-ch=0/st-fs=0/", {300, 500}, 0},
                      CDamagedWindowCase{"OnePixelPerCell", "st-cw=10/st-ch=20/st-fs=0/", {10, 20}, 0},
                      CDamagedWindowCase{"FrameStyle99", "st-fs=99/", {250, 500}, 0},
                      CDamagedWindowCase{"FrameStyleMinus5", "st-fs=-5/", {250, 500}, 0},
                      CDamagedWindowCase{"FrameStyle3", "st-fs=3/", {250, 500}, 0},
                      CDamagedWindowCase{"FrameStyleText", "st-fs=none/", {250, 500}, 0}),
    [](const ::testing::TestParamInfo<CDamagedWindowCase>& info) { return std::string(info.param.name); });
