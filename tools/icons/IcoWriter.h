#pragma once

#include <string>

#include "platform/draw/Surface.h"

// The bytes of an icon file holding one picture: 32-bit colour with its opacity from the
// pixels' top byte, and the one-bit mask (set where the picture is transparent) that older
// readers use. Rows are stored bottom up, as icon files have them.
std::string icoFileBytes(const platform::CSurface& picture);
