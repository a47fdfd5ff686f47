// The autoplay run: one level after another through scene 3, the solver's moves as pointer drags,
// the level-complete dialog's Next pressed with the pointer.
#include "app/Autoplay.h"
#include "rules/Modes.h"

#include "app/LevelRun.h"

#include "engine/platform/Application.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "services/playerdata/Prefs.h"
#include "rules/Arrangement.h"
#include "rules/Const.h"
#include "rules/Solver.h"
#include "features/play/MainController.h"
#include "features/play/Board.h"
#include "features/play/Tile.h"
#include "ui/dialog/DialogController.h"
#include "features/play/GuestLevel.h"
#include "features/play/WinDialog.h"
#include "features/daily/CelebrationDialog.h"
#include "services/playerdata/ModeCompletion.h"

#include <fmt/format.h>

#include <functional>
#include <ostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {
namespace {

using namespace levelrun;

// Window pixels past the press before the pull, beyond the event system's drag threshold.
constexpr float kThresholdPixels = 16;
// Share of the way to the next cell centre the pull covers: well past the fifth that commits.
constexpr float kPullShare = 0.5f;

// Looks the cell up without adding an entry, and gives null for a cell that holds no tile. The
// board keeps the tile, so a caller that waits over frames must hold a handle instead of this
// pointer.
Tile* TileAt(const Board& board, GridPos cell) {
    auto it = board.tiles.find(cell);
    return it == board.tiles.end() ? nullptr : it->second.get();
}

// The solver's tables are freed when it returns, but the C library keeps freed pages for later; one
// level's search is over, so they go back to the system before the next level is played.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

// Worlds and levels count from 0. For another mode the worlds are scanned in order, and one whose
// unlocked level has reached NUMLEVEL counts as passed. With world 0 passed and world 1 unlocked
// up to level 12, the run starts at world 1, level 12.
PlayPosition AutoplayStart(const std::optional<std::string>& mode) {
    const std::string continueMode = Prefs::continuePlayMode();
    if (!mode || *mode == continueMode)
        return {continueMode, Prefs::continuePlayWorld(), Prefs::continuePlayLevel()};
    int lastOpen = 0;
    for (int w = 0; w < Const::NUMWORLD; ++w) {
        if (!Prefs::IsWorldUnlocked(*mode, w)) continue;
        lastOpen = w;
        const int unlocked = Prefs::GetUnlockedLevel(*mode, w);
        // A negative unlocked level is taken as level 0.
        if (unlocked < Const::NUMLEVEL) return {*mode, w, std::max(unlocked, 0)};
    }
    // With every open world passed, the last level of the last open one is played again; with no
    // world open, that is world 0.
    return {*mode, lastOpen, Const::NUMLEVEL - 1};
}

// The stream is kept by address and written to while the run goes on, so it must outlive the run.
void Autoplay::Begin(AutoplayOptions options, std::ostream& out) {
    options_ = std::move(options);
    out_ = &out;
    engine::GameObject* host = engine_.CreateObject("Autoplay");
    // The routine runs on this object across scene loads, so the object has to survive them.
    host->DontDestroyOnLoad();
    host_ = host;
    // A count rather than a flag: a waiter copies it before it asks for a load and waits for it to
    // differ, which also works when the same scene loads again.
    engine_.sceneLoaded.Add(host->lifetime(), [this](int) { ++scenesLoaded_; });
    // A guest level (a code given on the command line) is played as it is; the shipped progress is
    // not pointed anywhere.
    if (GuestLevel::Current() == nullptr) {
        const PlayPosition start = AutoplayStart(options_.mode);
        Prefs::currentMode(start.mode);
        Prefs::currentWorld(start.world);
        Prefs::currentLevel(start.level);
    }
    engine::StartRoutine(host, Run());
}

engine::Routine Autoplay::Frames(int n) {
    for (int i = 0; i < n; ++i) co_await engine::NextFrame{};
}

engine::Routine Autoplay::GameSeconds(double seconds) { co_await engine::WaitForSeconds(seconds); }

// Sends one pointer event at a world point, going through the camera's screen position. Screen y
// runs up and window y runs down, hence the flip: at a screen height of 1920, y 500 becomes 1420.
void Autoplay::Push(int kind, engine::Vec3 world) {
    const engine::CameraView view = engine::CameraView::Main(engine_);
    const engine::Vec3 screen = view.WorldToScreenPoint(world);
    engine::RawPointerEvent e;
    e.kind = static_cast<engine::RawPointerEvent::Kind>(kind);
    e.windowPixels = {screen.x, view.screenSize.y - screen.y};
    engine_.Service<engine::Input>().PushPointer(e);
}

// The share is measured from the point past the threshold, not from the press. For cells 2 units
// apart at 100 pixels per unit, the first move ends 0.16 units out, and a share of 0.5 ends the
// pull at 1.16.
engine::Routine Autoplay::Drag(engine::Vec3 fromWorld, engine::Vec3 toWorld, float share) {
    const engine::CameraView view = engine::CameraView::Main(engine_);
    const engine::Vec3 step = toWorld - fromWorld;
    const float length = step.Length();
    // Two equal points have no direction; an arbitrary one avoids a division by zero.
    const engine::Vec3 unit = length > 0 ? step / length : engine::Vec3(1, 0, 0);
    const engine::Vec3 begin = fromWorld + unit * (kThresholdPixels / view.pixelsPerUnit);
    Push(static_cast<int>(engine::RawPointerEvent::Kind::Down), fromWorld);
    co_await engine::NextFrame{};
    Push(static_cast<int>(engine::RawPointerEvent::Kind::Move), begin);
    co_await engine::NextFrame{};
    const engine::Vec3 end = begin + step * share;
    Push(static_cast<int>(engine::RawPointerEvent::Kind::Move), end);
    co_await engine::NextFrame{};
    Push(static_cast<int>(engine::RawPointerEvent::Kind::Up), end);
    co_await engine::NextFrame{};
}

// Press and release fall on the same point, a frame apart, so there is no movement that could turn
// the click into a drag.
engine::Routine Autoplay::Click(engine::Vec3 world) {
    Push(static_cast<int>(engine::RawPointerEvent::Kind::Down), world);
    co_await engine::NextFrame{};
    Push(static_cast<int>(engine::RawPointerEvent::Kind::Up), world);
    co_await engine::NextFrame{};
}

// The strings are taken by value so that they stay in the routine's own frame across its waits.
engine::Routine Autoplay::ReachCelebration(std::string where, std::string mode) {
    WinDialog* win = OpenWinDialog();
    engine::GameObject* next = win != nullptr ? win->gameObject()->FindInDescendants("Next") : nullptr;
    auto* nextRt = next != nullptr ? next->GetComponent<engine::RectTransform>() : nullptr;
    if (nextRt == nullptr) {
        Fail(where, "the level-complete dialog has no Next button");
        co_return;
    }
    const auto corners = nextRt->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the button's centre.
    co_await Click((corners[0] + corners[2]) * 0.5f);
    // Looks up the current dialog afresh on each call, and gives null while none is open or
    // another kind is showing.
    auto celebration = [] {
        DialogController* dc = DialogController::instance.get();
        return dc != nullptr ? dynamic_cast<CelebrationDialog*>(dc->current.get()) : nullptr;
    };
    const double deadline = engine_.time().time + 3;
    while (celebration() == nullptr && engine_.time().time < deadline) co_await engine::NextFrame{};
    // Its start step has filled in the totals a frame after it opened.
    co_await GameSeconds(0.5);
    // Fetched again because the dialog may have gone during the wait.
    const CelebrationDialog* c = celebration();
    if (c == nullptr) {
        Fail(where, "Next on the mode's last level opened no celebration");
        co_return;
    }
    *out_ << fmt::format("{} complete: stars={} moves={} days={} reward={}", mode, c->totals.stars, c->totals.moves,
                         c->totals.days, c->rewardPaid)
          << std::endl;
}

// Only records and prints the failure. The caller still has to leave its own loop or routine; Run
// also tests the flag before each further level.
void Autoplay::Fail(const std::string& where, const std::string& why) {
    failed_ = true;
    *out_ << fmt::format("{} failed: {}", where, why) << std::endl;
}

// Each round loads the game scene if needed, solves the level from its starting arrangement,
// replays the solution as drags, waits for the dialog and presses Next. A failure breaks out of
// the loop, so every outcome reaches the quit request at the end.
engine::Routine Autoplay::Run() {
    engine_.Service<engine::EventSystem>();
    // Whatever scene start-up loads first settles before the game scene is asked for.
    co_await engine::NextFrame{};
    for (int played = 0; played < options_.levels && !failed_; ++played) {
        // Into the game scene at the current level, unless Next has just loaded it.
        if (engine_.activeSceneIndex() != kGameScene) {
            if (played > 0) {
                // Next after a world's last level led to world select: go on where the progress points.
                const std::string mode = Prefs::continuePlayMode();
                const int world = Prefs::continuePlayWorld(), level = Prefs::continuePlayLevel();
                // The current position still names the level just played. If the continue position
                // equals it, winning did not move the progress on, and loading again would only
                // repeat that level.
                if (mode == Prefs::currentMode() && world == Prefs::currentWorld() && level == Prefs::currentLevel()) {
                    // The last level of the last world: the progress has nowhere further to point.
                    Fail(fmt::format("{}/{}/{}", mode, world, level), "there is no level after this one");
                    break;
                }
                Prefs::currentMode(mode);
                Prefs::currentWorld(world);
                Prefs::currentLevel(level);
            }
            // Taken before the request, so that a load which completes inside the call is noticed
            // too.
            const int loads = scenesLoaded_;
            engine_.LoadScene(kGameScene);
            while (scenesLoaded_ == loads) co_await engine::NextFrame{};
        }
        const std::string mode = Prefs::currentMode();
        const int world = Prefs::currentWorld(), level = Prefs::currentLevel();
        const GuestLevel* guest = GuestLevel::Current();
        const std::string where = guest != nullptr ? guest->play().id : fmt::format("{}/{}/{}", mode, world, level);
        co_await Frames(2);
        // Looked up anew for each level, after the load, since pointers from the scene before
        // would be stale.
        MainController* mc = MainController::instance.get();
        Board* board = Board::instance.get();
        if (mc == nullptr || board == nullptr || !mc->levelLoaded() || !board->level) {
            Fail(where, "the level could not be loaded");
            break;
        }
        co_await GameSeconds(kSettleSeconds);

        SolveOptions solveOptions;
        // In modes that collect stars, the first search asks for a route through all of them.
        solveOptions.collectAllStars = Modes::CollectsStars(board->level->mode);
        const Arrangement start = Arrangement::FromLevel(*board->level);
        SolveResult solution = Solver::Solve(start, solveOptions);
        // If that search fails, a second one drops the star demand, so the level can still be
        // finished with fewer stars. In other modes the first search was already the plain one.
        if (!solution.Solved() && solveOptions.collectAllStars) solution = Solver::Solve(start);
        GiveBackFreedMemory();
        if (!solution.Solved()) {
            Fail(where, fmt::format("the solver found no solution ({})", Solver::StatusName(solution.status)));
            break;
        }

        // The breaks below leave only the move loop; this flag carries the failure out to the
        // level loop.
        bool moved = true;
        for (std::size_t i = 0; i < solution.moves.size(); ++i) {
            const GridMove& move = solution.moves[i];
            Board* b = Board::instance.get();
            Tile* tile = b != nullptr ? TileAt(*b, move.from) : nullptr;
            if (tile == nullptr) {
                Fail(where, fmt::format("no tile to move at {}", move.ToText()));
                moved = false;
                break;
            }
            // The tile may be destroyed while the routine waits; the handle then tests false
            // instead of dangling.
            engine::Handle<Tile> t(tile);
            const GridPos to = move.To();
            engine::GameObject* boardObject = b->gameObject();
            const engine::Vec3 from = tile->gameObject()->position();
            // The tile gives the cell's position in the board's own space, while the drag needs
            // world points.
            const engine::Vec3 target = boardObject->TransformPoint(tile->GetLocalPosition(to));
            co_await Drag(from, target, kPullShare);
            const double deadline = engine_.time().time + kSlideLandSeconds;
            // Both conditions are needed: the tile must have stopped sliding and its cell must be
            // the move's target. The deadline keeps a refused drag from waiting for ever.
            while (t && (t->sliding() || !(t->position == to)) && engine_.time().time < deadline)
                co_await engine::NextFrame{};
            if (!t || !(t->position == to)) {
                Fail(where, fmt::format("the drag of {} did not move the tile", move.ToText()));
                moved = false;
                break;
            }
            // The board and the solver ask the same end rule; a route that ends early or not at all
            // means they parted.
            const LevelEnd& end = b->levelEnd();
            const bool last = i + 1 == solution.moves.size();
            // The level must end exactly on the last move. For a solution of three moves, the end
            // has to be absent after moves one and two and present after move three.
            if (end.Ended() != last) {
                Fail(where, end.Ended() ? fmt::format("the move {} ended the level early, with {} stars", move.ToText(), end.stars)
                                        : fmt::format("the last move {} left the track incomplete", move.ToText()));
                moved = false;
                break;
            }
        }
        if (!moved) break;

        // These game seconds count from here, after the last move has landed.
        const double deadline = engine_.time().time + options_.levelSeconds;
        while (OpenWinDialog() == nullptr && engine_.time().time < deadline) co_await engine::NextFrame{};
        WinDialog* win = OpenWinDialog();
        if (win == nullptr) {
            Fail(where, "the level-complete dialog did not open");
            break;
        }
        co_await GameSeconds(kStarsSeconds);
        // The wait may have outlived the board, so it is looked up again; if it is gone, the line
        // shows moves=-1 and target=0.
        board = Board::instance.get();
        const int moves = board != nullptr ? board->currentMove() : -1;
        const int target = board != nullptr ? board->targetMove() : 0;
        // A guest level's stars come from the board, those of other levels from the stored
        // progress.
        const int stars = GuestLevel::Current() != nullptr ? (board != nullptr ? board->earnedStars() : 0) : Prefs::GetNumStar(world, level);
        *out_ << fmt::format("{} moves={} target={} stars={}", where, moves, target, stars) << std::endl;
        ++won_;
        // Being at the last level is not enough: the mode must be complete as well. Next then
        // opens the celebration instead of a scene, so the run cannot go on from here.
        if (ModeCompletion::IsLastLevel(world, level) && ModeCompletion::IsComplete(mode)) {
            co_await ReachCelebration(where, mode);
            // Asking for more levels than the mode has left is a failure, even though this one was
            // won.
            if (!failed_ && played + 1 < options_.levels) Fail(where, "there is no level after this one");
            break;
        }
        // Next is not pressed after the last level asked for, so no further scene is loaded just
        // to be quit.
        if (played + 1 == options_.levels) break;

        win = OpenWinDialog();
        engine::GameObject* next = win != nullptr ? win->gameObject()->FindInDescendants("Next") : nullptr;
        auto* nextRt = next != nullptr ? next->GetComponent<engine::RectTransform>() : nullptr;
        if (nextRt == nullptr) {
            Fail(where, "the level-complete dialog has no Next button");
            break;
        }
        const auto corners = nextRt->GetWorldCorners();
        // Taken before the click for the same reason as before the load above. The scene that
        // follows may be the game scene or another one; the top of the loop tells them apart.
        const int loads = scenesLoaded_;
        co_await Click((corners[0] + corners[2]) * 0.5f);
        const double loadDeadline = engine_.time().time + 5;
        while (scenesLoaded_ == loads && engine_.time().time < loadDeadline) co_await engine::NextFrame{};
        if (scenesLoaded_ == loads) {
            Fail(where, "Next loaded no scene");
            break;
        }
    }
    // Reached after a failure too, so finished does not mean won: the exit code also compares the
    // number of levels won.
    finished_ = true;
    engine_.Quit();
}

}  // namespace app
