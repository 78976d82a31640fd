// The music player's MCI commands through a stand-in for the system's MCI: every command with
// its parameter block, the notify window of each play, the end notice handed on, and a failed
// command told to the player once with the system's text for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/MidiPlayer.h"
#include "platform/os/PlayerNotice.h"
#include "platform/win32/Win32Winmm.h"

#include <windows.h>

using namespace platform;

namespace {

constexpr MCIDEVICEID Device = 9;

struct CCommand {
    MCIDEVICEID device;
    UINT message;
    DWORD_PTR flags;
    bool withBlock;
    DWORD_PTR callback; // of a play
    friend bool operator==(const CCommand&, const CCommand&) = default;
};

struct CFakeMci {
    static inline std::vector<CCommand> sent;
    static inline std::string deviceType;
    static inline std::string element;
    static inline UINT failing = 0; // the command that fails, 0 for none

    static MCIERROR WINAPI sendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR block) {
        CCommand command{device, message, flags, block != 0, 0};
        if (message == MCI_PLAY && block != 0) {
            command.callback = reinterpret_cast<MCI_PLAY_PARMS*>(block)->dwCallback;
        }
        sent.push_back(command);
        if (block == 0) {
            return MCIERR_NULL_PARAMETER_BLOCK; // as Wine answers
        }
        if (message == failing) {
            return MCIERR_SEQ_PORT_INUSE;
        }
        if (message == MCI_OPEN) {
            auto* open = reinterpret_cast<MCI_OPEN_PARMSA*>(block);
            deviceType = open->lpstrDeviceType;
            element = open->lpstrElementName;
            open->wDeviceID = Device;
        }
        return 0;
    }
};

class Win32Music : public ::testing::Test {
protected:
    void SetUp() override {
        system = win32::mciCalls();
        win32::mciCalls().sendCommand = &CFakeMci::sendCommand;
        CFakeMci::sent.clear();
        CFakeMci::failing = 0;
    }
    void TearDown() override { win32::mciCalls() = system; }

    // Dispatches what the thread's queue holds.
    static void pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
    }

    struct CNotice {
        std::uint32_t message;
        WParam outcome;
        LParam device;
        friend bool operator==(const CNotice&, const CNotice&) = default;
    };
    std::vector<CNotice> notices;
    CMidiPlayer player{[this](std::uint32_t message, WParam wParam, LParam lParam) {
        notices.push_back({message, wParam, lParam});
    }};
    win32::CMciCalls system{};
};

TEST_F(Win32Music, OpenPlayEndRestartAndCloseSendEveryCommandWithItsBlock) {
    ASSERT_TRUE(player.open(VK_BGM_PATH));
    EXPECT_EQ(CFakeMci::deviceType, "sequencer");
    EXPECT_EQ(CFakeMci::element, VK_BGM_PATH);

    player.playFromStart();
    ASSERT_EQ(CFakeMci::sent.size(), 3u);
    const DWORD_PTR window = CFakeMci::sent.back().callback;
    ASSERT_NE(window, 0u) << "a play names the window for its notice";
    EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(window)));

    // The end of the song: the device's notice comes through the window to the sink.
    PostMessageA(reinterpret_cast<HWND>(window), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, Device);
    pump();
    EXPECT_EQ(notices, (std::vector<CNotice>{{MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, Device}}));

    player.playFromStart();
    player.stop();
    player.close();
    pump();
    const std::vector<CCommand> expected{
        {0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, true, 0},
        {Device, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, true, 0},
        {Device, MCI_PLAY, MCI_NOTIFY, true, window},
        {Device, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, true, 0},
        {Device, MCI_PLAY, MCI_NOTIFY, true, window},
        {Device, MCI_STOP, MCI_WAIT, true, 0},
        {Device, MCI_CLOSE, MCI_WAIT, true, 0},
    };
    EXPECT_EQ(CFakeMci::sent, expected);
    // The stop cut the second play short, once.
    EXPECT_EQ(notices, (std::vector<CNotice>{{MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, Device},
                                             {MM_MCINOTIFY, MCI_NOTIFY_ABORTED, Device}}));
}

// Each failing command is told once, in the system's words; the game goes on without music.
TEST_F(Win32Music, AFailedCommandIsToldOnceWithTheSystemsText) {
    char reason[256] = {};
    ASSERT_TRUE(mciGetErrorStringA(MCIERR_SEQ_PORT_INUSE, reason, sizeof reason));
    CPlayerNoticeCapture told;
    CFakeMci::failing = MCI_PLAY;
    ASSERT_TRUE(player.open(VK_BGM_PATH));
    player.playFromStart();
    player.playFromStart();
    EXPECT_EQ(told.notices(),
              std::vector<std::string>{std::string("no music: the MIDI sequencer cannot play: ") + reason});
    player.close();

    CFakeMci::failing = MCI_OPEN;
    EXPECT_FALSE(player.open(VK_BGM_PATH));
    EXPECT_FALSE(player.isOpen());
    ASSERT_EQ(told.notices().size(), 2u);
    EXPECT_EQ(told.notices()[1],
              std::string("no music: the MIDI sequencer cannot open ") + VK_BGM_PATH + ": " + reason);
}

} // namespace
