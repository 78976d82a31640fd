// One whole frame as the game draws it: 200 bevelled cells with their own pens and brushes,
// then the four counter texts, each twice (the head-up font is bold-by-overdraw from 9 points
// on), into a back buffer of 10 x 20 cells.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "platform/DrawContext.h"
#include "platform/Font.h"
#include "platform/LogFont.h"
#include "platform/LogicalResolution.h"
#include "platform/MulDiv.h"
#include "platform/Surface.h"
#include "tests/platform/BevelledCell.h"

namespace {

using platform::rgb;
using surface_test::CellColours;

constexpr int WellColumns = 10;
constexpr int WellRows = 20;
constexpr platform::ColourRef HudTextColour = rgb(112, 112, 112);

// Fill, light and dark of a few falling and locked pieces.
constexpr std::array<CellColours, 4> cellColours = {
    CellColours{rgb(240, 240, 240), rgb(255, 255, 255), rgb(192, 192, 192)},
    CellColours{rgb(187, 74, 74), rgb(224, 88, 88), rgb(149, 59, 59)},
    CellColours{rgb(74, 187, 74), rgb(88, 224, 88), rgb(59, 149, 59)},
    CellColours{rgb(96, 96, 240), rgb(115, 115, 255), rgb(76, 76, 192)},
};

// The head-up font for a cell height: 0.36 points per pixel of cell height.
platform::LogFont hudFontRecord(int cellHeight) {
    const int points = std::max(1, cellHeight * 9 / 25);
    platform::LogFont record;
    record.height = -platform::mulDiv(points, platform::logicalPixelsPerInchY(std::nullopt), 72);
    record.weight = platform::FontWeightNormal;
    record.charSet = 1;
    record.faceName = "Times New Roman";
    return record;
}

void drawHudTexts(platform::CDrawContext& dc, int counterOffsetX, int secondLineY, int boldPasses) {
    dc.setBackgroundMode(platform::BackgroundMode::Transparent);
    dc.setTextColour(HudTextColour);
    for (int pass = 0; pass < boldPasses; ++pass) {
        dc.textOut(9 + pass, 0, "LINES");
        dc.textOut(9 + pass, secondLineY, "QUADS");
        dc.textOut(counterOffsetX + 9 + pass, 0, ": 12 / 345");
        dc.textOut(counterOffsetX + 9 + pass, secondLineY, ": 3 / 27");
    }
}

void frame(benchmark::State& state) {
    const int cell = static_cast<int>(state.range(0));
    const platform::LogFont record = hudFontRecord(cell);
    const auto font = platform::CFont::create(record);
    if (!font) {
        state.SkipWithError("no font for \"Times New Roman\"");
        return;
    }
    platform::CSurface backBuffer(WellColumns * cell, WellRows * cell);
    platform::CDrawContext dc;
    dc.selectSurface(&backBuffer);

    const platform::TextExtent quads = font->extent("QUADS");
    const int counterOffsetX = quads.cx + 3 * quads.cx / 20;
    const int secondLineY = quads.cy - 3 * quads.cy / 10;
    const int boldPasses = std::abs(record.height) > 8 ? 2 : 1;

    for (auto _ : state) {
        for (int row = 0; row < WellRows; ++row) {
            for (int column = 0; column < WellColumns; ++column) {
                surface_test::drawBevelledCell(dc, column * cell, row * cell, cell, cell,
                                               cellColours[(row + column) % cellColours.size()]);
            }
        }
        const platform::CFont* previous = dc.selectFont(font.get());
        drawHudTexts(dc, counterOffsetX, secondLineY, boldPasses);
        dc.selectFont(previous);
        benchmark::DoNotOptimize(backBuffer.pixels());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(backBuffer.width()) * backBuffer.height();
}
BENCHMARK(frame)->Arg(25)->Arg(36)->Arg(108)->Unit(benchmark::kMicrosecond);

// What every resize step costs in fonts: a new head-up font and the measure of "QUADS".
void hudFontRebuild(benchmark::State& state) {
    const platform::LogFont record = hudFontRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto font = platform::CFont::create(record);
        if (!font) {
            state.SkipWithError("no font for \"Times New Roman\"");
            return;
        }
        benchmark::DoNotOptimize(font->extent("QUADS"));
    }
}
BENCHMARK(hudFontRebuild)->Arg(25)->Arg(36)->Arg(108)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
