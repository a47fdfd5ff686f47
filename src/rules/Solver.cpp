// Breadth-first search over packed arrangements of tile kinds.
#include "rules/Solver.h"

#include "rules/EndRule.h"
#include "rules/MoveRule.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

constexpr int MAX_WORDS = 3;

// How an arrangement maps onto packed words. A "slot" is a cell that can change: it holds a
// Normal tile or nothing. Every other cell keeps its tile for the whole search.
struct Layout {
    int size = 0;
    std::vector<int> slotCell;           // cell index of each slot
    std::vector<int> cellSlot;           // slot of each cell, -1 for a cell that never changes
    std::vector<const TileP*> fixedTile; // the tile of each unchanging cell (nullptr: slot or empty)
    std::vector<TileP> kinds;            // kinds[k - 1] is kind k; kind 0 is an empty slot
    // source[slot * 4 + direction]: the slot whose tile lands in this slot when it slides that way.
    std::vector<int> source;
    int bits = 1;
    int perWord = 64;
    int words = 1;
    int starTotal = 0;
};

std::string BuildLayout(const Arrangement& a, Layout& layout) {
    const int n = a.Size();
    const int cells = a.CellCount();
    layout.size = n;
    layout.cellSlot.assign(static_cast<std::size_t>(cells), -1);
    layout.fixedTile.assign(static_cast<std::size_t>(cells), nullptr);
    layout.starTotal = a.StarCount();
    for (int i = 0; i < cells; ++i) {
        const GridPos p = GridPos::FromIndex(i, n);
        const TileP* t = a.TileAt(p);
        if (t == nullptr || MoveRule::IsMovable(t->type)) {
            layout.cellSlot[static_cast<std::size_t>(i)] = static_cast<int>(layout.slotCell.size());
            layout.slotCell.push_back(i);
            if (t != nullptr && std::find(layout.kinds.begin(), layout.kinds.end(), *t) == layout.kinds.end()) {
                layout.kinds.push_back(*t);
            }
        } else {
            layout.fixedTile[static_cast<std::size_t>(i)] = t;
        }
    }
    while ((1 << layout.bits) <= static_cast<int>(layout.kinds.size())) ++layout.bits;
    if (layout.bits > 8) return fmt::format("{} different movable tiles is more than the solver handles", layout.kinds.size());
    layout.perWord = 64 / layout.bits;
    const int slots = static_cast<int>(layout.slotCell.size());
    layout.words = std::max(1, (slots + layout.perWord - 1) / layout.perWord);
    if (layout.words > MAX_WORDS) {
        return fmt::format("{} changing cells of {} bits do not fit the solver's {}-bit states", slots, layout.bits,
                           64 * MAX_WORDS);
    }
    layout.source.assign(static_cast<std::size_t>(slots) * 4, -1);
    for (int s = 0; s < slots; ++s) {
        const GridPos to = GridPos::FromIndex(layout.slotCell[static_cast<std::size_t>(s)], n);
        for (TileDefs::Path d : TileDefs::ALL_PATHS) {
            const GridPos from = to.Step(TileDefs::Opposite(d));
            if (from.InBoard(n)) {
                layout.source[static_cast<std::size_t>(s) * 4 + static_cast<std::size_t>(d)] =
                    layout.cellSlot[static_cast<std::size_t>(from.Index(n))];
            }
        }
    }
    return {};
}

template <int W>
struct State {
    std::array<std::uint64_t, W> w{};
    friend bool operator==(const State&, const State&) = default;
};

inline std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

template <int W>
std::uint64_t Hash(const State<W>& s) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (std::uint64_t v : s.w) h = Mix(h ^ v);
    return h;
}

// Append-only storage in fixed blocks: growing never copies what is stored, and never needs the old
// and the new copy at once, as a doubling vector does.
template <class T>
class Blocks {
public:
    static constexpr std::size_t kShift = 15;
    static constexpr std::size_t kBlock = std::size_t{1} << kShift;

