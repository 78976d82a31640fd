#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/DisplayVariable.h"

#include <string>
#include <vector>

// One monitor of a test's screen: its place and size, in screen pixels.
struct CMonitorPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A private Xorg server with several monitors, for tests that need monitors
// as a real desktop has them (Xvfb's screens all stand at 0,0 for SDL). It
// uses the dummy video driver, no input devices and no real hardware, with its
// own configuration and log in a scratch directory; the monitors are RandR
// outputs placed with xrandr. Needs root, as CI runs. Stopped by its process
// id when the object goes. While it runs, DISPLAY names it.
class CXorgServer {
public:
    CXorgServer() = default;
    ~CXorgServer();
    CXorgServer(const CXorgServer&) = delete;
    CXorgServer& operator=(const CXorgServer&) = delete;

    // Starts the server with those monitors, the first one primary, each of a
    // size among the dummy driver's modes (1280x1024, 1024x768, 800x600 and
    // others). False, with reason() saying why, when it does not come up.
    bool start(const std::vector<CMonitorPlace>& monitors);
    void stop();

    const std::string& display() const { return displayName; }
    const std::string& reason() const { return failure; }

private:
    bool writeConfiguration(const std::vector<CMonitorPlace>& monitors);
    bool placeMonitors(const std::vector<CMonitorPlace>& monitors);

    CChildProcess server;
    std::string directory;
    std::string displayName;
    std::string failure;
    CDisplayVariable displayVariable;
};
