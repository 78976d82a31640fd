#include "XTools.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

std::string runCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), n);
    }
    pclose(pipe);
    return output;
}

unsigned long findWindowByTitle(const std::string& title)
{
    const std::string out = runCommand("xdotool search --name '^" + title + "$'");
    std::istringstream in(out);
    unsigned long id = 0;
    in >> id;
    return id;
}

namespace {

int fieldAfter(const std::string& text, const std::string& label)
{
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return -1;
    return std::stoi(text.substr(at + label.size()));
}

} // namespace

std::optional<CXGeometry> windowGeometry(unsigned long window)
{
    const std::string out = runCommand("xwininfo -id " + std::to_string(window));
    if (out.find("Absolute upper-left X:") == std::string::npos) return std::nullopt;
    CXGeometry g;
    g.x = fieldAfter(out, "Absolute upper-left X:");
    g.y = fieldAfter(out, "Absolute upper-left Y:");
    g.width = fieldAfter(out, "Width:");
    g.height = fieldAfter(out, "Height:");
    return g;
}

std::optional<std::uint64_t> cardinalProperty(unsigned long window, const std::string& name)
{
    const std::string out = runCommand("xprop -id " + std::to_string(window) + " " + name);
    const std::size_t equals = out.find(" = ");
    if (equals == std::string::npos) return std::nullopt;
    return std::stoull(out.substr(equals + 3));
}

std::optional<std::vector<long>> frameExtents(unsigned long window)
{
    const std::string out = runCommand("xprop -id " + std::to_string(window) + " _NET_FRAME_EXTENTS");
    const std::size_t equals = out.find(" = ");
    if (equals == std::string::npos) return std::nullopt;
    std::vector<long> values;
    std::istringstream in(out.substr(equals + 3));
    std::string item;
    while (std::getline(in, item, ',')) values.push_back(std::stol(item));
    return values;
}

std::vector<std::uint32_t> screenPixels(int x, int y, int width, int height)
{
    char path[] = "/tmp/vk-shot-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    runCommand("import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
               std::to_string(x) + "+" + std::to_string(y) + " -depth 8 rgb:" + path);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unlink(path);
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        pixels.push_back((static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2])));
    }
    return pixels;
}
