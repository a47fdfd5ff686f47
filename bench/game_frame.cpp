// Game scene frame cost during the ball run on a 6 x 6 board: one Engine::Step at 60 Hz of the real
// game scene (board, header, dialogs registered) while the ball rolls along the solved track, with
// logic, tweens and draw submission. Goal: under 1 ms at the median (Release build).
//   Arg 0: every drawer runs and submits its calls to the offscreen renderer, which leaves no pixels
//          (what a headless run does on frames no screenshot needs).
//   Arg 1: the same calls drawn for real by SDL's software renderer at 1080 x 1920.
#include "app/Scenes.h"
#include "features/play/LevelLookup.h"
#include "ui/scenes/SceneIds.h"
#include "engine/assets/Resources.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/GameSettings.h"
#include "services/playerdata/Prefs.h"
#include "rules/Arrangement.h"
#include "rules/Solver.h"
#include "features/play/Board.h"
#include "features/play/Tile.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWorld = 3;
constexpr int kLevel = 30;  // a shipped 6 x 6 Classic level

// The game as GameApp sets it up, on a fresh data folder, with the chosen headless drawing.
class GameRun {
public:
    explicit GameRun(engine::HeadlessDrawing drawing) {
        std::string pattern = (std::filesystem::temp_directory_path() / "gm-bench-frame-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir_ = pattern;
        engine::PlayerPrefs::Open(dir_);
        GameSettings::Load(GameSettings::DefaultPath());
        CPlayerPrefs::useRijndael(true);
        engine_ = std::make_unique<engine::Engine>();
        engine_->Service<engine::AssetLoader>().Configure(engine::AssetLoader::LocateAssetDirectory(), dir_, LevelLookup::UserRecords());
        app::RegisterScenes(*engine_);
        engine::HeadlessOptions options;
        options.drawing = drawing;
        backend_ = std::make_unique<engine::HeadlessBackend>(*engine_, options);
        engine_->Service<engine::EventSystem>();
    }
    ~GameRun() {
        backend_.reset();
        engine_.reset();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
    }

    // Loads the level afresh and performs the solver's moves as pointer drags, leaving the ball
    // rolling. Empty on success, else what went wrong.
    std::string StartBallRun() {
        if (!backend_ || !backend_->ok()) return "no offscreen renderer";
        Prefs::currentMode("Classic");
        Prefs::currentWorld(kWorld);
        Prefs::currentLevel(kLevel);
        engine_->LoadSceneImmediate(content::kGameScene);
        Step(30);
        Board* board = Board::instance.get();
        if (board == nullptr || !board->level) return "the level did not load";
        if (board->level->size != 6) return "the level is not 6 x 6";
        if (moves_.empty()) {
            const SolveResult solution = Solver::Solve(Arrangement::FromLevel(*board->level));
            if (!solution.Solved()) return "the solver found no solution";
            moves_ = solution.moves;
        }
        for (const GridMove& move : moves_) {
            board = Board::instance.get();
            auto it = board->tiles.find(move.from);
            if (it == board->tiles.end() || !it->second) return "no tile at " + move.ToText();
            Tile* tile = it->second.get();
            const engine::Vec3 from = tile->gameObject()->position();
            const engine::Vec3 to = board->gameObject()->TransformPoint(tile->GetLocalPosition(move.To()));
            Drag(from, to);
            for (int i = 0; i < 60 && (tile->sliding() || !(tile->position == move.To())); ++i) Step();
            if (!(tile->position == move.To())) return "the drag of " + move.ToText() + " did not move the tile";
        }
        board = Board::instance.get();
        if (!board->ballRunStarted()) return "the ball did not start";
        return {};
    }
    bool BallRolling() const {
        const Board* board = Board::instance.get();
        return board != nullptr && board->ballRunStarted() && !board->ballArrived();
    }

private:
    void Push(engine::RawPointerEvent::Kind kind, engine::Vec3 world) {
        const engine::CameraView view = engine::CameraView::Main(*engine_);
        const engine::Vec3 s = view.WorldToScreenPoint(world);
        engine::RawPointerEvent e;
        e.kind = kind;
        e.windowPixels = {s.x, view.screenSize.y - s.y};
        engine_->Service<engine::Input>().PushPointer(e);
        Step();
    }
    // Press, past the drag threshold, half way to the neighbouring cell, release.
    void Drag(engine::Vec3 from, engine::Vec3 to) {
        const engine::CameraView view = engine::CameraView::Main(*engine_);
        const engine::Vec3 step = to - from;
        const engine::Vec3 begin = from + step / step.Length() * (16 / view.pixelsPerUnit);
        Push(engine::RawPointerEvent::Kind::Down, from);
        Push(engine::RawPointerEvent::Kind::Move, begin);
        Push(engine::RawPointerEvent::Kind::Move, begin + step * 0.5f);
        Push(engine::RawPointerEvent::Kind::Up, begin + step * 0.5f);
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    std::vector<GridMove> moves_;
};

void BM_GameFrameDuringBallRun(benchmark::State& state) {
    GameRun run(state.range(0) == 0 ? engine::HeadlessDrawing::Never : engine::HeadlessDrawing::EveryFrame);
    if (const std::string error = run.StartBallRun(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int64_t restarts = 0;
    for (auto _ : state) {
        if (!run.BallRolling()) {
            // The ball has arrived: set the run up again outside the measured time.
            state.PauseTiming();
            ++restarts;
            const std::string error = run.StartBallRun();
            state.ResumeTiming();
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
        run.Step();
    }
    state.counters["ball_runs"] = static_cast<double>(restarts + 1);
}

BENCHMARK(BM_GameFrameDuringBallRun)
    ->ArgName("real_pixels")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
