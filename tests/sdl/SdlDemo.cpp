// A small listener on the real window system, kept as a test program: it
// draws a frame into the back buffer, reacts to keys, the mouse, joystick 1 and
// its timer, and closes cleanly. It reports what it hears on standard output,
// one line per event, for the test that drives it.
//
// Keys: Tab cycles the frame style, M shows a message box, Shift+Q or Escape
// closes, J (with --virtual-joystick) pushes a virtual stick right while held.

#include "platform/draw/DrawContext.h"
#include "platform/os/DebugOutput.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/text/Font.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"
#include "shell/AppListener.h"
#include "shell/AppWindow.h"
#include "shell/WindowSettings.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace platform;

namespace {

// Runs the shell over SDL with a listener whose state is a few numbers: pointer, last key, tick
// count and whether the stick is pushed. main builds the window system, listener and window, then
// pumps messages until the quit message. Event callbacks update that state and ask for a redraw,
// and draw paints everything afresh from it. The test finds the window by this title and waits for
// exact output lines, so both must stay in step with it.
constexpr const char* DemoTitle = "Varnel Kodrax demo";
constexpr int Cell = 25; // sizes snap to whole cells, as the game's do
constexpr ColourRef Background = rgb(16, 24, 48);
constexpr ColourRef FrameColour = rgb(240, 200, 40);
constexpr ColourRef PointerColour = rgb(200, 60, 60);
constexpr ColourRef StickColour = rgb(60, 200, 90);
constexpr ColourRef TextColour = rgb(255, 255, 255);
// Compared for equality, because the modifier is one value and not a set of bits: the test hears
// 17 for Ctrl and 16 for Shift with Ctrl, so Ctrl+Shift+Q closes too.
constexpr std::int32_t ModifierShift = 16;

// Flushes each line because standard output into a pipe is buffered in blocks; otherwise the test
// could time out on a line already printed.
void report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A virtual joystick for tests that have no real one.
class CVirtualStick {
public:
    // Two axes, four buttons, no hats. If attaching fails, handle stays null and push does
    // nothing.
    CVirtualStick() {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        if (index >= 0) {
            handle = SDL_JoystickOpen(index);
        }
    }
    // Detaching takes a device index, which can shift as devices come and go, so the device is
    // looked up by instance id. The id is read first because closing invalidates the handle.
    ~CVirtualStick() {
        if (handle != nullptr) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
            SDL_JoystickClose(handle);
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                    SDL_JoystickDetachVirtual(i);
                }
            }
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // SDL axes run from -32768 to 32767 with 0 as the centre. The test hears full right as 65535
    // and the centre as 32767.
    void push(bool right) {
        if (handle != nullptr) {
            SDL_JoystickSetVirtualAxis(handle, 0, right ? 32767 : 0);
        }
    }

private:
    SDL_Joystick* handle = nullptr;
};

class CDemoListener : public CAppListener {
public:
    std::unique_ptr<CVirtualStick> stick;

    void init(CAppWindow*, CWindowSettings* settings) override {
        settings->setTitle(DemoTitle);
        settings->setSize(10 * Cell, 20 * Cell);
        settings->setTimerInterval(500);
        settings->setPosition(CAppWindow::PositionCentre, CAppWindow::PositionCentre);
        LogFont description;
        description.height = -12;
        description.faceName = "Arial";
        font = CFont::create(description);
    }

    void draw(CAppWindow* app, CDrawContext* dc) override {
        const Size size = app->getClientSize();
        dc->surface()->fill(Background);
        const CPen framePen(FrameColour);
        const CBrush none(Background);
        dc->selectPen(&framePen);
        dc->selectBrush(&none);
        dc->rectangle(0, 0, size.width, size.height);
        const CPen pointerPen(PointerColour);
        const CBrush pointerBrush(PointerColour);
        dc->selectPen(&pointerPen);
        dc->selectBrush(&pointerBrush);
        // The right and bottom edges are exclusive, hence 3 and 4: pointer x 50 gives 47 to 54,
        // seven pixels centred on 50.
        dc->rectangle(pointer.x - 3, pointer.y - 3, pointer.x + 4, pointer.y + 4);
        if (joystickActive) {
            const CPen stickPen(StickColour);
            const CBrush stickBrush(StickColour);
            dc->selectPen(&stickPen);
            dc->selectBrush(&stickBrush);
            dc->rectangle(size.width - 20, 10, size.width - 10, 20);
        }
        if (font) {
            dc->selectFont(font.get());
            dc->setBackgroundMode(BackgroundMode::Transparent);
            dc->setTextColour(TextColour);
            dc->textOut(8, 8, "ticks " + std::to_string(ticks));
            dc->textOut(8, 24, "key " + std::to_string(lastKey));
        }
    }

