#pragma once

#include <string>

#include "game/Music.h"

// Music that does nothing, for measurements of drawing and input that must not
// wait for a soundfont or an audio device.
class CSilentMusic final : public CMusicDevice {
public:
    void open(const std::string&) override {}
    void restart(platform::WindowHandle) override {}
    void stop() override {}
    void close() override {}
};
