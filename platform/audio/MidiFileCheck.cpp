/*
 * Decides whether a file can be played as MIDI and words the reason when it cannot. readMidiFile()
 * rules out paths that are no regular file, reads the contents within the size bound and passes
 * them to midiFileProblem(), which walks the chunks by their lengths. An empty string means
 * success in both.
 */
#include "platform/audio/MidiFileCheck.h"

#include "platform/os/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

constexpr std::size_t ChunkHeaderSize = 8; // four-letter type, 32-bit length
constexpr std::size_t HeaderDataSize = 6;  // format, track count, division

// The caller must have checked that at + size lies within bytes. The most significant byte comes
// first: 00 00 01 E0 gives 480.
std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

bool chunkTypeIs(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view type) {
    return std::equal(type.begin(), type.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

} // namespace

std::string midiFileProblem(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return "is empty";
    }
    if (bytes.size() < ChunkHeaderSize || !chunkTypeIs(bytes, 0, "MThd")) {
        return "is not a MIDI file";
    }
    const std::uint32_t headerLength = bigEndian(bytes, 4, 4);
    // The size check above keeps this subtraction from wrapping.
    if (headerLength < HeaderDataSize || headerLength > bytes.size() - ChunkHeaderSize) {
        return "is damaged: its header is cut short";
    }
    const std::uint32_t tracks = bigEndian(bytes, ChunkHeaderSize + 2, 2);
    if (tracks == 0) {
        return "is damaged: it has no tracks";
    }
    // Chunks of other types are skipped, as readers of the format must.
    std::uint32_t found = 0;
    // The header's own length is used, so one longer than six bytes is stepped over whole.
    std::size_t at = ChunkHeaderSize + headerLength;
    // Stops at the last track named; whatever follows it is not looked at.
    while (found < tracks) {
        // at never passes the end of bytes, so the difference cannot wrap.
        if (bytes.size() - at < ChunkHeaderSize) {
            return "is damaged: it has fewer tracks than its header names";
        }
        const std::uint32_t length = bigEndian(bytes, at + 4, 4);
        // Comparing with the bytes left, rather than adding length to at, keeps a huge length from
        // overflowing. With 100 bytes and at = 22, a length of up to 70 fits.
        if (length > bytes.size() - at - ChunkHeaderSize) {
            return "is damaged: it ends inside a track";
        }
        found += chunkTypeIs(bytes, at, "MTrk") ? 1 : 0;
        at += ChunkHeaderSize + length;
    }
    return {};
}

std::string readMidiFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // What stands at the path is looked at before anything opens it: a pipe would block the
    // reader and a device (a link to /dev/zero) never end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "cannot read " + path + ": " + std::strerror(ENOENT);
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return path + " is a folder, not a MIDI file";
    }
    // When the status query itself failed, the read below goes ahead and supplies the reason.
    if (!error && status.type() != std::filesystem::file_type::regular) {
        return path + " is not a regular file";
    }
    std::string contents;
    // Cleared so that an older error is not reported as this read's; EIO stands in when none is
    // set.
    errno = 0;
    switch (readSmallFile(path, MaxMidiFileBytes, contents)) {
    case ReadResult::Ok:
        break;
    case ReadResult::TooLarge:
        return path + " is larger than " + std::to_string(MaxMidiFileBytes >> 20) +
               " MiB, far more than a song needs";
    case ReadResult::Unreadable:
        return "cannot read " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
    }
    bytes.assign(contents.begin(), contents.end());
    const std::string problem = midiFileProblem(bytes);
    return problem.empty() ? std::string() : path + " " + problem;
}

} // namespace platform
