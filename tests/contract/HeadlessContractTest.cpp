// The window-system contract on the in-memory backend, and on the template backend, whose
// answers are those of a system on which nothing is available.
#include "WindowSystemContract.h"

#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/template/TemplateWindowSystem.h"

namespace contract {
namespace {

// Two monitors side by side and a desktop font resolution other than the default, so that a
// backend answering the one-screen fallback or the default resolution is caught.
platform::headless::CHeadlessConfig contractConfig() {
    platform::headless::CHeadlessConfig config;
    config.monitors = {{{0, 0, 1024, 768}, {0, 0, 1024, 738}},
                       {{1024, 0, 2304, 1024}, {1024, 0, 2304, 1024}}};
    config.logicalPixelsPerInchY = 120;
    return config;
}

class CHeadlessBackend {
public:
    static constexpr bool Available = true;
    bool start(std::string&) { return true; }
    platform::CWindowSystem& system() { return headless; }
    std::vector<platform::MonitorInfo> expectedMonitors() { return contractConfig().monitors; }
    std::int32_t expectedFontResolution() { return contractConfig().logicalPixelsPerInchY; }
    void letTimePass(std::uint32_t ms) { headless.advanceClock(ms); }
    // The box stays open while the clock runs; it closes when the script returns.
    void beforeMessageBox() {
        headless.setMessageBoxScript(
            [](platform::headless::CHeadlessWindowSystem& system,
               const platform::headless::CMessageBoxRecord&) { system.runFor(200); });
    }
    void closeMessageBox(const std::string&) {}

private:
    platform::headless::CHeadlessWindowSystem headless{contractConfig()};
};

class CTemplateBackend {
public:
    static constexpr bool Available = false;
    bool start(std::string&) { return true; }
    platform::CWindowSystem& system() { return blank; }
    std::vector<platform::MonitorInfo> expectedMonitors() { return {}; }
    std::int32_t expectedFontResolution() { return 0; }
    void letTimePass(std::uint32_t) {}
    void beforeMessageBox() {}
    void closeMessageBox(const std::string&) {}

private:
    platform::CTemplateWindowSystem blank;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(HeadlessContract, WindowSystemContract, CHeadlessBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(TemplateContract, WindowSystemContract, CTemplateBackend);

} // namespace contract
