// The game's board in a scene and the pure rules, side by side: seeded random boards, random move
// attempts made as pointer drags on the tiles, and after every attempt the two must agree on whether
// the move happened, on the arrangement, on whether the level ended, and with which track and stars.
#include "BoardFixture.h"

#include "rules/Arrangement.h"
#include "rules/EndRule.h"
#include "rules/GridMove.h"

#include <array>
#include <memory>
#include <random>
#include <sstream>

namespace boardtest {
namespace {

using Path = TileDefs::Path;
using Type = TileDefs::Type;

#if defined(__SANITIZE_ADDRESS__)
// Address-sanitized builds run a tenth of the boards, since instrumented code is much slower.
constexpr int kBoards = 40;
#else
constexpr int kBoards = 400;
#endif
// An upper limit: a board whose level ends sooner stops there.
constexpr int kAttemptsPerBoard = 40;

// A fresh game scene per board: a board loads one level in its life.
class Scene : public BoardFixture {
public:
    // The base test class leaves TestBody pure virtual. This empty one lets the fixture be created
    // as an ordinary object, outside a test macro.
    void TestBody() override {}
    using BoardFixture::board;
    using BoardFixture::clock;
    using BoardFixture::engine;
    using BoardFixture::flow;
    using BoardFixture::LoadRecord;
    using BoardFixture::Slide;
    using BoardFixture::TileAt;
};

constexpr const auto& kShapes = TileDefs::TRACK_SHAPES;

// Source of all randomness in the test. The generator's sequence is fixed by the standard and
// numbers are taken from it by plain remainder, not through a library distribution, so a seed
// gives the same numbers with any standard library.
class RandomLevels {
public:
    explicit RandomLevels(std::uint64_t seed) : rng_(seed) {}

