// make-icons <directory> <size>...: writes the program's icon, scaled to each size, as
// <directory>/hicolor/<size>x<size>/apps/varnel-kodrax.png for the desktop's icon theme.
// Sizes below 32 are scaled from the 14-pixel picture, which is drawn to stay readable when
// small; 32 and above from the 32-pixel one.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "game/WindowIcon.h"
#include "tools/icons/IconScaler.h"
#include "tools/icons/PngWriter.h"

namespace {

constexpr int LargestSize = 1024;
constexpr int LargePictureFrom = 32;

// Accepts plain decimal digits only when they fill the whole argument: "32x" stops before the end
// and fails, as do an empty text and a number too large for int. On failure size may already have
// been changed, as "32x" leaves 32 in it, so callers use it only after true.
bool parseSize(const char* text, int& size) {
    const std::string_view view(text);
    const auto [end, failure] = std::from_chars(view.data(), view.data() + view.size(), size);
    return failure == std::errc() && end == view.data() + view.size() && size >= 1 && size <= LargestSize;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make-icons <directory> <size>...\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "hicolor";
    // Both pictures are made once and shared by all the sizes.
    const platform::CSurface small = makeIconImage(SmallIconResource);
    const platform::CSurface large = makeIconImage(LargeIconResource);

    for (int i = 2; i < argc; ++i) {
        int size = 0;
        // Arguments are checked one at a time, so icons for sizes before a bad one have already
        // been written.
        if (!parseSize(argv[i], size)) {
            std::fprintf(stderr, "make-icons: not a size from 1 to %d: %s\n", LargestSize, argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = root / name / "apps";
        std::error_code failure;
        // A folder that already exists is no failure, which lets the tool run again over its own
        // output. The error_code form reports problems without throwing.
        std::filesystem::create_directories(folder, failure);
        if (failure) {
            std::fprintf(stderr, "make-icons: cannot create %s: %s\n", folder.c_str(),
                         failure.message().c_str());
            return 1;
        }
        const std::filesystem::path file = folder / "varnel-kodrax.png";
        std::string error;
        // Size 31 uses the small picture and 32 the large one. If the chosen picture is empty,
        // scaleNearest passes on an empty surface and writePng reports it as an error.
        if (!writePng(file.string(), scaleNearest(size < LargePictureFrom ? small : large, size), error)) {
            std::fprintf(stderr, "make-icons: cannot write %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
