// The menu scenes on a headless engine with a manual clock, a settings store in memory, and a stand-in
// game scene that records which level it was asked to play.
#pragma once

#include "support/MenuScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/Prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace navtest {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

struct PlayedLevel {
    std::string mode;
    int world = 0;
    int level = 0;
    bool operator==(const PlayedLevel&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PlayedLevel& p) {
    return os << p.mode << "/" << p.world << "/" << p.level;
}

class NavTest : public ::testing::Test {
protected:
    NavTest() : clock(engine) {
        engine::PlayerPrefs::UseInMemory();
        CPlayerPrefs::useRijndael(true);
        testsupport::RegisterMenuScenes(engine);
        engine.RegisterScene(content::kGameScene, "GameProbe", [this](engine::Engine& e) {
            played.push_back({Prefs::currentMode(), Prefs::currentWorld(), Prefs::currentLevel()});
            e.CreateObject("Game");
        });
    }
    ~NavTest() override { engine::PlayerPrefs::UseInMemory(); }

    // Loads a scene directly and lets its first frames run.
    void Open(int scene) {
        engine.LoadSceneImmediate(scene);
        clock.Frames(2);
    }
    // Enough for a fade out, the load and the fade in.
    void Settle() { clock.Advance(1.0); }

    // A UI object of the current scene by its path under the scene's canvas.
    GameObject* UI(std::string_view path) const {
        GameObject* canvas = engine.Find("Canvas");
        GameObject* o = canvas != nullptr ? canvas->FindChild(path) : nullptr;
        EXPECT_NE(o, nullptr) << "no " << path;
        return o;
    }

    Vec2 WindowPoint(GameObject* o) const {
        const auto corners = o->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        const Vec3 screen = engine::CameraView::Main(const_cast<engine::Engine&>(engine)).WorldToScreenPoint(centre);
        return {screen.x, 1920 - screen.y};
    }
    void Pointer(engine::RawPointerEvent::Kind kind, Vec2 window) {
        engine::RawPointerEvent e;
        e.kind = kind;
        e.windowPixels = window;
        engine.Service<engine::Input>().PushPointer(e);
    }
    // Press and release on the object's centre, a frame each.
    void Tap(GameObject* o) {
        ASSERT_NE(o, nullptr);
        const Vec2 at = WindowPoint(o);
        Pointer(engine::RawPointerEvent::Kind::Down, at);
        clock.Step();
        Pointer(engine::RawPointerEvent::Kind::Up, at);
        clock.Step();
    }
    void PressKey(engine::KeyCode key) {
        engine.Service<engine::Input>().PushKey(key, true);
        clock.Step();
        engine.Service<engine::Input>().PushKey(key, false);
        clock.Step();
    }

    engine::Engine engine;
    engine::ManualClock clock;
    std::vector<PlayedLevel> played;
};

}  // namespace navtest
