#pragma once

#include <cstdint>

// The screen's size and colour depth as the window system reports them. Until a
// window system is running, and for programs without a display, a fixed
// default stands in: 0 x 0 pixels at 32 bits per pixel.
namespace platform {

struct CScreenInfo {
    std::int32_t width = 0;         // pixels
    std::int32_t height = 0;        // pixels
    std::int32_t bitsPerPixel = 32; // colour depth of the screen
};

// Implemented by a window system that knows the screen.
class CScreenInfoSource {
public:
    virtual ~CScreenInfoSource() = default;
    virtual CScreenInfo screenInfo() const = 0;
};

// The current screen figures: from the registered source, else the default.
// UI thread only.
CScreenInfo screenInfo();

// Makes source the one screenInfo() asks, for the lifetime of the object, and
// restores the previous one afterwards. The source must outlive the object.
// Registrations nest; destroy them in reverse order of creation.
class CScreenInfoRegistration {
public:
    explicit CScreenInfoRegistration(const CScreenInfoSource& source);
    ~CScreenInfoRegistration();
    CScreenInfoRegistration(const CScreenInfoRegistration&) = delete;
    CScreenInfoRegistration& operator=(const CScreenInfoRegistration&) = delete;

private:
    const CScreenInfoSource* previous;
};

} // namespace platform
