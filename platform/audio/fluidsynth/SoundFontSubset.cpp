#include "platform/audio/fluidsynth/SoundFontSubset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

namespace platform {

namespace {

// ---------------------------------------------------------------------------
// Reading bytes with every access bounded.

class CReader {
public:
    explicit CReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }

    bool byte(std::uint8_t& out) {
        if (atEnd()) {
            return false;
        }
        out = bytes_[pos_++];
        return true;
    }
    bool skip(std::size_t count) {
        if (count > remaining()) {
            return false;
        }
        pos_ += count;
        return true;
    }
    bool bigEndian(std::uint32_t& out, int count) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            std::uint8_t b = 0;
            if (!byte(b)) {
                return false;
            }
            out = (out << 8) | b;
        }
        return true;
    }
    // A variable-length quantity of at most four bytes.
    bool varLength(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!byte(b)) {
                return false;
            }
            out = (out << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) {
                return true;
            }
        }
        return false;
    }
    bool tag(std::string_view expected) {
        if (remaining() < expected.size() ||
            std::memcmp(bytes_.data() + pos_, expected.data(), expected.size()) != 0) {
            return false;
        }
        pos_ += expected.size();
        return true;
    }
    bool sub(std::size_t count, std::span<const std::uint8_t>& out) {
        if (count > remaining()) {
            return false;
        }
        out = bytes_.subspan(pos_, count);
        pos_ += count;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------
// The song's preset choices.

constexpr int kChannels = 16;
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

// What one channel does over the whole song.
struct SChannelUse {
    std::set<int> tracks;                // tracks with bank selects, program changes or notes on it
    std::set<int> banks;                 // every bank selected
    std::set<int> programs;              // every program chosen
    std::set<std::pair<int, int>> exact; // (bank, program) at each program change, in its track
    bool noteBeforeProgram = false; // in some track, a note sounds before that track's first program change
};

struct STrackState {
    std::array<int, kChannels> bank{};
    std::array<bool, kChannels> programSeen{};
};

int initialBank(int channel) {
    return channel == kDrumChannel ? kDrumBank : 0;
}

bool readTrack(CReader& track, int index, std::array<SChannelUse, kChannels>& use) {
    STrackState state;
    for (int channel = 0; channel < kChannels; ++channel) {
        state.bank[static_cast<std::size_t>(channel)] = initialBank(channel);
    }
    std::uint8_t running = 0;
    while (!track.atEnd()) {
        std::uint32_t delta = 0;
        std::uint8_t status = 0;
        if (!track.varLength(delta) || !track.byte(status)) {
            return false;
        }
        std::uint8_t first = 0;
        bool haveFirst = false;
        if ((status & 0x80u) == 0) {
            // Running status repeats the last channel message only.
            if (running == 0) {
                return false;
            }
            first = status;
            haveFirst = true;
            status = running;
        }
        if (status == 0xFF) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!track.byte(type) || !track.varLength(length) || !track.skip(length)) {
                return false;
            }
            if (type == 0x21) {
                return false; // a port change can address a second set of channels
            }
            running = 0;
            continue;
        }
        if (status >= 0xF0) {
            return false; // system exclusive and system messages
        }
        running = status;
        const int kind = status >> 4;
        const int channel = status & 0x0F;
        const int dataCount = (kind == 0xC || kind == 0xD) ? 1 : 2;
        std::array<std::uint8_t, 2> data{};
        for (int i = 0; i < dataCount; ++i) {
            std::uint8_t& d = data[static_cast<std::size_t>(i)];
            if (i == 0 && haveFirst) {
                d = first;
            } else if (!track.byte(d)) {
                return false;
            }
            if ((d & 0x80u) != 0) {
                return false;
            }
        }
        SChannelUse& u = use[static_cast<std::size_t>(channel)];
        int& bank = state.bank[static_cast<std::size_t>(channel)];
        if (kind == 0xB && data[0] == 0) {
            u.tracks.insert(index);
            if (channel != kDrumChannel) {
                bank = data[1];
                u.banks.insert(bank);
            }
        } else if (kind == 0xC) {
            u.tracks.insert(index);
            u.programs.insert(data[0]);
            u.exact.insert({bank, data[0]});
            state.programSeen[static_cast<std::size_t>(channel)] = true;
        } else if (kind == 0x9 && data[1] != 0) {
            u.tracks.insert(index);
            if (!state.programSeen[static_cast<std::size_t>(channel)]) {
                u.noteBeforeProgram = true;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Soundfont records.

constexpr std::size_t kPhdrSize = 38;
constexpr std::size_t kBagSize = 4;
constexpr std::size_t kModSize = 10;
constexpr std::size_t kGenSize = 4;
constexpr std::size_t kInstSize = 22;
constexpr std::size_t kShdrSize = 46;
constexpr std::uint16_t kGenInstrument = 41;
constexpr std::uint16_t kGenSampleId = 53;
constexpr std::uint32_t kGuardPoints = 46;
constexpr std::uint16_t kSampleMono = 1;
constexpr std::uint16_t kSampleRom = 0x8000;

std::uint16_t get16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::uint32_t get32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}
void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}
void appendTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}
void append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.resize(out.size() + 4);
    put32(out, out.size() - 4, value);
}

