#include <algorithm>
#include <cstdlib>

#include "diag/DebugOverlay.h"
#include "engine/InputBindings.h"
#include "engine/KeyCodes.h"
#include "game/GameMain.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"

// The engine binds keys by the codes the window system reports (engine/KeyCodes.h, which may
// not include the platform): the two tables must agree code for code.
namespace {
constexpr bool sameCode(std::uint32_t engine, std::int32_t system) {
    return system >= 0 && engine == static_cast<std::uint32_t>(system);
}
static_assert(sameCode(key_code::Backspace, platform::VK_BACK) && sameCode(key_code::Tab, platform::VK_TAB) &&
              sameCode(key_code::Enter, platform::VK_RETURN) &&
              sameCode(key_code::Escape, platform::VK_ESCAPE) &&
              sameCode(key_code::Space, platform::VK_SPACE));
static_assert(sameCode(key_code::Left, platform::VK_LEFT) && sameCode(key_code::Up, platform::VK_UP) &&
              sameCode(key_code::Right, platform::VK_RIGHT) && sameCode(key_code::Down, platform::VK_DOWN) &&
              sameCode(key_code::Insert, platform::VK_INSERT) &&
              sameCode(key_code::Delete, platform::VK_DELETE));
constexpr bool digitRowAgrees() {
    const std::uint32_t digits[] = {key_code::Digit1, key_code::Digit2, key_code::Digit3,
                                    key_code::Digit4, key_code::Digit5, key_code::Digit6,
                                    key_code::Digit7, key_code::Digit8, key_code::Digit9};
    for (std::int32_t i = 0; i < 9; ++i) {
        if (!sameCode(digits[i], platform::VK_0 + 1 + i)) {
            return false;
        }
    }
    return true;
}
static_assert(digitRowAgrees());
static_assert(sameCode(key_code::A, platform::VK_A) && sameCode(key_code::C, platform::VK_A + 2) &&
              sameCode(key_code::D, platform::VK_A + 3) && sameCode(key_code::E, platform::VK_A + 4) &&
              sameCode(key_code::O, platform::VK_A + 14) && sameCode(key_code::P, platform::VK_A + 15) &&
              sameCode(key_code::Q, platform::VK_A + 16) && sameCode(key_code::R, platform::VK_A + 17) &&
              sameCode(key_code::S, platform::VK_A + 18) && sameCode(key_code::T, platform::VK_A + 19) &&
              sameCode(key_code::X, platform::VK_A + 23) && sameCode(key_code::Z, platform::VK_A + 25));
static_assert(sameCode(key_modifier::Shift, platform::VK_SHIFT) &&
              sameCode(key_modifier::Control, platform::VK_CONTROL));
} // namespace

namespace {
using joystick_button::bit;
constexpr std::uint32_t PauseButtons = bit(joystick_button::Pause) | bit(joystick_button::PauseToo);

// Stick positions outside the dead zone 16384..49150 count as pushed.
constexpr std::uint32_t PushedLow = 16384;  // below: left or up
constexpr std::uint32_t PushedHigh = 49150; // above: right or down
// Polls for which an unchanged stick position is taken as centred after it first acted.
constexpr std::uint32_t RepeatDelayPolls = 5;

// A press and release closer than this (in |dx| + |dy| pixels) is a click.
constexpr std::int32_t ClickDistance = 6;

// Drag gestures, as shares of the client size with a least number of pixels: a flick is one
// stroke between two mouse moves, a step is travel summed over the drag.
constexpr std::int32_t FlickXDivisor = 10;
constexpr std::int32_t FlickXLeast = 3;
constexpr std::int32_t FlickDownDivisor = 40;
constexpr std::int32_t FlickDownLeast = 2;
constexpr std::int32_t FlickUpDivisor = 90;
constexpr std::int32_t FlickUpLeast = 3;
constexpr std::int32_t StepXDivisor = 30;
constexpr std::int32_t StepYDivisor = 40;
constexpr std::int32_t StepLeast = 1;

// Clicks: the well's columns split into a left part, a middle band and a right part, and its
// rows into an upper and a lower half.
constexpr double MiddleBandLeft = 3.5;  // columns
constexpr double MiddleBandRight = 6.5; // columns
constexpr std::int32_t UpperHalfRows = CPlayField::VisibleRows / 2;

bool modifierHeld(std::int32_t modifier) {
    return modifier == static_cast<std::int32_t>(key_modifier::Shift) ||
           modifier == static_cast<std::int32_t>(key_modifier::Control);
}

// One axis of the auto-repeat: a new position acts at once, then is held back for four polls,
// then acts on every poll.
std::uint32_t repeatedAxis(std::uint32_t position, std::uint32_t& previous, std::uint32_t& repeat) {
    std::uint32_t value = position;
    if (position == previous) {
        ++repeat;
        if (repeat < RepeatDelayPolls) {
            value = platform::JoystickPosCentre;
        }
    } else {
        repeat = 0;
    }
    previous = position;
    return value;
}
} // namespace

