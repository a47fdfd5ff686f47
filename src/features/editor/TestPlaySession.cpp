// Test play: a scratch copy of the settings, the game's current level pointed at the edited one, and
// the road back to the editor.
#include "features/editor/TestPlaySession.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "features/editor/LevelEditorController.h"
#include "services/achievements/GameAchievements.h"
#include "services/playerdata/Prefs.h"

#include <utility>

namespace {
constexpr const char* kObjectName = "EditorTestPlay";
}

TestPlaySession* TestPlaySession::Begin(engine::Engine& engine, std::string_view mode, int world, int level,
                                        int editorScene, EditorSnapshot board) {
    TestPlaySession* session = nullptr;
    if (engine::GameObject* existing = engine.Find(kObjectName)) session = existing->GetComponent<TestPlaySession>();
    if (session == nullptr) {
        engine::GameObject* host = engine.CreateObject(kObjectName);
        host->DontDestroyOnLoad();
        session = host->AddComponent<TestPlaySession>();
    }
    if (!session->scratch_) {
        engine::PlayerPrefs::BeginScratch();
        session->scratch_ = true;
    }
    session->editorScene = editorScene;
    session->testedMode_ = std::string(mode);
    session->testedWorld_ = world;
    session->testedLevel_ = level;
    session->board_ = std::move(board);
    Prefs::currentMode(mode);
    Prefs::currentWorld(world);
    Prefs::currentLevel(level);
    return session;
}

void TestPlaySession::Awake() {
    engine().sceneLoaded.Add(this, [this](int index) { OnSceneLoaded(index); });
}

void TestPlaySession::OnDestroy() { EndScratch(); }

void TestPlaySession::EndScratch() {
    if (!scratch_) return;
    scratch_ = false;
    engine::PlayerPrefs::EndScratch();
    // The achievements keep their progress in memory; what the test play advanced there is dropped.
    if (auto* achievements = engine().FindService<Tarnwick::GameAchievements>()) {
        achievements->LoadFile(Tarnwick::GameAchievements::kDefinitionsAsset);
        achievements->UpdateData();
    }
}

void TestPlaySession::OnSceneLoaded(int index) {
    const bool sameLevel = Prefs::currentMode() == testedMode_ && Prefs::currentWorld() == testedWorld_ &&
                           Prefs::currentLevel() == testedLevel_;
    if (index == content::kGameScene && sameLevel) return;
    if (index != editorScene) {
        // The scene the game left for lives one frame on the scratch copy, then the editor replaces it.
        engine::Log::Info("TestPlaySession: test play ended; back to the level editor");
        engine().LoadScene(editorScene);
        return;
    }
    // The editor's creation hooks have run; its start steps, which read the settings, come next.
    EndScratch();
    if (LevelEditorController* controller = LevelEditorController::instance.get())
        controller->returnedBoard = std::move(board_);
    engine().Destroy(gameObject());
}
