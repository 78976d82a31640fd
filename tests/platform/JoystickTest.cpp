/*
 * Drives CJoystick with SDL virtual devices and checks the record it fills, its result codes and
 * its device count. A test plugs in a CVirtualStick, sets its controls through SDL and reads them
 * back through getPosition, so the two sides meet in SDL's process-wide joystick state. Joystick
 * input must be running before a stick is attached; in the fixture the CJoystick member sees to
 * that and outlives the sticks, which are locals of the test bodies. The axis mapping is tested
 * without a device.
 */
#include "platform/window/Joystick.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

using platform::CJoystick;
using platform::CJoystickState;
using platform::JoystickId1;
using platform::JoystickResult;

namespace {

// A virtual device standing in for a plugged-in joystick; pulled out again when
// destroyed. Needs joystick input started (a live CJoystick).
class CVirtualStick {
public:
    // If attaching or opening fails, handle stays null. The setters pass it on unchecked, so a
    // test asserts attached() before it uses them.
    CVirtualStick(int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
        if (index >= 0) {
            handle = SDL_JoystickOpen(index);
        }
    }
    ~CVirtualStick() { unplug(); }
    CVirtualStick(const CVirtualStick&) = delete;
    CVirtualStick& operator=(const CVirtualStick&) = delete;

    bool attached() const { return handle != nullptr; }

    void setAxis(int axis, std::int16_t value) { SDL_JoystickSetVirtualAxis(handle, axis, value); }
    void setButton(int button, bool down) { SDL_JoystickSetVirtualButton(handle, button, down ? 1 : 0); }
    void setHat(int hat, Uint8 value) { SDL_JoystickSetVirtualHat(handle, hat, value); }

    // Detaching takes a device index, which can shift as devices come and go, so the device is
    // looked up by its instance id. That id has to be read before the close, after which the
    // handle is invalid. Clearing handle makes a second call do nothing.
    void unplug() {
        if (handle == nullptr) {
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
        SDL_JoystickClose(handle);
        handle = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }

private:
    SDL_Joystick* handle = nullptr;
};

class JoystickTest : public testing::Test {
protected:
    void SetUp() override {
        // Every case here plugs its own device in as joystick 1.
        if (joystick.numDevices() != 0) {
            GTEST_SKIP() << "a real joystick is attached to this machine";
        }
    }

    // Reads into a fresh record, so nothing from an earlier read can show through. A wrong result
    // is reported but does not end the test.
    CJoystickState read(JoystickResult expected = JoystickResult::NoError) {
        CJoystickState state;
        EXPECT_EQ(joystick.getPosition(JoystickId1, state), expected);
        return state;
    }

