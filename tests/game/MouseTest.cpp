// Mouse gestures and clicks on the well during play, at the usual 250 x 500 client
// (flicks of 25 sideways, 12 down and 5 up; steps of 8 across and 12 down; cells of 25 x 25).
#include <vector>

#include "PieceEffect.h"
#include "tests/support/HeadlessGame.h"

using namespace platform;

namespace {
// The offsets count from the pointer's previous position, not from the press, and the effect is
// what this one move does to the piece.
struct CMove {
    std::int32_t dx;
    std::int32_t dy;
    PieceEffect expected;
};

// The buttons value also picks the press: only exactly MK_RBUTTON presses button 2, so the case
// that holds both buttons starts with a left press.
struct CGestureCase {
    const char* name;
    WParam buttons; // the move messages' button flags
    std::vector<CMove> moves;
};

// A step needs more than its length: 8 sideways gives nothing, 9 moves. In the last case -12
// spends 8 on one move and leaves -4; -3 makes -7, still too little; -2 makes -9 and moves again.
// The diagonal case reaches 12 both ways: down, that is not past a step, and sideways travel,
// though past 8, does not count while it goes equally down.
const CGestureCase gestureCases[] = {
    {"flick down drops hard", MK_LBUTTON, {{0, 12, PieceEffect::HardDrop}}},
    {"just short of a flick down", MK_LBUTTON, {{0, 11, PieceEffect::None}}},
    {"flick left slides", MK_LBUTTON, {{-25, 0, PieceEffect::SlideLeft}}},
    {"flick right slides", MK_LBUTTON, {{25, 0, PieceEffect::SlideRight}}},
    {"just short of a flick left moves", MK_LBUTTON, {{-24, 0, PieceEffect::MoveLeft}}},
    {"flick up with the left button rotates clockwise", MK_LBUTTON, {{0, -5, PieceEffect::RotateRight}}},
    {"flick up with the right button rotates counter-clockwise",
     MK_RBUTTON,
     {{0, -5, PieceEffect::RotateLeft}}},
    {"flick up with both buttons does nothing", MK_LBUTTON | MK_RBUTTON, {{0, -5, PieceEffect::None}}},
    {"just short of a flick up", MK_LBUTTON, {{0, -4, PieceEffect::None}}},
    {"one rotation per drag",
     MK_LBUTTON,
     {{0, -5, PieceEffect::RotateRight}, {0, -6, PieceEffect::None}, {0, -9, PieceEffect::None}}},
    {"a move uses up the rotation", MK_LBUTTON, {{9, 0, PieceEffect::MoveRight}, {0, -5, PieceEffect::None}}},
    {"slow travel right moves past one step",
     MK_LBUTTON,
     {{8, 0, PieceEffect::None}, {1, 0, PieceEffect::MoveRight}}},
    {"slow travel down drops past one step",
     MK_LBUTTON,
     {{0, 7, PieceEffect::None}, {0, 6, PieceEffect::SoftDrop}}},
    {"diagonal travel moves nothing sideways",
     MK_LBUTTON,
     {{6, 6, PieceEffect::None}, {6, 6, PieceEffect::None}}},
    {"the travel left over counts on",
     MK_LBUTTON,
     {{-12, 0, PieceEffect::MoveLeft}, {-3, 0, PieceEffect::None}, {-2, 0, PieceEffect::MoveLeft}}},
};

// Press and release both happen at this point. The button is the number the handlers take, 1 for
// left and 2 for right, not an MK_ flag.
struct CClickCase {
    Point at;
    std::int32_t button;
    PieceEffect expected;
};

// The pairs sit on both sides of each border. For a left click, x from 0 to 87 moves left, 88 to
// 162 is the middle and 163 to 249 moves right; the middle rotates down to y 249 and drops from
// 250 on. A y above the client, such as -3, counts as a drop. A right click acts only in the upper
// middle.
const CClickCase clickCases[] = {
    {{0, 400}, 1, PieceEffect::MoveLeft},    {{87, 400}, 1, PieceEffect::MoveLeft},
    {{88, 400}, 1, PieceEffect::SoftDrop},   {{88, 249}, 1, PieceEffect::RotateLeft},
    {{125, 250}, 1, PieceEffect::SoftDrop},  {{162, 0}, 1, PieceEffect::RotateLeft},
    {{163, 100}, 1, PieceEffect::MoveRight}, {{249, 100}, 1, PieceEffect::MoveRight},
    {{250, 100}, 1, PieceEffect::None},      {{-1, 100}, 1, PieceEffect::None},
    {{125, -3}, 1, PieceEffect::SoftDrop},   {{125, 100}, 2, PieceEffect::RotateRight},
    {{125, 300}, 2, PieceEffect::None},      {{50, 100}, 2, PieceEffect::None},
};
} // namespace

class MouseTest : public CGameTest {
protected:
    void SetUp() override {
        start();
        startPlaying();
    }
    // Starts each case with a fresh piece in the same place.
    void freshPiece() {
        game->playField.reset();
        game->playField.applyPending();
    }
    // Taken on both sides of an event, so that effectBetween can name what the event did to the
    // piece.
    CPieceSnapshot now() const { return CPieceSnapshot::of(game->playField); }
    // Each redraw copies the picture to the window once, so the logged copies count the frames.
    std::size_t frames() const { return ws.callTexts({"copyToWindow"}).size(); }
};