    // The result is in 0..n-1. For n of 1 or less it is 0 and no number is drawn, which also keeps
    // the remainder away from a zero divisor.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // Half the boards are laid round a complete track and then scrambled, so that endings come up
    // often; the other half are tiles thrown on the board. Never complete at the start: such a
    // record is refused by the verifier and the board only checks after a move.
    Level Make() {
        // Chosen once, outside the loop, so a rejected board is retried in the same kind. Drawing
        // it again would shift the balance towards the kind that is rejected less often.
        const bool aroundTrack = Chance(50);
        for (;;) {
            Level level = aroundTrack ? AroundTrack() : Scattered();
            Arrangement a = Arrangement::FromLevel(level);
            // Scrambles with one to four legal moves, fewer if the arrangement gets stuck.
            for (int i = 0, n = 1 + Below(4); i < n; ++i) {
                const auto moves = a.LegalMoves();
                if (moves.empty()) break;
                a.Apply(moves[static_cast<std::size_t>(Below(static_cast<int>(moves.size())))]);
            }
            // A board that is complete after scrambling is thrown away whole. The generator has
            // moved on, so the next try differs.
            if (a.End().Ended()) continue;
            level.maps = a.ToMaps();
            return level;
        }
    }

private:
    // Size is 3 to 6 and the target 0 to 11. The default tiles must count as empty, because Fill
    // looks for its free cells that way.
    Level Empty() {
        Level level;
        level.mode = Chance(50) ? Level::LevelMode::Star : Level::LevelMode::Classic;
        level.size = 3 + Below(4);
        level.targetMove = Below(12);
        level.maps.assign(static_cast<std::size_t>(level.size * level.size), TileP{});
        return level;
    }
    TileP& At(Level& level, GridPos p) { return level.maps[static_cast<std::size_t>(p.Index(level.size))]; }
    // Rolls 0 and 1 of ten give a fixed tile, half of those without paths. The other eight give a
    // movable tile with one of the first six track shapes.
    TileP RandomFiller() {
        const auto& s = kShapes[static_cast<std::size_t>(Below(6))];
        const int roll = Below(10);
        if (roll < 2) return TileP{Type::Fixed, Chance(50) ? std::vector<Path>{} : std::vector<Path>{s[0], s[1]}, false};
        return TileP{Type::Normal, {s[0], s[1]}, false};
    }
    // Up to three stars (the board shows three at most) on random tiles.
    void Stars(Level& level) {
        // Draws that hit an empty cell or the same tile twice are wasted, so there may be fewer
        // stars than draws. More than three must not occur: the board clears the flag of a fourth
        // when it loads, and its tiles would then differ from the level made here.
        for (int i = 0, n = Below(4); i < n; ++i) {
            TileP& t = level.maps[static_cast<std::size_t>(Below(static_cast<int>(level.maps.size())))];
            if (!t.IsEmpty()) t.hasStar = true;
        }
    }
    // Shuffles the free cells and skips the first `empties` of them. With 4 free cells and 2
    // empties, two get a tile. If fewer are free than asked for, none is filled.
    void Fill(Level& level, int empties) {
        std::vector<GridPos> free;
        for (int i = 0; i < level.size * level.size; ++i)
            if (level.maps[static_cast<std::size_t>(i)].IsEmpty()) free.push_back(GridPos::FromIndex(i, level.size));
        for (std::size_t i = free.size(); i > 1; --i) std::swap(free[i - 1], free[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
        for (std::size_t i = static_cast<std::size_t>(empties); i < free.size(); ++i) At(level, free[i]) = RandomFiller();
    }

    // Lays a random walk that never crosses itself, turns its cells into start, track and goal,
    // then fills the surroundings.
    Level AroundTrack() {
        Level level = Empty();
        const int n = level.size;
        std::vector<GridPos> track{GridPos::FromIndex(Below(n * n), n)};
        // Between 2 and n * n / 2 + 1 cells: 2 to 5 for n = 3. That leaves room for the empty
        // cells without which no tile could slide.
        const int length = 2 + Below(n * n / 2);
        while (static_cast<int>(track.size()) < length) {
            std::vector<GridPos> next;
            for (Path d : TileDefs::ALL_PATHS) {
                const GridPos q = track.back().Step(d);
                if (q.InBoard(n) && std::find(track.begin(), track.end(), q) == track.end()) next.push_back(q);
            }
            // The walk has run into a dead end; the shorter track is kept.
            if (next.empty()) break;
            track.push_back(next[static_cast<std::size_t>(Below(static_cast<int>(next.size())))]);
        }
        if (track.size() < 2) return Scattered();
        // Consecutive track cells are one step apart, so the lookup has a direction to return. For
        // (0, 0), (1, 0), (1, 1) the start opens right, the middle tile left and up, and the goal
        // down.
        const auto step = [](GridPos a, GridPos b) { return *TileDefs::PathFromStep(b.x - a.x, b.y - a.y); };
        At(level, track.front()) = TileP{Type::Start, {step(track[0], track[1])}, false};
        At(level, track.back()) = TileP{Type::Goal, {step(track.back(), track[track.size() - 2])}, false};
        for (std::size_t i = 1; i + 1 < track.size(); ++i) {
            At(level, track[i]) = TileP{Chance(15) ? Type::Fixed : Type::Normal,
                                        {step(track[i], track[i - 1]), step(track[i], track[i + 1])}, false};
        }
        Fill(level, 1 + Below(3));
        Stars(level);
        return level;
    }

    Level Scattered() {
        Level level = Empty();
        const int n = level.size;
        const GridPos start = GridPos::FromIndex(Below(n * n), n);
        // Starting from an equal goal makes the loop draw at least once. With nine cells or more a
        // different one turns up.
        GridPos goal = start;
        while (goal == start) goal = GridPos::FromIndex(Below(n * n), n);
        At(level, start) = TileP{Type::Start, {TileDefs::ALL_PATHS[Below(4)]}, false};
        At(level, goal) = TileP{Type::Goal, {TileDefs::ALL_PATHS[Below(4)]}, false};
        Fill(level, 1 + Below(n));
        Stars(level);
        return level;
    }

    std::mt19937_64 rng_;
};

// Draws the top row first, as the level texts do, with the first letters of type and path names
// and a star for the flag.
std::string Describe(const Arrangement& a) {
    std::ostringstream out;
    for (int y = a.Size() - 1; y >= 0; --y) {
        for (int x = 0; x < a.Size(); ++x) {
            const TileP* t = a.TileAt({x, y});
            out << (t == nullptr ? std::string("..") : std::string(TileDefs::TypeName(t->type)).substr(0, 1));
            if (t != nullptr)
                for (Path p : t->paths) out << TileDefs::PathName(p).substr(0, 1);
            if (t != nullptr && t->hasStar) out << '*';
            out << ' ';
        }
        out << '\n';
    }
    return out.str();
}

engine::Vec2 DirectionVector(Path d) {
    return {static_cast<float>(TileDefs::PathDx(d)), static_cast<float>(TileDefs::PathDy(d))};
}

TEST(BoardRulesAgree, OnRandomBoardsAndRandomDrags) {
    const std::uint64_t baseSeed = 20261224;
    int attempts = 0, moved = 0, endings = 0;
    for (int b = 0; b < kBoards; ++b) {
        // One seed per board, used for the level and for the moves picked below, so the seed in a
        // failure message is enough to replay that board alone.
        const std::uint64_t seed = baseSeed + static_cast<std::uint64_t>(b);
        RandomLevels random(seed);
        const Level level = random.Make();
        Arrangement rules = Arrangement::FromLevel(level);
        // Made anew in each round and destroyed at its end, so two scenes never exist together.
        auto scene = std::make_unique<Scene>();
        scene->LoadRecord(level);
        Board* board = scene->board;
        LevelEnd ruleEnd = rules.End();
        int ruleMoves = 0;
        std::string history;

        for (int i = 0; i < kAttemptsPerBoard && !ruleEnd.Ended(); ++i) {
            // Mostly moves the rules allow, now and then one that ends the level when there is one,
            // sometimes any cell in any direction (fixed tiles, empty cells, into other tiles, off
            // the board).
            GridMove move;
            const auto legal = rules.LegalMoves();
            std::vector<GridMove> ending;
            // Each legal move is tried on a copy, since Apply changes the arrangement it is called
            // on.
            for (const GridMove& m : legal) {
                Arrangement after = rules;
                after.Apply(m);
                if (after.End().Ended()) ending.push_back(m);
            }
            // With an ending move at hand the shares are 40% ending, 42% any legal move and 18%
            // any cell; without one, 70% legal and 30% any cell.
            if (!ending.empty() && random.Chance(40)) {
                move = ending[static_cast<std::size_t>(random.Below(static_cast<int>(ending.size())))];
            } else if (!legal.empty() && random.Chance(70)) {
                move = legal[static_cast<std::size_t>(random.Below(static_cast<int>(legal.size())))];
            } else {
                move.from = GridPos::FromIndex(random.Below(rules.CellCount()), rules.Size());
                move.direction = TileDefs::ALL_PATHS[random.Below(4)];
            }
            // Recorded before the attempt, so the move that causes a disagreement is the last one
            // in the message.
            history += move.ToText() + " ";
            // Captures by reference and is called only when an assertion fails, so it prints the
            // state at that moment and costs nothing otherwise.
            const auto where = [&] {
                return ::testing::Message() << "seed " << seed << ", mode " << Level::ModeName(level.mode)
                                            << ", target " << level.targetMove << ", moves " << history << "\nstart:\n"
                                            << Describe(Arrangement::FromLevel(level)) << "rules now:\n"
                                            << Describe(rules);
            };

            // The rules go first and their answer is the expectation for the drag that follows.
            const bool allowed = rules.Apply(move);
            const int before = board->currentMove();
            scene->Slide(move.from.x, move.from.y, DirectionVector(move.direction));
            ++attempts;
            const bool boardMoved = board->currentMove() == before + 1;
            ASSERT_EQ(boardMoved, allowed) << where();
            if (allowed) {
                ++moved;
                ++ruleMoves;
            }
            // A count that rises by two would pass as "not moved" in the comparison above; this
            // catches it.
            ASSERT_LE(board->currentMove(), before + 1) << where();

            // Looks at the whole board and not just the two cells of the move, so a tile disturbed
            // elsewhere shows up. Presence is compared first, which makes it valid to read both
            // descriptions.
            for (int c = 0; c < rules.CellCount(); ++c) {
                const GridPos p = GridPos::FromIndex(c, rules.Size());
                const Tile* t = scene->TileAt(p.x, p.y);
                const TileP* r = rules.TileAt(p);
                ASSERT_EQ(t != nullptr, r != nullptr) << "cell " << p.x << "," << p.y << "\n" << where();
                if (t != nullptr) {
                    ASSERT_EQ(*t->p, *r) << "cell " << p.x << "," << p.y << "\n" << where();
                }
            }

            ruleEnd = rules.End();
            // Checked after refused attempts too: a drag that moves nothing must not start the
            // ball.
            ASSERT_EQ(board->ballRunStarted(), ruleEnd.Ended()) << where();
            ASSERT_EQ(scene->flow->isComplete, ruleEnd.Ended()) << where();
            if (allowed) {
                ASSERT_EQ(board->levelEnd().Ended(), ruleEnd.Ended()) << where();
                std::vector<GridPos> walked;
                // A tile that is gone becomes (-1, -1), which is no board cell, so the lists
                // differ instead of a null tile being read.
                for (const auto& tile : board->pathTiles) walked.push_back(tile ? tile->position : GridPos{-1, -1});
                ASSERT_EQ(walked, ruleEnd.track) << where();
            }
            if (!ruleEnd.Ended()) continue;

            // The ball's run collects the stars on the track; the rating follows the rule.
            ++endings;
            ASSERT_EQ(board->levelEnd().stars, ruleEnd.stars) << where();
            // Runs the clock in steps of 0.05 s until the ball arrives. The limit of 60 seconds of
            // game time turns a ball that never arrives into a failure below rather than an
            // endless loop.
            const double t0 = scene->engine.time().time;
            while (scene->flow->ballToGoal == 0 && scene->engine.time().time - t0 < 60) scene->clock.Step(0.05);
            ASSERT_EQ(scene->flow->ballToGoal, 1) << where();
            ASSERT_EQ(board->currentMove(), ruleMoves) << where();
            // Compared only after the arrival, because stars are collected during the run and the
            // count is not final before it.
            ASSERT_EQ(board->earnedStars(), EndRule::StarsEarned(level.mode, level.targetMove, ruleMoves, ruleEnd))
                << where();
            // After the end nothing moves, whatever is dragged.
            const auto left = rules.LegalMoves();
            // The legal moves are asked of the arrangement after the end, and one of them is
            // dragged to show that the board now refuses what the position alone would allow.
            if (!left.empty()) {
                const GridMove m = left.front();
                scene->Slide(m.from.x, m.from.y, DirectionVector(m.direction));
                ASSERT_EQ(board->currentMove(), ruleMoves) << where();
            }
        }
    }
    std::printf("%d boards, %d drag attempts, %d moves, %d endings\n", kBoards, attempts, moved, endings);
    // A sample that never ends a level or never moves would compare nothing of interest.
    EXPECT_GT(endings, kBoards / 20);
    // More than half of the attempts must have moved a tile. The line before asks for more than 20
    // endings in 400 boards, or more than 2 in 40.
    EXPECT_GT(moved, attempts / 2);
}

}  // namespace
}  // namespace boardtest
