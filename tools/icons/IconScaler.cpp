#include "tools/icons/IconScaler.h"

using platform::CSurface;

namespace {
// The source index under the centre of target index i when n target pixels cover s source pixels.
int sourceIndex(int i, int n, int s) {
    return static_cast<int>((2LL * i + 1) * s / (2LL * n));
}
} // namespace

CSurface scaleNearest(const CSurface& picture, int size) {
    if (picture.width() <= 0 || picture.height() <= 0 || size < 1) {
        return CSurface();
    }
    CSurface scaled(size, size);
    for (int y = 0; y < size; ++y) {
        const platform::Pixel* from =
            picture.pixels() + sourceIndex(y, size, picture.height()) * picture.stride();
        platform::Pixel* to = scaled.pixels() + y * scaled.stride();
        for (int x = 0; x < size; ++x) {
            to[x] = from[sourceIndex(x, size, picture.width())];
        }
    }
    return scaled;
}