TEST_F(MouseTest, GesturesFollowTheirRuleTable) {
    for (const CGestureCase& c : gestureCases) {
        SCOPED_TRACE(c.name);
        freshPiece();
        Point p{125, 250};
        game->onMouseDown(app(), &p, c.buttons == MK_RBUTTON ? 2 : 1);
        for (const CMove& m : c.moves) {
            // Taken again for every move, so an earlier move's effect cannot pass for this one's.
            const CPieceSnapshot before = now();
            p = {p.x + m.dx, p.y + m.dy};
            game->onMouseMove(app(), &p, c.buttons);
            EXPECT_EQ(effectBetween(before, now()), m.expected) << "move " << m.dx << ", " << m.dy;
        }
        game->onMouseUp(app(), &p, 3); // ends the drag without a click
    }
}

// A drag rotates once at most, so the release has to make the rotation available again. The second
// drag starts at y 285, where the first was let go, and needs its own 5 up.
TEST_F(MouseTest, AfterAReleaseTheNextDragRotatesAgain) {
    Point p{125, 250};
    game->onMouseDown(app(), &p, 1);
    p.y -= 5;
    game->onMouseMove(app(), &p, MK_LBUTTON);
    p.y += 40; // released far from the press: no click
    game->onMouseUp(app(), &p, 1);
    ASSERT_EQ(game->playField.rotation, 1);
    game->onMouseDown(app(), &p, 1);
    p.y -= 5;
    game->onMouseMove(app(), &p, MK_LBUTTON);
    EXPECT_EQ(game->playField.rotation, 2);
}

TEST_F(MouseTest, MovesWithoutAPressOrOutsidePlayDoNothing) {
    Point p{125, 250};
    // 20 below the press is more than the 12 of a flick down, so the piece would leave row 1 if
    // the move counted as a drag.
    Point down{125, 270};
    game->onMouseMove(app(), &down, MK_LBUTTON);
    EXPECT_EQ(game->playField.y, 1);
    game->onMouseDown(app(), &p, 4); // a button the game does not take
    game->onMouseMove(app(), &down, MK_MBUTTON);
    EXPECT_EQ(game->playField.y, 1);
    // Escape pauses the game, and a press made then must not begin a drag.
    press(VK_ESCAPE);
    game->onMouseDown(app(), &p, 1);
    EXPECT_FALSE(game->dragging);
}

TEST_F(MouseTest, ClicksFollowTheirBands) {
    for (const CClickCase& c : clickCases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " at " << c.at.x << ", " << c.at.y);
        freshPiece();
        Point p = c.at;
        game->onMouseDown(app(), &p, c.button);
        // Taken after the press, so the compared effect belongs to the release alone.
        const CPieceSnapshot before = now();
        game->onMouseUp(app(), &p, c.button);
        EXPECT_EQ(effectBetween(before, now()), c.expected);
        EXPECT_FALSE(game->dragging);
    }
}

// The distance is the sideways and vertical parts added together: 3 + 2 = 5 is a click, 3 + 3 = 6
// is not, although the straight line is only about 4.2 long.
TEST_F(MouseTest, AClickIsAReleaseLessThanSixPixelsFromThePress) {
    Point press{125, 400};
    Point release{128, 402}; // 5 apart
    game->onMouseDown(app(), &press, 1);
    CPieceSnapshot before = now();
    game->onMouseUp(app(), &release, 1);
    EXPECT_EQ(effectBetween(before, now()), PieceEffect::SoftDrop);

    release = {128, 403}; // 6 apart
    game->onMouseDown(app(), &press, 1);
    before = now();
    game->onMouseUp(app(), &release, 1);
    EXPECT_EQ(effectBetween(before, now()), PieceEffect::None);
}

TEST_F(MouseTest, ADragThatSlidDoesNotRotateWhereItStarted) {
    Point p{125, 100};
    game->onMouseDown(app(), &p, 1);
    Point away{100, 100};
    game->onMouseMove(app(), &away, MK_LBUTTON); // slides left
    ASSERT_EQ(game->playField.x, 1);
    // Back on the press point, in the band where a left click rotates; only the slide made on the
    // way keeps this release from being a click. The release also clears gestureUsed for the next
    // drag.
    game->onMouseUp(app(), &p, 1);
    EXPECT_EQ(game->playField.rotation, 0);
    EXPECT_FALSE(game->gestureUsed);
}

TEST_F(MouseTest, RightClickInTheSideBandsDoesNotRedraw) {
    Point p{20, 100};
    game->onMouseDown(app(), &p, 2);
    // Counted after the press, so a frame drawn by the press would not be put down to the release.
    const std::size_t before = frames();
    game->onMouseUp(app(), &p, 2);
    EXPECT_EQ(frames(), before);
    // A left click with no command still redraws.
    Point outside{300, 100};
    game->onMouseDown(app(), &outside, 1);
    game->onMouseUp(app(), &outside, 1);
    EXPECT_EQ(frames(), before + 1);
}

TEST_F(MouseTest, AReleaseOnTheTitleStartsAGame) {
    dropUntilGameOver();
    // Setting the state by hand skips the wait between the loss and the result box; one timer call
    // then leads to the title.
    game->gameState = GameState::Result;
    game->onTimer(app());
    ASSERT_EQ(game->gameState, GameState::Title);
    // Through the window, as the user clicks: any button, anywhere.
    ws.sendMouse(handle(), WM_RBUTTONDOWN, {3, 490});
    ws.sendMouse(handle(), WM_RBUTTONUP, {3, 490});
    EXPECT_EQ(game->gameState, GameState::Playing);
}
