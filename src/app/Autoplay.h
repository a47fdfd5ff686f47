// The autoplay driver: plays levels from the stored continue position with the solver's moves,
// performed as pointer drags through the real game screens, and prints one line per level.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

#include <iosfwd>
#include <optional>
#include <string>

class Board;

namespace app {

struct AutoplayOptions {
    int levels = 1;
    // A name of the modes table; unset: the mode of the continue position.
    std::optional<std::string> mode;
    // Game seconds one level may take, from its scene load to the level-complete dialog.
    double levelSeconds = 60;
};

// Where a run starts: the continue position, or with a mode other than the continue position's, that
// mode's first open world whose levels are not all passed, at its highest open level.
struct PlayPosition {
    std::string mode;
    int world = 0;
    int level = 0;
};
PlayPosition AutoplayStart(const std::optional<std::string>& mode);

class Autoplay : public engine::EngineService {
public:
    explicit Autoplay(engine::Engine& engine) : engine_(engine) {}

    // Starts the run on a persistent object; the engine is asked to quit when it ends. Lines go to `out`.
    void Begin(AutoplayOptions options, std::ostream& out);
    bool finished() const { return finished_; }
    // 0 when every level was won, 1 otherwise (also while still running).
    int exitCode() const { return finished_ && won_ == options_.levels ? 0 : 1; }
    int levelsWon() const { return won_; }

private:
    engine::Routine Run();
    engine::Routine Frames(int n);
    engine::Routine GameSeconds(double seconds);
    // Press, cross the drag threshold, pull `share` of the way to `to`, release; one frame each.
    engine::Routine Drag(engine::Vec3 fromWorld, engine::Vec3 toWorld, float share);
    engine::Routine Click(engine::Vec3 world);
    // Next on a mode's last level: the celebration opens; one line with its totals and reward.
    engine::Routine ReachCelebration(std::string where, std::string mode);
    void Push(int kind, engine::Vec3 world);
    void Fail(const std::string& where, const std::string& why);

    engine::Engine& engine_;
    AutoplayOptions options_;
    std::ostream* out_ = nullptr;
    engine::Handle<engine::GameObject> host_;
    int scenesLoaded_ = 0;
    int won_ = 0;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace app
