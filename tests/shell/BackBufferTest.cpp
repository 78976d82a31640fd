#include <gmock/gmock.h>

#include "ShellFixture.h"
#include "platform/os/DebugOutput.h"

using namespace platform;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const char* const illegalArgumentLine =
    "ERR: illegal argument. [ type -] recoverable [ locale -] createBackBuffer() [ info -] "
    "引数に0以下が含まれている為 / 復帰可能\n";

using BackBufferTest = CShellTest;

TEST_F(BackBufferTest, ASizeOfNoAreaIsRefusedWithOneDebugLine) {
    ASSERT_TRUE(createWindow());
    const CSurface* before = window->backBitmap.get();
    for (const Size size : {Size{0, 480}, Size{640, -1}}) {
        CDebugCapture debug;
        window->createBackBuffer(size.width, size.height);
        ASSERT_EQ(debug.messages().size(), 1u);
        EXPECT_EQ(decodeCp932(debug.messages()[0]), illegalArgumentLine);
        EXPECT_EQ(window->backBitmap.get(), before);
    }
}

TEST_F(BackBufferTest, RedrawDrawsOnceIntoTheBackBufferAndCopiesTheClientArea) {
    ASSERT_TRUE(createWindow());
    ws.clearCalls();
    listener.drawCount = 0;
    listener.drawColour = rgb(200, 100, 50);

    window->redraw();

    EXPECT_EQ(listener.drawCount, 1);
    EXPECT_EQ(listener.drawContexts.back(), window->backDC.get());
    EXPECT_THAT(ws.callTexts({"copyToWindow"}), ElementsAre("copyToWindow(0, 0, 250, 500, 0, 0)"));
    const CSurface& shown = ws.framebuffer(handle());
    ASSERT_EQ(shown.width(), 250);
    ASSERT_EQ(shown.height(), 500);
    const std::vector<Pixel> pixels(shown.pixels(), shown.pixels() + 250 * 500);
    EXPECT_THAT(pixels, Each(pixelOf(rgb(200, 100, 50))));
    // Outside present the context draws into nothing.
    EXPECT_EQ(window->backDC->surface(), nullptr);
}

TEST_F(BackBufferTest, TheDrawingContextStaysTheSameAcrossSizeChanges) {
    ASSERT_TRUE(createWindow());
    CDrawContext* first = listener.drawContexts.front();
    window->setClientSize(300, 600);
    window->redraw();
    EXPECT_EQ(listener.drawContexts.back(), first);
    EXPECT_EQ(window->backBitmap->width(), 300);
    EXPECT_EQ(window->backBitmap->height(), 600);
}

TEST_F(BackBufferTest, PaintCopiesTheLastFrameWithoutDrawing) {
    ASSERT_TRUE(createWindow());
    ws.clearCalls();
    const int draws = listener.drawCount;
    ws.sendMessage(handle(), WM_PAINT, 0, 0);
    EXPECT_EQ(listener.drawCount, draws);
    EXPECT_THAT(ws.callTexts({"beginPaint", "copyToWindow", "endPaint"}),
                ElementsAre("beginPaint()", "copyToWindow(0, 0, 250, 500, 0, 0)", "endPaint()"));
}

TEST_F(BackBufferTest, WithoutABackBufferNothingIsDrawnOrCopied) {
    listener.onInit = [](CAppWindow*, CWindowSettings* s) { s->setSize(0, 0); };
    CDebugCapture debug;
    ASSERT_TRUE(createWindow());
    EXPECT_EQ(window->backBitmap, nullptr);
    window->redraw();
    ws.sendMessage(handle(), WM_PAINT, 0, 0);
    EXPECT_EQ(listener.drawCount, 0);
    EXPECT_TRUE(ws.callTexts({"copyToWindow"}).empty());
}

// The 0 x 0 of a minimised window reaches neither the stored size, nor the
// listener, nor the back buffer; the restore reports the size kept.
TEST_F(BackBufferTest, AMinimisedWindowKeepsItsSizeAndBuffer) {
    ASSERT_TRUE(createWindow());
    listener.events.clear();
    CDebugCapture debug;
    ws.userSysCommand(handle(), SC_MINIMIZE);
    ASSERT_NE(window->backBitmap, nullptr);
    EXPECT_EQ(window->backBitmap->width(), 250);
    EXPECT_EQ(window->getClientSize(), (Size{250, 500}));
    EXPECT_THAT(listener.events, Not(Contains(HasSubstr("onSize"))));
    EXPECT_TRUE(debug.messages().empty());
    ws.userSysCommand(handle(), SC_RESTORE);
    EXPECT_THAT(listener.events, Contains("onSize 250 500"));
    EXPECT_EQ(window->getClientSize(), (Size{250, 500}));
}

// A size change from inside draw replaces the buffer; the frame being drawn
// still reaches the window, and nothing touches freed memory.
TEST_F(BackBufferTest, ResizingWhileDrawingIsSafe) {
    ASSERT_TRUE(createWindow());
    bool resized = false;
    listener.onDraw = [&](CAppWindow* app, CDrawContext* dc) {
        dc->surface()->fill(rgb(1, 2, 3));
        if (!resized) {
            resized = true;
            app->setClientSize(100, 200);
        }
        dc->surface()->fill(rgb(9, 8, 7));
    };
    window->redraw();
    EXPECT_EQ(window->backBitmap->width(), 100);
    EXPECT_EQ(ws.framebuffer(handle()).pixel(50, 50), rgb(9, 8, 7));
}

} // namespace
