#include <algorithm>
#include <optional>
#include <sstream>

#include "diag/DebugOverlay.h"
#include "diag/ProgramVersion.h"
#include "game/GameMain.h"
#include "game/GameTiming.h"
#include "game/GameTitles.h"
#include "game/Settings.h"
#include "game/WindowIcon.h"
#include "platform/draw/MulDiv.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PlayerNotice.h"
#include "platform/text/LogicalResolution.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowSystem.h"
#include "shell/WindowSettings.h"

namespace {
// The client area at start-up, before the saved size is applied, and its background colour.
constexpr std::int32_t StartClientWidth = 250;
constexpr std::int32_t StartClientHeight = 500;
constexpr std::int32_t BackgroundColour[3] = {32, 32, 32};

// The HUD font: its face, its size at start-up, and its size per pixel of cell height.
constexpr const char* HudFaceName = "Times New Roman";
// Where that face is missing, in this order: the generic family, which any scalable face
// installed serves (fontconfig), and no name, the system's default face (Windows).
constexpr const char* HudStandInFaceNames[] = {"serif", ""};
constexpr std::int32_t StartPointSize = 9;
constexpr float HudFontFactor = 0.36F;
constexpr std::int32_t PointsPerInch = 72;

constexpr const char* MusicFile = "bgm.mid";
// The program version text: this name and the project's version number.
constexpr const char* ProgramVersionName = "Varnel Kodrax Win32(Native) ";

// Cell size from a client size: width / 10 and height / 20, rounded up from 0.75 of a cell.
constexpr float CellsPerPixelX = 0.1F;
constexpr float CellsPerPixelY = 0.05F;
constexpr float CellRounding = 0.25F;
// The counters' values stand this far right of "QUADS", the second HUD line this far down.
constexpr float CounterGap = -0.15F;
constexpr float SecondLineOverlap = 0.3F;
constexpr const char* CounterLabel = "QUADS";
// The client width below which the window system's smallest window width is looked for.
constexpr std::int32_t MinimumSearchWidth = 250;

std::int32_t truncated(double value) {
    return static_cast<std::int32_t>(value);
}

bool dragsLeftEdge(platform::WParam edge) {
    return edge == platform::WMSZ_LEFT || edge == platform::WMSZ_TOPLEFT || edge == platform::WMSZ_BOTTOMLEFT;
}

bool dragsTopEdge(platform::WParam edge) {
    return edge == platform::WMSZ_TOP || edge == platform::WMSZ_TOPLEFT || edge == platform::WMSZ_TOPRIGHT;
}
} // namespace

std::int32_t CGameMain::verticalResolution() {
    if (!platform::hasWindowSystem()) {
        return platform::DefaultLogicalPixelsPerInch;
    }
    return platform::windowSystem().logicalPixelsPerInchY();
}

// The HUD font's face is looked up while the display is opened and the window made.
void CGameMain::prepareFonts() {
    platform::LogFont hud;
    hud.faceName = HudFaceName;
    hud.weight = platform::FontWeightNormal;
    platform::CFont::prepare(hud);
}

// Where the face is missing a stand-in shows the texts. A font that cannot be made at all leaves
// hudFont null, the texts are not drawn, and the player is told once. The record keeps the face
// asked for.
void CGameMain::createHudFont() {
    hudFont = platform::CFont::create(hudLogFont);
    for (const char* standIn : HudStandInFaceNames) {
        if (hudFont != nullptr) {
            break;
        }
        platform::LogFont fallback = hudLogFont;
        fallback.faceName = standIn;
        hudFont = platform::CFont::create(fallback);
    }
    if (hudFont == nullptr && !noFontTold) {
        noFontTold = true;
        platform::tellPlayer("no font: " + platform::CFont::unavailableReason() +
                             "; the game plays without its texts");
    }
}

