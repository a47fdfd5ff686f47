// The buttons of the quit, rate, shop and pause dialogs, and tab switching.
#include "DialogsFixture.h"

#include "ui/dialog/DialogLook.h"
#include "services/playerdata/CUtils.h"
#include "features/dialogs/RateDialog.h"
#include "features/dialogs/ShopDialog.h"
#include "ui/dialog/TabDialog.h"
#include "ui/scenes/JobWorker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialogstest {
namespace {

// Opens dialogs on a running engine, clicks their buttons by path in the object tree and checks
// what follows in the dialog's state, the engine, the stored settings or the list of played clips.
// SetUp creates the controller and the sound and runs one frame before a test body starts. Open
// goes through that controller and returns once the show time has passed, so clicks reach a dialog
// that is already up. The tab test builds its own small object tree instead.
class GenericDialogsTest : public DialogsTest {
protected:
    void SetUp() override {
        // The base must run first: it registers the templates that MakeController and MakeSound
        // instantiate.
        DialogsTest::SetUp();
        controller = MakeController();
        sound = MakeSound();
        Step();
    }
    Dialog* Open(DialogType type) {
        Dialog* d = controller->GetDialog(type);
        controller->ShowDialog(d, DialogShow::REPLACE_CURRENT);
        Seconds(content::kDialogShowSeconds);
        return d;
    }
    DialogController* controller = nullptr;
    Sound* sound = nullptr;
};

TEST_F(GenericDialogsTest, QuitEndsTheApplicationAndCancelOnlyCloses) {
    Dialog* quit = Open(DialogType::QuitGame);
    Click(quit->gameObject(), "Panel/Cancel");
    EXPECT_TRUE(quit->IsClosing());
    EXPECT_FALSE(engine.QuitRequested());
    // Gives the cancelled dialog time to finish closing before the same type is opened again; the
    // pointer is then taken afresh from Open.
    Seconds(1);
    quit = Open(DialogType::QuitGame);
    Click(quit->gameObject(), "Panel/Quit");
    EXPECT_TRUE(engine.QuitRequested());
    // One clip for Cancel and one for Quit, so opening the dialog twice has added none.
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"button_default", "button_default"}));
}

TEST_F(GenericDialogsTest, RateYesKeepsTheDialogOpenAndRemembersTheRating) {
    auto* rate = dynamic_cast<RateDialog*>(Open(DialogType::RateGame));
    ASSERT_NE(rate, nullptr);
    int links = 0;
    // The store link is replaced by a counter, so the test can tell that Yes asks for it exactly
    // once.
    engine.CreateObject("JobWorker")->AddComponent<JobWorker>()->onLink2Store = [&] { ++links; };
    EXPECT_FALSE(CUtils::IsGameRated());
    Click(rate->gameObject(), "Panel/Yes");
    EXPECT_EQ(links, 1);
    EXPECT_TRUE(CUtils::IsGameRated());
    EXPECT_TRUE(rate->IsShowing());
    Click(rate->gameObject(), "Panel/No");
    EXPECT_TRUE(rate->IsClosing());
}

TEST_F(GenericDialogsTest, ShopBuyOnlyClicksAndTheCrossCloses) {
    auto* shop = dynamic_cast<ShopDialog*>(Open(DialogType::Shop));
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->prices.size(), 3u);
    ASSERT_EQ(shop->rubyNumbers.size(), 3u);
    const std::string price = shop->prices[1]->text();
    Click(shop->gameObject(), "Panel/Product1/Buy");
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"button_default"});
    EXPECT_EQ(shop->prices[1]->text(), price);
    EXPECT_TRUE(shop->IsShowing());
    Click(shop->gameObject(), "Panel/Close");
    EXPECT_TRUE(shop->IsClosing());
}

TEST_F(GenericDialogsTest, PauseResumeClosesAndItsSwitchesFlipTheStoredSettings) {
    Dialog* pause = Open(DialogType::Pause);
    // The settings folder is new for each test, so one click takes the switch from its default,
    // on, to off.
    Click(pause->gameObject(), "Panel/Music");
    EXPECT_FALSE(Music::IsEnabled());
    Click(pause->gameObject(), "Panel/Sound");
    EXPECT_FALSE(Sound::IsEnabled());
    EXPECT_TRUE(pause->IsShowing());
    Click(pause->gameObject(), "Panel/Resume");
    EXPECT_TRUE(pause->IsClosing());
    EXPECT_FALSE(engine.SceneLoadPending());
}

TEST_F(GenericDialogsTest, TabChangeShowsOnlyTheSelectedContent) {
    GameObject* o = engine.CreateObject("Tabs");
    auto* tabs = o->AddComponent<TabDialog>();
    // Button i and content i are added together, since a tab's index selects in both lists.
    for (int i = 0; i < 3; ++i) {
        tabs->tabButtons.emplace_back(engine.CreateObject("Tab", o)->AddComponent<Button>());
        tabs->tabContents.emplace_back(engine.CreateObject("Content", o));
    }
    tabs->SetCurrentTab(2);
    EXPECT_EQ(tabs->currentTab, 2);
    EXPECT_FALSE(tabs->tabContents[0]->activeSelf());
    EXPECT_FALSE(tabs->tabContents[1]->activeSelf());
    EXPECT_TRUE(tabs->tabContents[2]->activeSelf());
    EXPECT_EQ(PlayedClips().size(), 1u);
    tabs->SetCurrentTab(2);  // already current: no click, no change
    EXPECT_EQ(PlayedClips().size(), 1u);
    // Tab 1 was hidden before and isn't involved; only the old tab, 2, and the new one, 0, change.
    tabs->TabChanged(0);
    EXPECT_TRUE(tabs->tabContents[0]->activeSelf());
    EXPECT_FALSE(tabs->tabContents[2]->activeSelf());
}

}  // namespace
}  // namespace dialogstest
