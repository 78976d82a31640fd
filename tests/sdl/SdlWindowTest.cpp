// Windows on a real X server: placement, frames, translucency and what the
// screen shows.

#include "SdlFixture.h"

#include "platform/draw/Surface.h"
#include "platform/window/ScreenInfo.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"

#include <cstdlib>

using namespace platform;

namespace {

// Unlike the two styles below, this one lacks WS_VISIBLE, which is why the cycling test calls
// showWindow after going back to it.
constexpr std::uint32_t NormalFrame = WS_OVERLAPPEDWINDOW;
// Differs from NoFrame by WS_THICKFRAME alone, which asks for the border without a caption.
constexpr std::uint32_t BorderFrame = WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME;
constexpr std::uint32_t NoFrame = WS_VISIBLE | WS_SYSMENU;
constexpr std::uint8_t InactiveAlpha = 180;

// The frame around the client area. The tests take side for the left, right and bottom edges
// alike, so an outer size is the client size plus 2 * side across and top + side down.
struct CInsets {
    int side;
    int top;
};

// Puts a client area at the origin and reads how far the outer rectangle reaches into the
// negative. A result with left -4 and top -24 means insets of 4 and 24. The 300 by 1 size plays no
// part, as right and bottom are not read.
CInsets insetsOf(CWindowSystem& ws, std::uint32_t style) {
    const Rect r = ws.adjustWindowRect(Rect{0, 0, 300, 1}, style, false, 0);
    return CInsets{-r.left, -r.top};
}

} // namespace

using SdlWindow = CSdlDisplayTest;

TEST_P(SdlWindow, ClientAreaHasTheAskedSizeWhereTheFrameIsPlaced) {
    // The position names the outer corner of the frame, while the size names the client area. The
    // client area is therefore expected at 100 + side and 80 + top, and getWindowRect gives back
    // 100 and 80.
    const WindowHandle window = makeWindow("placed", NormalFrame, 100, 80, 250, 500);
    ASSERT_NE(window, nullptr);
    const auto geometry = settledGeometry(xWindow("placed"));
    ASSERT_TRUE(geometry);
    const CInsets insets = insetsOf(*system, NormalFrame);

    EXPECT_EQ(geometry->width, 250);
    EXPECT_EQ(geometry->height, 500);
    EXPECT_EQ(geometry->x, 100 + insets.side);
    EXPECT_EQ(geometry->y, 80 + insets.top);
    EXPECT_EQ(system->getWindowRect(window).left, 100);
    EXPECT_EQ(system->getWindowRect(window).top, 80);

    // The insets are the manager's own frame, and none without a manager.
    const auto extents = frameExtents(xWindow("placed"));
    if (withManager()) {
        ASSERT_TRUE(extents);
        // _NET_FRAME_EXTENTS lists left, right, top and bottom in this order, so index 2 is the
        // top.
        EXPECT_EQ(insets.side, (*extents)[0]);
        EXPECT_EQ(insets.top, (*extents)[2]);
        EXPECT_GT(insets.top, 0);
    } else {
        EXPECT_EQ(insets.side, 0);
        EXPECT_EQ(insets.top, 0);
    }
}

TEST_P(SdlWindow, MovingAndResizingFromCodeReachTheScreenAndTheProcedure) {
    const WindowHandle window = makeWindow("moved", NormalFrame, 50, 60, 200, 300);
    ASSERT_NE(window, nullptr);
    const CInsets insets = insetsOf(*system, NormalFrame);
    // Drops the messages of the creation, so that the first WM_SIZE found below belongs to the
    // resize.
    seen.clear();

    // Here the size is that of the whole frame, unlike in makeWindow, so the insets are added to
    // reach a client area of 320 by 240.
    system->setWindowPos(window, nullptr, 300, 200, 320 + 2 * insets.side, 240 + insets.top + insets.side,
                         SWP_NOZORDER);
    const auto geometry = settledGeometry(xWindow("moved"));
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, 300 + insets.side);
    EXPECT_EQ(geometry->y, 200 + insets.top);
    EXPECT_EQ(geometry->width, 320);
    EXPECT_EQ(geometry->height, 240);

    const auto sizes = messagesOf(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    // WM_SIZE packs the client width into the low word and the height into the high word: 320 by
    // 240 is 0x00F00140.
    EXPECT_EQ(loWord(static_cast<std::uintptr_t>(sizes.front().lParam)), 320u);
    EXPECT_EQ(hiWord(static_cast<std::uintptr_t>(sizes.front().lParam)), 240u);
    EXPECT_EQ(system->getClientRect(window), (Rect{0, 0, 320, 240}));
}

