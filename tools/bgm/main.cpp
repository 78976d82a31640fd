// make-bgm [output]: writes the game's background music, by default to
// bgm.mid in the current directory.

#include "tools/bgm/BgmFile.h"

#include <exception>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: make-bgm [output.mid]\n";
        return 2;
    }
    const char* path = argc == 2 ? argv[1] : "bgm.mid";
    try {
        // The music is built before the file is opened, so an exception here leaves an existing
        // file untouched.
        const auto bytes = bgm::makeBgmFile();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so the one test below covers failures to open, write
        // and flush.
        out.close();
        if (!out) {
            std::cerr << "make-bgm: cannot write " << path << "\n";
            return 1;
        }
        std::cout << "make-bgm: wrote " << bytes.size() << " bytes to " << path << "\n";
    } catch (const std::exception& error) {
        std::cerr << "make-bgm: " << error.what() << "\n";
        // Failures while running return 1, while wrong usage returns 2.
        return 1;
    }
    return 0;
}
