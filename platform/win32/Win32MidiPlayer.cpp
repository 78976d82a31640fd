// Music through the MCI sequencer: the MIDI file is opened as a sequencer element and played
// with notification. The device posts its notice to a message-only window of the player's
// own, on the UI thread; the player hands it on to the sink only when it belongs to the play
// that is running (see CMciNoticeOrder). Plays the player cuts short are reported at once.
// Every command goes with its parameter block; the first failure of each command is told to
// the player with the system's own words for it. Soundfonts are not used: the system's MIDI
// output plays the song.
#include "platform/audio/MidiFileCheck.h"
#include "platform/audio/MidiPlayer.h"

#include <windows.h>
// (after windows.h, which it needs)
#include <mmsystem.h>

#include <cstdio>
#include <set>

#include "platform/audio/MciNoticeOrder.h"
#include "platform/os/PlayerNotice.h"
#include "platform/win32/Win32Winmm.h"

namespace platform {

namespace {
constexpr const char* NoticeWindowClass = "VarnelKodraxMusicNotices";
}

struct CMidiPlayer::CImpl {
    MciNotifySink sink;
    MCIDEVICEID device = 0;
    HWND noticeWindow = nullptr;
    std::string fileProblem;
    CMciNoticeOrder order;
    std::set<UINT> toldFailures; // commands whose failure the player has heard of

    // Sends one command; a failure is told once for each command.
    bool send(MCIDEVICEID target, UINT command, DWORD_PTR flags, void* parameters, const std::string& what) {
        const MCIERROR error =
            win32::mciCalls().sendCommand(target, command, flags, reinterpret_cast<DWORD_PTR>(parameters));
        if (error == 0) {
            return true;
        }
        if (toldFailures.insert(command).second) {
            char text[256] = {};
            if (win32::mciCalls().errorString(error, text, sizeof text) == 0 || text[0] == '\0') {
                snprintf(text, sizeof text, "MCI error %lu", static_cast<unsigned long>(error));
            }
            tellPlayer(NoticeKind::Music, "no music: the MIDI sequencer cannot " + what + ": " + text);
        }
        return false;
    }

    static LRESULT CALLBACK noticeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<CImpl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == MM_MCINOTIFY && self != nullptr) {
            if (self->order.deviceNotice(wParam) && self->sink) {
                self->sink(MM_MCINOTIFY, wParam, static_cast<LParam>(self->device));
            }
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    bool makeNoticeWindow() {
        HINSTANCE module = GetModuleHandleA(nullptr);
        WNDCLASSA description{};
        description.lpfnWndProc = &CImpl::noticeProc;
        description.hInstance = module;
        description.lpszClassName = NoticeWindowClass;
        RegisterClassA(&description); // fails harmlessly when another player registered it
        noticeWindow =
            CreateWindowExA(0, NoticeWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
        if (noticeWindow == nullptr) {
            return false;
        }
        SetWindowLongPtrA(noticeWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return true;
    }

    // Reports the running play as ended by the caller, once.
    void cut(WParam outcome) {
        if (order.cut() && sink) {
            sink(MM_MCINOTIFY, outcome, static_cast<LParam>(device));
        }
    }
};

CMidiPlayer::CMidiPlayer(MciNotifySink sink) : impl(std::make_unique<CImpl>()) {
    impl->sink = std::move(sink);
}

CMidiPlayer::CMidiPlayer(MciNotifySink sink, std::vector<std::string>) : CMidiPlayer(std::move(sink)) {}

CMidiPlayer::~CMidiPlayer() {
    close();
}

void CMidiPlayer::setNoticeSink(MciNotifySink sink) {
    impl->sink = std::move(sink);
}

bool CMidiPlayer::open(const std::string& path) {
    close();
    // The sequencer is handed only a whole MIDI file, so that what is wrong with one can be told.
    std::vector<std::uint8_t> song;
    impl->fileProblem = readMidiFile(path, song);
    if (!impl->fileProblem.empty()) {
        return false;
    }
    MCI_OPEN_PARMSA request{};
    request.lpstrDeviceType = "sequencer";
    request.lpstrElementName = path.c_str();
    if (!impl->send(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, &request, "open " + path)) {
        return false;
    }
    impl->device = request.wDeviceID;
    if (!impl->makeNoticeWindow()) {
        close();
        return false;
    }
    return true;
}

const std::string& CMidiPlayer::fileProblem() const {
    return impl->fileProblem;
}

void CMidiPlayer::playFromStart() {
    if (!isOpen()) {
        return;
    }
    impl->cut(MCI_NOTIFY_SUPERSEDED);
    MCI_SEEK_PARMS seek{};
    impl->send(impl->device, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, &seek, "go back to the start");
    MCI_PLAY_PARMS request{};
    request.dwCallback = reinterpret_cast<DWORD_PTR>(impl->noticeWindow);
    if (impl->send(impl->device, MCI_PLAY, MCI_NOTIFY, &request, "play")) {
        impl->order.started();
    }
}

void CMidiPlayer::stop() {
    if (!isOpen()) {
        return;
    }
    impl->cut(MCI_NOTIFY_ABORTED);
    MCI_GENERIC_PARMS request{};
    impl->send(impl->device, MCI_STOP, MCI_WAIT, &request, "stop");
}

void CMidiPlayer::close() {
    if (impl->device != 0) {
        impl->cut(MCI_NOTIFY_ABORTED);
        MCI_GENERIC_PARMS request{};
        impl->send(impl->device, MCI_CLOSE, MCI_WAIT, &request, "close");
        impl->device = 0;
    }
    if (impl->noticeWindow != nullptr) {
        DestroyWindow(impl->noticeWindow);
        impl->noticeWindow = nullptr;
    }
    impl->order.clear();
}

bool CMidiPlayer::isOpen() const {
    return impl->device != 0;
}

LParam CMidiPlayer::deviceId() const {
    return static_cast<LParam>(impl->device);
}

} // namespace platform