TEST_P(SdlWindow, ScreenShowsTheCopiedBufferPixelForPixel) {
    const WindowHandle window = makeWindow("picture", NormalFrame, 120, 90, 250, 500);
    ASSERT_NE(window, nullptr);
    CSurface buffer(250, 500);
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 250; ++x) {
            // The colour changes with each step in x or y, so a picture shifted by one pixel is
            // noticed. The casts keep the low byte: at x 249, y 499 the colour is 249, 243, 168.
            buffer.setPixel(x, y,
                            pixelOf(rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                        static_cast<std::uint8_t>(x * 7 + y * 3))));
        }
    }
    // The window paints the buffer whenever it is asked to, as the shell does.
    onMessage = [&](WindowHandle w, std::uint32_t message, WParam, LParam) -> std::optional<LResult> {
        if (message != WM_PAINT) {
            return std::nullopt;
        }
        PaintInfo paint;
        system->beginPaint(w, paint);
        system->copyToWindow(w, 0, 0, 250, 500, buffer, 0, 0);
        system->endPaint(w, paint);
        return 0;
    };
    // Draws at once, without waiting for a paint message. The handler is already in place and
    // draws the same picture if the window is asked to paint while the geometry settles.
    system->copyToWindow(window, 0, 0, 250, 500, buffer, 0, 0);
    const auto geometry = settledGeometry(xWindow("picture"));
    ASSERT_TRUE(geometry);

    const std::vector<std::uint32_t> shot = screenPixels(geometry->x, geometry->y, 250, 500);
    ASSERT_EQ(shot.size(), 250u * 500u);
    // Differences are counted and checked once, so a wrong picture gives one failure and not up to
    // 125000.
    int wrong = 0;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 250; ++x) {
            // The screenshot has rows of exactly 250 pixels, while rows of the buffer are stride()
            // apart, so each needs its own index.
            if (shot[static_cast<std::size_t>(y) * 250 + static_cast<std::size_t>(x)] !=
                buffer.pixels()[y * buffer.stride() + x]) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(SdlWindow, LosingTheFocusMakesTheWindowTranslucentAndRegainingItOpaque) {
    ASSERT_TRUE(system->layeredAttributesSupported());
    // The window does what the shell does with its focus messages.
    onMessage = [&](WindowHandle w, std::uint32_t message, WParam, LParam) -> std::optional<LResult> {
        // The alpha is set while the window has WS_EX_LAYERED, in both directions: the style comes
        // first when the focus is lost and goes last when it returns. The handler serves both
        // windows of the test, so it acts on w.
        if (message == WM_KILLFOCUS) {
            system->setWindowExStyle(w, system->getWindowExStyle(w) | WS_EX_LAYERED);
            system->setLayeredAttributes(w, 0, InactiveAlpha, LWA_ALPHA);
        } else if (message == WM_SETFOCUS) {
            system->setLayeredAttributes(w, 0, 255, LWA_ALPHA);
            system->setWindowExStyle(w, system->getWindowExStyle(w) & ~WS_EX_LAYERED);
        }
        return std::nullopt;
    };
    ASSERT_NE(makeWindow("main", NormalFrame, 100, 100, 200, 200), nullptr);
    const unsigned long main = xWindow("main");
    runCommand("xdotool windowfocus --sync " + std::to_string(main));
    runFor(150);
    // An opaque window is expected to carry no opacity property at all, rather than one with the
    // full value.
    EXPECT_FALSE(cardinalProperty(main, "_NET_WM_WINDOW_OPACITY"));

    ASSERT_NE(makeWindow("other", NormalFrame, 500, 100, 200, 200), nullptr);
    runCommand("xdotool windowfocus --sync " + std::to_string(xWindow("other")));
    ASSERT_TRUE(runUntil([&] { return cardinalProperty(main, "_NET_WM_WINDOW_OPACITY").has_value(); }));
    const std::uint64_t opacity = *cardinalProperty(main, "_NET_WM_WINDOW_OPACITY");
    // The property spreads 0 to 255 over 32 bits. An alpha of 180 is about 180 * 16843009 =
    // 3031741620, which this line scales back to 180; the tolerance of 0.5 allows for rounding.
    EXPECT_NEAR(static_cast<double>(opacity) / 0xFFFFFFFFu * 255.0, InactiveAlpha, 0.5);

    runCommand("xdotool windowfocus --sync " + std::to_string(main));
    EXPECT_TRUE(runUntil([&] { return !cardinalProperty(main, "_NET_WM_WINDOW_OPACITY").has_value(); }));
}

TEST_P(SdlWindow, CyclingTheFrameKeepsTheClientAreaStillOnTheScreen) {
    const WindowHandle window = makeWindow("cycled", NormalFrame, 150, 120, 250, 500);
    ASSERT_NE(window, nullptr);
    const unsigned long x = xWindow("cycled");
    const auto before = settledGeometry(x);
    ASSERT_TRUE(before);

    // The steps the shell takes to change the frame of a window on the screen.
    std::uint32_t current = NormalFrame;
    // Ends with the style it began with, so the way back from no frame to the full one is covered
    // too.
    for (const std::uint32_t next : {BorderFrame, NoFrame, NormalFrame}) {
        const CInsets oldInsets = insetsOf(*system, current);
        const CInsets newInsets = insetsOf(*system, next);
        const Rect outer = system->getWindowRect(window);
        // The client area stands at outer + insets, so the outer corner moves by the difference of
        // the insets to keep it still. With insets of 4 and 24, going to no frame moves the corner
        // from 150, 120 to 154, 144, where the client area already was.
        const int nx = outer.left + oldInsets.side - newInsets.side;
        const int ny = outer.top + (oldInsets.top) - (newInsets.top);
        // The empty region is in force while style, extended style and position change one after
        // the other, and is taken back only when the window has its final place.
        system->setWindowRegion(window, Rect{}, true);
        system->setWindowStyle(window, next);
        system->setWindowExStyle(window, 0);
        system->setWindowPos(window, nullptr, nx, ny, 250 + 2 * newInsets.side,
                             500 + newInsets.top + newInsets.side, SWP_NOZORDER | SWP_FRAMECHANGED);
        system->setWindowRegion(window, std::nullopt, true);
        if (next == NormalFrame) {
            system->showWindow(window, SW_SHOW);
        }
        // The next round needs the insets of the frame the window has now; with stale ones the
        // corner would be worked out wrongly.
        current = next;

        const auto after = settledGeometry(x);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->x, before->x) << "style " << std::hex << next;
        EXPECT_EQ(after->y, before->y) << "style " << std::hex << next;
        EXPECT_EQ(after->width, 250) << "style " << std::hex << next;
        EXPECT_EQ(after->height, 500) << "style " << std::hex << next;
        if (withManager()) {
            // The normal frame has a caption above, the border-only one the border alone.
            const auto extents = frameExtents(x);
            ASSERT_TRUE(extents);
            const long side = (*extents)[0];
            const long top = (*extents)[2];
            // The two checks tell the three frames apart: no frame has side 0 and a top no larger,
            // the border has a side but no higher top, and the normal frame has a top larger than
            // its side.
            EXPECT_EQ(side > 0, next != NoFrame) << "style " << std::hex << next;
            EXPECT_EQ(top > side, next == NormalFrame) << "style " << std::hex << next;
        }
    }
}

