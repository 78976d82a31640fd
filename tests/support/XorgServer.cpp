/*
 * Brings up a private Xorg process on the dummy driver and arranges its outputs as the monitors a
 * test asks for. start() makes a scratch directory, writes the configuration there, launches the
 * server, points DISPLAY at it and then lays out the outputs through xrandr. A step that fails
 * leaves its message in failure and returns false without tidying up; stop(), which the destructor
 * also calls, does the tidying.
 */
#include "tests/support/XorgServer.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/XTools.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr int StartTimeoutMs = 15000;
// How long the server is given to end once asked.
constexpr int ServerGraceMs = 2000;

// The dummy driver's outputs are named DUMMY0, DUMMY1 and so on.
std::string outputName(std::size_t index) {
    return "DUMMY" + std::to_string(index);
}

// xrandr picks a mode by its name, 1024x768 for that size, so a size without a mode of that name
// cannot be placed.
std::string modeName(const CMonitorPlace& m) {
    return std::to_string(m.width) + "x" + std::to_string(m.height);
}

} // namespace

CXorgServer::~CXorgServer() {
    stop();
}

bool CXorgServer::start(const std::vector<CMonitorPlace>& monitors) {
    if (monitors.empty()) {
        failure = "no monitors asked for";
        return false;
    }
    // Taken before DISPLAY is changed, so that stop() has the caller's value to put back.
    displayVariable.remember();
    char scratch[] = "/tmp/vk-xorg-XXXXXX";
    if (mkdtemp(scratch) == nullptr) {
        failure = "cannot make a scratch directory";
        return false;
    }
    directory = scratch;
    if (!writeConfiguration(monitors)) {
        return false;
    }
    // Only our configuration: no system configuration directory, no input
    // devices, no virtual terminal.
    displayName = startDisplayServer({"Xorg", "-config", directory + "/xorg.conf", "-configdir",
                                      directory + "/conf.d", "-logfile", directory + "/Xorg.log", "-nolisten",
                                      "tcp", "-noreset", "-novtswitch", "-sharevts"},
                                     server, StartTimeoutMs);
    // The log lies in the scratch directory, so its error lines, marked (EE), are copied into the
    // message now, before stop() deletes them.
    if (displayName.empty()) {
        std::ifstream log(directory + "/Xorg.log");
        std::string line;
        std::string errors;
        while (std::getline(log, line)) {
            if (line.find("(EE)") != std::string::npos) {
                errors += line + "\n";
            }
        }
        failure = "Xorg with the dummy driver did not start (needs root and xserver-xorg-video-dummy)" +
                  (errors.empty() ? std::string() : ":\n" + errors);
        return false;
    }
    // xrandr finds its server through DISPLAY, so this must come before placeMonitors().
    displayVariable.point(displayName);
    return placeMonitors(monitors);
}

bool CXorgServer::writeConfiguration(const std::vector<CMonitorPlace>& monitors) {
    int width = 0;
    int height = 0;
    // The screen must reach the farthest right and bottom edges: 1280x1024 at 0,0 beside 1024x768
    // at 1280,0 needs 2304x1024.
    for (const CMonitorPlace& m : monitors) {
        width = std::max(width, m.x + m.width);
        height = std::max(height, m.y + m.height);
    }
    std::error_code error;
    std::filesystem::create_directory(directory + "/conf.d", error);
    std::ofstream out(directory + "/xorg.conf");
    out << "Section \"ServerFlags\"\n"
           "  Option \"AutoAddDevices\" \"false\"\n"
           "  Option \"AutoAddGPU\" \"false\"\n"
           "  Option \"DontVTSwitch\" \"true\"\n"
           "EndSection\n"
           "Section \"Device\"\n"
           "  Identifier \"card\"\n"
           "  Driver \"dummy\"\n"
           "  VideoRam 256000\n"
           "EndSection\n"
           "Section \"Monitor\"\n"
           "  Identifier \"monitor\"\n"
           "  HorizSync 5.0-1000.0\n"
           "  VertRefresh 5.0-200.0\n"
           "EndSection\n"
           "Section \"Screen\"\n"
           "  Identifier \"screen\"\n"
           "  Device \"card\"\n"
           "  Monitor \"monitor\"\n"
           "  DefaultDepth 24\n"
           "  SubSection \"Display\"\n"
           "    Depth 24\n"
           "    Virtual "
        << width << " " << height
        << "\n"
           "  EndSubSection\n"
           "EndSection\n";
    if (!out) {
        failure = "cannot write the Xorg configuration";
        return false;
    }
    return true;
}

// The first output has every mode; the others get theirs added, then all are
// placed in one request.
bool CXorgServer::placeMonitors(const std::vector<CMonitorPlace>& monitors) {
    std::string place = "xrandr";
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const CMonitorPlace& m = monitors[i];
        if (i > 0) {
            runCommand("xrandr --addmode " + outputName(i) + " " + modeName(m) + " 2>&1");
        }
        place += " --output " + outputName(i) + " --mode " + modeName(m) + " --pos " + std::to_string(m.x) +
                 "x" + std::to_string(m.y) + (i == 0 ? " --primary" : "");
    }
    // runCommand() gives back text and no exit status, so success is judged by the monitor count
    // in the listing; 2>&1 keeps xrandr's complaint for the message.
    const std::string placed = runCommand(place + " 2>&1");
    const std::string listed = runCommand("xrandr --listmonitors");
    if (listed.find("Monitors: " + std::to_string(monitors.size())) == std::string::npos) {
        failure = "xrandr could not place the monitors: " + placed + listed;
        return false;
    }
    return true;
}

// Ends the server before removing the directory that holds its log and configuration. A second
// call, such as the destructor's after an explicit stop(), finds directory empty and removes
// nothing; failure is kept, so reason() still answers.
void CXorgServer::stop() {
    server.stop(ServerGraceMs);
    displayVariable.restore();
    displayName.clear();
    if (!directory.empty()) {
        std::error_code error;
        std::filesystem::remove_all(directory, error);
        directory.clear();
    }
}
