#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A strict reader of Standard MIDI Files, written apart from the writer so
// that the tests decode its output independently.

namespace bgm::test {

struct CSmfError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One decoded event. For channel messages status is the full status byte
// (running status already applied) and data its one or two data bytes; for
// meta events status is 0xFF, metaType the type and data the payload.
struct CSmfEvent {
    std::int64_t tick = 0;
    std::uint8_t status = 0;
    int metaType = -1;
    std::vector<std::uint8_t> data;

    bool isNoteOn() const { return (status & 0xF0) == 0x90 && data.at(1) > 0; }
    bool isNoteOff() const { return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data.at(1) == 0); }
    int channel() const { return status & 0x0F; }
};

struct CSmfFile {
    int format = 0;
    int division = 0;
    std::vector<std::vector<CSmfEvent>> tracks;
};

// Throws CSmfError for any departure from the format: a wrong header, a
// track chunk whose length does not match its events, a data byte where a
// status is needed (also right after a meta event, which ends running
// status), a track not ending in exactly one end-of-track event, bytes
// left over.
CSmfFile readSmf(const std::vector<std::uint8_t>& bytes);

} // namespace bgm::test
