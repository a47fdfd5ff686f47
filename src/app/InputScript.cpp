// Scripted presses, taps and probes, stepped at the end of each frame.
#include "app/InputScript.h"

#include "app/LayoutProbe.h"
#include "engine/ui/EventSystem.h"

#include "engine/platform/Camera.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "features/play/Board.h"
#include "services/ads/TKBGlobal.h"
#include "ui/dialog/DialogController.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <utility>

namespace app {
namespace {

// Reads a whole frame number from 1 up. "45" gives 45, while "", "0", "-3", "+5" and "45a" give
// nothing, because the entire text has to be used.
std::optional<int64_t> FrameOf(std::string_view text) {
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

}  // namespace

// Names are matched exactly and by case: "Escape" and "A" are known, "escape" and "a" are not.
std::optional<engine::KeyCode> KeyFromName(std::string_view name) {
    using engine::KeyCode;
    // The size must equal the number of rows. A larger one would leave entries with an empty name,
    // and "30:" would then match one of them instead of being refused.
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 11> kNamed{{
        {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Return", KeyCode::Return},
        {"Backspace", KeyCode::Backspace}, {"Delete", KeyCode::Delete}, {"Tab", KeyCode::Tab},
        {"Left", KeyCode::Left}, {"Right", KeyCode::Right}, {"Up", KeyCode::Up}, {"Down", KeyCode::Down},
        {"Minus", KeyCode::Minus},
    }};
    for (const auto& [n, k] : kNamed)
        if (n == name) return k;
    // Counts on from KeyCode::A, so the letters must be consecutive in KeyCode: "C" is A plus 2.
    // The digits below need the same from Alpha0.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    return std::nullopt;
}

// Turns one option value into a step, or returns nothing and puts the reason in error, which may
// be null. Which fields of the step are filled depends on kind; the others keep their defaults.
std::optional<ScriptStep> ParseScriptStep(ScriptStep::Kind kind, std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ScriptStep> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    ScriptStep step;
    step.kind = kind;
    // Only the first colon separates, so "50:a:b" types "a:b" at frame 50.
    const size_t colon = text.find(':');
    if (kind == ScriptStep::Kind::Probe) {
        if (text == "end") {
            // A marker instead of a frame number, which End looks for once the run is over.
            step.frame = ScriptStep::kLastFrame;
            return step;
        }
        // The whole text has to be a number, so a probe with something after a colon, such as
        // "45:x", is refused.
        auto frame = FrameOf(text);
        if (!frame) return fail("a probe is a frame number from 1 or \"end\": " + std::string(text));
        step.frame = *frame;
        return step;
    }
    if (colon == std::string_view::npos) return fail("expected FRAME:WHAT, got " + std::string(text));
    auto frame = FrameOf(text.substr(0, colon));
    if (!frame) return fail("the frame must be a number from 1: " + std::string(text));
    step.frame = *frame;
    // May be empty, as in "30:". Each kind below has to refuse that itself.
    const std::string_view what = text.substr(colon + 1);
    if (kind == ScriptStep::Kind::Banner) {
        if (what != "show" && what != "hide") return fail("the banner is shown or hidden: " + std::string(text));
        step.show = what == "show";
    } else if (kind == ScriptStep::Kind::Load) {
        // Parsed straight into the step, which is discarded if the check fails. Whether the scene
        // exists is not checked here.
        auto [ptr, ec] = std::from_chars(what.data(), what.data() + what.size(), step.scene);
        if (what.empty() || ec != std::errc() || ptr != what.data() + what.size() || step.scene < 0)
            return fail("a scene is a number from 0: " + std::string(text));
    } else if (kind == ScriptStep::Kind::Press) {
        auto key = KeyFromName(what);
        if (!key) return fail("unknown key '" + std::string(what) + "' (Escape, Space, Return, Tab, A-Z, 0-9, ...)");
        step.key = *key;
    } else if (kind == ScriptStep::Kind::Type) {
        if (what.empty()) return fail("nothing to type: " + std::string(text));
        // The text to type shares the target field with a tap's object path; kind tells which one
        // it is.
        step.target = std::string(what);
    } else {
        // Taps are what remains here, so a new kind needs its own branch above or it will be read
        // as a tap.
        if (what.empty()) return fail("a tap names an object: " + std::string(text));
        step.target = std::string(what);
    }
    return step;
}

// Starts the script, or replaces its steps and output if called again. The stream is kept by
// pointer and must stay alive until End.
void InputScript::Begin(std::vector<ScriptStep> steps, std::ostream& out) {
    steps_ = std::move(steps);
    out_ = &out;
    // Each click a control takes, by mouse, touch or a tap of the script: "click 64 Canvas/Play".
    engine_.Service<engine::EventSystem>().clickObserver = [this](engine::GameObject& control) {
        // The observer stays installed after End, and the null test then keeps it silent.
        if (out_ != nullptr) *out_ << fmt::format("click {} {}", engine_.time().frameCount, control.Path()) << std::endl;
    };
    // A second hook would run each step twice in its frame, so a repeated Begin keeps the first
    // one.
    if (hooked_) return;
    hooked_ = true;
    engine_.AddPhaseHook(engine::Phase::EndOfFrame, [this] { AtEndOfFrame(); });
}

void InputScript::AtEndOfFrame() {
    if (out_ == nullptr) return;
    // For "30:Escape", the pass at the end of frame 29 pushes the key down and the pass at the end
    // of frame 30 releases it.
    const int64_t frame = engine_.time().frameCount;
    auto& input = engine_.Service<engine::Input>();
    // Input pushed now is the next frame's: a press or tap at frame F goes down at F and up at F + 1.
    for (const ScriptStep& s : steps_) {
        // Steps act in list order, which ParseCommandLine has sorted by frame. With taps at 45 and
        // 46, the pass ending frame 45 thus sends the first tap's release before the second one's
        // press.
        switch (s.kind) {
            case ScriptStep::Kind::Press:
                if (s.frame == frame + 1) input.PushKey(s.key, true);
                if (s.frame == frame) input.PushKey(s.key, false);
                break;
            case ScriptStep::Kind::Tap:
                if (s.frame == frame + 1) Tap(s, engine::RawPointerEvent::Kind::Down);
                if (s.frame == frame) Tap(s, engine::RawPointerEvent::Kind::Up);
                break;
            case ScriptStep::Kind::Probe:
                // Probes run in their own frame, not one ahead, and so show the state that frame
                // ended with.
                if (s.frame == frame) Probe(frame);
                break;
            case ScriptStep::Kind::Banner:
                // The home screen's placement, the one banner the game shows.
                if (s.frame == frame) TKBAdManager::TKBGlobal::StartAds().CallRefreshBanner("b", s.show);
                break;
            case ScriptStep::Kind::Load:
                if (s.frame == frame) engine_.LoadScene(s.scene);
                break;
            case ScriptStep::Kind::Type:
                // Pushed one frame ahead like a key press, but text has no release to follow.
                if (s.frame == frame + 1) input.PushText(s.target);
                break;
        }
    }
}

// Looks the object up afresh for the press and for the release, so each goes to where the object
// is at that moment.
void InputScript::Tap(const ScriptStep& step, engine::RawPointerEvent::Kind kind) {
    // The part before the first slash is found in the engine, the rest below it:
    // "Pause/Panel/Resume" finds Pause, then its child "Panel/Resume". Without a slash the whole
    // text is the name.
    const size_t slash = step.target.find('/');
    engine::GameObject* o = engine_.Find(std::string_view(step.target).substr(0, slash));
    if (o != nullptr && slash != std::string::npos) o = o->FindChild(std::string_view(step.target).substr(slash + 1));
    auto* rt = o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (rt == nullptr) {
        // Reported on the press only, so a missing object gives one line instead of two.
        if (kind == engine::RawPointerEvent::Kind::Down)
            *out_ << fmt::format("tap {} found no {}", step.frame, step.target) << std::endl;
        return;
    }
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    const auto corners = rt->GetWorldCorners();
    const engine::CameraView view = engine::CameraView::Main(engine_);
    const engine::Vec3 screen = view.WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    engine::RawPointerEvent e;
    e.kind = kind;
    // Screen points count upwards and window pixels downwards, so y is flipped: 1500 on a screen
    // 1920 high becomes 420.
    e.windowPixels = {screen.x, view.screenSize.y - screen.y};
    engine_.Service<engine::Input>().PushPointer(e);
}

// Gives "none" both when there is no dialog controller and when it has no current dialog.
std::string InputScript::TopDialog() const {
    const DialogController* dc = DialogController::instance.get();
    const Dialog* d = dc != nullptr ? dc->current.get() : nullptr;
    return d != nullptr ? std::string(DialogTypeName(d->dialogType)) : "none";
}

void InputScript::Probe(int64_t frame) {
    // Collects the optional fields at the end of the probe line, the panels and the banner as well
    // as the ball. A field that doesn't apply is left out, so a line without "ball=" means there
    // is no board.
    std::string ball;
    if (const Board* board = Board::instance.get())
        ball = fmt::format(" ball={}", board->ballArrived() ? "arrived" : board->ballRunStarted() ? "rolling" : "waiting");
    // The ad module's compliance panels lie over the screens, outside the dialogs.
    for (const char* panel : {"TKBPrivacyPolicy", "TKBAgeAppropriate"})
        if (engine_.Find(panel) != nullptr) ball += fmt::format(" panel={}", panel);
    if (const AdmobController* ads = AdmobController::instance.get(); ads != nullptr && ads->IsBannerVisible())
        ball += " banner=shown";
    *out_ << fmt::format("probe {} scene={} dialog={} timeScale={}{}", frame, engine_.activeSceneIndex(), TopDialog(),
                         engine_.timeScale(), ball)
          << std::endl;
    int offscreen = 0, covered = 0;
    const std::vector<ProbedControl> controls = ProbeControls(engine_);
    for (const ProbedControl& c : controls) {
        *out_ << fmt::format("control {} {} {} {} {}{}{}", c.path, std::lround(c.window.x), std::lround(c.window.y),
                             std::lround(c.window.width), std::lround(c.window.height), c.offscreen ? " offscreen" : "",
                             c.covered ? " covered" : "")
              << '\n';
        // A control can be both offscreen and covered, and then counts in both totals.
        offscreen += c.offscreen ? 1 : 0;
        covered += c.covered ? 1 : 0;
    }
    *out_ << fmt::format("layout controls={} offscreen={} covered={}", controls.size(), offscreen, covered) << std::endl;
}

// Prints the closing probe and the end line. Only the first "end" probe is honoured, since a
// repeat would print the same state again.
void InputScript::End() {
    if (out_ == nullptr) return;
    for (const ScriptStep& s : steps_)
        if (s.kind == ScriptStep::Kind::Probe && s.frame == ScriptStep::kLastFrame) {
            Probe(engine_.time().frameCount);
            break;
        }
    *out_ << fmt::format("end frame={} quit={}", engine_.time().frameCount, engine_.QuitRequested() ? 1 : 0) << std::endl;
    // Turns off the click observer and the frame hook, which both stay registered, and makes a
    // second End do nothing.
    out_ = nullptr;
}

}  // namespace app
