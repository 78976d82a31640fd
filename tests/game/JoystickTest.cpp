// Joystick 1 during play: the rule order, newly pressed versus held buttons, pausing, and the
// auto-repeat of the stick.
#include <vector>

#include "PieceEffect.h"
#include "tests/support/HeadlessGame.h"

using namespace platform;

namespace {
// Stick positions well outside the dead zone, which the table below pins to 16384 .. 49150. Y
// grows downwards, so Down is the large value and Up the small one.
constexpr std::uint32_t Left = 1000;
constexpr std::uint32_t Right = 60000;
constexpr std::uint32_t Centre = 32767;
constexpr std::uint32_t Down = 60000;
constexpr std::uint32_t Up = 1000;

// Buttons count from 1: button(5) is 1 << 4 = 16. An n of 0 would shift by a negative amount,
// which is undefined.
constexpr std::uint32_t button(int n) {
    return 1U << (n - 1);
}

struct CPoll {
    std::uint32_t x;
    std::uint32_t y;
    std::uint32_t buttons;
};

// Two polls in a row and the effect of the second alone.
struct CRuleCase {
    const char* name;
    CPoll previous; // the poll before, which sets what counts as held
    CPoll poll;
    PieceEffect expected;
};

// Cases that press several things at once fix the priority: with button 2 and the stick at the
// lower left, only the rotation may happen. Button 4 appears both as new and as held, because with
// the stick down that alone separates a hard drop from a single row.
const CRuleCase ruleCases[] = {
    {"button 1 rotates counter-clockwise",
     {Centre, Centre, 0},
     {Centre, Centre, button(1)},
     PieceEffect::RotateLeft},
    {"button 2 rotates clockwise",
     {Centre, Centre, 0},
     {Centre, Centre, button(2)},
     PieceEffect::RotateRight},
    {"button 1 held does not rotate again",
     {Centre, Centre, button(1)},
     {Centre, Centre, button(1)},
     PieceEffect::None},
    {"button 5 slides left", {Centre, Centre, 0}, {Centre, Centre, button(5)}, PieceEffect::SlideLeft},
    {"button 6 slides right", {Centre, Centre, 0}, {Centre, Centre, button(6)}, PieceEffect::SlideRight},
    {"button 4 held with the stick left slides",
     {Centre, Centre, button(4)},
     {Left, Centre, button(4)},
     PieceEffect::SlideLeft},
    {"button 4 held with the stick right slides",
     {Centre, Centre, button(4)},
     {Right, Centre, button(4)},
     PieceEffect::SlideRight},
    {"button 4 newly pressed with the stick down drops hard",
     {Centre, Centre, 0},
     {Centre, Down, button(4)},
     PieceEffect::HardDrop},
    {"button 4 held with the stick down only drops one row",
     {Centre, Centre, button(4)},
     {Centre, Down, button(4)},
     PieceEffect::SoftDrop},
    {"button 4 alone does nothing", {Centre, Centre, 0}, {Centre, Centre, button(4)}, PieceEffect::None},
    {"stick left moves left", {Centre, Centre, 0}, {Left, Centre, 0}, PieceEffect::MoveLeft},
    {"stick right moves right", {Centre, Centre, 0}, {Right, Centre, 0}, PieceEffect::MoveRight},
    {"stick down drops one row", {Centre, Centre, 0}, {Centre, Down, 0}, PieceEffect::SoftDrop},
    {"stick up drops hard", {Centre, Centre, 0}, {Centre, Up, 0}, PieceEffect::HardDrop},
    {"the dead zone's edges", {Centre, Centre, 0}, {16384, 49150, 0}, PieceEffect::None},
    {"just outside the dead zone", {Centre, Centre, 0}, {16383, Centre, 0}, PieceEffect::MoveLeft},
    {"a rotation button wins over the stick",
     {Centre, Centre, 0},
     {Left, Down, button(2)},
     PieceEffect::RotateRight},
    {"a slide button wins over a held slide",
     {Centre, Centre, button(4)},
     {Right, Centre, button(4) | button(5)},
     PieceEffect::SlideLeft},
};
} // namespace

// Each test begins in a running game, with the piece at its starting place.
class JoystickTest : public CGameTest {
protected:
    void SetUp() override {
        start();
        startPlaying();
    }
    // Hands the state straight to the game as joystick 1, so a test decides exactly how many polls
    // take place; the repeat tests depend on that count.
    void poll(const CPoll& p) {
        CJoystickState state;
        state.xPos = p.x;
        state.yPos = p.y;
        state.buttons = p.buttons;
        game->onJoystick(app(), 1, &state);
    }
    CPieceSnapshot now() const { return CPieceSnapshot::of(game->playField); }
};

