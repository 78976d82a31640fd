#include "game/Settings.h"

#include "game/GameMain.h"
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
    return params.getParam(CParam(key, fallback, {})).n_param_data;
}
} // namespace

void CGameMain::loadSettings() {
    params.loadStateFromFile(ParamFileName);
    params.renameParam(KeyOldBestQuads, KeyBestQuads);
    bestLines = readInt(params, KeyBestLines, 0);
    bestQuads = readInt(params, KeyBestQuads, 0);
    cellStyle = readInt(params, KeyCellStyle, 0);
    shadowMode = readInt(params, KeyShadowMode, 0);
    nextMode = readInt(params, KeyNextMode, 0);
}

// The window's size, position and frame style from the file; the defaults are what the window
// has at this moment (size, frame style) or centred (position).
void CGameMain::loadWindowSettings(CAppWindow* app, CWindowSettings* settings) {
    const platform::Size client = app->getClientSize();
    const std::int32_t height = readInt(params, KeyClientHeight, client.height);
    const std::int32_t width = readInt(params, KeyClientWidth, client.width);
    settings->setSize(width, height);
    const std::int32_t y = readInt(params, KeyWindowY, CAppWindow::PositionCentre);
    const std::int32_t x = readInt(params, KeyWindowX, CAppWindow::PositionCentre);
    settings->setPosition(x, y);
    settings->setFrameStyle(readInt(params, KeyFrameStyle, app->getFrameStyle()));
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

// Records already in the list keep their place; missing keys are appended in this order.
void CGameMain::saveSettingsAt(platform::Point position) {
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
