// The window-system contract on the SDL backend, on a private Xvfb without a window manager
// whose desktop sets its own font resolution.
#include "WindowSystemContract.h"

#include "platform/sdl/SdlWindowSystem.h"
#include "tests/support/XServer.h"
#include "tests/support/XTools.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

namespace contract {
namespace {

// Not the default, so that the fallback answer is caught.
constexpr std::int32_t DesktopDpi = 120;

class CSdlBackend {
public:
    static constexpr bool Available = true;
    bool start(std::string& reason) {
        if (!server.start(false)) {
            reason = server.reason();
            return false;
        }
        const std::string path = "/tmp/vk-contract-resources-" + std::to_string(getpid());
        std::ofstream(path) << "Xft.dpi: " << DesktopDpi << "\n";
        runCommand("xrdb -merge " + path);
        std::remove(path.c_str());
        sdl = std::make_unique<platform::sdl::CSdlWindowSystem>();
        if (!sdl->openDisplay()) {
            reason = sdl->lastErrorText();
            return false;
        }
        return true;
    }
    platform::CWindowSystem& system() { return *sdl; }
    // Xvfb's one screen, 1024 x 768, all of it work area without a manager.
    std::vector<platform::MonitorInfo> expectedMonitors() { return {{{0, 0, 1024, 768}, {0, 0, 1024, 768}}}; }
    std::int32_t expectedFontResolution() { return DesktopDpi; }
    void letTimePass(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void beforeMessageBox() { closing = false; }
    // Return on the box, which has the keyboard focus, once.
    void closeMessageBox(const std::string&) {
        if (!closing) {
            closing = true;
            runCommand("xdotool key Return");
        }
    }

private:
    CXServer server;
    std::unique_ptr<platform::sdl::CSdlWindowSystem> sdl;
    bool closing = false;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(SdlContract, WindowSystemContract, CSdlBackend);

} // namespace contract
