// A game in play: the keys and the digit row move, rotate, slide and drop the
// piece as the bindings say, with every cell of the well in a colour its kind
// allows; pausing hides the well; the display-setting keys change the look at
// once and write the parameter file.

#include "GameFixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using GamePlay = CGameTest;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

TEST_P(GamePlay, KeysAndTheDigitRowMoveRotateSlideAndDropThePiece) {
    key("Down");
    std::vector<std::pair<int, int>> piece = fallingPiece();
    ASSERT_EQ(piece.size(), 4u);

    // Each key with the change of the falling piece it must bring: a column
    // shift, the wall it slides to, or a rotation there and back.
    struct CMove {
        const char* keys;
        int columns; // expected shift of the leftmost column
    };
    for (const CMove& move : {CMove{"Left", -1}, CMove{"4", -1}, CMove{"Right", 1}, CMove{"5", 1}}) {
        const int before = leftmostColumn(piece);
        key(move.keys);
        ASSERT_TRUE(waitForWell([&](const CWell& w) {
            const auto now = w.cellsOf(CellKind::Falling);
            if (now.size() != 4 || leftmostColumn(now) == before)
                return false;
            piece = now;
            return true;
        })) << move.keys;
        EXPECT_EQ(leftmostColumn(piece), before + move.columns) << move.keys;
    }

    // Soft drops, each one row (counted against a gravity step between).
    for (const char* keys : {"Down", "9"}) {
        const int before = lowestRow(piece);
        key(keys);
        ASSERT_TRUE(waitForWell([&](const CWell& w) {
            const auto now = w.cellsOf(CellKind::Falling);
            if (now.size() != 4 || lowestRow(now) == before)
                return false;
            piece = now;
            return true;
        })) << keys;
        EXPECT_GE(lowestRow(piece), before + 1) << keys;
        EXPECT_LE(lowestRow(piece), before + 2) << keys;
    }

    // Rotations: one way changes the shape (unless it is the square), the
    // other way brings it back.
    const bool square = well().colourOf(CellKind::Falling) == 1;
    for (const auto& [there, back] :
         {std::pair{"x", "z"}, std::pair{"2", "1"}, std::pair{"space", "Return"}}) {
        const auto shape = normalised(piece);
        key(there);
        if (!square) {
            EXPECT_TRUE(waitForWell([&](const CWell& w) {
                const auto now = w.cellsOf(CellKind::Falling);
                return now.size() == 4 && normalised(now) != shape;
            })) << there;
        }
        key(back);
        EXPECT_TRUE(waitForWell([&](const CWell& w) {
            const auto now = w.cellsOf(CellKind::Falling);
            if (now.size() != 4 || normalised(now) != shape)
                return false;
            piece = now;
            return true;
        })) << back;
    }

    // Slides to the walls.
    for (const auto& [keys, leftWall] :
         {std::pair{"a", true}, std::pair{"s", false}, std::pair{"7", true}, std::pair{"8", false},
          std::pair{"shift+Left", true}, std::pair{"shift+Right", false}}) {
        key(keys);
        const bool toTheLeft = leftWall;
        EXPECT_TRUE(waitForWell([&](const CWell& w) {
            const auto now = w.cellsOf(CellKind::Falling);
            return now.size() == 4 && (toTheLeft ? leftmostColumn(now) == 0 : rightmostColumn(now) == 9);
        })) << keys;
    }

    // Hard drops, alternately at the walls and in the middle, each locking
    // four more cells and bringing the next piece. Pieces at both walls and
    // one between them can fill the bottom row, which then goes: a drop
    // leaves four more locked cells less ten for every cleared row.
    int locked = well().count(CellKind::Locked);
    std::vector<std::pair<int, int>> lockedCells = well().cellsOf(CellKind::Locked);
    int drop = 0;
    for (const char* keys : {"Up", "d", "c", "6", "shift+Up", "shift+Down", "shift+space"}) {
        key(drop % 3 == 0 ? "a" : drop % 3 == 1 ? "s" : "Down");
        ++drop;
        pause(150);
        key(keys);
        CWell after;
        const auto droppedAndLocked = [&](const CWell& w) {
            const int gained = w.count(CellKind::Locked) - locked;
            return gained == 4 || (gained < 4 && (4 - gained) % 10 == 0);
        };
        EXPECT_TRUE(waitForWell([&](const CWell& w) {
            after = w;
            return w.problems.empty() && droppedAndLocked(w) && w.count(CellKind::Falling) == 4;
        })) << keys;
        EXPECT_TRUE(droppedAndLocked(after))
            << keys << ": " << after.count(CellKind::Locked) << " locked after " << locked;
        const bool rowsCleared = after.count(CellKind::Locked) != locked + 4;
        // The dropped piece rests on the floor or on a cell locked before
        // (where rows were cleared, everything above them has moved down).
        bool resting = rowsCleared;
        for (const auto& [col, row] : after.cellsOf(CellKind::Locked)) {
            const bool isNew =
                std::find(lockedCells.begin(), lockedCells.end(), std::pair{col, row}) == lockedCells.end();
            const bool onOld = std::find(lockedCells.begin(), lockedCells.end(), std::pair{col, row + 1}) !=
                               lockedCells.end();
            resting = resting || (isNew && (row == 19 || onOld));
        }
        EXPECT_TRUE(resting) << keys;
        locked = after.count(CellKind::Locked);
        lockedCells = after.cellsOf(CellKind::Locked);
    }
    const CWell last = well();
    EXPECT_TRUE(last.problems.empty()) << last.problems.front();
    EXPECT_EQ(title(window), ProgramTitle);
}