// A chunk header at the reader's position: its id and body.
bool readChunk(CReader& reader, std::string_view id, std::span<const std::uint8_t>& body) {
    std::uint8_t sizeBytes[4];
    if (!reader.tag(id)) {
        return false;
    }
    for (std::uint8_t& b : sizeBytes) {
        if (!reader.byte(b)) {
            return false;
        }
    }
    const std::uint32_t size = get32(std::span<const std::uint8_t>(sizeBytes, 4), 0);
    if (!reader.sub(size, body)) {
        return false;
    }
    // Chunks are padded to an even length.
    return (size & 1u) == 0 || reader.skip(1);
}

bool readList(CReader& reader, std::string_view type, std::span<const std::uint8_t>& body) {
    std::span<const std::uint8_t> list;
    if (!readChunk(reader, "LIST", list)) {
        return false;
    }
    CReader inner(list);
    return inner.tag(type) && inner.sub(inner.remaining(), body);
}

// A table of fixed-size records ending in a terminal record.
struct STable {
    std::span<const std::uint8_t> bytes;
    std::size_t recordSize = 0;
    std::size_t count = 0; // records, without the terminal one

    std::span<const std::uint8_t> record(std::size_t i) const {
        return bytes.subspan(i * recordSize, recordSize);
    }
    std::span<const std::uint8_t> terminal() const { return record(count); }
};

bool readTable(CReader& reader, std::string_view id, std::size_t recordSize, STable& table) {
    if (!readChunk(reader, id, table.bytes) || table.bytes.empty() || table.bytes.size() % recordSize != 0) {
        return false;
    }
    table.recordSize = recordSize;
    table.count = table.bytes.size() / recordSize - 1;
    return true;
}

// The index field at offset of every record (the terminal one too) rises
// and the terminal one names the end of the table it indexes.
bool indicesRise(const STable& table, std::size_t offset, const STable& target) {
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i <= table.count; ++i) {
        const std::uint32_t index = get16(table.record(i), offset);
        if (index < previous || (i == 0 && index != 0)) {
            return false;
        }
        previous = index;
    }
    return previous == target.count;
}

