// A level that is not one of the shipped ones (a level code, the daily level) played on the game
// screen, apart from the shipped levels' progress.
#pragma once

#include "engine/core/Component.h"
#include "features/play/PlayRecord.h"
#include "rules/Level.h"
#include "ui/scenes/SceneIds.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

// What one play of a guest level came to.
struct GuestResult {
    int stars = 0;   // 0 to 3; 0 when not won
    int moves = 0;   // the moves on the board when the track closed (or when the player left)
    bool won = false;
};

// What the caller hands over: the record, how the game screen names it, what the caller has stored
// of it so far, and where the result and the buttons lead.
struct GuestPlay {
    Level level;
    // What the level is known by outside the screen: autoplay's lines and the log say "<id>" for it
    // ("code/A4L…", a date).
    std::string id;
    // The header's two lines; the first also names the level in the level-complete dialog.
    engine::TextContent title;
    engine::TextContent subtitle;
    // The caller's stored best moves (-1: none) and best stars, shown in the header and the dialog.
    int bestMove = -1;
    int bestStars = 0;
    // The result sink. Called once per board: with won set when the track closes (inside the same
    // save as everything else the win stores, so what the sink writes reaches the disk with it), or
    // with won clear when the player leaves or replays an unfinished board. Nothing is called for a
    // board that was left without a single move, nor when the game quits.
    std::function<void(const GuestResult&)> onResult;
    // Next in the level-complete dialog; absent: the dialog offers no Next.
    std::function<void()> onNext;
    // Where Levels in the level-complete dialog and the back key lead.
    int leaveScene = content::kHomeScene;
};

// The session of a guest level. Lives on a root object that survives scene loads; it lasts while the
// game scene is loaded again (a replay) and ends at the first load of any other scene. While it lasts
// the game scene plays its record instead of Prefs' current level and:
// - reads and keeps best moves and stars through record() (never Prefs' per-level keys); Prefs'
//   current and unlocked levels, the continue position and the world flags are not touched;
// - reports no win to the achievements (they count the shipped levels);
// - offers no skip (nothing to open); the hint costs gems as on any level;
// - the level-complete dialog's Replay plays the record again, Levels loads leaveScene and Next runs
//   onNext (or is not offered).
class GuestLevel : public engine::Component {
public:
    // Starts a session (replacing one under way) and loads the game scene.
    static GuestLevel* Play(engine::Engine& engine, GuestPlay play, bool useScreenFader = true);
    // The session under way; none outside it.
    static GuestLevel* Current();
    static inline engine::Handle<GuestLevel> instance;

    const GuestPlay& play() const { return play_; }
    PlayRecord& record() { return *record_; }

    // The game scene controller's calls: a board of this session has started, and its outcome. The
    // first outcome of a board reaches the sink; later ones are ignored.
    void BoardStarted();
    void Report(const GuestResult& result);
    bool reported() const { return reported_; }

    // The level-complete dialog's buttons.
    bool HasNext() const { return static_cast<bool>(play_.onNext); }
    void Next();
    void Leave(bool useScreenFader = true);

protected:
    void Awake() override;

private:
    class Record;
    void OnSceneLoaded(int index);

    GuestPlay play_;
    std::unique_ptr<PlayRecord> record_;
    bool reported_ = false;
};
