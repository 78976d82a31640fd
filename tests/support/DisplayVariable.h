#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// DISPLAY pointed at a test's own X server while it runs, and put back as it
// was when it stops.
class CDisplayVariable {
public:
    // Remembers DISPLAY as it is now.
    void remember() {
        const char* now = std::getenv("DISPLAY");
        previous = now != nullptr ? std::optional<std::string>(now) : std::nullopt;
    }
    void point(const std::string& display) {
        setenv("DISPLAY", display.c_str(), 1);
        pointed = true;
    }
    // Puts back the DISPLAY remembered, if it was pointed elsewhere.
    void restore() {
        if (!pointed) {
            return;
        }
        if (previous) {
            setenv("DISPLAY", previous->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        pointed = false;
    }

private:
    std::optional<std::string> previous;
    bool pointed = false;
};
