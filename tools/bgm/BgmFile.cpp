/*
 * Chains score, arranger and writer, passing on the ticks per beat that the notation parsers count
 * in.
 */
#include "tools/bgm/BgmFile.h"

#include "tools/bgm/Arranger.h"
#include "tools/bgm/Score.h"
#include "tools/bgm/SmfWriter.h"
#include "tools/bgm/Timing.h"

namespace bgm {

std::vector<std::uint8_t> makeBgmFile() {
    return writeStandardMidiFile(arrangeScore(bgmScore()), TicksPerBeat);
}

} // namespace bgm
