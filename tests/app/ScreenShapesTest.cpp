// Every screen and its dialogs at the window shapes players use, banner shown and hidden: each control
// lies inside the window and a tap on it reaches it (nothing over it, the banner included).
#include "app/LayoutProbe.h"
#include "app/Scenes.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "services/ads/TKBGlobal.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/GameSettings.h"
#include "ui/dialog/DialogController.h"
#include "ui/scenes/SceneIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Loads each listed screen at each window shape, with the banner hidden and then shown, opens its
// dialog if it has one, and asks the layout probe whether any control is offscreen or covered. The
// fixture gives each test its own engine and a fresh data directory, and holds the ad controller
// that switches the banner. Within a test the scene is loaded anew for each combination, after the
// window size and banner are set, so it starts out under those conditions.
struct Shape {
    int width, height;
};

const Shape kShapes[] = {{1366, 768}, {1280, 800}, {1024, 768}, {1920, 1080}, {2560, 1080}, {1536, 2048},
                         {720, 1280}, {1080, 1920}, {1080, 2400}, {800, 360},  {360, 800},  {500, 1900}};

struct Screenful {
    const char* name;
    int scene;
    std::optional<DialogType> dialog;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. Without a dialog the bare scene is probed.
const Screenful kScreens[] = {
    {"Home", content::kHomeScene, std::nullopt},
    {"HomeQuit", content::kHomeScene, DialogType::QuitGame},
    {"HomeRate", content::kHomeScene, DialogType::RateGame},
    {"WorldSelect", content::kWorldSelectScene, std::nullopt},
    {"WorldUnlock", content::kWorldSelectScene, DialogType::UnlockPackage},
    {"LevelSelect", content::kLevelSelectScene, std::nullopt},
    {"Game", content::kGameScene, std::nullopt},
    {"GamePause", content::kGameScene, DialogType::Pause},
    {"GameShop", content::kGameScene, DialogType::Shop},
    {"GameSkip", content::kGameScene, DialogType::SkipLevel},
    {"GameWin", content::kGameScene, DialogType::Win},
    {"GameQuestion", content::kGameScene, DialogType::YesNo},
    {"Editor", content::kEditorScene, std::nullopt},
};

class ScreenShapes : public ::testing::TestWithParam<Screenful> {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gm-shapes-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a writable string, and
        // dir_ can be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::PlayerPrefs::Open(dir_);
        GameSettings::Load(GameSettings::DefaultPath());
        CPlayerPrefs::useRijndael(true);
        engine.Service<engine::AssetLoader>().Configure(engine::AssetLoader::LocateAssetDirectory(), dir_, {});
        app::RegisterScenes(engine);
        engine::GameObject* holder = engine.CreateObject("AdmobController");
        // The tests load many scenes and keep the raw ads pointer throughout; without this the
        // first load would destroy the controller and leave the pointer dangling.
        holder->DontDestroyOnLoad();
        ads = holder->AddComponent<AdmobController>();
    }
    void TearDown() override {
        // The preferences are closed while their directory still exists. The error code overload
        // keeps a failed removal from throwing out of the teardown.
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    engine::Engine engine;
    engine::ManualClock clock{engine};
    AdmobController* ads = nullptr;

private:
    std::filesystem::path dir_;
};

TEST_P(ScreenShapes, EveryControlIsOnScreenAndReachableAtEveryShapeWithAndWithoutTheBanner) {
    const Screenful& s = GetParam();
    for (const bool banner : {false, true}) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                         (banner ? " banner shown" : " banner hidden"));
            engine.Service<engine::Screen>().Set(shape.width, shape.height, 440);
            ads->SetIsBannerVisible(banner);
            engine.LoadSceneImmediate(s.scene);
            // A few frames let the loaded scene start before its dialog controller is asked for.
            clock.Frames(3);
            if (s.dialog) {
                DialogController* dialogs = DialogController::instance.get();
                ASSERT_NE(dialogs, nullptr);
                dialogs->ShowDialog(*s.dialog, DialogShow::REPLACE_CURRENT);
            }
            // Past the slide-ins and the dialog's show animation.
            clock.Advance(1.5);
            int offscreen = 0, covered = 0;
            const auto controls = app::ProbeControls(engine);
            // Without this a scene that yields no controls would pass, since the loop below would
            // have nothing to check.
            EXPECT_FALSE(controls.empty());
            for (const app::ProbedControl& c : controls) {
                offscreen += c.offscreen ? 1 : 0;
                covered += c.covered ? 1 : 0;
                // This does not stop at the first failure, so one run names each bad control with
                // its rectangle, under the shape and banner state of the trace.
                EXPECT_FALSE(c.offscreen || c.covered)
                    << c.path << " at " << c.window.x << "," << c.window.y << " " << c.window.width << "x"
                    << c.window.height << (c.offscreen ? " offscreen" : "") << (c.covered ? " covered" : "");
            }
            // Sums up the shape in one number; a control that is both offscreen and covered counts
            // twice.
            EXPECT_EQ(offscreen + covered, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapes, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
