/*
 * Runs a modal message box on top of the window system's own windows and message queue. The
 * constructor splits the text and loads the font; run() lays the box out, creates its window and
 * pumps messages until done is set. Messages reach the object through procedure(), which finds it
 * in the window record and hands them to handle(). Painting and hit testing both use the sizes and
 * button rectangle that measure() leaves behind, so measure() has to come before the window
 * exists. An object serves one run, since done is not reset.
 */
#include "platform/sdl/SdlMessageBox.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/MulDiv.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlWindowSystemState.h"
#include "platform/sdl/x11/X11DialogHints.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"

#include <algorithm>

namespace platform::sdl {

namespace {

constexpr const char* BoxClassName = "platform.sdl.MessageBox";
constexpr std::uint32_t BoxStyle = WS_CAPTION | WS_SYSMENU;

// Look: a light face, dark text, a framed OK button.
constexpr ColourRef FaceColour = rgb(240, 240, 240);
constexpr ColourRef TextColour = rgb(0, 0, 0);
constexpr ColourRef ButtonColour = rgb(225, 225, 225);
constexpr ColourRef ButtonHeldColour = rgb(204, 228, 247);
constexpr ColourRef ButtonOutline = rgb(0, 120, 215);
constexpr ColourRef CaptionColour = rgb(0, 84, 153);
constexpr ColourRef CaptionTextColour = rgb(255, 255, 255);
constexpr const char* ButtonText = "OK";

// Sizes in pixels.
constexpr int Margin = 12;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int CaptionBarHeight = 22;
constexpr int MinimumWidth = 160;
// Tabs go to the next multiple of this many average character widths of the box's font.
constexpr int TabStopCharacters = 8;
// The text is in the desktop's usual sans face at a message box's size.
constexpr const char* FaceName = "sans-serif";
constexpr int FontPoints = 9;
constexpr int PointsPerInch = 72;
// Stand-ins when no face at all can be loaded: the box still works, without text.
constexpr int FallbackLineHeight = 15;
constexpr int FallbackCharWidth = 7;

// Both ranges include their ends and compare plain message numbers, so they also cover the numbers
// between the named constants, such as WM_KEYUP and WM_CHAR.
bool isInput(std::uint32_t message) {
    return (message >= WM_KEYDOWN && message <= WM_SYSCHAR + 3) ||
           (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL + 4);
}

std::vector<std::string> splitLines(const std::string& text) {
    // Starts with one line, so empty text still takes up one line of height. Carriage returns are
    // dropped: "a\r\nb" gives "a" and "b", and a final line feed adds an empty line.
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    return lines;
}

} // namespace

CSdlMessageBox::CSdlMessageBox(CSdlWindowSystem& system, WindowHandle owner, std::string text,
                               std::string caption)
    : system(system), owner(owner), text(std::move(text)), caption(std::move(caption)) {
    // Reads the member, because the parameter of the same name has already been moved from.
    lines = splitLines(this->text);
    LogFont description;
    // Points become pixels at the screen's resolution: at 96 pixels per inch, 9 * 96 / 72 = 12,
    // stored as -12.
    description.height = -mulDiv(FontPoints, system.logicalPixelsPerInchY(), PointsPerInch);
    description.weight = FontWeightNormal;
    description.faceName = FaceName;
    font = CFont::create(description);
}

CSdlMessageBox::~CSdlMessageBox() {
    // run() clears the handle once it has taken the window down, so this does not destroy it
    // twice.
    if (box != nullptr) {
        system.destroyWindow(box);
    }
}

// Adds up the parts between tabs. Needs tabWidth, which measure() sets first and which is at least
// 8, so the division holds. The steps must match drawLine(), or the box would be sized for a
// different layout than the one drawn.
int CSdlMessageBox::lineWidth(const std::string& line) const {
    int x = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        const std::string part =
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        x += font ? font->extent(part).cx : FallbackCharWidth * static_cast<int>(part.size());
        if (tab == std::string::npos) {
            return x;
        }
        // Moves to the next stop strictly to the right, even from a position already on one. With
        // a tabWidth of 56, 21 goes to 56 and 56 goes to 112.
        x = (x / tabWidth + 1) * tabWidth;
        start = tab + 1;
    }
}

// Stops are counted from the start of the line, not from the window edge, so x stays out of the
// tab arithmetic.
void CSdlMessageBox::drawLine(CDrawContext& dc, int x, int y, const std::string& line) const {
    int offset = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        const std::string part =
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        dc.textOut(x + offset, y, part);
        offset += dc.textExtent(part).cx;
        if (tab == std::string::npos) {
            return;
        }
        offset = (offset / tabWidth + 1) * tabWidth;
        start = tab + 1;
    }
}

