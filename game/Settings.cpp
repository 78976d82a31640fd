#include "game/Settings.h"

#include <algorithm>

#include "game/GameMain.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PlayerNotice.h"
#include "shell/WindowSettings.h"

namespace {
// Keys of the parameter file, in the order saveSettings sets them.
constexpr const char* KeyBestLines = "hi-lines";
constexpr const char* KeyBestQuads = "hi-quads";
constexpr const char* KeyCellStyle = "st-df";
constexpr const char* KeyShadowMode = "st-ds";
constexpr const char* KeyNextMode = "st-dn";
constexpr const char* KeyClientWidth = "st-cw";
constexpr const char* KeyClientHeight = "st-ch";
constexpr const char* KeyWindowX = "st-wx";
constexpr const char* KeyWindowY = "st-wy";
constexpr const char* KeyFrameStyle = "st-fs";
// An older name of "hi-quads", renamed on loading and never written.
constexpr const char* KeyOldBestQuads = "hi-plinta";

std::int32_t readInt(const CParamIO& params, const char* key, std::int32_t fallback) {
    return params.getParam(CParam(key, fallback, {})).nParamData;
}

// A side of the client size: a number of at least one pixel per cell, else the fallback.
std::int32_t readClientSide(const CParamIO& params, const char* key, std::int32_t minimum,
                            std::int32_t fallback) {
    const CParam record = params.getParam(CParam(key, fallback, {}));
    return record.isText() || record.nParamData < minimum ? fallback : record.nParamData;
}
} // namespace

void CGameMain::loadSettings() {
    // The game writes about a hundred bytes; a file of many kilobytes is damaged or not ours, and
    // reading it would only cost time and memory.
    if (CParamIO::fileTooLarge(ParamFileName)) {
        platform::tellPlayer(platform::NoticeKind::ParamFile,
                             std::string(ParamFileName) + " is larger than " +
                                 std::to_string(CParamIO::MaxFileBytes / 1024) +
                                 " KiB, far more than the game ever writes, and is not loaded: the game "
                                 "starts from the defaults and keeps that file as " +
                                 TooLargeParamFileName + " from its first save on");
    } else {
        params.loadStateFromFile(ParamFileName);
    }
    params.renameParam(KeyOldBestQuads, KeyBestQuads);
    bestLines = readInt(params, KeyBestLines, 0);
    bestQuads = readInt(params, KeyBestQuads, 0);
    cellStyle = readInt(params, KeyCellStyle, 0);
    shadowMode = readInt(params, KeyShadowMode, 0);
    nextMode = readInt(params, KeyNextMode, 0);
}

// The window's size, position and frame style from the file; the defaults are what the window
// has at this moment (size, frame style) or centred (position). A side smaller than one pixel per
// cell, or not a number, takes its default; a frame style other than the three is the normal one.
void CGameMain::loadWindowSettings(CAppWindow* app, CWindowSettings* settings) {
    const platform::Size client = app->getClientSize();
    const std::int32_t height =
        readClientSide(params, KeyClientHeight, CPlayField::VisibleRows, client.height);
    const std::int32_t width = readClientSide(params, KeyClientWidth, CPlayField::VisibleCols, client.width);
    settings->setSize(width, height);
    const std::int32_t y = readInt(params, KeyWindowY, CAppWindow::PositionCentre);
    const std::int32_t x = readInt(params, KeyWindowX, CAppWindow::PositionCentre);
    settings->setPosition(x, y);
    const std::int32_t frameStyle = readInt(params, KeyFrameStyle, app->getFrameStyle());
    settings->setFrameStyle(CAppWindow::isFrameStyle(frameStyle) ? frameStyle : CAppWindow::FrameNormal);
}

// A file too large to load takes another name before anything replaces or deletes it. False if
// it is still at its place.
bool CGameMain::setTooLargeFileAside() {
    if (!CParamIO::fileTooLarge(ParamFileName)) {
        return true;
    }
    if (platform::renameFile(ParamFileName, TooLargeParamFileName)) {
        return true;
    }
    platform::tellPlayer(platform::NoticeKind::ParamFile,
                         std::string(ParamFileName) + " is too large to load and cannot be renamed to " +
                             TooLargeParamFileName + ": the settings and best values are not saved over it");
    return false;
}

// Another copy of the game in the same folder may have saved better values since this one
// loaded: the best values in the file never go backwards.
void CGameMain::keepStoredBests() {
    CParamIO stored;
    if (!stored.loadQuietly(ParamFileName)) {
        return;
    }
    stored.renameParam(KeyOldBestQuads, KeyBestQuads);
    bestLines = std::max(bestLines, readInt(stored, KeyBestLines, bestLines));
    bestQuads = std::max(bestQuads, readInt(stored, KeyBestQuads, bestQuads));
}

void CGameMain::deleteParamFile() {
    if (CParamIO::fileTooLarge(ParamFileName)) {
        setTooLargeFileAside();
    } else {
        CParamIO::deleateFile(ParamFileName);
    }
}

void CGameMain::saveSettings() {
    saveSettingsAt(app->getWindowPosition());
}

// The display is gone: what the game keeps is saved from memory alone, with the window's place
// as it was last stored. As at shut-down, a file deleted by the clear-best key stays deleted.
void CGameMain::saveAfterDisplayLost() {
    if (CParamIO::fileExists(ParamFileName)) {
        saveSettingsAt(app->storedWindowPosition());
    }
}

// Records already in the list keep their place; missing keys are appended in this order. The
// settings and window keys are this copy's own; the best values are the larger of this copy's
// and the file's. The read of the file's best values, the merge and the replace are one step
// among all copies of the game: a save of another copy in between would be lost.
void CGameMain::saveSettingsAt(platform::Point position) {
    const platform::CFileLock lock(ParamFileName, SaveLockWait);
    if (!setTooLargeFileAside()) {
        return;
    }
    keepStoredBests();
    params.setParam(KeyBestLines, bestLines);
    params.setParam(KeyBestQuads, bestQuads);
    params.setParam(KeyCellStyle, cellStyle);
    params.setParam(KeyShadowMode, shadowMode);
    params.setParam(KeyNextMode, nextMode);
    const platform::Size client = app->getClientSize();
    params.setParam(KeyClientWidth, client.width);
    params.setParam(KeyClientHeight, client.height);
    params.setParam(KeyWindowX, position.x);
    params.setParam(KeyWindowY, position.y);
    params.setParam(KeyFrameStyle, app->getFrameStyle());
    params.saveStateToFile(ParamFileName);
}