TEST_P(GamePlay, PauseHidesTheWellStopsTheFallAndResumes) {
    key("Return");
    const std::vector<std::pair<int, int>> piece = fallingPiece();
    ASSERT_EQ(piece.size(), 4u);
    for (const auto& [pauseKey, resumeKey] : {std::pair{"Escape", "BackSpace"}, std::pair{"3", "Escape"}}) {
        const auto before = well().cellsOf(CellKind::Falling);
        key(pauseKey);
        ASSERT_TRUE(waitForTitle("Pause")) << pauseKey;
        CWell paused;
        EXPECT_TRUE(waitForWell([&](const CWell& w) { return (paused = w).count(CellKind::Empty) == 200; }))
            << (paused.problems.empty() ? "" : paused.problems.front());
        key("Left Down x");
        pause(1800);
        EXPECT_EQ(title(window), "Pause") << "other keys do not resume";
        key(resumeKey);
        ASSERT_TRUE(waitForTitle(ProgramTitle)) << resumeKey;
        std::vector<std::pair<int, int>> now = fallingPiece();
        // The piece is where it was, or a gravity step further since the resume.
        EXPECT_EQ(normalised(now), normalised(before));
        EXPECT_EQ(leftmostColumn(now), leftmostColumn(before));
        EXPECT_LE(lowestRow(now) - lowestRow(before), 1);
    }
}

TEST_P(GamePlay, DisplaySettingKeysChangeTheLookAtOnceAndWriteTheFile) {
    key("Down");
    ASSERT_EQ(fallingPiece().size(), 4u);

    // The preview: in the piece's colours, grey, then none.
    const auto previewIsGrey = [&] {
        const auto p = picture();
        if (!p) {
            return false;
        }
        const auto colours = previewColours(*p);
        return std::find(colours.begin(), colours.end(), rgb(64, 64, 64)) != colours.end() &&
               std::find(colours.begin(), colours.end(), rgb(112, 112, 112)) != colours.end();
    };
    EXPECT_FALSE(previewIsGrey());
    key("t");
    EXPECT_TRUE(waitForFile("hi-score.dat", "st-dn=1/"));
    EXPECT_TRUE(waitUntil(previewIsGrey));
    key("t");
    EXPECT_TRUE(waitForFile("hi-score.dat", "st-dn=2/"));
    looks.nextMode = 2;
    EXPECT_TRUE(waitForWell([](const CWell& w) {
        return w.problems.empty() && w.count(CellKind::Falling) == 4;
    })) << "without a preview the top right cell is an ordinary cell";
    {
        const CWell w = readWell(*picture(), looks, false);
        EXPECT_TRUE(w.problems.empty()) << w.problems.front();
    }

    // Cell style 1 bevels the piece but not its shadow; 2 bevels both.
    for (int style : {1, 2}) {
        key("e");
        EXPECT_TRUE(waitForFile("hi-score.dat", "st-df=" + std::to_string(style) + "/")) << style;
        looks.cellStyle = style;
        CWell w;
        EXPECT_TRUE(waitForWell([&](const CWell& got) {
            w = got;
            return got.problems.empty() && got.count(CellKind::Falling) == 4 &&
                   got.count(CellKind::Shadow) == 4;
        })) << "style "
            << style << (w.problems.empty() ? "" : ": " + w.problems.front());
        const auto cells = w.cellsOf(CellKind::Falling);
        ASSERT_FALSE(cells.empty());
        EXPECT_TRUE(w.cell(cells[0].first, cells[0].second).look->bevelled);
        const auto shadow = w.cellsOf(CellKind::Shadow);
        ASSERT_FALSE(shadow.empty());
        EXPECT_EQ(w.cell(shadow[0].first, shadow[0].second).look->bevelled, style == 2);
    }

    // Shadow mode 1 greys the shadow; 2 hides it.
    key("r");
    EXPECT_TRUE(waitForFile("hi-score.dat", "st-ds=1/"));
    looks.shadowMode = 1;
    EXPECT_TRUE(waitForWell([](const CWell& w) {
        return w.problems.empty() && w.count(CellKind::Shadow) == 4 && w.colourOf(CellKind::Shadow) == 8;
    }));
    key("r");
    EXPECT_TRUE(waitForFile("hi-score.dat", "st-ds=2/"));
    looks.shadowMode = 2;
    EXPECT_TRUE(waitForWell([](const CWell& w) {
        return w.problems.empty() && w.count(CellKind::Shadow) == 0 && w.count(CellKind::Empty) == 196;
    }));

    // Every save writes all ten keys.
    const auto records = parameterRecords(game->file("hi-score.dat").value_or(""));
    EXPECT_EQ(records.size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(, GamePlay, noneAndOpenbox(), managerName);
