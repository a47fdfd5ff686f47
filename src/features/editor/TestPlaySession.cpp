// Test play: the game's current level pointed at the edited one, and the road back to the editor.
#include "features/editor/TestPlaySession.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "services/playerdata/Prefs.h"

namespace {
constexpr const char* kObjectName = "EditorTestPlay";
}

TestPlaySession* TestPlaySession::Begin(engine::Engine& engine, std::string_view mode, int world, int level,
                                        int editorScene) {
    TestPlaySession* session = nullptr;
    if (engine::GameObject* existing = engine.Find(kObjectName)) session = existing->GetComponent<TestPlaySession>();
    if (session == nullptr) {
        engine::GameObject* host = engine.CreateObject(kObjectName);
        host->DontDestroyOnLoad();
        session = host->AddComponent<TestPlaySession>();
        session->savedMode_ = Prefs::currentMode();
        session->savedWorld_ = Prefs::currentWorld();
        session->savedLevel_ = Prefs::currentLevel();
    }
    session->editorScene = editorScene;
    session->testedMode_ = std::string(mode);
    session->testedWorld_ = world;
    session->testedLevel_ = level;
    Prefs::currentMode(mode);
    Prefs::currentWorld(world);
    Prefs::currentLevel(level);
    return session;
}

void TestPlaySession::Awake() {
    engine().sceneLoaded.Add(this, [this](int index) { OnSceneLoaded(index); });
}

void TestPlaySession::Restore() {
    Prefs::currentMode(savedMode_);
    Prefs::currentWorld(savedWorld_);
    Prefs::currentLevel(savedLevel_);
}

void TestPlaySession::OnSceneLoaded(int index) {
    const bool sameLevel = Prefs::currentMode() == testedMode_ && Prefs::currentWorld() == testedWorld_ &&
                           Prefs::currentLevel() == testedLevel_;
    if (index == content::kGameScene && sameLevel) return;
    Restore();
    if (index != editorScene) {
        engine::Log::Info("TestPlaySession: test play ended; back to the level editor");
        engine().LoadScene(editorScene);
    }
    engine().Destroy(gameObject());
}
