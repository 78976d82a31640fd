// A game played to its end by hard drops, with the music of SDL's disk audio
// driver listened to on the way: sound while playing, the well greyed from the
// bottom row up, silence from the game's end, the result box, the title
// screen, and sound again at the next game.

#include "GameFixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using GameEnd = CGameTest;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Level of the 16-bit stereo samples between two offsets of the audio file.
double rmsBetween(const std::string& path, std::uintmax_t from, std::uintmax_t to) {
    from &= ~std::uintmax_t{3};
    to &= ~std::uintmax_t{3};
    if (to <= from) {
        return -1;
    }
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    double sum = 0;
    for (std::int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Quieter than this is silence, louder than soundLevel is music.
constexpr double SilenceLevel = 2.0;
constexpr double SoundLevel = 100.0;

} // namespace

TEST_P(GameEnd, PlayedToItsEndByHardDropsWithMusicOnlyWhilePlaying) {
    const std::string audio = game->path("audio.raw");
    const auto audioSize = [&] {
        std::error_code e;
        const auto n = std::filesystem::file_size(audio, e);
        return e ? std::uintmax_t{0} : n;
    };
    // The disk driver writes in real time: an interval of the file is an
    // interval of time. Levels are measured from marks taken while it runs.
    const auto level = [&](int waitMs) {
        const auto from = audioSize();
        pause(waitMs);
        return rmsBetween(audio, from, audioSize());
    };
    ASSERT_TRUE(waitUntil([&] { return audioSize() > 0; })) << "no audio output";
    pause(500);
    const double titleLevel = level(1500);
    RecordProperty("title_rms", std::to_string(titleLevel));
    EXPECT_GE(titleLevel, 0) << "the audio file does not grow";
    EXPECT_LT(titleLevel, SilenceLevel) << "the title screen is silent";

    key("x");
    ASSERT_EQ(fallingPiece().size(), 4u);
    pause(700);
    const double playLevel = level(2000);
    RecordProperty("play_rms", std::to_string(playLevel));
    EXPECT_GT(playLevel, SoundLevel) << "the music plays during a game";

    // Hard drops until the well starts to turn grey.
    CLookSettings greying = looks;
    greying.greying = true;
    const auto start = std::chrono::steady_clock::now();
    bool over = false;
    while (!over && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        key("Up");
        const auto shot = picture();
        over = shot && readWell(*shot, greying, true).count(CellKind::Greyed) > 0;
    }
    ASSERT_TRUE(over) << "the game did not end";
    ASSERT_TRUE(game->running());
    const auto greyingSeen = std::chrono::steady_clock::now();
    const auto silentFrom = audioSize();

    // Greying: every cell dimmed or grey, the grey rows below all others,
    // growing until the whole stack is grey.
    int greyed = 0;
    int frames = 0;
    CWell w;
    while (std::chrono::steady_clock::now() - greyingSeen < std::chrono::seconds(6)) {
        const auto shot = picture();
        if (!shot) {
            continue;
        }
        w = readWell(*shot, greying, true);
        ++frames;
        EXPECT_TRUE(w.problems.empty()) << w.problems.front();
        const auto grey = w.cellsOf(CellKind::Greyed);
        const auto dim = w.cellsOf(CellKind::DimLocked);
        EXPECT_GE(static_cast<int>(grey.size()), greyed) << "greyed cells stay grey";
        greyed = static_cast<int>(grey.size());
        int topGrey = 20;
        int bottomDim = -1;
        for (const auto& cell : grey) {
            topGrey = std::min(topGrey, cell.second);
        }
        for (const auto& cell : dim) {
            bottomDim = std::max(bottomDim, cell.second);
        }
        EXPECT_LT(bottomDim, topGrey) << "the rows turn grey from the bottom up";
        EXPECT_EQ(w.count(CellKind::Falling), 0);
        if (dim.empty()) {
            break;
        }
    }
    EXPECT_EQ(w.count(CellKind::DimLocked), 0) << "the whole stack turns grey";
    EXPECT_GT(greyed, 20);
    EXPECT_GT(frames, 3) << "several steps of the greying were seen";

    // The result box: a second window of the game, over the well.
    const unsigned long box = windowOf(*game, "Finish", 5000);
    ASSERT_NE(box, 0u) << "no \"Finish\" box";
    EXPECT_TRUE(waitForTitle("Game Finish")) << title(window);
    const auto boxPicture = windowPicture(box);
    ASSERT_TRUE(boxPicture);
    EXPECT_GT(boxPicture->width, 100);
    EXPECT_GT(boxPicture->height, 60);
    std::vector<std::uint32_t> colours;
    for (std::uint32_t c : boxPicture->pixels) {
        if (std::find(colours.begin(), colours.end(), c) == colours.end() && colours.size() < 16) {
            colours.push_back(c);
        }
    }
    EXPECT_GE(colours.size(), 3u) << "the box shows its text and button";

    // Silent from the game's end on (a short release of the last notes aside).
    const auto afterEnd = audioSize();
    const double endLevel = rmsBetween(audio, silentFrom + 44100 * 4, afterEnd);
    RecordProperty("game_over_rms", std::to_string(endLevel));
    EXPECT_GE(endLevel, 0);
    EXPECT_LT(endLevel, SilenceLevel) << "the music stops at the game's end";

    // The best values were saved when the game ended.
    const auto records = parameterRecords(game->file("hi-score.dat").value_or(""));
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[0].first, "hi-lines");
    EXPECT_EQ(records[1].first, "hi-quads");

    focus(box);
    key("Return");
    ASSERT_TRUE(game->running()) << "the game ended with code " << game->waitExit(0).value_or(-1);
    EXPECT_TRUE(waitUntil([&] { return runCommand("xdotool search --name '^Finish$'").empty(); }))
        << "Return closes the box";
    EXPECT_TRUE(waitForTitle(ProgramTitle));
    CWell titleWell;
    EXPECT_TRUE(waitForWell([&](const CWell& got) {
        return (titleWell = got).count(CellKind::Empty) == 200;
    })) << "the title screen with an empty well comes back";
    focus(window);
    const double afterLevel = level(1500);
    RecordProperty("title_after_rms", std::to_string(afterLevel));
    EXPECT_LT(afterLevel, SilenceLevel) << "the title screen after a game is silent";

    key("x");
    ASSERT_EQ(fallingPiece().size(), 4u);
    pause(700);
    const double againLevel = level(2000);
    RecordProperty("next_game_rms", std::to_string(againLevel));
    EXPECT_GT(againLevel, SoundLevel) << "the music plays again at the next game";
    std::printf("rms: title %.1f, playing %.1f, game over %.1f, title after %.1f, next game %.1f\n",
                titleLevel, playLevel, endLevel, afterLevel, againLevel);
}

INSTANTIATE_TEST_SUITE_P(, GameEnd, ::testing::Values(Manager::Openbox), managerName);
