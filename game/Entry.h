#pragma once

#include <cstdint>
#include <functional>

#include "platform/window/WindowTypes.h"

// The program's entry on whatever window system is installed: builds the game, runs the message
// loop while it lives and returns the exit code; -1 when the window could not be created.
// windowShown, when given, hears of the game window once it is shown, and of null once the
// message loop has ended.
int gameEntry(platform::InstanceHandle instance, std::int32_t showCommand, const char* commandLine,
              const std::function<void(platform::WindowHandle)>& windowShown = {});

// Gets, translates and dispatches messages until the quit message; returns its exit code.
int runMessageLoop();
