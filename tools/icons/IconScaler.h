#pragma once

#include "platform/draw/Surface.h"

// Scales a picture to size x size pixels by nearest neighbour: every target pixel takes the
// source pixel under its centre, so pixel art stays sharp and whole-number factors repeat each
// source pixel exactly factor x factor times. An empty picture or a size below 1 gives an empty
// surface.
platform::CSurface scaleNearest(const platform::CSurface& picture, int size);
