#pragma once

#include <string>

#include "platform/draw/Surface.h"

// Writes a picture as an 8-bit RGBA PNG file. Pixels are read as the icon pictures hold them:
// 0xAARRGGBB, the opacity in the top byte. False, with error saying why, when the file cannot
// be written.
bool writePng(const std::string& path, const platform::CSurface& picture, std::string& error);