struct SSoundFont {
    std::span<const std::uint8_t> info; // the whole INFO list chunk, header included
    std::span<const std::uint8_t> smpl;
    std::span<const std::uint8_t> sm24; // empty when absent
    STable phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

bool parseSoundFont(std::span<const std::uint8_t> file, SSoundFont& sf) {
    CReader top(file);
    std::span<const std::uint8_t> riff;
    if (!readChunk(top, "RIFF", riff) || !top.atEnd()) {
        return false;
    }
    CReader body(riff);
    if (!body.tag("sfbk")) {
        return false;
    }
    const std::size_t infoStart = body.position();
    std::span<const std::uint8_t> infoBody;
    if (!readList(body, "INFO", infoBody)) {
        return false;
    }
    sf.info = riff.subspan(infoStart, body.position() - infoStart);

    std::span<const std::uint8_t> sdta;
    if (!readList(body, "sdta", sdta)) {
        return false;
    }
    CReader samples(sdta);
    if (!readChunk(samples, "smpl", sf.smpl) || sf.smpl.size() % 2 != 0) {
        return false;
    }
    if (!samples.atEnd() && (!readChunk(samples, "sm24", sf.sm24) || sf.sm24.size() < sf.smpl.size() / 2)) {
        return false;
    }
    if (!samples.atEnd()) {
        return false;
    }

    std::span<const std::uint8_t> pdta;
    if (!readList(body, "pdta", pdta) || !body.atEnd()) {
        return false;
    }
    CReader hydra(pdta);
    if (!readTable(hydra, "phdr", kPhdrSize, sf.phdr) || !readTable(hydra, "pbag", kBagSize, sf.pbag) ||
        !readTable(hydra, "pmod", kModSize, sf.pmod) || !readTable(hydra, "pgen", kGenSize, sf.pgen) ||
        !readTable(hydra, "inst", kInstSize, sf.inst) || !readTable(hydra, "ibag", kBagSize, sf.ibag) ||
        !readTable(hydra, "imod", kModSize, sf.imod) || !readTable(hydra, "igen", kGenSize, sf.igen) ||
        !readTable(hydra, "shdr", kShdrSize, sf.shdr) || !hydra.atEnd()) {
        return false;
    }
    return indicesRise(sf.phdr, 24, sf.pbag) && indicesRise(sf.pbag, 0, sf.pgen) &&
           indicesRise(sf.pbag, 2, sf.pmod) && indicesRise(sf.inst, 20, sf.ibag) &&
           indicesRise(sf.ibag, 0, sf.igen) && indicesRise(sf.ibag, 2, sf.imod);
}

// The preset the synthesiser settles on for a request, as an index into
// phdr; none when it finds nothing.
std::optional<int> findPreset(const SSoundFont& sf, int bank, int program) {
    for (std::size_t i = 0; i < sf.phdr.count; ++i) {
        const auto record = sf.phdr.record(i);
        if (get16(record, 22) == bank && get16(record, 20) == program) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> resolve(const SSoundFont& sf, const SPresetRequest& request) {
    std::pair<int, int> candidates[3] = {{request.bank, request.program}, {0, request.program}, {0, 0}};
    const int tries = request.drum ? 2 : 3;
    if (request.drum) {
        candidates[1] = {kDrumBank, 0};
    }
    for (int i = 0; i < tries; ++i) {
        if (findPreset(sf, candidates[i].first, candidates[i].second)) {
            return candidates[i];
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<SPresetRequest>> songPresetRequests(std::span<const std::uint8_t> song) {
    CReader file(song);
    std::uint32_t headerLength = 0;
    std::uint32_t format = 0;
    std::uint32_t tracks = 0;
    std::uint32_t division = 0;
    if (!file.tag("MThd") || !file.bigEndian(headerLength, 4) || headerLength < 6 ||
        !file.bigEndian(format, 2) || !file.bigEndian(tracks, 2) || !file.bigEndian(division, 2) ||
        !file.skip(headerLength - 6) || format > 1 || tracks == 0) {
        return std::nullopt;
    }
    std::array<SChannelUse, kChannels> use;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        // Track chunks are not padded: read the header by hand.
        std::uint32_t length = 0;
        std::span<const std::uint8_t> body;
        if (!file.tag("MTrk") || !file.bigEndian(length, 4) || !file.sub(length, body)) {
            return std::nullopt;
        }
        CReader track(body);
        if (!readTrack(track, static_cast<int>(t), use)) {
            return std::nullopt;
        }
    }

    std::set<std::tuple<int, int, bool>> found;
    for (int channel = 0; channel < kChannels; ++channel) {
        const SChannelUse& u = use[static_cast<std::size_t>(channel)];
        const bool drum = channel == kDrumChannel;
        const int start = initialBank(channel);
        if (u.tracks.size() <= 1) {
            // One track: its events come in file order.
            for (const auto& [bank, program] : u.exact) {
                found.insert({bank, program, drum});
            }
            if (u.noteBeforeProgram) {
                found.insert({start, 0, drum});
            }
        } else {
            // Several tracks interleave in an order the ticks alone do not
            // fix: take every bank with every program. A note finds the
            // power-on preset only if its own track has not yet changed the
            // program, since each track's events keep their order.
            std::set<int> banks = u.banks;
            banks.insert(start);
            for (int bank : banks) {
                for (int program : u.programs) {
                    found.insert({bank, program, drum});
                }
            }
            if (u.noteBeforeProgram) {
                found.insert({start, 0, drum});
            }
        }
    }
    std::vector<SPresetRequest> requests;
    for (const auto& [bank, program, drum] : found) {
        requests.push_back({bank, program, drum});
    }
    return requests;
}

std::optional<std::vector<std::uint8_t>> makeSoundFontSubset(std::span<const std::uint8_t> soundFont,
                                                             const std::vector<SPresetRequest>& requests,
                                                             const SoundFontCopy& copySamples) {
    SSoundFont sf;
    if (!parseSoundFont(soundFont, sf)) {
        return std::nullopt;
    }

    // Presets: every record with a resolved bank and program, so that
    // whichever of equal records the synthesiser takes is there.
    std::set<std::pair<int, int>> wanted;
    for (const SPresetRequest& request : requests) {
        if (auto choice = resolve(sf, request)) {
            wanted.insert(*choice);
        }
    }
    std::vector<std::size_t> presets;
    for (std::size_t i = 0; i < sf.phdr.count; ++i) {
        const auto record = sf.phdr.record(i);
        if (wanted.count({get16(record, 22), get16(record, 20)}) != 0) {
            presets.push_back(i);
        }
    }

    // Instruments the presets' zones name, samples the instruments' zones name: marks in map
    // each record that a zone of a chosen header names through the generator kind; false when
    // one names a record that does not exist.
    auto markNamed = [](const STable& headers, std::size_t headerIndexOffset, const STable& bags,
                        const STable& gens, const std::vector<std::size_t>& chosen, std::uint16_t kind,
                        std::vector<int>& map) {
        for (std::size_t h : chosen) {
            const std::uint32_t firstGen = get16(bags.record(get16(headers.record(h), headerIndexOffset)), 0);
            const std::uint32_t endGen =
                get16(bags.record(get16(headers.record(h + 1), headerIndexOffset)), 0);
            for (std::uint32_t g = firstGen; g < endGen; ++g) {
                const auto gen = gens.record(g);
                if (get16(gen, 0) != kind) {
                    continue;
                }
                const std::uint16_t index = get16(gen, 2);
                if (index >= map.size()) {
                    return false;
                }
                map[index] = 0;
            }
        }
        return true;
    };
    std::vector<int> instrumentMap(sf.inst.count, -1);
    if (!markNamed(sf.phdr, 24, sf.pbag, sf.pgen, presets, kGenInstrument, instrumentMap)) {
        return std::nullopt;
    }
    std::vector<std::size_t> instruments;
    for (std::size_t i = 0; i < sf.inst.count; ++i) {
        if (instrumentMap[i] >= 0) {
            instruments.push_back(i);
        }
    }
    std::vector<int> sampleMap(sf.shdr.count, -1);
    if (!markNamed(sf.inst, 20, sf.ibag, sf.igen, instruments, kGenSampleId, sampleMap)) {
        return std::nullopt;
    }
    // Linked samples bring their partners.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < sf.shdr.count; ++i) {
            const auto record = sf.shdr.record(i);
            const std::uint16_t type = get16(record, 44);
            if ((type & kSampleRom) != 0) {
                if (sampleMap[i] >= 0) {
                    return std::nullopt;
                }
                continue;
            }
            if (sampleMap[i] < 0 || type == kSampleMono) {
                continue;
            }
            const std::uint16_t link = get16(record, 42);
            if (link >= sf.shdr.count) {
                return std::nullopt;
            }
            if (sampleMap[link] < 0) {
                sampleMap[link] = 0;
                grew = true;
            }
        }
    }
    int next = 0;
    for (int& index : instrumentMap) {
        if (index >= 0) {
            index = next++;
        }
    }
    const std::size_t instrumentCount = static_cast<std::size_t>(next);
    next = 0;
    for (int& index : sampleMap) {
        if (index >= 0) {
            index = next++;
        }
    }

    // Sample data: each sample's points with the guard points around them,
    // as they stand in the file. Laid out first, copied once the file's
    // size is known, so that the data is copied only once.
    struct SSpan {
        std::uint32_t from = 0; // first point copied from the file
        std::uint32_t to = 0;   // one past the last one
        std::uint32_t pad = 0;  // guard points the file lacks, written as silence
    };
    const std::uint32_t points = static_cast<std::uint32_t>(sf.smpl.size() / 2);
    std::vector<SSpan> spans;
    std::vector<std::uint8_t> shdr;
    std::size_t total = 0; // points laid out so far
    for (std::size_t i = 0; i < sf.shdr.count; ++i) {
        if (sampleMap[i] < 0) {
            continue;
        }
        const auto record = sf.shdr.record(i);
        const std::uint32_t start = get32(record, 20);
        const std::uint32_t end = get32(record, 24);
        const std::uint32_t loopStart = get32(record, 28);
        const std::uint32_t loopEnd = get32(record, 32);
        // The span covers all four points, whatever their order, so that
        // the rebased ones keep their distances.
        const std::uint32_t low = std::min({start, end, loopStart, loopEnd});
        const std::uint32_t high = std::max({start, end, loopEnd, loopStart});
        if (high > points) {
            return std::nullopt;
        }
        // Samples overlapping in the file would be copied once each: past
        // the file's own data that is no subset (and unbounded in size).
        if (std::size_t{high - low} + total > std::size_t{points} + 3 * kGuardPoints * (spans.size() + 1)) {
            return std::nullopt;
        }
        SSpan span;
        span.from = low - std::min(low, kGuardPoints);
        span.to = high + std::min(points - high, kGuardPoints);
        span.pad = kGuardPoints - (span.to - high);
        const std::size_t base = total + (low - span.from);
        total += std::size_t{span.to - span.from} + span.pad;
        if (total > 0xFFFFFFFFu / 2) {
            return std::nullopt;
        }
        spans.push_back(span);
        const std::size_t out = shdr.size();
        append(shdr, record);
        put32(shdr, out + 20, static_cast<std::uint32_t>(start - low + base));
        put32(shdr, out + 24, static_cast<std::uint32_t>(end - low + base));
        put32(shdr, out + 28, static_cast<std::uint32_t>(loopStart - low + base));
        put32(shdr, out + 32, static_cast<std::uint32_t>(loopEnd - low + base));
        const std::uint16_t type = get16(record, 44);
        put16(shdr, out + 42,
              type == kSampleMono ? 0u : static_cast<std::uint32_t>(sampleMap[get16(record, 42)]));
    }
    append(shdr, sf.shdr.terminal());
    const bool has24 = !sf.sm24.empty();
    // An even point count keeps the 24-bit chunk free of a pad byte.
    const std::size_t tail = has24 && total % 2 != 0 ? 1 : 0;
    const std::size_t smplSize = (total + tail) * 2;
    const std::size_t sm24Size = has24 ? total + tail : 0;

    // Headers, bags, modulators and generators of the kept presets and
    // instruments, with their indices renumbered.
    struct SLevel {
        std::vector<std::uint8_t> headers, bags, mods, gens;
    };
    auto copyLevel = [](const STable& headers, std::size_t bagOffset, const STable& bags, const STable& mods,
                        const STable& gens, const std::vector<std::size_t>& kept, std::uint16_t linkGen,
                        const std::vector<int>& linkMap, SLevel& level) {
        for (std::size_t h : kept) {
            const std::size_t out = level.headers.size();
            append(level.headers, headers.record(h));
            put16(level.headers, out + bagOffset, static_cast<std::uint32_t>(level.bags.size() / kBagSize));
            const std::uint32_t firstBag = get16(headers.record(h), bagOffset);
            const std::uint32_t endBag = get16(headers.record(h + 1), bagOffset);
            for (std::uint32_t b = firstBag; b < endBag; ++b) {
                const std::size_t bagOut = level.bags.size();
                append(level.bags, bags.record(b));
                put16(level.bags, bagOut, static_cast<std::uint32_t>(level.gens.size() / kGenSize));
                put16(level.bags, bagOut + 2, static_cast<std::uint32_t>(level.mods.size() / kModSize));
                const std::uint32_t g0 = get16(bags.record(b), 0);
                const std::uint32_t g1 = get16(bags.record(b + 1), 0);
                const std::uint32_t m0 = get16(bags.record(b), 2);
                const std::uint32_t m1 = get16(bags.record(b + 1), 2);
                for (std::uint32_t m = m0; m < m1; ++m) {
                    append(level.mods, mods.record(m));
                }
                for (std::uint32_t g = g0; g < g1; ++g) {
                    const std::size_t genOut = level.gens.size();
                    append(level.gens, gens.record(g));
                    if (get16(gens.record(g), 0) == linkGen) {
                        put16(level.gens, genOut + 2,
                              static_cast<std::uint32_t>(linkMap[get16(gens.record(g), 2)]));
                    }
                }
            }
        }
        const std::size_t out = level.headers.size();
        append(level.headers, headers.terminal());
        put16(level.headers, out + bagOffset, static_cast<std::uint32_t>(level.bags.size() / kBagSize));
        const std::size_t bagOut = level.bags.size();
        append(level.bags, bags.terminal());
        put16(level.bags, bagOut, static_cast<std::uint32_t>(level.gens.size() / kGenSize));
        put16(level.bags, bagOut + 2, static_cast<std::uint32_t>(level.mods.size() / kModSize));
        append(level.mods, mods.terminal());
        append(level.gens, gens.terminal());
    };
    SLevel presetLevel;
    SLevel instrumentLevel;
    copyLevel(sf.phdr, 24, sf.pbag, sf.pmod, sf.pgen, presets, kGenInstrument, instrumentMap, presetLevel);
    copyLevel(sf.inst, 20, sf.ibag, sf.imod, sf.igen, instruments, kGenSampleId, sampleMap, instrumentLevel);
    if (presetLevel.bags.size() / kBagSize > 0xFFFF || presetLevel.gens.size() / kGenSize > 0xFFFF ||
        presetLevel.mods.size() / kModSize > 0xFFFF || instrumentLevel.bags.size() / kBagSize > 0xFFFF ||
        instrumentLevel.gens.size() / kGenSize > 0xFFFF || instrumentLevel.mods.size() / kModSize > 0xFFFF ||
        instrumentCount > 0xFFFF) {
        return std::nullopt;
    }

    // The file: RIFF sfbk with the INFO list as it was, then sdta and pdta.
    auto chunk = [](std::vector<std::uint8_t>& out, std::string_view id,
                    const std::vector<std::uint8_t>& body) {
        appendTag(out, id);
        append32(out, static_cast<std::uint32_t>(body.size()));
        append(out, body);
    };
    std::vector<std::uint8_t> pdta;
    appendTag(pdta, "pdta");
    chunk(pdta, "phdr", presetLevel.headers);
    chunk(pdta, "pbag", presetLevel.bags);
    chunk(pdta, "pmod", presetLevel.mods);
    chunk(pdta, "pgen", presetLevel.gens);
    chunk(pdta, "inst", instrumentLevel.headers);
    chunk(pdta, "ibag", instrumentLevel.bags);
    chunk(pdta, "imod", instrumentLevel.mods);
    chunk(pdta, "igen", instrumentLevel.gens);
    chunk(pdta, "shdr", shdr);

    const std::size_t sdtaSize = 4 + 8 + smplSize + (has24 ? 8 + sm24Size : 0);
    const std::size_t riffSize = 4 + sf.info.size() + 8 + sdtaSize + 8 + pdta.size();
    if (riffSize > 0xFFFFFFFFu - 8) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> file;
    file.reserve(riffSize + 8);
    auto appendSamples = [&](std::span<const std::uint8_t> part) {
        if (!copySamples) {
            append(file, part);
            return true;
        }
        const std::size_t at = file.size();
        file.resize(at + part.size());
        return copySamples(part, file.data() + at);
    };
    appendTag(file, "RIFF");
    append32(file, static_cast<std::uint32_t>(riffSize));
    appendTag(file, "sfbk");
    append(file, sf.info);
    appendTag(file, "LIST");
    append32(file, static_cast<std::uint32_t>(sdtaSize));
    appendTag(file, "sdta");
    appendTag(file, "smpl");
    append32(file, static_cast<std::uint32_t>(smplSize));
    for (const SSpan& span : spans) {
        if (!appendSamples(
                sf.smpl.subspan(std::size_t{span.from} * 2, std::size_t{span.to - span.from} * 2))) {
            return std::nullopt;
        }
        file.resize(file.size() + std::size_t{span.pad} * 2, 0);
    }
    file.resize(file.size() + tail * 2, 0);
    if (has24) {
        appendTag(file, "sm24");
        append32(file, static_cast<std::uint32_t>(sm24Size));
        for (const SSpan& span : spans) {
            if (!appendSamples(sf.sm24.subspan(span.from, span.to - span.from))) {
                return std::nullopt;
            }
            file.resize(file.size() + span.pad, 0);
        }
        file.resize(file.size() + tail, 0);
    }
    appendTag(file, "LIST");
    append32(file, static_cast<std::uint32_t>(pdta.size()));
    append(file, pdta);
    return file;
}

std::optional<std::vector<std::uint8_t>> makeSoundFontSubsetForSong(std::span<const std::uint8_t> soundFont,
                                                                    std::span<const std::uint8_t> song,
                                                                    const SoundFontCopy& copySamples) {
    const auto requests = songPresetRequests(song);
    if (!requests) {
        return std::nullopt;
    }
    return makeSoundFontSubset(soundFont, *requests, copySamples);
}

} // namespace platform
