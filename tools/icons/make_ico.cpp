// make-ico <file.ico> <resource>: writes the window icon picture of one resource number as an
// icon file, for the Windows program's resources.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "game/WindowIcon.h"
#include "tools/icons/IcoWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-ico <file.ico> <resource>\n");
        return 2;
    }
    const platform::CSurface picture = makeIconImage(static_cast<std::uint16_t>(std::atoi(argv[2])));
    if (picture.width() == 0) {
        std::fprintf(stderr, "make-ico: no icon picture %s\n", argv[2]);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << icoFileBytes(picture);
    return out.good() ? 0 : 1;
}