TEST_P(SdlWindow, ScreenFiguresAreTheServers) {
    ASSERT_NE(makeWindow("screen", NormalFrame, 10, 10, 100, 100), nullptr);
    // These figures come from the Xvfb arguments in XServer.cpp and have to change together with
    // them.
    EXPECT_EQ(system->systemMetric(SystemMetric::ScreenWidth), 1024);
    EXPECT_EQ(system->systemMetric(SystemMetric::ScreenHeight), 768);
    EXPECT_EQ(system->getWorkArea(), (Rect{0, 0, 1024, 768})); // no panel on this screen
    const CScreenInfo screen = platform::screenInfo();
    EXPECT_EQ(screen.width, 1024);
    EXPECT_EQ(screen.height, 768);
    // The server runs at depth 24, but each pixel takes up 32 bits, and that is the figure
    // reported.
    EXPECT_EQ(screen.bitsPerPixel, 32);
}

TEST_P(SdlWindow, TheClassIconBecomesTheWindowIcon) {
    // Icon pixels carry their opacity in the top byte.
    constexpr Pixel Opaque = 0xFF000000u;
    CSurface image(16, 16);
    image.fillRect(0, 0, 16, 16, Opaque | pixelOf(rgb(10, 20, 30)));
    // Pixels 14 and 15 of row 15 are the last two in row order, so they close the property and can
    // be searched for as a pair.
    image.setPixel(15, 15, Opaque | pixelOf(rgb(200, 100, 50)));
    image.setPixel(14, 15, pixelOf(rgb(200, 100, 50))); // transparent
    ASSERT_TRUE(system->addIconResource(ResourceName::fromNumber(102), image));
    // No image was added under 108, so the lookup has to give null and not some other icon.
    EXPECT_EQ(system->loadIcon(nullptr, ResourceName::fromNumber(108)), nullptr);
    const IconHandle icon = system->loadIcon(nullptr, ResourceName::fromNumber(102));
    ASSERT_NE(icon, nullptr);

    WindowClass withIcon;
    withIcon.procedure = recordingProcedure;
    withIcon.icon = icon;
    withIcon.className = "sdl-test-icon";
    ASSERT_TRUE(system->registerClass(withIcon));
    // Created directly, because the window must be of the class registered here, which carries the
    // icon.
    const WindowHandle window = system->createWindow(0, "sdl-test-icon", "iconic", NormalFrame, 10, 10, 100,
                                                     100, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    system->showWindow(window, SW_SHOW);
    runFor(100);

    // Width, height, then opaque ARGB pixels row by row.
    const std::string property = runCommand("xprop -id " + std::to_string(xWindow("iconic")) +
                                            " -f _NET_WM_ICON 32c ' = $0+\\n' _NET_WM_ICON");
    const std::string values = property.substr(property.find(" = ") + 3);
    // After the two sizes comes the first pixel, 4278850590, which is 0xFF0A141E: full opacity
    // over the colour 10, 20, 30.
    EXPECT_EQ(values.rfind("16, 16, 4278850590, ", 0), 0u) << values.substr(0, 60);
    EXPECT_NE(values.find("13132850, 4291322930"), std::string::npos)
        << "the last two pixels, 0x00C86432 (transparent) and 0xFFC86432";
}

INSTANTIATE_TEST_SUITE_P(, SdlWindow, ::testing::Bool(), managerName);

TEST(SdlWindowWithoutDisplay, CreationFailsWithAReason) {
    const char* display = std::getenv("DISPLAY");
    // Copied, since the pointer from getenv need not stay valid once the environment is changed.
    const std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    // Pins SDL to X11; otherwise it could pick another video driver and create the window without
    // an X display.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    {
        // The inner block ends the window system before the environment is put back for later
        // tests.
        sdl::CSdlWindowSystem ws;
        WindowClass windowClass;
        windowClass.procedure = [](WindowHandle, std::uint32_t, WParam, LParam) -> LResult { return 0; };
        windowClass.className = "nowhere";
        // Registering a class has to work without a display; only the creation of the window may
        // fail.
        ASSERT_TRUE(ws.registerClass(windowClass));
        EXPECT_EQ(ws.createWindow(0, "nowhere", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr),
                  nullptr);
        EXPECT_NE(ws.lastErrorText().find("display"), std::string::npos) << ws.lastErrorText();
    }
    unsetenv("SDL_VIDEODRIVER");
    if (display != nullptr) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
}
