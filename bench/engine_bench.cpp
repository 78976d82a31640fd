// Throughput of the playfield engine: a random player, and the two hot operations on their own.
#include <cstdint>
#include <random>

#include <benchmark/benchmark.h>

#include "engine/PlayField.h"

namespace {

// Seeded random numbers for the pieces; counts locks (one onRowsCleared per lock) and game ends.
class CBenchListener final : public CFieldListener {
public:
    explicit CBenchListener(std::uint32_t seed) : rng(seed) {}

    std::uint32_t random(std::uint32_t n) override { return static_cast<std::uint32_t>(rng() % n); }
    void onCounters(std::int32_t, std::int32_t) override {}
    void onRowsCleared(std::uint32_t) override { ++locks; }
    void drawCell(std::int32_t, std::int32_t, std::uint32_t, CellKind) override {}
    void drawNextPiece(const CPieceShape*, std::int32_t) override {}
    void onGameOver() override { gameOver = true; }

    std::minstd_rand rng;
    std::int64_t locks = 0;
    bool gameOver = false;
};

// One step of a player pressing random keys: mostly commands, sometimes a timer tick, a new game
// after each game over.
void BM_RandomPlayer(benchmark::State& state) {
    CBenchListener listener(12345);
    std::minstd_rand player(678);
    CPlayField field;
    field.setListener(&listener);
    field.reset();
    field.applyPending();
    std::int64_t commands = 0;
    std::int64_t games = 1;

    for (auto _ : state) {
        const std::uint32_t roll = player() % 12;
        if (roll < 9) {
            ++commands;
            if (!field.command(static_cast<FieldCommand>(roll))) {
                field.applyPending();
            }
        } else {
            field.gravityTick();
        }
        if (listener.gameOver) {
            listener.gameOver = false;
            ++games;
            field.reset();
            field.applyPending();
        }
    }
    state.counters["pieces/s"] =
        benchmark::Counter(static_cast<double>(listener.locks), benchmark::Counter::kIsRate);
    state.counters["commands/s"] =
        benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
    state.counters["games"] = benchmark::Counter(static_cast<double>(games));
}
BENCHMARK(BM_RandomPlayer);

// A move or rotation decided and carried out, as one key press does it.
void BM_CommandAndApply(benchmark::State& state) {
    CBenchListener listener(1);
    CPlayField field;
    field.setListener(&listener);
    field.reset();
    field.applyPending();
    constexpr FieldCommand Cycle[] = {FieldCommand::MoveLeft, FieldCommand::RotateRight,
                                      FieldCommand::MoveRight, FieldCommand::RotateLeft};
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(field.command(Cycle[k]));
        field.applyPending();
        k = (k + 1) % 4;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommandAndApply);

// A well whose bottom rows 22 - rowsFull .. 21 are full and whose upright I (colour 7) stands in
// column 10 of rows 18..21, stamped solid as lockPiece leaves it.
CPlayField wellWithFullRows(CBenchListener& listener, std::int32_t rowsFull) {
    CPlayField field;
    field.setListener(&listener);
    field.reset();
    field.piece = 6;
    field.rotation = 1;
    field.x = 9;
    field.y = 18;
    for (std::int32_t r = 2; r <= 21; ++r) {
        for (std::int32_t c = 1; c <= 9; ++c) {
            const bool full = r >= CPlayField::FloorRow - rowsFull;
            field.grid[r][c] = (full || (r + c) % 3 == 0) && r > 8 ? (CellSolid | 3) : 0;
        }
    }
    field.testOrStamp(0, 0, 1, ProbeMode::Stamp, CellSolid | 7);
    return field;
}

// Each iteration restores the well by a plain copy; BM_CopyWell measures that copy alone.
void BM_ClearFullRows(benchmark::State& state) {
    CBenchListener listener(1);
    const CPlayField prepared = wellWithFullRows(listener, static_cast<std::int32_t>(state.range(0)));
    CPlayField field = prepared;
    for (auto _ : state) {
        field = prepared;
        benchmark::DoNotOptimize(field.clearFullRows());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearFullRows)->Arg(0)->Arg(1)->Arg(4);

void BM_CopyWell(benchmark::State& state) {
    CBenchListener listener(1);
    const CPlayField prepared = wellWithFullRows(listener, 4);
    CPlayField field = prepared;
    for (auto _ : state) {
        field = prepared;
        benchmark::DoNotOptimize(field.grid);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyWell);

} // namespace

BENCHMARK_MAIN();
