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
    explicit CReader(std::span<const std::uint8_t> source) : bytes(source) {}

    bool atEnd() const { return pos >= bytes.size(); }
    std::size_t remaining() const { return bytes.size() - pos; }
    std::size_t position() const { return pos; }

    bool byte(std::uint8_t& out) {
        if (atEnd()) {
            return false;
        }
        out = bytes[pos++];
        return true;
    }
    bool skip(std::size_t count) {
        if (count > remaining()) {
            return false;
        }
        pos += count;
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
            std::memcmp(bytes.data() + pos, expected.data(), expected.size()) != 0) {
            return false;
        }
        pos += expected.size();
        return true;
    }
    bool sub(std::size_t count, std::span<const std::uint8_t>& out) {
        if (count > remaining()) {
            return false;
        }
        out = bytes.subspan(pos, count);
        pos += count;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

// ---------------------------------------------------------------------------
// The song's preset choices.

constexpr int Channels = 16;
constexpr int DrumChannel = 9;
constexpr int DrumBank = 128;

// What one channel does over the whole song.
struct CChannelUse {
    std::set<int> tracks;                // tracks with bank selects, program changes or notes on it
    std::set<int> banks;                 // every bank selected
    std::set<int> programs;              // every program chosen
    std::set<std::pair<int, int>> exact; // (bank, program) at each program change, in its track
    bool noteBeforeProgram = false; // in some track, a note sounds before that track's first program change
};

struct CTrackState {
    std::array<int, Channels> bank{};
    std::array<bool, Channels> programSeen{};
};

int initialBank(int channel) {
    return channel == DrumChannel ? DrumBank : 0;
}

bool readTrack(CReader& track, int index, std::array<CChannelUse, Channels>& use) {
    CTrackState state;
    for (int channel = 0; channel < Channels; ++channel) {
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
        CChannelUse& u = use[static_cast<std::size_t>(channel)];
        int& bank = state.bank[static_cast<std::size_t>(channel)];
        if (kind == 0xB && data[0] == 0) {
            u.tracks.insert(index);
            if (channel != DrumChannel) {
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

constexpr std::size_t PhdrSize = 38;
constexpr std::size_t BagSize = 4;
constexpr std::size_t ModSize = 10;
constexpr std::size_t GenSize = 4;
constexpr std::size_t InstSize = 22;
constexpr std::size_t ShdrSize = 46;
// Fields of the records, as byte offsets.
namespace preset_field {
constexpr std::size_t Program = 20;
constexpr std::size_t Bank = 22;
constexpr std::size_t FirstBag = 24;
} // namespace preset_field
namespace instrument_field {
constexpr std::size_t FirstBag = 20;
} // namespace instrument_field
namespace bag_field {
constexpr std::size_t FirstGenerator = 0;
constexpr std::size_t FirstModulator = 2;
} // namespace bag_field
namespace generator_field {
constexpr std::size_t Operator = 0;
constexpr std::size_t Amount = 2;
} // namespace generator_field
namespace sample_field {
constexpr std::size_t Start = 20;
constexpr std::size_t End = 24;
constexpr std::size_t LoopStart = 28;
constexpr std::size_t LoopEnd = 32;
constexpr std::size_t Link = 42;
constexpr std::size_t Type = 44;
} // namespace sample_field
constexpr std::uint16_t GenInstrument = 41;
constexpr std::uint16_t GenSampleId = 53;
constexpr std::uint32_t GuardPoints = 46;
constexpr std::uint16_t SampleMono = 1;
constexpr std::uint16_t SampleRom = 0x8000;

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
struct CTable {
    std::span<const std::uint8_t> bytes;
    std::size_t recordSize = 0;
    std::size_t count = 0; // records, without the terminal one

    std::span<const std::uint8_t> record(std::size_t i) const {
        return bytes.subspan(i * recordSize, recordSize);
    }
    std::span<const std::uint8_t> terminal() const { return record(count); }
};

bool readTable(CReader& reader, std::string_view id, std::size_t recordSize, CTable& table) {
    if (!readChunk(reader, id, table.bytes) || table.bytes.empty() || table.bytes.size() % recordSize != 0) {
        return false;
    }
    table.recordSize = recordSize;
    table.count = table.bytes.size() / recordSize - 1;
    return true;
}

// The index field at offset of every record (the terminal one too) rises
// and the terminal one names the end of the table it indexes.
bool indicesRise(const CTable& table, std::size_t offset, const CTable& target) {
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

struct CSoundFont {
    std::span<const std::uint8_t> info; // the whole INFO list chunk, header included
    std::span<const std::uint8_t> smpl;
    std::span<const std::uint8_t> sm24; // empty when absent
    CTable phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

bool parseSoundFont(std::span<const std::uint8_t> file, CSoundFont& sf) {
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
    if (!readTable(hydra, "phdr", PhdrSize, sf.phdr) || !readTable(hydra, "pbag", BagSize, sf.pbag) ||
        !readTable(hydra, "pmod", ModSize, sf.pmod) || !readTable(hydra, "pgen", GenSize, sf.pgen) ||
        !readTable(hydra, "inst", InstSize, sf.inst) || !readTable(hydra, "ibag", BagSize, sf.ibag) ||
        !readTable(hydra, "imod", ModSize, sf.imod) || !readTable(hydra, "igen", GenSize, sf.igen) ||
        !readTable(hydra, "shdr", ShdrSize, sf.shdr) || !hydra.atEnd()) {
        return false;
    }
    return indicesRise(sf.phdr, preset_field::FirstBag, sf.pbag) &&
           indicesRise(sf.pbag, bag_field::FirstGenerator, sf.pgen) &&
           indicesRise(sf.pbag, bag_field::FirstModulator, sf.pmod) &&
           indicesRise(sf.inst, instrument_field::FirstBag, sf.ibag) &&
           indicesRise(sf.ibag, bag_field::FirstGenerator, sf.igen) &&
           indicesRise(sf.ibag, bag_field::FirstModulator, sf.imod);
}

// The preset the synthesiser settles on for a request, as an index into
// phdr; none when it finds nothing.
std::optional<int> findPreset(const CSoundFont& sf, int bank, int program) {
    for (std::size_t i = 0; i < sf.phdr.count; ++i) {
        const auto record = sf.phdr.record(i);
        if (get16(record, preset_field::Bank) == bank && get16(record, preset_field::Program) == program) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> resolve(const CSoundFont& sf, const CPresetRequest& request) {
    std::pair<int, int> candidates[3] = {{request.bank, request.program}, {0, request.program}, {0, 0}};
    const int tries = request.drum ? 2 : 3;
    if (request.drum) {
        candidates[1] = {DrumBank, 0};
    }
    for (int i = 0; i < tries; ++i) {
        if (findPreset(sf, candidates[i].first, candidates[i].second)) {
            return candidates[i];
        }
    }
    return std::nullopt;
}

// The records a subset keeps: the presets the requests resolve to, the instruments their
// zones name and the samples those name (with linked partners). A map holds, for each record of
// the file, its index in the subset, or -1 when it is left out.
struct CKept {
    std::vector<std::size_t> presets;
    std::vector<std::size_t> instruments;
    std::vector<int> instrumentMap;
    std::vector<int> sampleMap;
};

// Marks in map each record that a zone of a chosen header names through the generator kind;
// false when one names a record that does not exist.
bool markNamed(const CTable& headers, std::size_t firstBagField, const CTable& bags, const CTable& gens,
               const std::vector<std::size_t>& chosen, std::uint16_t kind, std::vector<int>& map) {
    for (std::size_t h : chosen) {
        const std::uint32_t firstGen =
            get16(bags.record(get16(headers.record(h), firstBagField)), bag_field::FirstGenerator);
        const std::uint32_t endGen =
            get16(bags.record(get16(headers.record(h + 1), firstBagField)), bag_field::FirstGenerator);
        for (std::uint32_t g = firstGen; g < endGen; ++g) {
            const auto gen = gens.record(g);
            if (get16(gen, generator_field::Operator) != kind) {
                continue;
            }
            const std::uint16_t index = get16(gen, generator_field::Amount);
            if (index >= map.size()) {
                return false;
            }
            map[index] = 0;
        }
    }
    return true;
}

// Linked samples bring their partners; false when a kept sample is in ROM or links to none.
bool keepLinkedSamples(const CSoundFont& sf, std::vector<int>& sampleMap) {
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < sf.shdr.count; ++i) {
            const auto record = sf.shdr.record(i);
            const std::uint16_t type = get16(record, sample_field::Type);
            if ((type & SampleRom) != 0) {
                if (sampleMap[i] >= 0) {
                    return false;
                }
                continue;
            }
            if (sampleMap[i] < 0 || type == SampleMono) {
                continue;
            }
            const std::uint16_t link = get16(record, sample_field::Link);
            if (link >= sf.shdr.count) {
                return false;
            }
            if (sampleMap[link] < 0) {
                sampleMap[link] = 0;
                grew = true;
            }
        }
    }
    return true;
}

// Gives the marked records of a map their indices in the subset, in file order.
void renumber(std::vector<int>& map) {
    int next = 0;
    for (int& index : map) {
        if (index >= 0) {
            index = next++;
        }
    }
}

bool chooseRecords(const CSoundFont& sf, const std::vector<CPresetRequest>& requests, CKept& kept) {
    // Presets: every record with a resolved bank and program, so that
    // whichever of equal records the synthesiser takes is there.
    std::set<std::pair<int, int>> wanted;
    for (const CPresetRequest& request : requests) {
        if (auto choice = resolve(sf, request)) {
            wanted.insert(*choice);
        }
    }
    for (std::size_t i = 0; i < sf.phdr.count; ++i) {
        const auto record = sf.phdr.record(i);
        if (wanted.count({get16(record, preset_field::Bank), get16(record, preset_field::Program)}) != 0) {
            kept.presets.push_back(i);
        }
    }
    kept.instrumentMap.assign(sf.inst.count, -1);
    if (!markNamed(sf.phdr, preset_field::FirstBag, sf.pbag, sf.pgen, kept.presets, GenInstrument,
                   kept.instrumentMap)) {
        return false;
    }
    for (std::size_t i = 0; i < sf.inst.count; ++i) {
        if (kept.instrumentMap[i] >= 0) {
            kept.instruments.push_back(i);
        }
    }
    kept.sampleMap.assign(sf.shdr.count, -1);
    if (!markNamed(sf.inst, instrument_field::FirstBag, sf.ibag, sf.igen, kept.instruments, GenSampleId,
                   kept.sampleMap) ||
        !keepLinkedSamples(sf, kept.sampleMap)) {
        return false;
    }
    renumber(kept.instrumentMap);
    renumber(kept.sampleMap);
    return true;
}

// The points of one kept sample as the subset copies them.
struct CSampleSpan {
    std::uint32_t from = 0; // first point copied from the file
    std::uint32_t to = 0;   // one past the last one
    std::uint32_t pad = 0;  // guard points the file lacks, written as silence
};

// Sample data: each sample's points with the guard points around them, as they stand in the
// file. Laid out first, copied once the file's size is known, so that the data is copied only
// once.
struct CSampleLayout {
    std::vector<CSampleSpan> spans;
    std::vector<std::uint8_t> shdr; // the kept sample headers, rebased and relinked
    std::size_t total = 0;          // points laid out
    bool has24 = false;
    std::size_t tail = 0; // points of silence that make the count even
    std::size_t smplSize = 0;
    std::size_t sm24Size = 0;
};

bool layOutSamples(const CSoundFont& sf, const std::vector<int>& sampleMap, CSampleLayout& layout) {
    const std::uint32_t points = static_cast<std::uint32_t>(sf.smpl.size() / 2);
    std::size_t& total = layout.total;
    for (std::size_t i = 0; i < sf.shdr.count; ++i) {
        if (sampleMap[i] < 0) {
            continue;
        }
        const auto record = sf.shdr.record(i);
        const std::uint32_t start = get32(record, sample_field::Start);
        const std::uint32_t end = get32(record, sample_field::End);
        const std::uint32_t loopStart = get32(record, sample_field::LoopStart);
        const std::uint32_t loopEnd = get32(record, sample_field::LoopEnd);
        // The span covers all four points, whatever their order, so that
        // the rebased ones keep their distances.
        const std::uint32_t low = std::min({start, end, loopStart, loopEnd});
        const std::uint32_t high = std::max({start, end, loopEnd, loopStart});
        if (high > points) {
            return false;
        }
        // Samples overlapping in the file would be copied once each: past
        // the file's own data that is no subset (and unbounded in size).
        if (std::size_t{high - low} + total >
            std::size_t{points} + 3 * GuardPoints * (layout.spans.size() + 1)) {
            return false;
        }
        CSampleSpan span;
        span.from = low - std::min(low, GuardPoints);
        span.to = high + std::min(points - high, GuardPoints);
        span.pad = GuardPoints - (span.to - high);
        const std::size_t base = total + (low - span.from);
        total += std::size_t{span.to - span.from} + span.pad;
        if (total > 0xFFFFFFFFu / 2) {
            return false;
        }
        layout.spans.push_back(span);
        const std::size_t out = layout.shdr.size();
        append(layout.shdr, record);
        put32(layout.shdr, out + sample_field::Start, static_cast<std::uint32_t>(start - low + base));
        put32(layout.shdr, out + sample_field::End, static_cast<std::uint32_t>(end - low + base));
        put32(layout.shdr, out + sample_field::LoopStart, static_cast<std::uint32_t>(loopStart - low + base));
        put32(layout.shdr, out + sample_field::LoopEnd, static_cast<std::uint32_t>(loopEnd - low + base));
        const std::uint16_t type = get16(record, sample_field::Type);
        put16(layout.shdr, out + sample_field::Link,
              type == SampleMono ? 0u
                                 : static_cast<std::uint32_t>(sampleMap[get16(record, sample_field::Link)]));
    }
    append(layout.shdr, sf.shdr.terminal());
    layout.has24 = !sf.sm24.empty();
    // An even point count keeps the 24-bit chunk free of a pad byte.
    layout.tail = layout.has24 && total % 2 != 0 ? 1 : 0;
    layout.smplSize = (total + layout.tail) * 2;
    layout.sm24Size = layout.has24 ? total + layout.tail : 0;
    return true;
}

// Headers, bags, modulators and generators of the kept presets or instruments.
struct CLevel {
    std::vector<std::uint8_t> headers, bags, mods, gens;
};

// Copies the kept headers of one level with their zones, the indices renumbered: each header's
// first bag, each bag's first generator and modulator, and the generator of kind linkGen, which
// names a record of the level below through linkMap.
void copyLevel(const CTable& headers, std::size_t firstBagField, const CTable& bags, const CTable& mods,
               const CTable& gens, const std::vector<std::size_t>& kept, std::uint16_t linkGen,
               const std::vector<int>& linkMap, CLevel& level) {
    const auto putBagIndices = [&level](std::size_t bagOut) {
        put16(level.bags, bagOut + bag_field::FirstGenerator,
              static_cast<std::uint32_t>(level.gens.size() / GenSize));
        put16(level.bags, bagOut + bag_field::FirstModulator,
              static_cast<std::uint32_t>(level.mods.size() / ModSize));
    };
    for (std::size_t h : kept) {
        const std::size_t out = level.headers.size();
        append(level.headers, headers.record(h));
        put16(level.headers, out + firstBagField, static_cast<std::uint32_t>(level.bags.size() / BagSize));
        const std::uint32_t firstBag = get16(headers.record(h), firstBagField);
        const std::uint32_t endBag = get16(headers.record(h + 1), firstBagField);
        for (std::uint32_t b = firstBag; b < endBag; ++b) {
            const std::size_t bagOut = level.bags.size();
            append(level.bags, bags.record(b));
            putBagIndices(bagOut);
            const std::uint32_t g0 = get16(bags.record(b), bag_field::FirstGenerator);
            const std::uint32_t g1 = get16(bags.record(b + 1), bag_field::FirstGenerator);
            const std::uint32_t m0 = get16(bags.record(b), bag_field::FirstModulator);
            const std::uint32_t m1 = get16(bags.record(b + 1), bag_field::FirstModulator);
            for (std::uint32_t m = m0; m < m1; ++m) {
                append(level.mods, mods.record(m));
            }
            for (std::uint32_t g = g0; g < g1; ++g) {
                const std::size_t genOut = level.gens.size();
                append(level.gens, gens.record(g));
                if (get16(gens.record(g), generator_field::Operator) == linkGen) {
                    put16(
                        level.gens, genOut + generator_field::Amount,
                        static_cast<std::uint32_t>(linkMap[get16(gens.record(g), generator_field::Amount)]));
                }
            }
        }
    }
    const std::size_t out = level.headers.size();
    append(level.headers, headers.terminal());
    put16(level.headers, out + firstBagField, static_cast<std::uint32_t>(level.bags.size() / BagSize));
    const std::size_t bagOut = level.bags.size();
    append(level.bags, bags.terminal());
    putBagIndices(bagOut);
    append(level.mods, mods.terminal());
    append(level.gens, gens.terminal());
}

// Whether every index of the level fits its 16-bit field.
bool levelFits(const CLevel& level) {
    return level.bags.size() / BagSize <= 0xFFFF && level.gens.size() / GenSize <= 0xFFFF &&
           level.mods.size() / ModSize <= 0xFFFF;
}

void appendChunk(std::vector<std::uint8_t>& out, std::string_view id, const std::vector<std::uint8_t>& body) {
    appendTag(out, id);
    append32(out, static_cast<std::uint32_t>(body.size()));
    append(out, body);
}

// The file: RIFF sfbk with the INFO list as it was, then sdta and pdta.
std::optional<std::vector<std::uint8_t>> writeSoundFont(const CSoundFont& sf, const CSampleLayout& samples,
                                                        const CLevel& presetLevel,
                                                        const CLevel& instrumentLevel,
                                                        const SoundFontCopy& copySamples) {
    std::vector<std::uint8_t> pdta;
    appendTag(pdta, "pdta");
    appendChunk(pdta, "phdr", presetLevel.headers);
    appendChunk(pdta, "pbag", presetLevel.bags);
    appendChunk(pdta, "pmod", presetLevel.mods);
    appendChunk(pdta, "pgen", presetLevel.gens);
    appendChunk(pdta, "inst", instrumentLevel.headers);
    appendChunk(pdta, "ibag", instrumentLevel.bags);
    appendChunk(pdta, "imod", instrumentLevel.mods);
    appendChunk(pdta, "igen", instrumentLevel.gens);
    appendChunk(pdta, "shdr", samples.shdr);

    const std::size_t sdtaSize = 4 + 8 + samples.smplSize + (samples.has24 ? 8 + samples.sm24Size : 0);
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
    append32(file, static_cast<std::uint32_t>(samples.smplSize));
    for (const CSampleSpan& span : samples.spans) {
        if (!appendSamples(
                sf.smpl.subspan(std::size_t{span.from} * 2, std::size_t{span.to - span.from} * 2))) {
            return std::nullopt;
        }
        file.resize(file.size() + std::size_t{span.pad} * 2, 0);
    }
    file.resize(file.size() + samples.tail * 2, 0);
    if (samples.has24) {
        appendTag(file, "sm24");
        append32(file, static_cast<std::uint32_t>(samples.sm24Size));
        for (const CSampleSpan& span : samples.spans) {
            if (!appendSamples(sf.sm24.subspan(span.from, span.to - span.from))) {
                return std::nullopt;
            }
            file.resize(file.size() + span.pad, 0);
        }
        file.resize(file.size() + samples.tail, 0);
    }
    appendTag(file, "LIST");
    append32(file, static_cast<std::uint32_t>(pdta.size()));
    append(file, pdta);
    return file;
}

} // namespace

std::optional<std::vector<CPresetRequest>> songPresetRequests(std::span<const std::uint8_t> song) {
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
    std::array<CChannelUse, Channels> use;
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
    for (int channel = 0; channel < Channels; ++channel) {
        const CChannelUse& u = use[static_cast<std::size_t>(channel)];
        const bool drum = channel == DrumChannel;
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
    std::vector<CPresetRequest> requests;
    for (const auto& [bank, program, drum] : found) {
        requests.push_back({bank, program, drum});
    }
    return requests;
}

std::optional<std::vector<std::uint8_t>> makeSoundFontSubset(std::span<const std::uint8_t> soundFont,
                                                             const std::vector<CPresetRequest>& requests,
                                                             const SoundFontCopy& copySamples) {
    CSoundFont sf;
    if (!parseSoundFont(soundFont, sf)) {
        return std::nullopt;
    }
    CKept kept;
    if (!chooseRecords(sf, requests, kept)) {
        return std::nullopt;
    }
    CSampleLayout samples;
    if (!layOutSamples(sf, kept.sampleMap, samples)) {
        return std::nullopt;
    }
    CLevel presetLevel;
    CLevel instrumentLevel;
    copyLevel(sf.phdr, preset_field::FirstBag, sf.pbag, sf.pmod, sf.pgen, kept.presets, GenInstrument,
              kept.instrumentMap, presetLevel);
    copyLevel(sf.inst, instrument_field::FirstBag, sf.ibag, sf.imod, sf.igen, kept.instruments, GenSampleId,
              kept.sampleMap, instrumentLevel);
    if (!levelFits(presetLevel) || !levelFits(instrumentLevel) || kept.instruments.size() > 0xFFFF) {
        return std::nullopt;
    }
    return writeSoundFont(sf, samples, presetLevel, instrumentLevel, copySamples);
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
