// The real game scene on the headless engine: every scene and dialog template registered, settings in
// a fresh folder whose user level folder can hold hand-made levels, pointer drags and exact stepping.
#pragma once

#include "features/play/LevelLookup.h"
#include "features/dialogs/DialogTemplates.h"
#include "features/play/GameScene.h"
#include "support/MenuScenes.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/GameSettings.h"
#include "services/playerdata/Prefs.h"
#include "features/play/BoardHint.h"
#include "features/play/MainController.h"
#include "features/play/Board.h"
#include "features/play/BoardSounds.h"
#include "features/play/Tile.h"
#include "ui/dialog/DialogController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace gametest {

using namespace engine;

// A 3 x 3 level closed by one move: the straight at (1, 1) slides down between start and goal.
inline constexpr const char* kOneMoveLevel = R"({"mode": "Classic", "size": 3, "targetMove": 1,
 "maps": [{"type": "Start", "paths": ["Right"]}, {"type": "None"}, {"type": "Goal", "paths": ["Left"]},
          {"type": "None"}, {"type": "Normal", "paths": ["Left", "Right"]}, {"type": "None"},
          {"type": "None"}, {"type": "None"}, {"type": "None"}],
 "hintPath": [[0, 0], [1, 0], [2, 0]]})";

// Whether a captured line of this level contains `part`.
inline bool LogHas(const LogCapture& log, LogLevel level, std::string_view part) {
    for (const auto& l : log.Lines())
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

class GameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.01;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gm-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        PlayerPrefs::Open(dir_);
        GameSettings::Load(GameSettings::DefaultPath());
        CPlayerPrefs::useRijndael(true);
        engine.Service<AssetLoader>().Configure(AssetLoader::LocateAssetDirectory(), dir_, LevelLookup::UserRecords());
        testsupport::RegisterMenuScenes(engine);
        content::RegisterGameScene(engine);
        engine.Service<EventSystem>();
        sounds_ = BoardSounds::played.Add(soundLife_, [this](BoardSound s, float) {
            if (s == BoardSound::BallEnd) ballEndTime = engine.time().time;
        });
    }
    void TearDown() override {
        BoardSounds::played.Remove(sounds_);
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static std::filesystem::path LevelFile(const std::filesystem::path& root, std::string_view mode, int world, int level) {
        return root / std::string(mode) / ("World_" + std::to_string(world)) / ("Level_" + std::to_string(level) + ".json");
    }
    // A level record in the user level folder, read before the shipped one of the same name.
    void WriteLevel(std::string_view mode, int world, int level, std::string_view json) {
        const auto file = LevelFile(dir_ / "levels", mode, world, level);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // The shipped record of a level replaced by `json`, in a copy of the shipped assets that the game
    // reads from then on: for cases where no record of the level can be read at all.
    void WriteShippedLevel(std::string_view mode, int world, int level, std::string_view json) {
        const auto assets = dir_ / "assets";
        if (!std::filesystem::exists(assets))
            std::filesystem::copy(AssetLoader::LocateAssetDirectory(), assets, std::filesystem::copy_options::recursive);
        std::ofstream(LevelFile(assets / "levels", mode, world, level)) << json;
        engine.Service<AssetLoader>().Configure(assets, dir_, LevelLookup::UserRecords());
    }

    void SetCurrent(std::string_view mode, int world, int level) {
        Prefs::currentMode(mode);
        Prefs::currentWorld(world);
        Prefs::currentLevel(level);
    }

    // Loads the game scene and runs its first frames (start steps, the skip button's placement).
    void EnterGame() {
        engine.LoadSceneImmediate(content::kGameScene);
        Step(2);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) clock.Step();
    }
    void Seconds(double s) { Step(static_cast<int>(s / kFrame + 0.5)); }

    Board* board() const { return Board::instance.get(); }
    MainController* controller() const { return MainController::instance.get(); }
    BoardHint* hint() const { return board() != nullptr ? board()->GetComponent<BoardHint>() : nullptr; }
    Dialog* currentDialog() const {
        return DialogController::instance ? DialogController::instance->current.get() : nullptr;
    }
    // The current dialog's kind; PromoteQuit (no game scene opens it) when there is none.
    DialogType currentDialogType() const {
        const Dialog* d = currentDialog();
        return d != nullptr ? d->dialogType : DialogType::PromoteQuit;
    }
    Tile* TileAt(int x, int y) const {
        auto it = board()->tiles.find({x, y});
        return it == board()->tiles.end() ? nullptr : it->second.get();
    }

    // --- the pointer, in world points ------------------------------------------------------------------
    void Push(RawPointerEvent::Kind kind, Vec3 world) {
        const CameraView view = CameraView::Main(engine);
        const Vec3 s = view.WorldToScreenPoint(world);
        RawPointerEvent e;
        e.kind = kind;
        e.windowPixels = {s.x, view.screenSize.y - s.y};
        engine.Service<Input>().PushPointer(e);
        clock.Step();
    }
    // A committing drag of the tile in a cell towards a neighbouring cell, and time for it to land.
    void Slide(int x, int y, int dx, int dy) {
        Tile* t = TileAt(x, y);
        ASSERT_NE(t, nullptr) << x << "," << y;
        const Vec3 from = t->gameObject()->position();
        const Vec3 to = board()->gameObject()->TransformPoint(t->GetLocalPosition({x + dx, y + dy}));
        const Vec3 unit = (to - from) / (to - from).Length();
        const Vec3 begin = from + unit * 0.15f;
        Push(RawPointerEvent::Kind::Down, from);
        Push(RawPointerEvent::Kind::Move, begin);
        Push(RawPointerEvent::Kind::Move, begin + (to - from) * 0.5f);
        Push(RawPointerEvent::Kind::Up, begin + (to - from) * 0.5f);
        Seconds(0.05);
    }
    void ClickButton(GameObject* o) {
        ASSERT_NE(o, nullptr);
        auto* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << o->name();
        b->onClick.Invoke();
    }
    GameObject* SceneObject(std::string_view name) const { return engine.FindIncludingInactive(name); }

    int ShownOverlays() const {
        int n = 0;
        for (const auto& c : board()->hintRegion->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> names;
        for (const auto& p : engine.Service<AudioService>().nullDevice()->recentPlays()) names.push_back(p.clip);
        return names;
    }
    int PlayedCount(std::string_view part) {
        int n = 0;
        for (const auto& c : PlayedClips()) n += c.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    Engine engine;
    ManualClock clock{engine, kFrame};
    std::filesystem::path dir_;
    double ballEndTime = -1;

private:
    Lifetime soundLife_;
    int sounds_ = 0;
};

}  // namespace gametest