void CGameMain::init(CAppWindow* appWindow, CWindowSettings* settings) {
    app = appWindow;
    settings->setTitle(ProgramTitle);
    settings->setResizable(true);
    settings->setTimerInterval(PlayInterval);
    settings->setSize(StartClientWidth, StartClientHeight);
    settings->setColour(BackgroundColour);

    // The icon pictures become the program's icon resources; the window class loads the one named.
    registerWindowIcons();
    windowIcon = windowIconResource(app->getCaptionHeight(), app->getFrameWidth());
    settings->setLargeIcon(platform::ResourceName::fromNumber(windowIcon));
    settings->setSmallIcon(platform::ResourceName::fromNumber(windowIcon));

    loadSettings();
    loadWindowSettings(app, settings);
    playField.setListener(this);

    hudLogFont = {};
    fontFactor = HudFontFactor;
    hudLogFont.height = -platform::mulDiv(StartPointSize, verticalResolution(), PointsPerInch);
    hudLogFont.weight = platform::FontWeightNormal;
    hudLogFont.charSet = 1; // default character set
    hudLogFont.faceName = HudFaceName;
    createHudFont();

    music->open(MusicFile);

    // The file must exist, since shut-down saves only into an existing file. Another copy may
    // be saving its first file at this moment: that one is not replaced by an empty one.
    if (!CParamIO::fileExists(ParamFileName)) {
        const platform::CFileLock lock(ParamFileName, SaveLockWait);
        if (!CParamIO::fileExists(ParamFileName)) {
            params.saveStateToFile(ParamFileName);
        }
    }
    setProgramVersion(std::string(ProgramVersionName) + projectVersion());
    overlay = std::make_unique<CDebugOverlay>(app, StartPointSize);
}

// Every call makes a new font and a new overlay, also when the size stays.
void CGameMain::layout(CAppWindow* appWindow, platform::WParam edge, platform::Point* topLeft,
                       platform::Size* clientSize) {
    // A cell is never less than one pixel: no size makes the well vanish.
    cellWidth =
        std::max(1, truncated(clientSize->width * static_cast<double>(CellsPerPixelX) + CellRounding));
    cellHeight =
        std::max(1, truncated(clientSize->height * static_cast<double>(CellsPerPixelY) + CellRounding));
    std::int32_t width = CPlayField::VisibleCols * cellWidth;
    const std::int32_t height = CPlayField::VisibleRows * cellHeight;
    if (width < minClientWidth) {
        cellWidth = minCellWidth;
        width = minClientWidth;
    }

    std::int32_t pointSize = truncated(cellHeight * static_cast<double>(fontFactor));
    if (pointSize < 1) {
        pointSize = 1;
    }
    hudLogFont.height = -platform::mulDiv(pointSize, verticalResolution(), PointsPerInch);
    hudFont.reset();
    createHudFont();

    auto next = std::make_unique<CDebugOverlay>(appWindow, pointSize);
    if (overlay != nullptr) {
        next->showStatus = overlay->showStatus;
        next->showInfo = overlay->showInfo;
    }
    overlay = std::move(next);
    if (overlay->showStatus) {
        std::ostringstream line;
        line << width << " , " << height << " ( " << appWindow->getScreenWidth() << " , "
             << appWindow->getScreenHeight() << " )[ " << pointSize << "pt ]";
        overlay->statusText = line.str();
    }

    platform::CDrawContext measure;
    measure.selectFont(hudFont.get());
    const platform::TextExtent label = measure.textExtent(CounterLabel);
    counterOffsetX = label.cx - truncated(label.cx * static_cast<double>(CounterGap));
    secondLineY = label.cy - truncated(label.cy * static_cast<double>(SecondLineOverlap));

    if (clientSize->width == width && clientSize->height == height) {
        return;
    }
    // The edge opposite the dragged one stays where it was.
    if (dragsLeftEdge(edge)) {
        topLeft->x += clientSize->width - width;
    }
    if (dragsTopEdge(edge)) {
        topLeft->y += clientSize->height - height;
    }
    *clientSize = {width, height};
}

// A window manager may tell its frame only once the window shows: the icon
// follows the caption of the normal frame as it really is.
void CGameMain::followCaptionWithIcon(CAppWindow* appWindow) {
    if (appWindow->getFrameStyle() != CAppWindow::FrameNormal) {
        return;
    }
    const std::uint16_t icon = windowIconResource(appWindow->getCaptionHeight(), appWindow->getFrameWidth());
    if (icon == windowIcon) {
        return;
    }
    platform::CWindowSystem& ws = platform::windowSystem();
    const platform::IconHandle handle = ws.loadIcon(moduleInstance, platform::ResourceName::fromNumber(icon));
    if (handle == nullptr) {
        return;
    }
    windowIcon = icon;
    const auto lParam = static_cast<platform::LParam>(reinterpret_cast<std::uintptr_t>(handle));
    ws.sendMessage(appWindow->getWindowHandle(), platform::WM_SETICON, platform::ICON_BIG, lParam);
    ws.sendMessage(appWindow->getWindowHandle(), platform::WM_SETICON, platform::ICON_SMALL, lParam);
}

