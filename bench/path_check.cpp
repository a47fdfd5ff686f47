// Path check cost: the track walk over a 6 x 6 board whose track snakes through all 36 tiles, row by
// row from the start in one corner to the goal. Goal: under 2 µs per walk (Release build).
#include "rules/Arrangement.h"
#include "rules/PathWalk.h"
#include "rules/TileDefs.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSize = 6;

// Cells in track order: along the bottom row, back along the next one, and so on.
std::vector<GridPos> SnakeCells() {
    std::vector<GridPos> cells;
    for (int y = 0; y < kSize; ++y)
        for (int i = 0; i < kSize; ++i) cells.push_back({y % 2 == 0 ? i : kSize - 1 - i, y});
    return cells;
}

Arrangement SnakeBoard() {
    const std::vector<GridPos> cells = SnakeCells();
    Arrangement board(kSize);
    for (size_t i = 0; i < cells.size(); ++i) {
        TileP tile;
        tile.type = i == 0 ? TileDefs::Type::Start : i + 1 == cells.size() ? TileDefs::Type::Goal : TileDefs::Type::Normal;
        if (i > 0) tile.paths.push_back(*TileDefs::PathFromStep(cells[i - 1].x - cells[i].x, cells[i - 1].y - cells[i].y));
        if (i + 1 < cells.size())
            tile.paths.push_back(*TileDefs::PathFromStep(cells[i + 1].x - cells[i].x, cells[i + 1].y - cells[i].y));
        board.Set(cells[i], tile);
    }
    return board;
}

// The walk as the board and the solver run it: a fresh result each time.
void BM_PathWalk36Tiles(benchmark::State& state) {
    const Arrangement board = SnakeBoard();
    const WalkResult check = board.Walk();
    if (!check.Complete() || check.cells.size() != kSize * kSize) {
        state.SkipWithError("the snake board does not walk through all 36 tiles");
        return;
    }
    for (auto _ : state) {
        WalkResult r = board.Walk();
        benchmark::DoNotOptimize(r);
    }
}

// The same walk reusing one cell list, as a caller checking many boards in a row can.
void BM_PathWalk36TilesReusedCells(benchmark::State& state) {
    const Arrangement board = SnakeBoard();
    std::vector<GridPos> cells;
    cells.reserve(kSize * kSize);
    const auto tileAt = [&board](GridPos p) { return board.TileAt(p); };
    for (auto _ : state) {
        WalkOutcome outcome = PathWalk::Run(GridPos{0, 0}, tileAt, board.TileCount(), cells);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(cells.data());
    }
    if (cells.size() != kSize * kSize) state.SkipWithError("the walk did not pass all 36 tiles");
}

BENCHMARK(BM_PathWalk36Tiles)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PathWalk36TilesReusedCells)->Unit(benchmark::kNanosecond);

}  // namespace
