// The keyboard driver: plays levels like the autoplay, but types every move and button press as keys
// (cursor arrows, Space to pick up and put down, Tab and Enter on the level-complete dialog).
#pragma once

#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Input.h"
#include "engine/routine/Routine.h"

#include <iosfwd>
#include <string>

namespace app {

class KeyPlay : public engine::EngineService {
public:
    explicit KeyPlay(engine::Engine& engine) : engine_(engine) {}

    // Starts the run from the stored continue position; prints the autoplay's line per level to `out`
    // and asks the engine to quit at the end.
    void Begin(int levels, std::ostream& out);
    bool finished() const { return finished_; }
    // 0 when every level was won.
    int exitCode() const { return finished_ && won_ == levels_ ? 0 : 1; }

private:
    engine::Routine Run();
    // Down in one frame, up in the next.
    engine::Routine Tap(engine::KeyCode key);
    void Fail(const std::string& where, const std::string& why);

    engine::Engine& engine_;
    int levels_ = 0;
    std::ostream* out_ = nullptr;
    engine::Handle<engine::GameObject> host_;
    int scenesLoaded_ = 0;
    int won_ = 0;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace app
