// A headless engine with the dialog templates registered, settings in a fresh temporary folder, and
// helpers to step exact game time, press keys and click buttons of a dialog.
#pragma once

#include "features/dialogs/DialogTemplates.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/GameSettings.h"
#include "ui/audio/Music.h"
#include "ui/audio/Sound.h"
#include "ui/dialog/Dialog.h"
#include "ui/dialog/DialogController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dialogstest {

using namespace engine;

// How many captured lines of this level contain `part`.
inline int LogLines(const LogCapture& log, LogLevel level, std::string_view part) {
    int n = 0;
    for (const auto& l : log.Lines())
        if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
}

class DialogsTest : public ::testing::Test {
protected:
    // Frames of 1/20 s: every time the game waits for (0.2, 0.5, 0.75, 2 s) is a whole number of them.
    static constexpr double kFrame = 0.05;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gm-dialogs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        PlayerPrefs::Open(dir_);
        GameSettings::Load(GameSettings::DefaultPath());
        CPlayerPrefs::useRijndael(true);
        content::RegisterDialogTemplates(engine);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Closes and reopens the settings file, as a restart of the game would.
    void ReopenSettings() {
        CPlayerPrefs::Save();
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir_);
    }

    DialogController* MakeController() {
        GameObject* o = engine.Instantiate(content::kDialogControllerTemplate);
        return o != nullptr ? o->GetComponent<DialogController>() : nullptr;
    }
    Sound* MakeSound() { return engine.Instantiate(content::kSoundTemplate)->GetComponent<Sound>(); }
    Music* MakeMusic() { return engine.Instantiate(content::kMusicTemplate)->GetComponent<Music>(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) clock.Step();
    }
    // Frames until `seconds` of game time have passed (to within a frame's rounding).
    void Seconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

    void PressBack() {
        engine.Service<Input>().PushKey(KeyCode::Escape, true);
        clock.Step();
        engine.Service<Input>().PushKey(KeyCode::Escape, false);
    }

    // Raises a button's click as the pointer routing would, so handlers run exactly as in play.
    static void Click(GameObject* root, std::string_view path) {
        GameObject* o = root->FindChild(path);
        ASSERT_NE(o, nullptr) << path;
        auto* button = o->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }

    NullAudioDevice& Audio() { return *engine.Service<AudioService>().nullDevice(); }
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> names;
        for (const auto& p : Audio().recentPlays()) names.push_back(p.clip);
        return names;
    }

    Engine engine;
    ManualClock clock{engine, kFrame};
    std::filesystem::path dir_;
};

}  // namespace dialogstest