void CSdlMessageBox::measure() {
    lineHeight = font ? font->metrics().height : FallbackLineHeight;
    // At least 1, so that a font reporting no average width cannot make tabWidth zero.
    const int charWidth = font ? std::max(font->metrics().aveCharWidth, 1) : FallbackCharWidth;
    tabWidth = TabStopCharacters * charWidth;
    int textWidth = 0;
    for (const std::string& line : lines) {
        textWidth = std::max(textWidth, lineWidth(line));
    }
    if (withCaptionBar) {
        textWidth = std::max(textWidth, font ? font->extent(caption).cx : 0);
    }
    // The widest of text, button and minimum wins. Without a font, ten characters are 70 wide: 70
    // + 24 = 94 and 75 + 24 = 99 both fall short of 160, so the box is 160 wide and the button
    // starts at (160 - 75) / 2 = 42.
    clientWidth = std::max({textWidth + 2 * Margin, ButtonWidth + 2 * Margin, MinimumWidth});
    const int top = withCaptionBar ? CaptionBarHeight : 0;
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    const int buttonTop = top + Margin + textHeight + Margin;
    const int buttonLeft = (clientWidth - ButtonWidth) / 2;
    button = Rect{buttonLeft, buttonTop, buttonLeft + ButtonWidth, buttonTop + ButtonHeight};
    // For one fallback line and no caption bar, buttonTop is 12 + 15 + 12 = 39 and the height 39 +
    // 23 + 12 = 74.
    clientHeight = buttonTop + ButtonHeight + Margin;
}

// Draws the whole box into the surface and then copies it to the window in one go. handle() also
// calls this directly to show a button change at once, without waiting for a WM_PAINT.
void CSdlMessageBox::paint() {
    // The surface is kept between paints and made anew when the size differs, as on the first
    // paint.
    if (surface.width() != clientWidth || surface.height() != clientHeight) {
        surface = CSurface(clientWidth, clientHeight);
    }
    surface.fill(FaceColour);
    CDrawContext dc;
    dc.selectSurface(&surface);
    dc.selectFont(font.get());
    dc.setBackgroundMode(BackgroundMode::Transparent);

    int top = 0;
    if (withCaptionBar) {
        const CPen pen(CaptionColour);
        const CBrush brush(CaptionColour);
        dc.selectPen(&pen);
        dc.selectBrush(&brush);
        dc.rectangle(0, 0, clientWidth, CaptionBarHeight);
        dc.setTextColour(CaptionTextColour);
        dc.textOut(Margin / 2, (CaptionBarHeight - lineHeight) / 2, caption);
        top = CaptionBarHeight;
    }

    dc.setTextColour(TextColour);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        drawLine(dc, Margin, top + Margin + static_cast<int>(i) * lineHeight, lines[i]);
    }

    const CPen outline(ButtonOutline);
    const CBrush fill(buttonHeld ? ButtonHeldColour : ButtonColour);
    dc.selectPen(&outline);
    dc.selectBrush(&fill);
    dc.rectangle(button.left, button.top, button.right, button.bottom);
    const TextExtent label = dc.textExtent(ButtonText);
    dc.textOut(button.left + (ButtonWidth - label.cx) / 2, button.top + (ButtonHeight - label.cy) / 2,
               ButtonText);
    dc.selectSurface(nullptr);

    system.copyToWindow(box, 0, 0, clientWidth, clientHeight, surface, 0, 0);
}

bool CSdlMessageBox::onButton(LParam lParam) const {
    const int x = xFromLParam(lParam);
    const int y = yFromLParam(lParam);
    // Right and bottom edges are outside, so a button from 42 to 117 takes x up to 116.
    return x >= button.left && x < button.right && y >= button.top && y < button.bottom;
}

// The box's own windows belong to this window system, so the handle leads
// straight to the window record, which holds the box.
LResult CSdlMessageBox::procedure(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    CSdlWindow* record = reinterpret_cast<CSdlWindow*>(window);
    if (message == WM_NCCREATE) {
        // run() passes the object as the creation parameter. It goes into the record with this
        // message, so later messages can find it there.
        record->messageBoxState = pointerFromLParam<CreateRecord>(lParam)->createParam;
    }
    auto* self = static_cast<CSdlMessageBox*>(record->messageBoxState);
    if (self == nullptr) {
        // A window with no object behind it still answers 1 to WM_NCCREATE, which lets creation go
        // on; other messages get 0.
        return message == WM_NCCREATE ? 1 : 0;
    }
    if (message == WM_NCCREATE) {
        // createWindow() has not returned yet, but handle() already needs the handle for
        // defWindowProc().
        self->box = window;
    }
    return self->handle(message, wParam, lParam);
}

