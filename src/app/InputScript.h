// Scripted input for end-to-end checks of the real binary: key presses, typed text and taps at given
// frames, and probes that print what the screen is in (scene, top dialog, time scale) at given frames.
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptStep {
    // Banner and Load are for checks of every screen: the banner placement shown or hidden through the
    // ad module, and a scene loaded without going through the screens before it.
    enum class Kind { Press, Tap, Probe, Banner, Load, Type } kind = Kind::Probe;
    // The frame whose input carries the press, text or tap, or that is probed; a probe at kLastFrame
    // is made once the run has stopped, whatever stopped it (an autoplay's end, --frames, quit).
    int64_t frame = 0;
    static constexpr int64_t kLastFrame = -1;
    engine::KeyCode key = engine::KeyCode::None;
    std::string target;             // Tap: an object path, "Name" or "Name/Child/..."; Type: the text
    bool show = false;              // Banner
    int scene = 0;                  // Load
};

// "30:Escape" for --press, "45:Pause" or "45:Shop/Panel/Close" for --tap, "60" or "end" for --probe,
// "20:show" or "20:hide" for --banner, "90:2" for --load, "50:X7K2" for --type (the text typed into the
// input field that has the focus). nullopt (and `error` filled) when the text is not such a step.
std::optional<ScriptStep> ParseScriptStep(ScriptStep::Kind kind, std::string_view text, std::string* error = nullptr);
std::optional<engine::KeyCode> KeyFromName(std::string_view name);

class InputScript : public engine::EngineService {
public:
    explicit InputScript(engine::Engine& engine) : engine_(engine) {}

    // Lines go to `out`: one per probe ("probe 60 scene=3 dialog=Pause timeScale=0 ball=rolling", the
    // ball's state only on the game screen, then " panel=TKBPrivacyPolicy" while a compliance panel is
    // open and " banner=shown" while a banner lies over the bottom), followed by one per control of the screen or dialog on top
    // ("control Canvas/Controls/Replay 40 1650 300 220" in window pixels, then " offscreen" and
    // " covered" when so, see LayoutProbe.h) and a summary ("layout controls=12 offscreen=0
    // covered=1"); one per tap that
    // found nothing to tap, one per click a control took ("click 64 Canvas/Play": by the mouse, a
    // touch or a tap of the script), and one at the end of the run ("end frame=95 quit=1").
    void Begin(std::vector<ScriptStep> steps, std::ostream& out);
    void End();

private:
    void AtEndOfFrame();
    void Probe(int64_t frame);
    void Tap(const ScriptStep& step, engine::RawPointerEvent::Kind kind);
    std::string TopDialog() const;

    engine::Engine& engine_;
    std::vector<ScriptStep> steps_;
    std::ostream* out_ = nullptr;
    bool hooked_ = false;
};

}  // namespace app
