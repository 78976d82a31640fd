// Feeds arbitrary bytes to the parameter file reader, writes back what it
// read, and reads that again: both stores must hold the same records.
//
// Every record the reader produces can be written back unchanged, so the whole
// list is compared. A name is the text before the first "=", so it holds no
// "=" and the "=" the writer puts after it is the one the reader finds again.
// Lines are joined without their line feeds, so neither names nor values hold
// a line feed, and the written file is one line that no blank line cuts short.
// A text value holds no "/" and never starts with a digit or "-", since such
// a value is read as an integer; an integer is saturated to 32 bits and so
// written back as the decimal that reads to itself. The checks below assert
// these properties first, so a reader that broke one fails here rather than
// showing up as a mismatch.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "persist/ParamIO.h"
#include "platform/os/DebugOutput.h"

namespace {

std::string scratchPath(const char* name) {
    // Shared memory keeps the flushes of every save cheap.
    const char* directory = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(directory) + "/vk-fuzz-paramfile-" + std::to_string(::getpid()) + "-" + name;
}

// The two files of this process, removed again when the fuzzer exits.
struct CScratchFiles {
    std::string input = scratchPath("input.dat");
    std::string saved = scratchPath("saved.dat");
    ~CScratchFiles() {
        std::remove(input.c_str());
        std::remove(saved.c_str());
    }
};

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool readsAsInteger(const std::string& text) {
    return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CScratchFiles files;
    const std::string& input = files.input;
    const std::string& saved = files.saved;

    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    platform::CDebugSinkScope swallow([](std::string_view) {});

    CParamIO first;
    std::int32_t firstCount = first.loadStateFromFile(input);
    require(static_cast<std::size_t>(firstCount) == first.params().size());
    for (const CParam& param : first.params()) {
        require(param.strParamName.find('=') == std::string::npos);
        require(param.strParamName.find('\n') == std::string::npos);
        require(param.strParamData.find('/') == std::string::npos);
        require(param.strParamData.find('\n') == std::string::npos);
        require(!readsAsInteger(param.strParamData));
        require(param.isText() || param.strParamData.empty());
    }

    first.saveStateToFile(saved);
    CParamIO second;
    std::int32_t secondCount = second.loadStateFromFile(saved);
    require(secondCount == firstCount);
    require(first.params() == second.params());

    // Writing what was read back is a fixed point: the same bytes again.
    const std::string savedBytes = readFile(saved);
    second.saveStateToFile(saved);
    require(readFile(saved) == savedBytes);
    return 0;
}
