// Board arrangements: cells, the move rule and the walk over them.
#include "rules/Arrangement.h"

#include "rules/MoveRule.h"
#include "rules/StarRules.h"

#include <algorithm>

// Holds a square board as one flat list of cells and answers questions about moves, stars and the
// track. TileAt returns nullptr both for an empty cell and for one off the board, and the move
// check, the walk and the star count on a track all read cells through it. Apply changes cells
// only after CanMove agrees. The cell list is sized from size_, so size_ must stay declared before
// cells_; a negative size gives a board with no cells.
Arrangement::Arrangement(int size) : size_(size < 0 ? 0 : size), cells_(static_cast<std::size_t>(size_ * size_)) {}

Arrangement Arrangement::FromLevel(const Level& level) {
    Arrangement a(level.size);
    // Copes with a list of the wrong length: a size 4 level with 10 maps fills 10 cells and leaves
    // 6 empty, and surplus maps are ignored.
    const std::size_t n = std::min(a.cells_.size(), level.maps.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!level.maps[i].IsEmpty()) a.cells_[i] = level.maps[i];
    }
    return a;
}

int Arrangement::TileCount() const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const TileP& t) { return !t.IsEmpty(); }));
}

const TileP* Arrangement::TileAt(GridPos p) const {
    if (!p.InBoard(size_)) return nullptr;
    const TileP& t = cells_[static_cast<std::size_t>(p.Index(size_))];
    // The pointer leads into cells_, so a later Set or Apply can change the tile behind it.
    return t.IsEmpty() ? nullptr : &t;
}

void Arrangement::Set(GridPos p, TileP tile) {
    if (p.InBoard(size_)) cells_[static_cast<std::size_t>(p.Index(size_))] = std::move(tile);
}

std::optional<GridPos> Arrangement::FindStart() const {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].type == TileDefs::Type::Start) return GridPos::FromIndex(static_cast<int>(i), size_);
    }
    return std::nullopt;
}

int Arrangement::StarCount() const {
    // Set stores a tile as given, so an empty description may still carry a star flag; it must not
    // count.
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(),
                                          [](const TileP& t) { return !t.IsEmpty() && t.hasStar; }));
}

int Arrangement::CountType(TileDefs::Type type) const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [type](const TileP& t) { return t.type == type; }));
}

bool Arrangement::CanMove(const GridMove& move) const {
    const TileP* tile = TileAt(move.from);
    if (tile == nullptr || !MoveRule::IsMovable(tile->type)) return false;
    // HasTile is false off the board too, so it cannot tell an edge from a free cell; size_ is
    // passed along for that.
    return MoveRule::CanMove(size_, move.from, move.direction, [this](GridPos p) { return HasTile(p); });
}

bool Arrangement::Apply(const GridMove& move) {
    if (!CanMove(move)) return false;
    auto& from = cells_[static_cast<std::size_t>(move.from.Index(size_))];
    auto& to = cells_[static_cast<std::size_t>(move.To().Index(size_))];
    to = std::move(from);
    // A moved-from tile may keep its type, so the cell is reset explicitly to become empty.
    from = TileP{};
    return true;
}

std::vector<GridMove> Arrangement::LegalMoves() const {
    std::vector<GridMove> moves;
    for (int i = 0; i < CellCount(); ++i) {
        for (TileDefs::Path d : TileDefs::ALL_PATHS) {
            const GridMove m{GridPos::FromIndex(i, size_), d};
            if (CanMove(m)) moves.push_back(m);
        }
    }
    return moves;
}

WalkResult Arrangement::Walk() const {
    const auto start = FindStart();
    // Without a Start tile there is nothing to walk, and the caller gets a default result.
    if (!start) return WalkResult{};
    return PathWalk::Run(*start, [this](GridPos p) { return TileAt(p); }, TileCount());
}

int Arrangement::StarsOnTrack(const std::vector<GridPos>& track) const {
    return StarRules::StarsOnTrack(track, [this](GridPos p) { return TileAt(p); });
}

std::vector<TileP> Arrangement::ToMaps() const {
    std::vector<TileP> maps = cells_;
    for (TileP& t : maps) {
        // Drops paths or a star left on an empty cell, in the copy only.
        if (t.IsEmpty()) t = TileP{};
    }
    return maps;
}