void CGameMain::onKeyDown(CAppWindow* app, std::int32_t virtualKey, std::int32_t modifier) {
    const auto key = static_cast<std::uint32_t>(virtualKey);
    const auto mod = static_cast<std::uint32_t>(modifier);

    // The keys that work in every state.
    if (overlay != nullptr && overlay->showStatus) {
        overlay->logKey(key, mod);
    }
    if (keys->isToggleKeyLog(key, mod) && overlay != nullptr) {
        overlay->showStatus = !overlay->showStatus;
    }
    if (keys->isToggleSysInfo(key, mod) && overlay != nullptr) {
        overlay->showInfo = !overlay->showInfo;
    }
    if (isBoundTo(InputAction::CycleFrameStyle, key, mod)) {
        app->cycleFrameStyle();
        return;
    }
    if (keys->isQuit(key, mod)) {
        app->close();
        return;
    }
    if (keys->isClearBest(key, mod)) {
        // Nothing is saved here: the file comes back with the next save, holding the zeros.
        deleteParamFile();
        bestLines = 0;
        bestQuads = 0;
        return;
    }

    switch (gameState) {
    case GameState::Title:
        if (!modifierHeld(modifier)) {
            startGame(app);
        }
        break;
    case GameState::Playing: {
        if (keys->isPause(key, mod)) {
            pauseGame(app);
            return;
        }
        FieldCommand command = FieldCommand::None;
        if (keys->isCycleNextMode(key, mod)) {
            cycleSetting(nextMode);
            saveSettings();
        } else if (keys->isCycleCellStyle(key, mod)) {
            cycleSetting(cellStyle);
            saveSettings();
        } else if (keys->isCycleShadowMode(key, mod)) {
            cycleSetting(shadowMode);
            saveSettings();
        } else if (keys->isMoveLeft(key, mod)) {
            command = FieldCommand::MoveLeft;
        } else if (keys->isMoveRight(key, mod)) {
            command = FieldCommand::MoveRight;
        } else if (keys->isSoftDrop(key, mod)) {
            command = FieldCommand::SoftDrop;
        } else if (keys->isRotateLeft(key, mod)) {
            command = FieldCommand::RotateLeft;
        } else if (keys->isRotateRight(key, mod)) {
            command = FieldCommand::RotateRight;
        } else if (keys->isSlideLeft(key, mod)) {
            command = FieldCommand::SlideLeft;
        } else if (keys->isSlideRight(key, mod)) {
            command = FieldCommand::SlideRight;
        } else if (keys->isHardDrop(key, mod)) {
            command = FieldCommand::HardDrop;
        }
        // Even an unbound key sends None: a frame, and the drop guard cleared.
        sendCommand(app, command);
        break;
    }
    case GameState::Paused:
        if (keys->isPause(key, mod)) {
            resumeGame(app);
        }
        break;
    case GameState::GameOver:
    case GameState::Greying:
    case GameState::Result:
        break;
    }
}

