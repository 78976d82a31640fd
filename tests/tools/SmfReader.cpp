/*
 * Decodes a Standard MIDI File and throws CSmfError at the first breach of the format it finds.
 * readSmf walks the header and the track chunks with one cursor over the whole file, and hands
 * each chunk to readTrack through a second cursor that ends where the chunk does. A wrong chunk
 * length therefore shows up as missing data, or as a track that does not close properly. CCursor
 * checks its bound on every read, so the decoding code above it needs no checks of its own.
 */
#include "tests/tools/SmfReader.h"

namespace bgm::test {

namespace {

// Holds a reference, so the bytes must outlive the cursor. The end is exclusive, and positions
// count from the start of the file even inside a track, which makes the offsets in error messages
// file offsets.
class CCursor {
public:
    CCursor(const std::vector<std::uint8_t>& source, std::size_t from, std::size_t to)
        : bytes(source), at(from), end(to) {}

    bool atEnd() const { return at >= end; }
    std::size_t position() const { return at; }

    std::uint8_t byte() {
        if (at >= end) {
            throw CSmfError("unexpected end of data at byte " + std::to_string(at));
        }
        return bytes[at++];
    }
    std::uint8_t peek() const {
        if (at >= end) {
            throw CSmfError("unexpected end of data at byte " + std::to_string(at));
        }
        return bytes[at];
    }
    // Takes at most four bytes without losing high bits. The bytes 01 E0 give 480.
    std::uint32_t bigEndian(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 8 | byte();
        }
        return value;
    }
    // Each byte adds seven bits, high ones first, and a set top bit means another follows: 83 60
    // gives 3 * 128 + 96 = 480.
    std::uint32_t variableLength() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            value = value << 7 | (b & 0x7F);
            if ((b & 0x80) == 0) {
                return value;
            }
        }
        throw CSmfError("variable-length quantity longer than four bytes");
    }
    std::uint8_t dataByte() {
        const std::uint8_t b = byte();
        if (b & 0x80) {
            // byte() has already moved on, so the offending byte is at - 1.
            throw CSmfError("status byte where a data byte belongs, at byte " + std::to_string(at - 1));
        }
        return b;
    }
    std::string tag() {
        std::string text;
        for (int i = 0; i < 4; ++i) {
            text += static_cast<char>(byte());
        }
        return text;
    }

private:
    const std::vector<std::uint8_t>& bytes;
    std::size_t at;
    std::size_t end;
};

// Meant for channel messages only: program change and channel pressure carry one data byte, the
// other kinds two.
int dataLength(std::uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 2;
    }
}

std::vector<CSmfEvent> readTrack(CCursor& in) {
    std::vector<CSmfEvent> events;
    std::int64_t tick = 0;
    // 0 means no running status; a real one has its top bit set, so the two cannot be confused.
    std::uint8_t running = 0;
    while (!in.atEnd()) {
        if (!events.empty() && events.back().metaType == 0x2F) {
            throw CSmfError("events after end-of-track");
        }
        tick += in.variableLength();
        CSmfEvent event;
        event.tick = tick;
        // Only peeked at, because under running status this byte is already the first data byte.
        // After 90 3C 50, an event of 3E 50 is read as another 0x90.
        std::uint8_t status = in.peek();
        if (status & 0x80) {
            in.byte();
        } else if (running == 0) {
            throw CSmfError("data byte without a running status, at byte " + std::to_string(in.position()));
        } else {
            status = running;
        }
        event.status = status;
        if (status == 0xFF) {
            running = 0;
            event.metaType = in.dataByte();
            const std::uint32_t length = in.variableLength();
            for (std::uint32_t i = 0; i < length; ++i) {
                event.data.push_back(in.byte());
            }
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            const std::uint32_t length = in.variableLength();
            for (std::uint32_t i = 0; i < length; ++i) {
                event.data.push_back(in.byte());
            }
        } else if (status >= 0xF0) {
            throw CSmfError("status byte not allowed in a file: " + std::to_string(status));
        } else {
            running = status;
            for (int i = 0; i < dataLength(status); ++i) {
                event.data.push_back(in.dataByte());
            }
        }
        events.push_back(std::move(event));
    }
    // 0x2F is end-of-track, which must come last and carry no payload. An empty chunk fails here
    // as well.
    if (events.empty() || events.back().metaType != 0x2F || !events.back().data.empty()) {
        throw CSmfError("track does not close with an end-of-track event");
    }
    return events;
}

} // namespace

CSmfFile readSmf(const std::vector<std::uint8_t>& bytes) {
    CCursor in(bytes, 0, bytes.size());
    if (in.tag() != "MThd" || in.bigEndian(4) != 6) {
        throw CSmfError("no MThd header of length 6");
    }
    CSmfFile file;
    file.format = static_cast<int>(in.bigEndian(2));
    const std::uint32_t trackCount = in.bigEndian(2);
    file.division = static_cast<int>(in.bigEndian(2));
    // A set top bit in the division means time-code units instead of ticks per quarter note.
    if (file.format > 2 || (file.format == 0 && trackCount != 1) || file.division == 0 ||
        (file.division & 0x8000) != 0) {
        throw CSmfError("unsupported header values");
    }
    for (std::uint32_t t = 0; t < trackCount; ++t) {
        if (in.tag() != "MTrk") {
            throw CSmfError("expected track chunk " + std::to_string(t));
        }
        const std::uint32_t length = in.bigEndian(4);
        const std::size_t start = in.position();
        // start is never beyond the size, so the subtraction cannot wrap.
        if (length > bytes.size() - start) {
            throw CSmfError("track chunk " + std::to_string(t) + " runs past the end of the file");
        }
        CCursor body(bytes, start, start + length);
        file.tracks.push_back(readTrack(body));
        // The body cursor moved on its own; this brings the outer one to the next chunk.
        for (std::uint32_t i = 0; i < length; ++i) {
            in.byte();
        }
    }
    if (!in.atEnd()) {
        throw CSmfError("bytes after the last track chunk");
    }
    return file;
}

} // namespace bgm::test
