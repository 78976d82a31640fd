/*
 * Turns the window's listener calls into text that tests can compare, and builds the window they
 * run on. Each handler first records its call, in events or, for draw and onMessage, in lists of
 * their own, and then runs the test's script if there is one; calls that a script sets off are
 * therefore recorded after the call they came from. A test sets its scripts first and then calls
 * createWindow, which hands the listener to the window.
 */
#include "ShellFixture.h"

#include <sstream>

using namespace platform;

namespace {
// Joins the name and the numbers with single blanks, as in "onMouseDown 10 20 1". long long takes
// signed coordinates and unsigned joystick values alike without changing them.
std::string text(std::initializer_list<long long> values, const std::string& name) {
    std::ostringstream out;
    out << name;
    for (long long v : values) {
        out << ' ' << v;
    }
    return out.str();
}
} // namespace

void CRecordingListener::init(CAppWindow* app, CWindowSettings* settings) {
    events.push_back("init");
    if (onInit) {
        onInit(app, settings);
    }
}

void CRecordingListener::draw(CAppWindow* app, CDrawContext* dc) {
    ++drawCount;
    drawContexts.push_back(dc);
    // A script replaces the fill altogether; with no script and no surface nothing is drawn.
    if (onDraw) {
        onDraw(app, dc);
    } else if (dc->surface() != nullptr) {
        dc->surface()->fill(drawColour);
    }
}

void CRecordingListener::onTimer(CAppWindow*) {
    events.push_back("onTimer");
}

void CRecordingListener::onKeyDown(CAppWindow*, std::int32_t key, std::int32_t modifier) {
    events.push_back(text({key, modifier}, "onKeyDown"));
}

void CRecordingListener::onKeyUp(CAppWindow*, std::int32_t key, std::int32_t modifier) {
    events.push_back(text({key, modifier}, "onKeyUp"));
}

void CRecordingListener::shutdown(CAppWindow* app) {
    events.push_back("shutdown");
    if (onShutdown) {
        onShutdown(app);
    }
}

void CRecordingListener::onMouseDown(CAppWindow*, Point* p, std::int32_t button) {
    events.push_back(text({p->x, p->y, button}, "onMouseDown"));
}

void CRecordingListener::onMouseMove(CAppWindow*, Point* p, WParam flags) {
    events.push_back(text({p->x, p->y, static_cast<long long>(flags)}, "onMouseMove"));
}

void CRecordingListener::onMouseUp(CAppWindow*, Point* p, std::int32_t button) {
    events.push_back(text({p->x, p->y, button}, "onMouseUp"));
}

void CRecordingListener::onSize(CAppWindow*, std::int32_t width, std::int32_t height) {
    events.push_back(text({width, height}, "onSize"));
}

void CRecordingListener::layout(CAppWindow* app, WParam edge, Point* topLeft, Size* client) {
    // The text is made before the script runs, so it shows the values offered and not those
    // onLayout writes through the pointers.
    events.push_back(text(
        {static_cast<long long>(edge), topLeft->x, topLeft->y, client->width, client->height}, "layout"));
    if (onLayout) {
        onLayout(app, topLeft, client);
    }
}

void CRecordingListener::onMinMaxInfo(CAppWindow*, Point* maxSize, Point* maxPosition, Point* minTrack,
                                      Point* maxTrack) {
    events.push_back("onMinMaxInfo");
    if (onLimits) {
        onLimits(maxSize, maxPosition, minTrack, maxTrack);
    }
}

bool CRecordingListener::onMaximize(CAppWindow*) {
    events.push_back("onMaximize");
    return maximizeAnswer;
}

bool CRecordingListener::onMinimize(CAppWindow*) {
    events.push_back("onMinimize");
    return minimizeAnswer;
}

void CRecordingListener::onJoystick(CAppWindow*, std::int32_t active, CJoystickState* record) {
    events.push_back(text({active, record->xPos, record->yPos, record->buttons}, "onJoystick"));
}

void CRecordingListener::onMessage(CAppWindow*, std::uint32_t message, WParam, LParam) {
    messages.push_back(message);
}

std::vector<std::string> CRecordingListener::eventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& e : events) {
        // rfind limited to position 0 tests only the start. The match is by characters, so
        // "onKeyDown 3" would find both "onKeyDown 32 0" and "onKeyDown 37 0".
        if (e.rfind(prefix, 0) == 0) {
            found.push_back(e);
        }
    }
    return found;
}

CShellTest::CShellTest(headless::CHeadlessConfig config) : ws(config) {}

bool CShellTest::createWindow() {
    if (!listener.onInit) {
        listener.onInit = [](CAppWindow*, CWindowSettings* s) {
            s->setSize(250, 500);
            s->setPosition(100, 100);
            s->setTimerInterval(500);
        };
    }
    window = std::make_unique<CProbeWindow>(&listener);
    return window->create(nullptr, SW_SHOWNORMAL);
}

Point CShellTest::clientOrigin() {
    const Rect outer = ws.getWindowRect(handle());
    const Size insets = ws.frameInsets(handle());
    // insets.width is the frame's thickness and insets.height the caption's: a corner at (100,
    // 100) with 4 and 19 gives (104, 123).
    return {outer.left + insets.width, outer.top + insets.width + insets.height};
}
