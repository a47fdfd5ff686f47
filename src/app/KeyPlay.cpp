// The keyboard run: the solver's moves typed through the board's keyboard cursor, Next reached with Tab.
#include "app/KeyPlay.h"
#include "rules/Modes.h"

#include "app/LevelRun.h"

#include "engine/routine/RoutineRunner.h"
#include "engine/ui/FocusNavigator.h"
#include "services/playerdata/Prefs.h"
#include "rules/Arrangement.h"
#include "rules/Solver.h"
#include "features/play/MainController.h"
#include "features/play/Board.h"
#include "features/play/BoardKeyboard.h"
#include "features/play/Tile.h"
#include "features/play/GameFlow.h"
#include "ui/dialog/DialogController.h"
#include "features/play/WinDialog.h"

#include <fmt/format.h>

#include <ostream>

namespace app {
namespace {

using engine::KeyCode;

using namespace levelrun;

// Plays levels by pushing key events and watching the board answer. Begin stores the start
// position in Prefs and starts the Run routine on a host object that outlives scene loads. For
// each level Run solves the board, types each move (arrows to the tile, Space, the slide arrow,
// Space again if the tile is still held), then goes on through the win dialog. A failure is
// printed by Fail and ends the run; either way Run finishes by asking the engine to quit.
constexpr double kLevelSeconds = 60;
// More presses than any dialog has buttons: Tab has gone round once without meeting Next.
constexpr int kMostTabs = 24;

// The None after the switch is only for a value outside the four directions.
KeyCode Arrow(TileDefs::Path p) {
    switch (p) {
        case TileDefs::Path::Up: return KeyCode::Up;
        case TileDefs::Path::Down: return KeyCode::Down;
        case TileDefs::Path::Left: return KeyCode::Left;
        case TileDefs::Path::Right: return KeyCode::Right;
    }
    return KeyCode::None;
}

}  // namespace

// The stream is kept by pointer and written to from later frames, so it must outlive the run.
void KeyPlay::Begin(int levels, std::ostream& out) {
    levels_ = levels;
    out_ = &out;
    engine::GameObject* host = engine_.CreateObject("KeyPlay");
    host->DontDestroyOnLoad();
    host_ = host;
    // Run compares this count before and after a load to learn that a scene has come up. The
    // subscription is bound to the host, which stays through loads.
    engine_.sceneLoaded.Add(host->lifetime(), [this](int) { ++scenesLoaded_; });
    // Run reads mode, world and level back from Prefs at each level, so the start has to be stored
    // there before the routine begins.
    const PlayPosition start = AutoplayStart(std::nullopt);
    Prefs::currentMode(start.mode);
    Prefs::currentWorld(start.world);
    Prefs::currentLevel(start.level);
    engine::StartRoutine(host, Run());
}

// A caller that awaits this resumes two frames later with the key up again, so the same key can be
// pressed twice in a row. Objects may have gone in those frames, hence the fresh BoardKeyboard
// lookups after it.
engine::Routine KeyPlay::Tap(KeyCode key) {
    auto& input = engine_.Service<engine::Input>();
    input.PushKey(key, true);
    co_await engine::NextFrame{};
    input.PushKey(key, false);
    co_await engine::NextFrame{};
}

// Only records and prints; the caller has to break out of its loop itself.
void KeyPlay::Fail(const std::string& where, const std::string& why) {
    failed_ = true;
    *out_ << fmt::format("{} failed: {}", where, why) << std::endl;
}

engine::Routine KeyPlay::Run() {
    co_await engine::NextFrame{};
    if (engine_.activeSceneIndex() != kGameScene) {
        // Taken before the load is asked for, so the load counts however soon it completes.
        const int loads = scenesLoaded_;
        engine_.LoadScene(kGameScene);
        while (scenesLoaded_ == loads) co_await engine::NextFrame{};
    }
    for (int played = 0; played < levels_ && !failed_; ++played) {
        const std::string mode = Prefs::currentMode();
        const int world = Prefs::currentWorld(), level = Prefs::currentLevel();
        const std::string where = fmt::format("{}/{}/{}", mode, world, level);
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        MainController* mc = MainController::instance.get();
        Board* board = Board::instance.get();
        if (mc == nullptr || board == nullptr || !mc->levelLoaded() || !board->level || !BoardKeyboard::instance) {
            Fail(where, "the level could not be loaded");
            break;
        }
        co_await engine::WaitForSeconds(kSettleSeconds);

        SolveOptions solveOptions;
        solveOptions.collectAllStars = Modes::CollectsStars(board->level->mode);
        const Arrangement start = Arrangement::FromLevel(*board->level);
        SolveResult solution = Solver::Solve(start, solveOptions);
        // When no solution takes all the stars, the default options get a try before the level is
        // failed.
        if (!solution.Solved() && solveOptions.collectAllStars) solution = Solver::Solve(start);
        if (!solution.Solved()) {
            Fail(where, "the solver found no solution");
            break;
        }

        // A break in the move loop leaves only that loop; this flag tells the level loop whether
        // it was a failure. It stays true when the level simply ended early.
        bool moved = true;
        for (const GridMove& move : solution.moves) {
            // A path closed before the last move (missing a star) has already ended the level.
            if (const GameFlow* flow = GameFlow::instance(); flow != nullptr && flow->isComplete) break;
            BoardKeyboard* keys = BoardKeyboard::instance.get();
            if (keys == nullptr) {
                Fail(where, "the board went away");
                moved = false;
                break;
            }
            // Walk the cursor to the tile, one arrow at a time; the cursor shows with the first key.
            for (int guard = 0; keys != nullptr && !(keys->cursor() == move.from) && guard < 32; ++guard) {
                // Read afresh for each press, so a press that did not move the cursor costs one of
                // the 32 tries and nothing else. Columns go first, then rows, with y growing
                // upwards: from (1,3) to (3,2) it types Right, Right, Down.
                const GridPos at = keys->cursor();
                const KeyCode k = at.x < move.from.x   ? KeyCode::Right
                                  : at.x > move.from.x ? KeyCode::Left
                                  : at.y < move.from.y ? KeyCode::Up
                                                       : KeyCode::Down;
                co_await Tap(k);
                keys = BoardKeyboard::instance.get();
            }
            if (keys == nullptr || !(keys->cursor() == move.from)) {
                Fail(where, fmt::format("the cursor did not reach {}", move.ToText()));
                moved = false;
                break;
            }
            co_await Tap(KeyCode::Space);
            keys = BoardKeyboard::instance.get();
            // A handle, because the tile is looked at over many frames and may be destroyed
            // meanwhile; it then tests false and ends the wait below.
            engine::Handle<Tile> tile(keys != nullptr ? keys->held() : nullptr);
            if (!tile) {
                Fail(where, fmt::format("Space picked up no tile at {}", move.ToText()));
                moved = false;
                break;
            }
            co_await Tap(Arrow(move.direction));
            const double deadline = engine_.time().time + kSlideLandSeconds;
            while (tile && (tile->sliding() || !(tile->position == move.To())) && engine_.time().time < deadline)
                co_await engine::NextFrame{};
            // Only the position counts here: a tile on its target but still sliding at the
            // deadline passes.
            if (!tile || !(tile->position == move.To())) {
                Fail(where, fmt::format("the arrow key did not slide {}", move.ToText()));
                moved = false;
                break;
            }
            // Put it down, unless the last move ended play (the board lets go itself then).
            if (BoardKeyboard* k = BoardKeyboard::instance.get(); k != nullptr && k->held() != nullptr)
                co_await Tap(KeyCode::Space);
        }
        if (!moved) break;

        const double deadline = engine_.time().time + kLevelSeconds;
        while (OpenWinDialog() == nullptr && engine_.time().time < deadline) co_await engine::NextFrame{};
        if (OpenWinDialog() == nullptr) {
            Fail(where, "the level-complete dialog did not open");
            break;
        }
        co_await engine::WaitForSeconds(kStarsSeconds);
        board = Board::instance.get();
        *out_ << fmt::format("{} moves={} target={} stars={}", where, board != nullptr ? board->currentMove() : -1,
                             board != nullptr ? board->targetMove() : 0, Prefs::GetNumStar(world, level))
              << std::endl;
        // Counted before Next is pressed, as the last level needs no Next. With three levels, a
        // failure at the first Next leaves 1 of 3 and a non-zero exit code.
        ++won_;
        if (played + 1 == levels_) break;

        // Tab round the dialog's buttons to Next, then Enter.
        auto& focus = engine_.Service<engine::FocusNavigator>();
        // Focus is checked before each Tab, so none is typed if Next already has it.
        for (int i = 0; i < kMostTabs; ++i) {
            if (engine::GameObject* f = focus.focused(); f != nullptr && f->name() == "Next") break;
            co_await Tap(KeyCode::Tab);
        }
        engine::GameObject* f = focus.focused();
        if (f == nullptr || f->name() != "Next") {
            Fail(where, "Tab never reached the dialog's Next button");
            break;
        }
        // Tap itself spans two frames, and a load finishing within them must still be noticed.
        const int loads = scenesLoaded_;
        co_await Tap(KeyCode::Return);
        const double loadDeadline = engine_.time().time + 5;
        while (scenesLoaded_ == loads && engine_.time().time < loadDeadline) co_await engine::NextFrame{};
        if (scenesLoaded_ == loads) {
            Fail(where, "Enter on Next loaded no scene");
            break;
        }
        if (engine_.activeSceneIndex() != kGameScene) {
            Fail(where, "Next led away from the game screen");
            break;
        }
    }
    // Every break above lands here too, so a failed run also quits instead of hanging.
    finished_ = true;
    engine_.Quit();
}

}  // namespace app