LResult CSdlMessageBox::handle(std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_PAINT: {
        PaintInfo info;
        system.beginPaint(box, info);
        paint();
        system.endPaint(box, info);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE || wParam == VK_ESCAPE) {
            done = true;
        }
        return 0;
    case WM_LBUTTONDOWN:
        // The press is remembered so that the box closes on release, and then only if both press
        // and release fall on the button. Letting go elsewhere just restores the button's look.
        buttonHeld = onButton(lParam);
        if (buttonHeld) {
            paint();
        }
        return 0;
    case WM_LBUTTONUP:
        if (buttonHeld && onButton(lParam)) {
            done = true;
        }
        if (buttonHeld) {
            buttonHeld = false;
            paint();
        }
        return 0;
    case WM_CLOSE:
        done = true; // the box is destroyed when its loop ends
        return 0;
    default:
        return system.defWindowProc(box, message, wParam, lParam);
    }
}

std::int32_t CSdlMessageBox::run() {
    WindowClass boxClass;
    boxClass.procedure = procedure;
    boxClass.className = BoxClassName;
    system.registerClass(boxClass); // already there after the first box

    // The caption is drawn by the window manager where there is one.
    withCaptionBar = system.adjustWindowRect(Rect{}, BoxStyle, false, 0) == Rect{};
    measure();
    const Rect outer = system.adjustWindowRect(Rect{0, 0, clientWidth, clientHeight}, BoxStyle, false, 0);

    // Centred over the owner, or on the screen, and kept inside the work area.
    const Rect work = system.getWorkArea();
    const Rect over = owner != nullptr ? system.getWindowRect(owner) : work;
    const int width = outer.width();
    const int height = outer.height();
    int x = over.left + (over.width() - width) / 2;
    int y = over.top + (over.height() - height) / 2;
    // The left and top limits are applied last, so they win when the box is larger than the work
    // area: with a work area of 0 to 800 and a width of 900, x becomes 0 and the overhang is on
    // the right.
    x = std::max(work.left, std::min(x, work.right - width));
    y = std::max(work.top, std::min(y, work.bottom - height));

    const WindowHandle created =
        system.createWindow(0, BoxClassName, caption, BoxStyle, x, y, width, height, owner, nullptr, this);
    if (created == nullptr) {
        return 0;
    }
    // box was filled in by procedure() during creation. The dialog hints are set before the window
    // is shown, so that the window manager finds them when it first places the box.
    if (CSdlWindow* window = system.state->find(box); window != nullptr) {
        CSdlWindow* ownerWindow = system.state->find(owner);
        markAsDialog(window->sdl.get(), ownerWindow != nullptr ? ownerWindow->sdl.get() : nullptr);
    }
    system.showWindow(box, SW_SHOW);
    if (CSdlWindow* window = system.state->find(box); window != nullptr) {
        SDL_RaiseWindow(window->sdl.get());
        SDL_SetWindowInputFocus(window->sdl.get());
    }
    system.updateWindow(box);

    std::vector<Message> deferred;
    Message message;
    // Looks the box up on each pass, because a dispatched message may have destroyed it without
    // setting done.
    while (!done && system.state->find(box) != nullptr) {
        if (!system.getMessage(message)) {
            // The quit message has been taken from the queue, so it is posted again with its exit
            // code for the outer loop; the result is still IDOK.
            system.postQuitMessage(static_cast<std::int32_t>(message.wParam));
            break;
        }
        if (message.window != box) {
            if (isInput(message.message)) {
                // The owner is disabled while the box is open. Its keys go to the
                // box, in case the focus stayed with the owner.
                if (message.window == owner &&
                    (message.message == WM_KEYDOWN || message.message == WM_KEYUP)) {
                    message.window = box;
                    system.dispatchMessage(message);
                }
                continue;
            }
            if (message.message == WM_SYSCOMMAND) {
                continue; // the frame's commands of a disabled owner
            }
            if (message.message == WM_CLOSE) {
                // Kept out of the queue until the end; posting it back now would make this loop
                // fetch it again and again.
                deferred.push_back(message); // closing the owner waits for the box
                continue;
            }
        }
        system.dispatchMessage(message);
    }

    if (system.state->find(box) != nullptr) {
        system.destroyWindow(box);
    }
    box = nullptr;
    // The owner is looked up afresh, since it may have gone while the loop ran. An unmapped owner
    // is not raised or given the focus.
    if (CSdlWindow* window = system.state->find(owner); window != nullptr && window->mapped) {
        SDL_RaiseWindow(window->sdl.get());
        SDL_SetWindowInputFocus(window->sdl.get());
    }
    // Posted after the box is gone, in the order of arrival, so the owners' close handling runs
    // outside this nested loop.
    for (const Message& m : deferred) {
        system.postMessage(m.window, m.message, m.wParam, m.lParam);
    }
    return IDOK;
}

} // namespace platform::sdl