// Releasing any key clears the drop guard.
void CGameMain::onKeyUp(CAppWindow* /*app*/, std::int32_t /*virtualKey*/, std::int32_t /*modifier*/) {
    playField.command(FieldCommand::None);
}

void CGameMain::onMouseDown(CAppWindow* /*app*/, platform::Point* point, std::int32_t button) {
    if (gameState != GameState::Playing || (button != 1 && button != 2)) {
        return;
    }
    playField.command(FieldCommand::None);
    dragging = true;
    pressPoint = *point;
    lastPoint = *point;
}

// A quick stroke down drops hard, a quick stroke sideways slides to the wall, one quick stroke up
// per drag rotates (clockwise with the left button, counter-clockwise with the right); slow travel
// moves one column per stepX pixels and drops one row per stepY pixels.
void CGameMain::onMouseMove(CAppWindow* app, platform::Point* point, platform::WParam keyFlags) {
    if (gameState != GameState::Playing || !dragging) {
        return;
    }
    if (overlay != nullptr && overlay->showStatus) {
        overlay->noteEvent();
    }
    const std::int32_t dx = point->x - lastPoint.x;
    const std::int32_t dy = point->y - lastPoint.y;
    dragAccX += dx;
    dragAccY += dy;

    const platform::Size client = app->getClientSize();
    const std::int32_t flickX = std::max(client.width / FlickXDivisor, FlickXLeast);
    const std::int32_t flickDown = std::max(client.height / FlickDownDivisor, FlickDownLeast);
    const std::int32_t flickUp = std::max(client.height / FlickUpDivisor, FlickUpLeast);
    const std::int32_t stepX = std::max(client.width / StepXDivisor, StepLeast);
    const std::int32_t stepY = std::max(client.height / StepYDivisor, StepLeast);

    bool hasCommand = true;
    FieldCommand command = FieldCommand::None;
    if (dy >= flickDown) {
        command = FieldCommand::HardDrop;
    } else if (dx <= -flickX) {
        command = FieldCommand::SlideLeft;
        gestureUsed = true;
    } else if (dx >= flickX) {
        command = FieldCommand::SlideRight;
        gestureUsed = true;
    } else if (dy <= -flickUp) {
        if (!gestureUsed && keyFlags == platform::MK_LBUTTON) {
            command = FieldCommand::RotateRight;
        } else if (!gestureUsed && keyFlags == platform::MK_RBUTTON) {
            command = FieldCommand::RotateLeft;
        } else {
            hasCommand = false;
        }
        gestureUsed = true;
    } else if (dragAccY > stepY) {
        command = FieldCommand::SoftDrop;
        dragAccY -= stepY;
    } else if (dragAccX < -stepX && std::abs(dy) < std::abs(dx)) {
        command = FieldCommand::MoveLeft;
        dragAccX += stepX;
        gestureUsed = true;
    } else if (dragAccX > stepX && std::abs(dy) < std::abs(dx)) {
        command = FieldCommand::MoveRight;
        dragAccX -= stepX;
        gestureUsed = true;
    } else {
        hasCommand = false;
    }

    const bool ended = hasCommand && playField.command(command);
    lastPoint = *point;
    if (!ended) {
        playField.applyPending();
    }
    app->redraw();
}

