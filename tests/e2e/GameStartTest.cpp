// The first start of the game as a player meets it: the window, its place,
// the parameter file, the title screen, and a game started by a key or a click.

#include "GameFixture.h"

#include <chrono>
#include <thread>

namespace {

using GameStart = CGameTest;

bool bright(std::uint32_t c) {
    return ((c >> 16) & 0xFF) > 60 || ((c >> 8) & 0xFF) > 60 || (c & 0xFF) > 60;
}

// The box around the text pixels (brighter than any cell of an empty well).
struct CTextBox {
    int left = 1 << 20;
    int right = -1;
    int top = 1 << 20;
    int bottom = -1;
};

CTextBox textBox(const CPicture& p, int fromY, int toY) {
    CTextBox box;
    for (int y = fromY; y < toY; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (!bright(p.at(x, y))) {
                continue;
            }
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

} // namespace

TEST_P(GameStart, OpensAWindowOfTheStartingSizeAndCreatesAnEmptyParameterFile) {
    EXPECT_EQ(title(window), ProgramTitle);
    const CXGeometry g = settledGeometry();
    EXPECT_EQ(g.width, 250);
    EXPECT_EQ(g.height, 500);
    EXPECT_EQ(game->file("hi-score.dat"), std::optional<std::string>(""));
}

// The first window is centred by its frame, which is known before the window
// has ever been shown (openbox: 1 pixel at the sides and below, 20 on top).
TEST_P(GameStart, OpensTheCentredWindow) {
    EXPECT_EQ(title(window), ProgramTitle);
    const CXGeometry g = settledGeometry();
    EXPECT_EQ(g.width, 250);
    EXPECT_EQ(g.height, 500);

    // Centred on the screen across, and in the work area down, by the outer
    // frame with the frame's side width counted on both sides and below.
    const CDesk d = desk();
    const int caption = d.topInset - d.side;
    const int taskbar = d.screenHeight - d.workHeight;
    const int outerX = (d.screenWidth - 2 * d.side - 250) / 2;
    int outerY = (d.screenHeight - 2 * d.side - 500 - taskbar - caption) / 2;
    if (d.workTop > 0) {
        outerY += taskbar;
    }
    EXPECT_EQ(g.x, outerX + d.side) << "frame " << d.side << "/" << d.topInset;
    EXPECT_EQ(g.y, outerY + d.topInset) << "frame " << d.side << "/" << d.topInset;
    if (managed()) {
        EXPECT_GT(d.topInset, d.side) << "openbox frames the window with a caption";
    }

    EXPECT_EQ(game->file("hi-score.dat"), std::optional<std::string>(""));
}

TEST_P(GameStart, TheTitleScreenShowsEmptyCellsAndTheCentredTitle) {
    CWell w;
    ASSERT_TRUE(waitForWell([&](const CWell& got) { return (w = got).count(CellKind::Empty) == 200; }))
        << (w.problems.empty() ? "" : w.problems.front());
    EXPECT_EQ(w.cellWidth, 25);
    EXPECT_EQ(w.cellHeight, 25);

    const std::optional<CPicture> p = picture();
    ASSERT_TRUE(p);
    // Every cell: outline RGB(48, 48, 48) one pixel wide around the fill RGB(32, 32, 32).
    int wrong = 0;
    std::string where;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 250; ++x) {
            const bool edge = x % 25 == 0 || x % 25 == 24 || y % 25 == 0 || y % 25 == 24;
            const std::uint32_t c = p->at(x, y);
            // The title's glyphs and their smoothed edges, around row 6.
            const bool grey = (c >> 16) == (c & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF);
            if (y >= 147 && y < 178 && grey && c != (edge ? rgb(48, 48, 48) : rgb(32, 32, 32))) {
                continue;
            }
            if (c != (edge ? rgb(48, 48, 48) : rgb(32, 32, 32)) && ++wrong < 5) {
                where += " " + std::to_string(x) + "," + std::to_string(y) + " " + rgbText(c);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << where;

    // The title is the only text; it stands centred across and in row 6.
    const CTextBox all = textBox(*p, 0, 500);
    ASSERT_GE(all.right, 0) << "no title text";
    EXPECT_GE(all.top, 150);
    EXPECT_LT(all.bottom, 175);
    EXPECT_NEAR(all.left, 249 - all.right, 3) << all.left << ".." << all.right;
    EXPECT_GT(all.right - all.left, 60) << "\"VARNEL  KODRAX\" is a wide text";
    EXPECT_EQ(p->at(all.left + 2, 0), rgb(48, 48, 48));
}

TEST_P(GameStart, AKeyStartsAGameWhosePieceFallsARowEveryOneAndAHalfSeconds) {
    key("shift+x");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(well().count(CellKind::Empty), 200) << "Shift and a key start nothing";

    key("x");
    std::vector<std::pair<int, int>> piece = fallingPiece();
    ASSERT_EQ(piece.size(), 4u);
    EXPECT_EQ(well().count(CellKind::Shadow), 4) << "the piece's shadow lies on the floor";
    EXPECT_GE(leftmostColumn(piece), 3);
    EXPECT_LE(rightmostColumn(piece), 6);

    // Steps down, each known to lie between the start of the last picture
    // that showed the old row and the end of the first that shows the new
    // one: slow pictures widen the bounds but never move them. Steps are
    // taken until the period between the first and the last is known closely
    // enough, which on a busy machine takes more of them.
    struct CStep {
        double earliest;
        double latest;
    };
    std::vector<CStep> steps;
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto shortest = [&] {
        return (steps.back().earliest - steps.front().latest) / double(steps.size() - 1);
    };
    const auto longest = [&] {
        return (steps.back().latest - steps.front().earliest) / double(steps.size() - 1);
    };
    int row = lowestRow(piece);
    double lastOldRow = 0;
    while ((steps.size() < 3 || longest() - shortest() > 0.3) && steps.size() < 12 && seconds() < 25) {
        const double taken = seconds();
        const std::vector<std::pair<int, int>> now = well().cellsOf(CellKind::Falling);
        if (now.size() != 4) {
            continue;
        }
        if (lowestRow(now) == row) {
            lastOldRow = taken;
            continue;
        }
        EXPECT_EQ(lowestRow(now), row + 1);
        EXPECT_EQ(normalised(now), normalised(piece)) << "gravity moves the piece only down";
        row = lowestRow(now);
        steps.push_back(CStep{lastOldRow, seconds()});
        lastOldRow = taken;
    }
    ASSERT_GE(steps.size(), 3u);
    RecordProperty("fall_period_ms", std::to_string(static_cast<int>((shortest() + longest()) * 500)));
    EXPECT_LE(shortest(), 1.5 + 0.1) << "at most " << longest();
    EXPECT_GE(longest(), 1.5 - 0.1) << "at least " << shortest();
    EXPECT_LT(longest() - shortest(), 0.6) << "pictures too slow to tell the period";
}

TEST_P(GameStart, AMouseClickStartsAGame) {
    runCommand("xdotool mousemove " + at(40, 400) + " click 1");
    EXPECT_EQ(fallingPiece().size(), 4u);
    EXPECT_EQ(title(window), ProgramTitle);
}

INSTANTIATE_TEST_SUITE_P(, GameStart, noneAndOpenbox(), managerName);