void CGameMain::onSize(CAppWindow* appWindow, std::int32_t width, std::int32_t height) {
    followCaptionWithIcon(appWindow);
    platform::Point position = appWindow->getWindowPosition();
    platform::Size size{width, height};
    layout(appWindow, 0, &position, &size);
    appWindow->setWindowPosition(position.x, position.y);
    appWindow->setClientSize(size.width, size.height);

    const platform::Rect real = platform::windowSystem().getClientRect(appWindow->getWindowHandle());
    const platform::Size stored = appWindow->getClientSize();
    if ((real.width() == stored.width && real.height() == stored.height) || real.width() <= 0 ||
        real.height() <= 0) {
        return;
    }
    // When the window system cannot make the window as narrow as ten cells, the client area stays
    // wider than asked at the height asked: the cells then grow a pixel at a time, each size
    // coming back here, until ten cells fill it, and layout never goes below that width again.
    if (real.width() > stored.width && real.height() == stored.height && stored.width < MinimumSearchWidth) {
        cellWidth += 1;
        minCellWidth = cellWidth;
        minClientWidth = CPlayField::VisibleCols * cellWidth;
        appWindow->setClientSize(minClientWidth, stored.height);
        return;
    }
    // Any other size the window system keeps (a tiling window manager's) is the client's, asked
    // for no more: the well takes the largest whole cells it holds, and the rest is painted as
    // beyond the well.
    platform::Size well{CPlayField::VisibleCols * std::max(1, real.width() / CPlayField::VisibleCols),
                        CPlayField::VisibleRows * std::max(1, real.height() / CPlayField::VisibleRows)};
    layout(appWindow, 0, &position, &well);
    appWindow->setClientSize(real.width(), real.height());
}

// Maximising becomes a window as high as the work area holds with its whole frame, with about
// square cells, centred in the work area. Maximising a window that already has that size gives
// back the size and place it had before. The work area is that of the monitor holding the window.
bool CGameMain::onMaximize(CAppWindow* appWindow) {
    platform::CWindowSystem& ws = platform::windowSystem();
    const platform::Rect work = ws.monitorFromWindow(appWindow->getWindowHandle()).work;
    const platform::Rect frame = ws.getFrameExtents(appWindow->getWindowHandle());
    const std::int32_t avail = work.height() - frame.top - frame.bottom;
    constexpr std::int32_t Cols = CPlayField::VisibleCols;
    constexpr std::int32_t Rows = CPlayField::VisibleRows;
    const platform::Size maximised{Cols * ((avail / 2) / Cols), Rows * (avail / Rows)};
    if (appWindow->getClientSize() == maximised && beforeMaximise) {
        const CPlacement previous = *beforeMaximise;
        beforeMaximise.reset();
        appWindow->setClientSize(previous.size.width, previous.size.height);
        appWindow->setWindowPosition(previous.position.x, previous.position.y);
    } else {
        beforeMaximise = CPlacement{appWindow->getWindowPosition(), appWindow->getClientSize()};
        appWindow->setClientSize(maximised.width, maximised.height);
        // The outer corner, which is the frame's: the left and top depths are exact.
        appWindow->setWindowPosition(
            work.left + (work.width() - frame.left - maximised.width - frame.right) / 2,
            work.top + (work.height() - frame.top - maximised.height - frame.bottom) / 2);
    }
    ws.showWindow(appWindow->getWindowHandle(), platform::SW_SHOWNORMAL);
    return false;
}

bool CGameMain::onMinimize(CAppWindow* /*app*/) {
    return true;
}

void CGameMain::shutdown(CAppWindow* /*app*/) {
    music->stop();
    music->close();
    // A file deleted by the clear-best key stays deleted.
    if (CParamIO::fileExists(ParamFileName)) {
        saveSettings();
    }
    keys.reset();
    hudFont.reset();
    overlay.reset();
}
