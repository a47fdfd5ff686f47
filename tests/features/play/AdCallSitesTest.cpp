// The game's rewarded calls through the started ad module: a reward reaches the player only through the
// video's callback, at once without ads (channel NONE), after the countdown with the simulated host, and
// also when the button or dialog that asked is gone by then: a watched video always pays.
#include "GameFixture.h"

#include "services/ads/AdStartup.h"
#include "services/ads/TKBGlobal.h"
#include "services/ads/TKBTools.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/ConfigController.h"
#include "features/dialogs/RewardedVideoButton.h"
#include "features/worlds/UnlockPackageDialog.h"

namespace gametest {
namespace {

// Longer than the simulated host's video countdown and its answer.
constexpr double kVideoWatched = 7;

class AdCallSites : public GameTest {
protected:
    void StartAds(const char* channel, const char* host) {
        TKBAdManager::StartAdModule(engine, {.channel = std::string(channel), .adHost = host});
        EnterGame();
        Seconds(1);  // the rewarded video's ready report
        CurrencyController::SetBalance(1);
    }
    RewardedVideoButton* Button() { return engine.CreateObject("Video")->AddComponent<RewardedVideoButton>(); }
    int amount() const { return ConfigController::Config().rewardedVideoAmount; }
    // World select with the unlock dialog open for `world` of the Classic mode.
    UnlockPackageDialog* OpenUnlockDialog(int world) {
        Prefs::currentMode("Classic");
        engine.LoadSceneImmediate(content::kWorldSelectScene);
        Step(2);
        if (!DialogController::instance) engine.Instantiate(content::kDialogControllerTemplate);
        auto* dialog = DialogController::instance->GetDialogAs<UnlockPackageDialog>(DialogType::UnlockPackage);
        if (dialog == nullptr) return nullptr;
        dialog->worldIndex = world;
        DialogController::instance->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
        Step();
        return dialog;
    }
};

TEST_F(AdCallSites, WithoutAdsTheRewardedVideoButtonPaysAtOnce) {
    StartAds("NONE", "none");
    Button()->OnClick();
    EXPECT_EQ(CurrencyController::GetBalance(), 1 + amount());
}

TEST_F(AdCallSites, ASimulatedVideoPaysOnlyOnceWatched) {
    StartAds("OPPO", "simulated");
    Button()->OnClick();
    Seconds(1);
    EXPECT_EQ(CurrencyController::GetBalance(), 1) << "still counting down";
    Seconds(kVideoWatched);
    EXPECT_EQ(CurrencyController::GetBalance(), 1 + amount());
}

TEST_F(AdCallSites, AVideoThatEndsAfterItsButtonIsGoneStillPays) {
    StartAds("OPPO", "simulated");
    RewardedVideoButton* button = Button();
    button->OnClick();
    engine.Destroy(button->gameObject());
    Seconds(kVideoWatched);
    EXPECT_EQ(CurrencyController::GetBalance(), 1 + amount());
    // Saved at once, with the credit.
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
}

// Escape closes the unlock dialog while the video plays; the world is earned all the same, saved with
// the "buy_item" flag, and the world list on screen shows it open.
TEST_F(AdCallSites, AVideoThatEndsAfterTheUnlockDialogClosedStillOpensTheWorld) {
    TKBAdManager::StartAdModule(engine, {.channel = std::string("OPPO"), .adHost = "simulated"});
    auto* dialog = OpenUnlockDialog(2);
    ASSERT_NE(dialog, nullptr);
    Seconds(1);  // the rewarded video's ready report
    Handle<UnlockPackageDialog> handle(dialog);
    ClickButton(dialog->gameObject()->FindInDescendants("Watch"));
    Step();
    engine.Service<Input>().PushKey(KeyCode::Escape, true);
    Step();
    engine.Service<Input>().PushKey(KeyCode::Escape, false);
    Seconds(1);
    EXPECT_FALSE(handle) << "Escape closed the dialog before the video ended";
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Classic", 2));
    Seconds(kVideoWatched);
    EXPECT_TRUE(Prefs::IsWorldUnlocked("Classic", 2));
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Star", 2));
    EXPECT_TRUE(CUtils::IsBuyItem());
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
}

TEST_F(AdCallSites, WithoutAdsTheUnlockDialogOpensTheWorldAtOnce) {
    TKBAdManager::StartAdModule(engine, {.channel = std::string("NONE"), .adHost = "none"});
    auto* dialog = OpenUnlockDialog(2);
    ASSERT_NE(dialog, nullptr);
    ClickButton(dialog->gameObject()->FindInDescendants("Watch"));
    EXPECT_TRUE(Prefs::IsWorldUnlocked("Classic", 2));
    EXPECT_TRUE(CUtils::IsBuyItem());
}

TEST_F(AdCallSites, TheHomeScreensComplianceButtonsOpenTheirPanels) {
    TKBAdManager::StartAdModule(engine, {.channel = std::string("OPPO"), .adHost = "simulated"});
    engine.LoadSceneImmediate(content::kHomeScene);
    Step(2);
    TKBTools* tools = TKBAdManager::TKBGlobal::Tools();
    ASSERT_NE(tools, nullptr);
    auto shown = [](const engine::Handle<GameObject>& panel) { return panel && panel->activeInHierarchy(); };
    EXPECT_FALSE(shown(tools->privacyPolicyObj));
    EXPECT_FALSE(shown(tools->AgeAppropriateTipsObj));
    ClickButton(SceneObject("PrivacyButton"));
    Step();
    EXPECT_TRUE(shown(tools->privacyPolicyObj));
    ClickButton(SceneObject("AgeButton"));
    Step();
    EXPECT_TRUE(shown(tools->AgeAppropriateTipsObj));
}

}  // namespace
}  // namespace gametest