    void onTimer(CAppWindow* app) override {
        ++ticks;
        app->redraw();
    }

    // Letters arrive as upper-case key codes with or without Shift: the test hears 65 for both.
    // The key line is printed before any line its action prints.
    void onKeyDown(CAppWindow* app, std::int32_t key, std::int32_t modifier) override {
        report("key down " + std::to_string(key) + " " + std::to_string(modifier));
        lastKey = key;
        if (key == VK_TAB) {
            app->cycleFrameStyle();
            report("frame " + std::to_string(app->getFrameStyle()));
        } else if ((key == 'Q' && modifier == ModifierShift) || key == VK_ESCAPE) {
            app->close();
            return;
        } else if (key == 'M') {
            // Blocks until the box is dismissed. On a termination signal the test expects "box
            // closed" first and "shutdown" after it.
            app->messageBox("A demo box\tfrom the demo\nsecond line", "Demo box");
            report("box closed");
        } else if (key == 'J' && stick) {
            stick->push(true);
        }
        app->redraw();
    }

    void onKeyUp(CAppWindow*, std::int32_t key, std::int32_t) override {
        if (key == 'J' && stick) {
            stick->push(false);
        }
    }

    void shutdown(CAppWindow*) override { report("shutdown"); }

    void onMouseDown(CAppWindow* app, Point* point, std::int32_t button) override {
        report("mouse down " + std::to_string(point->x) + " " + std::to_string(point->y) + " " +
               std::to_string(button));
        pointer = *point;
        app->redraw();
    }
    void onMouseMove(CAppWindow* app, Point* point, WParam) override {
        pointer = *point;
        app->redraw();
    }
    void onMouseUp(CAppWindow* app, Point* point, std::int32_t button) override {
        report("mouse up " + std::to_string(point->x) + " " + std::to_string(point->y) + " " +
               std::to_string(button));
        app->redraw();
    }

    void onSize(CAppWindow*, std::int32_t width, std::int32_t height) override {
        report("size " + std::to_string(width) + " " + std::to_string(height));
    }

    // Rounds each side to the nearest cell, at least one: 287 gives (287 + 12) / 25 = 11 cells,
    // 275 pixels. A width of 10 would round to 0 and is raised to 25.
    void layout(CAppWindow*, WParam, Point*, Size* clientSize) override {
        clientSize->width = std::max(Cell, (clientSize->width + Cell / 2) / Cell * Cell);
        clientSize->height = std::max(Cell, (clientSize->height + Cell / 2) / Cell * Cell);
    }

    void onMinMaxInfo(CAppWindow*, Point*, Point*, Point*, Point*) override {}
    bool onMaximize(CAppWindow*) override {
        report("maximise refused");
        return false;
    }
    bool onMinimize(CAppWindow*) override { return true; }

    void onJoystick(CAppWindow* app, std::int32_t active, CJoystickState* record) override {
        // Prints only when the stick turns active or inactive, so repeated calls for a held stick
        // add no lines.
        if ((active != 0) != joystickActive) {
            report("joystick " + std::to_string(active) + " " + std::to_string(record->xPos));
        }
        joystickActive = active != 0;
        app->redraw();
    }

    void onMessage(CAppWindow*, std::uint32_t, WParam, LParam) override {}

private:
    std::unique_ptr<CFont> font;
    int ticks = 0;
    std::int32_t lastKey = 0;
    // Outside the client area, so the marker (-13 to -6) stays hidden until the mouse first moves
    // or clicks.
    Point pointer{-10, -10};
    bool joystickActive = false;
};

} // namespace

int main(int argc, char** argv) {
    // Declaration order matters: locals are destroyed in reverse, so the listener's font and
    // virtual stick go while the window system still exists.
    sdl::CSdlWindowSystem system;
    CWindowSystemScope scope(system);
    CDemoListener listener;
    if (argc > 1 && std::strcmp(argv[1], "--virtual-joystick") == 0) {
        listener.stick = std::make_unique<CVirtualStick>();
    }
    auto* app = new CAppWindow(&listener);
    if (!app->create(nullptr, SW_SHOW)) {
        delete app;
        return -1;
    }
    report("ready");
    Message message;
    while (system.getMessage(message)) {
        system.translateMessage(message);
        system.dispatchMessage(message);
    }
    delete app;
    // The loop ended on the quit message, whose wParam carries the exit code; the test expects 0
    // after an orderly close.
    return static_cast<int>(message.wParam);
}