// Clicks on the well: the left third moves left, the right third right, the middle band rotates
// (upper half) or drops one row (lower half); the right button rotates clockwise in the upper
// middle.
void CGameMain::onMouseUp(CAppWindow* app, platform::Point* point, std::int32_t button) {
    if (gameState == GameState::Title) {
        onKeyDown(app, 0, 0);
        return;
    }
    if (gameState != GameState::Playing) {
        return;
    }
    const bool click =
        dragging && std::abs(point->x - pressPoint.x) + std::abs(point->y - pressPoint.y) < ClickDistance;
    if (click) {
        const double x = point->x;
        const double cw = cellWidth;
        const bool middleBand = x >= MiddleBandLeft * cw && x < MiddleBandRight * cw;
        const bool upperHalf = point->y >= 0 && point->y < UpperHalfRows * cellHeight;
        if (button == mouse_button::Left) {
            bool hasCommand = true;
            FieldCommand command = FieldCommand::None;
            if (x >= 0 && x < MiddleBandLeft * cw) {
                command = FieldCommand::MoveLeft;
            } else if (middleBand && upperHalf) {
                command = FieldCommand::RotateLeft;
                hasCommand = !gestureUsed;
            } else if (middleBand) {
                command = FieldCommand::SoftDrop;
            } else if (x >= MiddleBandRight * cw && x < CPlayField::VisibleCols * cw) {
                command = FieldCommand::MoveRight;
            } else {
                hasCommand = false;
            }
            if (hasCommand) {
                sendCommand(app, command);
            } else {
                playField.applyPending();
                app->redraw();
            }
        } else if (button == mouse_button::Right && middleBand && upperHalf && !gestureUsed) {
            sendCommand(app, FieldCommand::RotateRight);
        }
    }
    dragging = false;
    gestureUsed = false;
    dragAccX = 0;
    dragAccY = 0;
}

void CGameMain::onJoystick(CAppWindow* app, std::int32_t /*active*/, platform::CJoystickState* record) {
    const std::uint32_t x = repeatedAxis(record->xPos, joyX, joyRepeatX);
    const std::uint32_t y = repeatedAxis(record->yPos, joyY, joyRepeatY);
    const std::uint32_t held = record->buttons;
    const std::uint32_t pressed = held & ~joyButtons;
    joyButtons = held;

    switch (gameState) {
    case GameState::Title:
        // Every notification starts a game, also the one for a release.
        onKeyDown(app, 0, 0);
        break;
    case GameState::Paused:
        if ((pressed & PauseButtons) != 0) {
            resumeGame(app);
        }
        break;
    case GameState::Playing: {
        if ((pressed & PauseButtons) != 0) {
            pauseGame(app);
            return;
        }
        const bool left = x < PushedLow;
        const bool right = x > PushedHigh;
        const bool up = y < PushedLow;
        const bool down = y > PushedHigh;
        const auto isPressed = [pressed](int button) { return (pressed & bit(button)) != 0; };
        const bool slideHeld = (held & bit(joystick_button::Slide)) != 0;

        // A setting cycled here is written at the next save, not at once.
        FieldCommand command = FieldCommand::None;
        if (isPressed(joystick_button::CycleNextMode)) {
            cycleSetting(nextMode);
        } else if (isPressed(joystick_button::CycleCellStyle)) {
            cycleSetting(cellStyle);
        } else if (isPressed(joystick_button::CycleShadowMode)) {
            cycleSetting(shadowMode);
        } else if (isPressed(joystick_button::RotateLeft)) {
            command = FieldCommand::RotateLeft;
        } else if (isPressed(joystick_button::RotateRight)) {
            command = FieldCommand::RotateRight;
        } else if (isPressed(joystick_button::SlideLeft) || (slideHeld && left)) {
            command = FieldCommand::SlideLeft;
        } else if (isPressed(joystick_button::SlideRight) || (slideHeld && right)) {
            command = FieldCommand::SlideRight;
        } else if (isPressed(joystick_button::Slide) && down) { // NOLINT(bugprone-branch-clone)
            // The same command as "up" below, asked before the moves: the order is the rule.
            command = FieldCommand::HardDrop;
        } else if (left) {
            command = FieldCommand::MoveLeft;
        } else if (right) {
            command = FieldCommand::MoveRight;
        } else if (down) {
            command = FieldCommand::SoftDrop;
        } else if (up) {
            command = FieldCommand::HardDrop;
        }
        sendCommand(app, command);
        break;
    }
    case GameState::GameOver:
    case GameState::Greying:
    case GameState::Result:
        break;
    }
}
