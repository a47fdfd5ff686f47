// A board arrangement as plain data: which tile description lies in each cell.
#pragma once

#include "rules/EndRule.h"
#include "rules/GridMove.h"
#include "rules/GridPos.h"
#include "rules/Level.h"
#include "rules/PathWalk.h"

#include <optional>
#include <vector>

// The value the solver searches over, the generator scrambles and the tools check. Cells hold
// their own TileP; an empty cell holds a description of type None.
class Arrangement {
public:
    Arrangement() = default;
    explicit Arrangement(int size);
    // Cells past the end of maps, and None cells, are empty (whatever paths or star they list).
    static Arrangement FromLevel(const Level& level);

    int Size() const { return size_; }
    int CellCount() const { return size_ * size_; }
    // Tiles on the board (cells that are not empty).
    int TileCount() const;

    // The tile in a cell, or nullptr for an empty cell or a cell off the board.
    const TileP* TileAt(GridPos p) const;
    bool HasTile(GridPos p) const { return TileAt(p) != nullptr; }
    void Set(GridPos p, TileP tile);
    void Clear(GridPos p) { Set(p, TileP{}); }

    // The first Start tile in maps order.
    std::optional<GridPos> FindStart() const;
    // Tiles with the star flag set, anywhere on the board.
    int StarCount() const;
    int CountType(TileDefs::Type type) const;

    // A Normal tile slides into an empty neighbour inside the board.
    bool CanMove(const GridMove& move) const;
    // Applies an allowed move; returns false and changes nothing otherwise.
    bool Apply(const GridMove& move);
    // Every allowed move, in cell order then Up, Down, Left, Right.
    std::vector<GridMove> LegalMoves() const;

    WalkResult Walk() const;
    // Whether this position ends the level, and with which track and stars (EndRule).
    LevelEnd End() const { return EndRule::Evaluate(*this); }
    bool IsSolved() const { return End().Ended(); }
    int StarsOnTrack(const std::vector<GridPos>& track) const;

    // size * size descriptions in maps order; empty cells as None with no paths and no star.
    std::vector<TileP> ToMaps() const;

    friend bool operator==(const Arrangement&, const Arrangement&) = default;

private:
    int size_ = 0;
    std::vector<TileP> cells_;
};