    CJoystick joystick;
};

TEST(JoystickAxisMapping, EndsAndRestAreExactAndTheMappingNeverFallsBack) {
    EXPECT_EQ(platform::joystickAxisToPosition(-32768), 0u);
    EXPECT_EQ(platform::joystickAxisToPosition(0), 32767u);
    EXPECT_EQ(platform::joystickAxisToPosition(32767), 65535u);

    // The fixed points make the steps uneven. From -32768 to 0 there are 32768 steps for 32767
    // positions, so some step must stand still; from 0 to 32767 there are 32767 steps for 32768
    // positions, so some step must be 2. Hence the checks allow a step of 0 to 2.
    std::uint32_t previous = platform::joystickAxisToPosition(-32768);
    // The counter is wider than the axis value: a 16-bit one could not pass 32767 to end the loop.
    for (std::int32_t v = -32767; v <= 32767; ++v) {
        const std::uint32_t position = platform::joystickAxisToPosition(static_cast<std::int16_t>(v));
        ASSERT_GE(position, previous) << "at " << v;
        ASSERT_LE(position - previous, 2u) << "jump at " << v;
        previous = position;
    }
}

TEST_F(JoystickTest, NoDeviceGivesNoJoystickAndLeavesTheRecord) {
    EXPECT_EQ(joystick.numDevices(), 0u);

    CJoystickState state;
    state.xPos = 1;
    state.buttons = 0xABCD;
    EXPECT_EQ(joystick.getPosition(JoystickId1, state), JoystickResult::Unplugged);
    EXPECT_EQ(state.xPos, 1u);
    EXPECT_EQ(state.buttons, 0xABCDu);
}

TEST_F(JoystickTest, OnlyJoystickOneExists) {
    CVirtualStick stick(2, 4, 0);
    ASSERT_TRUE(stick.attached());
    CJoystickState state;
    // The stick is attached, so this refusal comes from the id and not from a missing device.
    EXPECT_EQ(joystick.getPosition(1, state), JoystickResult::InvalidParam);
    EXPECT_EQ(joystick.getPosition(JoystickId1, state), JoystickResult::NoError);
}

TEST_F(JoystickTest, AxesMapToPositionsWithYGrowingDownwards) {
    CVirtualStick stick(2, 4, 0);
    ASSERT_TRUE(stick.attached());
    EXPECT_EQ(joystick.numDevices(), 1u);

    struct CCase {
        std::int16_t x, y;
        std::uint32_t xPos, yPos;
    };
    const CCase cases[] = {
        {0, 0, 32767, 32767},      // at rest
        {-32768, 0, 0, 32767},     // full left
        {32767, 0, 65535, 32767},  // full right
        {0, -32768, 32767, 0},     // full up
        {0, 32767, 32767, 65535},  // full down
        {-32768, 32767, 0, 65535}, // the two axes are not swapped
        {0, 0, 32767, 32767},      // back at rest: values are fresh on every read
    };
    for (const CCase& c : cases) {
        stick.setAxis(0, c.x);
        stick.setAxis(1, c.y);
        const CJoystickState state = read();
        EXPECT_EQ(state.xPos, c.xPos) << "x " << c.x << ", y " << c.y;
        EXPECT_EQ(state.yPos, c.yPos) << "x " << c.x << ", y " << c.y;
    }
}

TEST_F(JoystickTest, ButtonsMapToBitsFromBitZero) {
    // More buttons than the mask holds: those past the 32nd are left out.
    CVirtualStick stick(2, 34, 0);
    ASSERT_TRUE(stick.attached());

    CJoystickState state = read();
    EXPECT_EQ(state.buttons, 0u);
    EXPECT_EQ(state.buttonNumber, 0u);

    stick.setButton(0, true);
    state = read();
    EXPECT_EQ(state.buttons, 0x1u);
    EXPECT_EQ(state.buttonNumber, 1u);

    stick.setButton(2, true);
    stick.setButton(31, true);
    stick.setButton(33, true);
    state = read();
    // Bits 0, 2 and 31 give 0x1 + 0x4 + 0x80000000. Four buttons are down but buttonNumber is 3:
    // it counts the held buttons that have a bit, and button 33 has none.
    EXPECT_EQ(state.buttons, 0x80000005u);
    EXPECT_EQ(state.buttonNumber, 3u);
    EXPECT_EQ(state.xPos, 32767u); // buttons leave the stick at rest
    EXPECT_EQ(state.yPos, 32767u);

    // Button 33 stays down, so the zero below also shows that it does not wrap round to bit 1.
    stick.setButton(0, false);
    stick.setButton(2, false);
    stick.setButton(31, false);
    state = read();
    EXPECT_EQ(state.buttons, 0u);
}

TEST_F(JoystickTest, MissingAxesReadCentredForXAndYAndZeroForTheRest) {
    CVirtualStick stick(1, 1, 0);
    ASSERT_TRUE(stick.attached());
    stick.setAxis(0, 32767);

    const CJoystickState state = read();
    EXPECT_EQ(state.xPos, 65535u);
    // A missing y axis reads the same as one at rest, not 0, which would mean full up.
    EXPECT_EQ(state.yPos, 32767u);
    EXPECT_EQ(state.zPos, 0u);
    EXPECT_EQ(state.rPos, 0u);
    EXPECT_EQ(state.uPos, 0u);
    EXPECT_EQ(state.vPos, 0u);
    EXPECT_EQ(state.pov, platform::JoystickPovCentred);
}

TEST_F(JoystickTest, ExtraAxesAndHatFillTheRestOfTheRecord) {
    CVirtualStick stick(6, 1, 1);
    ASSERT_TRUE(stick.attached());
    stick.setAxis(2, -32768);
    stick.setAxis(3, 32767);
    stick.setAxis(4, 0);
    stick.setAxis(5, -32768);

    const struct {
        Uint8 hat;
        std::uint32_t pov;
    } hats[] = {
        {SDL_HAT_CENTERED, platform::JoystickPovCentred},
        {SDL_HAT_UP, 0},
        {SDL_HAT_RIGHTUP, 4500},
        {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500},
        {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},
        {SDL_HAT_LEFT, 27000},
        {SDL_HAT_LEFTUP, 31500},
    };
    // Axes 2 to 5 land in z, r, u and v. The hat angle runs clockwise from up in hundredths of a
    // degree, so right, a quarter turn, is 9000. The axes are checked again at each hat position,
    // as moving the hat must not disturb them.
    for (const auto& h : hats) {
        stick.setHat(0, h.hat);
        const CJoystickState state = read();
        EXPECT_EQ(state.pov, h.pov) << "hat " << int(h.hat);
        EXPECT_EQ(state.zPos, 0u);
        EXPECT_EQ(state.rPos, 65535u);
        EXPECT_EQ(state.uPos, 32767u);
        EXPECT_EQ(state.vPos, 0u);
    }
}

TEST_F(JoystickTest, ReadKeepsTheCallersSizeAndFlags) {
    CVirtualStick stick(2, 1, 0);
    ASSERT_TRUE(stick.attached());
    CJoystickState state;
    state.size = 52;
    state.flags = platform::JoystickReturnAll;
    // Called directly because read() would use a record of its own.
    ASSERT_EQ(joystick.getPosition(JoystickId1, state), JoystickResult::NoError);
    EXPECT_EQ(state.size, 52u);
    EXPECT_EQ(state.flags, platform::JoystickReturnAll);
}

TEST_F(JoystickTest, DevicePluggedInLaterIsFoundAndAReplugIsFoundAgain) {
    read(JoystickResult::Unplugged);

    {
        CVirtualStick stick(2, 2, 0);
        ASSERT_TRUE(stick.attached());
        stick.setAxis(0, -32768);
        stick.setButton(1, true);
        EXPECT_EQ(joystick.numDevices(), 1u);
        const CJoystickState state = read();
        EXPECT_EQ(state.xPos, 0u);
        EXPECT_EQ(state.buttons, 0x2u);
    }

    // Pulled out: nothing to read, and the count says so.
    EXPECT_EQ(joystick.numDevices(), 0u);
    read(JoystickResult::Unplugged);

    // A new device, which the same CJoystick must pick up after losing the first. Centred x and no
    // buttons show that nothing of the first stick's full left and button 1 is left over.
    CVirtualStick again(2, 2, 0);
    ASSERT_TRUE(again.attached());
    again.setAxis(1, 32767);
    const CJoystickState state = read();
    EXPECT_EQ(state.xPos, 32767u);
    EXPECT_EQ(state.yPos, 65535u);
    EXPECT_EQ(state.buttons, 0u);
}

// Not a fixture test: the fixture's own CJoystick would keep input running and the final check for
// 0 could not hold.
TEST(JoystickLifetime, InputStaysUpUntilTheLastOwnerIsGone) {
    {
        CJoystick first;
        { CJoystick second; }
        // The second owner's end does not stop input for the first.
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
        // Declared after first, so it is detached while joystick input is still up.
        CVirtualStick stick(2, 1, 0);
        ASSERT_TRUE(stick.attached());
        CJoystickState state;
        EXPECT_EQ(first.getPosition(JoystickId1, state), JoystickResult::NoError);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

} // namespace
