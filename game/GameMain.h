#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "diag/DebugOverlay.h"
#include "engine/FieldCommand.h"
#include "engine/FieldListener.h"
#include "engine/KeyConfig.h"
#include "engine/PlayField.h"
#include "game/GameState.h"
#include "game/Music.h"
#include "persist/ParamIO.h"
#include "platform/draw/DrawContext.h"
#include "platform/text/Font.h"
#include "platform/text/LogFont.h"
#include "platform/window/WindowTypes.h"
#include "shell/AppListener.h"
#include "shell/AppWindow.h"

// Ticks of the greying animation; one counter for the whole program.
extern std::int32_t greyStep;

// The program's one game object: the window's partner (CAppListener) and the playfield's partner
// (CFieldListener). It owns the playfield, the key bindings, the parameter store, the HUD font,
// the debug overlay, the music device and the window, and keeps the game state, the counters and
// their best values, the display settings and the state of mouse gestures and joystick repeat.
//
// Construction and the listener answers are in GameMain.cpp, the timer and the states in
// GameLoop.cpp, keys, mouse and joystick in GameInput.cpp, start-up, layout and shut-down in
// GameLayout.cpp, the settings file in Settings.cpp, the frame drawing in GameDraw.cpp.
//
// The fields are public: the game is one record of state that its own parts and the tests read.
class CGameMain : public CAppListener, public CFieldListener {
public:
    // Builds the game and creates its window; the command line is not used. The music device
    // defaults to the platform's MIDI player.
    CGameMain(platform::InstanceHandle instance, std::int32_t showCommand, const char* commandLine);
    CGameMain(platform::InstanceHandle instance, std::int32_t showCommand, const char* commandLine,
              std::unique_ptr<CMusicDevice> musicDevice);
    ~CGameMain() override;
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    // Starts finding the HUD font's face ahead of init; for the program's start, while it has
    // one thread.
    static void prepareFonts();

    // CAppListener.
    void init(CAppWindow* app, CWindowSettings* settings) override;
    void draw(CAppWindow* app, platform::CDrawContext* dc) override;
    void onTimer(CAppWindow* app) override;
    void onKeyDown(CAppWindow* app, std::int32_t virtualKey, std::int32_t modifier) override;
    void onKeyUp(CAppWindow* app, std::int32_t virtualKey, std::int32_t modifier) override;
    void shutdown(CAppWindow* app) override;
    void onMouseDown(CAppWindow* app, platform::Point* point, std::int32_t button) override;
    void onMouseMove(CAppWindow* app, platform::Point* point, platform::WParam keyFlags) override;
    void onMouseUp(CAppWindow* app, platform::Point* point, std::int32_t button) override;
    void onSize(CAppWindow* app, std::int32_t width, std::int32_t height) override;
    void followCaptionWithIcon(CAppWindow* app);
    void layout(CAppWindow* app, platform::WParam edge, platform::Point* topLeft,
                platform::Size* clientSize) override;
    void onMinMaxInfo(CAppWindow* app, platform::Point* maxSize, platform::Point* maxPosition,
                      platform::Point* minTrackSize, platform::Point* maxTrackSize) override;
    bool onMaximize(CAppWindow* app) override;
    bool onMinimize(CAppWindow* app) override;
    void onJoystick(CAppWindow* app, std::int32_t active, platform::CJoystickState* record) override;
    void onMessage(CAppWindow* app, std::uint32_t message, platform::WParam wParam,
                   platform::LParam lParam) override;

    // CFieldListener.
    std::uint32_t random(std::uint32_t n) override;
    void onCounters(std::int32_t lines, std::int32_t quads) override;
    void onRowsCleared(std::uint32_t packedRows) override;
    void drawCell(std::int32_t col, std::int32_t row, std::uint32_t colour, CellKind kind) override;
    void drawNextPiece(const CPieceShape* shape, std::int32_t colour) override;
    void onGameOver() override;

    // Settings and best values in the parameter file.
    void loadSettings();
    void saveSettings();
    // Saves with the window's stored place, asking the window system nothing (the display is
    // lost); only into an existing file.
    void saveAfterDisplayLost();
    void saveSettingsAt(platform::Point position);
    // A file too large to load renamed out of the way; false if it is still there.
    bool setTooLargeFileAside();
    // The best values raised to those the file holds now, if higher.
    void keepStoredBests();
    // The clear-best key's deletion; a file too large to load is moved aside instead.
    void deleteParamFile();
    // The window's saved size, position and frame style into its settings (at start-up).
    void loadWindowSettings(CAppWindow* app, CWindowSettings* settings);

    // Steps of the game loop.
    // command, then applyPending unless the game just ended, then a frame.
    void sendCommand(CAppWindow* app, FieldCommand command);
    void startGame(CAppWindow* app);
    void pauseGame(CAppWindow* app);
    void resumeGame(CAppWindow* app);
    void showResult(CAppWindow* app);
    void clearInputState();
    // The music from its start, reporting its end to app's window.
    void restartMusic(CAppWindow* app);
    // The result box text for these counts.
    static std::string resultText(std::int32_t lines, std::int32_t bestLines, std::int32_t quads,
                                  std::int32_t bestQuads);
    // 0 -> 1 -> 2 -> 0; any other value stays.
    static void cycleSetting(std::int32_t& setting);

    // Points per inch turned into pixels for the HUD font.
    static std::int32_t verticalResolution();
    // hudFont made anew from hudLogFont.
    void createHudFont();

    std::unique_ptr<CKeyConfig> keys;
    CAppWindow* app = nullptr;
    platform::CDrawContext* drawDC = nullptr;
    CParamIO params;
    std::int32_t cellWidth = 25;
    std::int32_t cellHeight = 25;
    GameState gameState = GameState::Title;
    std::int32_t shadowMode = 0;
    std::int32_t cellStyle = 0;
    std::int32_t nextMode = 0;
    CPlayField playField;
    std::int32_t lineCount = 0;
    std::int32_t quadCount = 0;
    std::int32_t bestLines = 0;
    std::int32_t bestQuads = 0;
    platform::LogFont hudLogFont;
    std::unique_ptr<platform::CFont> hudFont;
    // Whether the player has been told that no font at all could be made.
    bool noFontTold = false;
    float fontFactor = 1.0F;
    std::int32_t counterOffsetX = 0;
    std::int32_t secondLineY = 0;
    CFieldListener* selfListener = nullptr;
    platform::Point pressPoint;
    platform::Point lastPoint;
    bool dragging = false;
    bool gestureUsed = false;
    std::int32_t dragAccX = 0;
    std::int32_t dragAccY = 0;
    std::uint32_t joyButtons = 0;
    std::uint32_t joyX = 0;
    std::uint32_t joyY = 0;
    std::uint32_t joyRepeatX = 0;
    std::uint32_t joyRepeatY = 0;
    std::int32_t minClientWidth = 0;
    std::int32_t minCellWidth = 0;
    // The program's module, whose icon resources the window shows, and the one it shows.
    platform::InstanceHandle moduleInstance = nullptr;
    std::uint16_t windowIcon = 0;
    // The window's place and client size before a maximise, which the next maximise of the
    // maximised size gives back.
    struct CPlacement {
        platform::Point position;
        platform::Size size;
    };
    std::optional<CPlacement> beforeMaximise;
    std::unique_ptr<CDebugOverlay> overlay; // made by init, replaced by layout, released by shutdown
    std::unique_ptr<CMusicDevice> music;
    std::unique_ptr<CAppWindow> window;
    bool windowCreated = false;
};