    std::size_t size() const { return size_; }
    std::size_t bytes() const { return blocks_.size() * kBlock * sizeof(T); }
    T& operator[](std::size_t i) { return blocks_[i >> kShift][i & (kBlock - 1)]; }
    const T& operator[](std::size_t i) const { return blocks_[i >> kShift][i & (kBlock - 1)]; }
    void push_back(const T& value) {
        if ((size_ & (kBlock - 1)) == 0 && (size_ >> kShift) == blocks_.size()) blocks_.push_back(std::make_unique<T[]>(kBlock));
        (*this)[size_++] = value;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

// Breadth-first by layers. Only the states and one bit each (the level ended there) are kept; the
// route is found afterwards by stepping back from the goal to any neighbour one layer nearer the
// start that was expanded, which is cheaper than a parent link and a move per state.
template <int W>
class Search {
public:
    Search(const Layout& layout, const SolveOptions& options, GridPos startCell)
        : layout_(layout),
          startCell_(startCell),
          budget_(std::min<std::size_t>(options.stateBudget, std::numeric_limits<std::uint32_t>::max() - 1)) {
        wish_.allStars = options.collectAllStars;
        wish_.starTotal = layout.starTotal;
        wish_.track = options.requiredTrack ? &*options.requiredTrack : nullptr;
    }

    SolveResult Run(const Arrangement& start) {
        SolveResult result;
        const int slots = static_cast<int>(layout_.slotCell.size());
        std::vector<std::uint8_t> kinds(static_cast<std::size_t>(slots));
        for (int s = 0; s < slots; ++s) {
            const TileP* t = start.TileAt(GridPos::FromIndex(layout_.slotCell[static_cast<std::size_t>(s)], layout_.size));
            if (t != nullptr) {
                const auto k = std::find(layout_.kinds.begin(), layout_.kinds.end(), *t) - layout_.kinds.begin();
                kinds[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(k + 1);
            }
        }
        Insert(Encode(kinds));
        switch (Classify(kinds)) {
            case Kind::Goal: return Finish(0, 0, std::move(result));
            case Kind::DeadEnd:
                MarkFinal(0);
                return Stop(SolveStatus::Unsolvable, std::move(result));
            case Kind::Open: break;
        }

        // layerStart_[d] is the index of the first state d moves from the start.
        layerStart_ = {0, 1};
        std::vector<std::uint8_t> child;
        for (std::size_t depth = 0; layerStart_[depth] < layerStart_[depth + 1]; ++depth) {
            for (std::size_t index = layerStart_[depth]; index < layerStart_[depth + 1]; ++index) {
                // The level ended here: play goes no further from this position.
                if (IsFinal(index)) continue;
                const State<W> here = states_[index];
                Decode(here, kinds);
                for (int e = 0; e < slots; ++e) {
                    if (kinds[static_cast<std::size_t>(e)] != 0) continue;
                    for (int d = 0; d < 4; ++d) {
                        const int src = layout_.source[static_cast<std::size_t>(e) * 4 + static_cast<std::size_t>(d)];
                        if (src < 0 || kinds[static_cast<std::size_t>(src)] == 0) continue;
                        const std::uint8_t kind = kinds[static_cast<std::size_t>(src)];
                        State<W> next = here;
                        Put(next, src, 0);
                        Put(next, e, kind);
                        if (states_.size() >= budget_) return Stop(SolveStatus::BudgetExceeded, std::move(result));
                        if (!Insert(next)) continue;
                        child = kinds;
                        child[static_cast<std::size_t>(src)] = 0;
                        child[static_cast<std::size_t>(e)] = kind;
                        switch (Classify(child)) {
                            case Kind::Goal: return Finish(states_.size() - 1, depth + 1, std::move(result));
                            case Kind::DeadEnd: MarkFinal(states_.size() - 1); break;
                            case Kind::Open: break;
                        }
                    }
                }
            }
            layerStart_.push_back(states_.size());
        }
        return Stop(SolveStatus::Unsolvable, std::move(result));
    }

private:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    State<W> Encode(const std::vector<std::uint8_t>& kinds) const {
        State<W> s;
        for (std::size_t i = 0; i < kinds.size(); ++i) Put(s, static_cast<int>(i), kinds[i]);
        return s;
    }

    void Decode(const State<W>& s, std::vector<std::uint8_t>& kinds) const {
        const std::uint64_t mask = (std::uint64_t{1} << layout_.bits) - 1;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const int slot = static_cast<int>(i);
            kinds[i] = static_cast<std::uint8_t>(
                (s.w[static_cast<std::size_t>(slot / layout_.perWord)] >> ((slot % layout_.perWord) * layout_.bits)) & mask);
        }
    }

    void Put(State<W>& s, int slot, std::uint8_t kind) const {
        const int shift = (slot % layout_.perWord) * layout_.bits;
        const std::uint64_t mask = ((std::uint64_t{1} << layout_.bits) - 1) << shift;
        auto& word = s.w[static_cast<std::size_t>(slot / layout_.perWord)];
        word = (word & ~mask) | (static_cast<std::uint64_t>(kind) << shift);
    }

    bool IsFinal(std::size_t index) const { return (final_[index / 64] >> (index % 64)) & 1u; }
    void MarkFinal(std::size_t index) { final_[index / 64] |= std::uint64_t{1} << (index % 64); }

    // Adds a state unless it is known; false when it was already there.
    bool Insert(const State<W>& s) {
        // Linear probing stays short up to about three quarters full.
        if ((states_.size() + 1) * 4 > table_.size() * 3) Grow();
        const std::size_t mask = table_.size() - 1;
        for (std::size_t i = Hash(s) & mask;; i = (i + 1) & mask) {
            const std::uint32_t entry = table_[i];
            if (entry == 0) {
                states_.push_back(s);
                if (final_.size() * 64 < states_.size()) final_.push_back(0);
                table_[i] = static_cast<std::uint32_t>(states_.size());
                NotePeak();
                return true;
            }
            if (states_[entry - 1] == s) return false;
        }
    }

    std::uint32_t Find(const State<W>& s) const {
        const std::size_t mask = table_.size() - 1;
        for (std::size_t i = Hash(s) & mask;; i = (i + 1) & mask) {
            const std::uint32_t entry = table_[i];
            if (entry == 0) return kNone;
            if (states_[entry - 1] == s) return entry - 1;
        }
    }

    void Grow() {
        std::vector<std::uint32_t> table(std::max<std::size_t>(1024, table_.size() * 2), 0);
        // Old and new tables live together while the entries move over.
        peakBytes_ = std::max(peakBytes_, Bytes() + table.size() * sizeof(std::uint32_t));
        const std::size_t mask = table.size() - 1;
        for (std::size_t k = 0; k < states_.size(); ++k) {
            std::size_t i = Hash(states_[k]) & mask;
            while (table[i] != 0) i = (i + 1) & mask;
            table[i] = static_cast<std::uint32_t>(k + 1);
        }
        table_ = std::move(table);
    }

    std::size_t Bytes() const {
        return states_.bytes() + table_.size() * sizeof(std::uint32_t) + final_.capacity() * sizeof(std::uint64_t) +
               layerStart_.capacity() * sizeof(std::size_t);
    }
    void NotePeak() {
        if ((states_.size() & (Blocks<State<W>>::kBlock - 1)) == 1) peakBytes_ = std::max(peakBytes_, Bytes());
    }

    const TileP* TileAt(const std::vector<std::uint8_t>& kinds, GridPos p) const {
        if (!p.InBoard(layout_.size)) return nullptr;
        const auto cell = static_cast<std::size_t>(p.Index(layout_.size));
        const int slot = layout_.cellSlot[cell];
        if (slot < 0) return layout_.fixedTile[cell];
        const std::uint8_t k = kinds[static_cast<std::size_t>(slot)];
        return k == 0 ? nullptr : &layout_.kinds[k - 1u];
    }

    enum class Kind { Open, Goal, DeadEnd };

    // A position whose track is complete ends the level whatever the search wishes for: it is a goal
    // when the ending meets the wish, else a dead end that is never expanded.
    Kind Classify(const std::vector<std::uint8_t>& kinds) {
        const auto tileAt = [&](GridPos p) { return TileAt(kinds, p); };
        EndRule::Evaluate(startCell_, tileAt, layout_.size * layout_.size, end_);
        if (!end_.Ended()) return Kind::Open;
        return EndRule::Meets(end_, wish_) ? Kind::Goal : Kind::DeadEnd;
    }

    SolveResult Stop(SolveStatus status, SolveResult result) {
        result.status = status;
        result.statesStored = states_.size();
        result.peakBytes = std::max(peakBytes_, Bytes());
        return result;
    }

    // Steps back from the goal, one layer at a time: every move can be undone by the opposite slide,
    // so the neighbours of a state are the states that reach it in one move.
    SolveResult Finish(std::size_t goal, std::size_t depth, SolveResult result) {
        result.track = end_.track;
        result.stars = end_.stars;
        const int slots = static_cast<int>(layout_.slotCell.size());
        std::vector<std::uint8_t> kinds(static_cast<std::size_t>(slots));
        State<W> here = states_[goal];
        for (std::size_t d = depth; d > 0; --d) {
            Decode(here, kinds);
            bool found = false;
            for (int e = 0; e < slots && !found; ++e) {
                if (kinds[static_cast<std::size_t>(e)] != 0) continue;
                for (int dir = 0; dir < 4 && !found; ++dir) {
                    const int src = layout_.source[static_cast<std::size_t>(e) * 4 + static_cast<std::size_t>(dir)];
                    if (src < 0 || kinds[static_cast<std::size_t>(src)] == 0) continue;
                    State<W> before = here;
                    Put(before, src, 0);
                    Put(before, e, kinds[static_cast<std::size_t>(src)]);
                    const std::uint32_t index = Find(before);
                    if (index == kNone || index < layerStart_[d - 1] || index >= layerStart_[d] || IsFinal(index)) continue;
                    // From `before`, the tile now in slot e slides back into slot src.
                    const auto back = TileDefs::Opposite(static_cast<TileDefs::Path>(dir));
                    result.moves.push_back(
                        GridMove{GridPos::FromIndex(layout_.slotCell[static_cast<std::size_t>(e)], layout_.size), back});
                    here = before;
                    found = true;
                }
            }
            if (!found) {
                // Cannot happen: the state was reached from an expanded one in the layer before.
                result.moves.clear();
                result.error = "the route back from the goal was lost";
                return Stop(SolveStatus::Invalid, std::move(result));
            }
        }
        std::reverse(result.moves.begin(), result.moves.end());
        return Stop(SolveStatus::Solved, std::move(result));
    }

    const Layout& layout_;
    const GridPos startCell_;
    // State indexes are 32-bit; a larger budget could not be stored anyway.
    const std::size_t budget_;
    Blocks<State<W>> states_;
    std::vector<std::uint64_t> final_;
    std::vector<std::size_t> layerStart_;
    std::vector<std::uint32_t> table_;
    std::size_t peakBytes_ = 0;
    EndWish wish_;
    LevelEnd end_;
};

template <int W>
SolveResult RunSearch(const Arrangement& start, GridPos startCell, const Layout& layout, const SolveOptions& options) {
    return Search<W>(layout, options, startCell).Run(start);
}

}  // namespace

SolveResult Solver::Solve(const Arrangement& start, const SolveOptions& options) {
    SolveResult result;
    const auto startCell = start.FindStart();
    if (!startCell) {
        result.error = "the board has no start tile";
        return result;
    }
    Layout layout;
    result.error = BuildLayout(start, layout);
    if (!result.error.empty()) return result;

    switch (layout.words) {
        case 1: result = RunSearch<1>(start, *startCell, layout, options); break;
        case 2: result = RunSearch<2>(start, *startCell, layout, options); break;
        default: result = RunSearch<3>(start, *startCell, layout, options); break;
    }
    if (result.Solved()) {
        result.solved = start;
        for (const GridMove& m : result.moves) result.solved.Apply(m);
    }
    return result;
}

std::string_view Solver::StatusName(SolveStatus status) {
    switch (status) {
        case SolveStatus::Solved: return "solved";
        case SolveStatus::Unsolvable: return "no solution";
        case SolveStatus::BudgetExceeded: return "no solution within the state budget";
        case SolveStatus::Invalid: return "cannot be searched";
    }
    return "?";
}
