// The road from home through world select and level select into the game, and Play's shortcut.
#include "NavFixture.h"

#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "services/playerdata/GameSettings.h"
#include "ui/audio/Music.h"
#include "ui/audio/Sound.h"
#include "features/home/HomeController.h"

namespace navtest {
namespace {

using Navigation = NavTest;

TEST_F(Navigation, ModeWorldAndLevelLeadIntoTheGameAtThatLevel) {
    Open(content::kHomeScene);
    Tap(UI("Classic"));
    EXPECT_EQ(Prefs::currentMode(), "Classic");
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene) << "the fader goes first";
    Settle();
    ASSERT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);

    Tap(UI("Worlds/World_0"));
    Settle();
    ASSERT_EQ(engine.activeSceneIndex(), content::kLevelSelectScene);
    EXPECT_EQ(Prefs::currentWorld(), 0);

    Tap(UI("Scroll/Content/Level_0"));
    Settle();
    ASSERT_EQ(engine.activeSceneIndex(), content::kGameScene);
    EXPECT_EQ(played, (std::vector<PlayedLevel>{{"Classic", 0, 0}}));
}

TEST_F(Navigation, StarModeButtonSetsStarMode) {
    Open(content::kHomeScene);
    Tap(UI("Star"));
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    EXPECT_EQ(Prefs::currentMode(), "Star");
}

TEST_F(Navigation, TapsDuringTheFadeAreTakenByTheCover) {
    Open(content::kHomeScene);
    Tap(UI("Classic"));
    // This tap falls within the fade started by the one before. If it reached the button, the
    // stored mode would end up as Star.
    Tap(UI("Star"));
    Settle();
    EXPECT_EQ(Prefs::currentMode(), "Classic");
}

TEST_F(Navigation, FreshInstallPlayStartsStarModeAtTheFirstLevel) {
    Open(content::kHomeScene);
    auto* home = engine.FindComponent<HomeController>();
    ASSERT_NE(home, nullptr);
    // The icons are indexed by the numeric value of the mode, so their order must match the enum.
    // The at call throws if the list is too short.
    EXPECT_EQ(home->playIcon->sprite(), home->modeIcons.at(static_cast<std::size_t>(Level::LevelMode::Star)));
    Tap(UI("Play"));
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kGameScene);
    EXPECT_EQ(played, (std::vector<PlayedLevel>{{"Star", 0, 0}}));
}

TEST_F(Navigation, PlayResumesTheContinuePosition) {
    // The position is stored before the scene opens, because the home screen already picks the
    // Play icon from it.
    Prefs::continuePlayMode("Classic");
    Prefs::continuePlayWorld(2);
    Prefs::continuePlayLevel(17);
    Open(content::kHomeScene);
    auto* home = engine.FindComponent<HomeController>();
    EXPECT_EQ(home->playIcon->sprite(), home->modeIcons.at(static_cast<std::size_t>(Level::LevelMode::Classic)));
    Tap(UI("Play"));
    Settle();
    EXPECT_EQ(played, (std::vector<PlayedLevel>{{"Classic", 2, 17}}));
}

TEST_F(Navigation, PlayPastTheLastWorldOpensWorldSelectInstead) {
    Prefs::continuePlayMode("Classic");
    Prefs::continuePlayWorld(4);  // what an older run stores after the very last level
    Prefs::continuePlayLevel(0);
    // The current mode is set to the other one, so the Classic found at the end must have been
    // copied from the continue position by Play.
    Prefs::currentMode("Star");
    Open(content::kHomeScene);
    Tap(UI("Play"));
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    EXPECT_EQ(Prefs::currentMode(), "Classic");
    // An empty list shows that the game scene was never entered, not even for a moment before
    // world select.
    EXPECT_TRUE(played.empty());
}

TEST_F(Navigation, PlaySlidesInFromTheLeftAndOutToTheRight) {
    Open(content::kHomeScene);
    GameObject* play = UI("Play");
    const float start = play->position().x;  // after the first frame: moved 5 units left
    clock.Advance(0.85);
    const float rest = play->position().x;
    // After 0.85 seconds the slide is over, and the button must have covered exactly the 5 units
    // it was moved aside.
    EXPECT_NEAR(rest - start, 5.f, 1e-3f);
    Tap(play);
    // Looks while the button is still sliding out. A full Settle would let the next scene load and
    // leave this pointer without its object.
    clock.Advance(0.3);
    EXPECT_GT(play->position().x, rest);
}

TEST_F(Navigation, HomeSwitchesFlipTheStoredSoundAndMusicAndTheirPictures) {
    Open(content::kHomeScene);
    struct Case {
        const char* path;
        bool (*enabled)();
    };
    for (const Case& c : {Case{"Sound/Icon", &Sound::IsEnabled}, Case{"Music/Icon", &Music::IsEnabled}}) {
        GameObject* face = UI(c.path);
        auto* image = face->GetComponent<engine::Image>();
        // Taken while the switch is on, which the next line makes sure of. The first tap must
        // change this picture and the second must bring the same one back.
        const auto onPicture = image->sprite();
        ASSERT_TRUE(c.enabled()) << c.path;
        Tap(face);
        EXPECT_FALSE(c.enabled()) << c.path;
        EXPECT_NE(image->sprite(), onPicture) << c.path;
        Tap(face);
        EXPECT_TRUE(c.enabled()) << c.path;
        EXPECT_EQ(image->sprite(), onPicture) << c.path;
    }
}

TEST_F(Navigation, MoreGamesOpensTheAddressFromTheSettings) {
    const std::string address = GameSettings::GetString("moreGamesUrl", "");
    ASSERT_FALSE(address.empty()) << "the shipped settings carry the address";
    Open(content::kHomeScene);
    // Capturing starts after the scene has loaded, so the line found below comes from the tap. The
    // engine is headless here, so the address is logged and no browser starts.
    engine::LogCapture log;
    Tap(UI("MoreGames"));
    EXPECT_TRUE(log.Contains("OpenURL (headless, not opened): " + address));
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
}

}  // namespace
}  // namespace navtest