TEST_F(JoystickTest, CommandsFollowTheRuleOrder) {
    for (const CRuleCase& c : ruleCases) {
        SCOPED_TRACE(c.name);
        // A fresh piece for each case, since a hard drop or a slide in the case before would
        // change where the next one starts.
        game->playField.reset();
        game->playField.applyPending();
        // The remembered poll must go too: a button left in joyButtons would count as held in the
        // next case, and an old stick position would hide a change.
        game->joyX = game->joyY = Centre;
        game->joyButtons = 0;
        poll(c.previous);
        // Taken after the previous poll, whose own effect must not count. In the case of button 1
        // held, that first poll does rotate the piece, and only the second is expected to do
        // nothing.
        const CPieceSnapshot before = now();
        poll(c.poll);
        EXPECT_EQ(effectBetween(before, now()), c.expected);
    }
}

TEST_F(JoystickTest, SettingButtonsCycleWithoutSavingAndSendNone) {
    poll({Left, Centre, button(8) | button(1)});
    EXPECT_EQ(game->nextMode, 1);
    EXPECT_EQ(game->playField.x, 4); // neither the rotation nor the stick acted
    EXPECT_EQ(game->playField.rotation, 0);
    poll({Centre, Centre, 0});
    poll({Centre, Centre, button(3)});
    EXPECT_EQ(game->cellStyle, 1);
    // Button 3 is still down here; a setting button acts when newly pressed, whatever else is
    // held.
    poll({Centre, Centre, button(3) | button(7)});
    EXPECT_EQ(game->shadowMode, 1);
    // The keys write the file after each change of a setting, the joystick buttons do not.
    EXPECT_EQ(readFile("hi-score.dat"), "");
}

TEST_F(JoystickTest, Buttons9And10PauseAndResumeOnlyWhenNewlyPressed) {
    poll({Centre, Centre, button(9)});
    EXPECT_EQ(game->gameState, GameState::Paused);
    EXPECT_EQ(ws.windowText(handle()), "Pause");
    poll({Centre, Centre, button(9)}); // still held
    // Other input changing beside the held button must not make it count as pressed again.
    poll({Left, Centre, button(9) | button(1)});
    EXPECT_EQ(game->gameState, GameState::Paused);
    poll({Centre, Centre, 0});
    poll({Centre, Centre, button(10)});
    EXPECT_EQ(game->gameState, GameState::Playing);
    // The timer, stopped by the pause, is back at the interval of play.
    EXPECT_EQ(gameTimer(), 500U);
}

TEST_F(JoystickTest, AHeldStickActsOnceThenWaitsFourPollsThenRepeats) {
    std::vector<std::int32_t> columns;
    for (int n = 0; n < 8; ++n) {
        poll({Left, Centre, 0});
        columns.push_back(game->playField.x);
    }
    // From column 4 the first poll moves to 3, polls 2 to 5 are held back, and polls 6 and 7 move
    // to 2 and 1. Poll 8 stays at 1, the column where a slide to the left also ends in the
    // scripted session.
    EXPECT_EQ(columns, (std::vector<std::int32_t>{3, 3, 3, 3, 3, 2, 1, 1}));

    // A new position acts at once and starts the wait again.
    poll({Right, Centre, 0});
    EXPECT_EQ(game->playField.x, 2);
    poll({Right, Centre, 0});
    EXPECT_EQ(game->playField.x, 2);
}

TEST_F(JoystickTest, TheRepeatCountsEachAxisOnItsOwn) {
    poll({Left, Centre, 0});
    poll({Left, Down, 0}); // Y changed: acts; X held back
    EXPECT_EQ(game->playField.x, 3);
    EXPECT_EQ(game->playField.y, 2);
    // X has been held for one poll, while Y has only just changed and starts from 0.
    EXPECT_EQ(game->joyRepeatX, 1U);
    EXPECT_EQ(game->joyRepeatY, 0U);
}

TEST_F(JoystickTest, OnTheTitleEveryNotificationStartsAGameAndWhileEndingNothing) {
    dropUntilGameOver();
    for (GameState state : {GameState::GameOver, GameState::Greying, GameState::Result}) {
        game->gameState = state;
        // Button 9, button 1 and the stick would each do something in play, so an unchanged state
        // shows that the poll was ignored.
        poll({Left, Centre, button(9) | button(1)});
        EXPECT_EQ(game->gameState, state);
    }
    // The timer call in the Result state shows the result box and returns to the title, without
    // waiting through the greying.
    game->gameState = GameState::Result;
    game->onTimer(app());
    ASSERT_EQ(game->gameState, GameState::Title);
    // No button and a centred stick are enough: on the title the poll itself starts the game, not
    // what it contains.
    poll({Centre, Centre, 0}); // the release notice
    EXPECT_EQ(game->gameState, GameState::Playing);
    EXPECT_EQ(musicCalls.back(), "restart");
}
