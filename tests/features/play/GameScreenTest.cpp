// The game screen as a player meets it: its controls laid out clear of each other at every window
// shape, the prices on hint and skip, the way from the gem balance to the shop and its video reward,
// the skip that offers the shop, the skipped level's own line in the win dialog, and the pause that
// holds game time alongside the ad module's own pause.
#include "features/play/GameFixture.h"

#include "services/ads/AdStartup.h"
#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBGlobal.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "ui/toast/Toast.h"
#include "services/playerdata/ConfigController.h"
#include "features/dialogs/PauseHold.h"
#include "features/dialogs/ShopDialog.h"
#include "features/play/WinDialog.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace gametest {
namespace {

// A rectangle's world corners as a box (x0, y0, x1, y1).
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const Box& o) const { return x0 >= o.x0 - 0.01f && y0 >= o.y0 - 0.01f && x1 <= o.x1 + 0.01f && y1 <= o.y1 + 0.01f; }
};

Box BoxOf(const GameObject* o) {
    const auto c = o->GetComponent<RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

class GameScreen : public GameTest {
protected:
    GameObject* Control(std::string_view path) const {
        GameObject* canvas = engine.Find("Canvas");
        GameObject* o = canvas != nullptr ? canvas->FindChild(path) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    void StartAds(const char* channel, const char* host) {
        TKBAdManager::StartAdModule(engine, {.channel = std::string(channel), .adHost = host});
    }
};

struct Shape {
    int width, height;
};

class GameScreenShapes : public GameScreen, public ::testing::WithParamInterface<Shape> {};

TEST_P(GameScreenShapes, ControlsStayOnScreenAndClearOfEachOther) {
    engine.Service<Screen>().Set(GetParam().width, GetParam().height, 160);
    SetCurrent("Classic", 0, 0);
    EnterGame();
    const Box canvas = BoxOf(engine.Find("Canvas"));
    const char* buttons[] = {"Controls/Undo", "Controls/Hint", "Controls/Redo", "Controls/Replay", "Controls/SkipLevel",
                             "Controls/Shop"};
    std::vector<Box> taken;
    for (const char* path : buttons) {
        const Box button = BoxOf(Control(path));
        const Box caption = BoxOf(Control(std::string(path) + "/Caption"));
        EXPECT_TRUE(button.Inside(canvas)) << path;
        EXPECT_TRUE(caption.Inside(canvas)) << path;
        for (const Box& other : taken) {
            EXPECT_FALSE(button.Overlaps(other)) << path;
            EXPECT_FALSE(caption.Overlaps(other)) << path << " caption";
        }
        taken.push_back(button);
        taken.push_back(caption);
    }
    // The controller lines the skip button up under the hint button; it stays clear of the board.
    EXPECT_FLOAT_EQ(Control("Controls/SkipLevel")->position().x, Control("Controls/Hint")->position().x);
    const Box board = BoxOf(engine.Find("Board"));
    for (const char* path : buttons) EXPECT_FALSE(BoxOf(Control(path)).Overlaps(board)) << path;
    EXPECT_TRUE(BoxOf(Control("Header/Gems")).Inside(canvas));
}

INSTANTIATE_TEST_SUITE_P(Windows, GameScreenShapes,
                         ::testing::Values(Shape{1080, 1920}, Shape{1920, 1080}, Shape{1080, 2400}, Shape{450, 800},
                                           Shape{2400, 1080}, Shape{1366, 768}, Shape{1280, 800}, Shape{1024, 768},
                                           Shape{2560, 1080}, Shape{1536, 2048}, Shape{720, 1280}, Shape{800, 360},
                                           Shape{360, 800}, Shape{500, 1900}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

class GameScreenLandscape : public GameScreen, public ::testing::WithParamInterface<Shape> {};

// On a laptop the board is the screen's main thing: most of the height, beside its controls under a
// header as wide as the window.
TEST_P(GameScreenLandscape, TheBoardTakesMostOfTheHeightBesideItsControlsUnderAFullWidthHeader) {
    engine.Service<Screen>().Set(GetParam().width, GetParam().height, 96);
    SetCurrent("Classic", 0, 0);
    EnterGame();
    const Box canvas = BoxOf(engine.Find("Canvas"));
    const Box board = BoxOf(engine.Find("Board"));
    EXPECT_GE((board.y1 - board.y0) / (canvas.y1 - canvas.y0), 0.75f);
    const Box header = BoxOf(Control("Header"));
    EXPECT_LE(header.x0, canvas.x0 + 0.01f);
    EXPECT_GE(header.x1, canvas.x1 - 0.01f);
    EXPECT_FALSE(header.Overlaps(board));
    for (const char* path : {"Controls/Undo", "Controls/Shop", "CurrentMove", "BestMove", "HeaderStars"})
        EXPECT_GE(BoxOf(Control(path)).x0, board.x1) << path << " beside the board";
}

INSTANTIATE_TEST_SUITE_P(Windows, GameScreenLandscape, ::testing::Values(Shape{1920, 1080}, Shape{1366, 768}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(GameScreen, TheLayoutFollowsTheWindowLiveWhenItTurns) {
    SetCurrent("Classic", 0, 0);
    EnterGame();
    const float portraitX = BoxOf(Control("Controls/Undo")).x0;
    engine.Service<Screen>().Set(1920, 1080, 96);
    Step();
    const Box board = BoxOf(engine.Find("Board"));
    EXPECT_GE(BoxOf(Control("Controls/Undo")).x0, board.x1);
    engine.Service<Screen>().Set(1080, 1920, 96);
    Step();
    EXPECT_FLOAT_EQ(BoxOf(Control("Controls/Undo")).x0, portraitX);
}

// The landscape layout scales the board to the window: a dragged tile still keeps under the finger
// and commits at a fifth of its own cell.
TEST_F(GameScreen, OnABoardScaledToTheWindowADraggedTileStaysUnderTheFinger) {
    engine.Service<Screen>().Set(1024, 768, 96);
    SetCurrent("Classic", 0, 0);
    EnterGame();
    const float scale = board()->gameObject()->localScale().x;
    ASSERT_LT(scale, 0.97f) << "the board is scaled here";
    Tile* tile = nullptr;
    Vec3 way;
    for (const auto& [cell, handle] : board()->tiles) {
        for (const Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
            if (Tile* t = handle.get(); t != nullptr && tile == nullptr && t->CanMove(d)) {
                tile = t;
                way = {d.x, d.y, 0};
            }
        }
    }
    ASSERT_NE(tile, nullptr);
    const Vec3 from = tile->gameObject()->position();
    const float cellWorld = (board()->gameObject()->TransformPoint(tile->GetLocalPosition({1, 0})) -
                             board()->gameObject()->TransformPoint(tile->GetLocalPosition({0, 0})))
                                .Length();
    Push(RawPointerEvent::Kind::Down, from);
    Push(RawPointerEvent::Kind::Move, from + way * (cellWorld * 0.1f));
    Push(RawPointerEvent::Kind::Move, from + way * (cellWorld * 0.19f));
    EXPECT_NEAR((tile->gameObject()->position() - from).Length(), cellWorld * 0.19f, cellWorld * 0.002f);
    EXPECT_FALSE(tile->sliding());
    Push(RawPointerEvent::Kind::Move, from + way * (cellWorld * 0.205f));
    EXPECT_TRUE(tile->sliding()) << "just past a fifth of its cell";
    Push(RawPointerEvent::Kind::Up, from + way * (cellWorld * 0.205f));
}

TEST_F(GameScreen, TheControlsRiseAboveABottomBannerWhileItShowsAndComeBackAfter) {
    GameObject* holder = engine.CreateObject("AdmobController");
    holder->DontDestroyOnLoad();
    auto* ads = holder->AddComponent<AdmobController>();
    Step();
    ASSERT_EQ(AdmobController::instance.get(), ads);
    ads->SetIsBannerVisible(true);
    engine.Service<Screen>().Set(1080, 1920, 480);
    SetCurrent("Classic", 0, 0);
    EnterGame();
    auto* area = Control("SafeArea")->GetComponent<RectTransform>();
    // 50 dp at 480 dpi is 150 pixels, and the canvas matches the screen's pixels here.
    EXPECT_FLOAT_EQ(area->offsetMin().y, 150);
    Step();
    const float canvasBottom = BoxOf(engine.Find("Canvas")).y0;
    // Every button and its caption stays above the banner's 150 pixels (1.5 world units).
    auto lowest = [&] {
        float y = 1e9f;
        for (const char* path : {"Controls/Replay/Caption", "Controls/SkipLevel/Caption", "Controls/Shop/Caption"})
            y = std::min(y, BoxOf(Control(path)).y0);
        return y - canvasBottom;
    };
    EXPECT_GE(lowest(), 1.5f);
    ads->SetIsBannerVisible(true);
    EXPECT_FLOAT_EQ(area->offsetMin().y, 150) << "lifted once however often it is told";
    ads->SetIsBannerVisible(false);
    EXPECT_FLOAT_EQ(area->offsetMin().y, 0);
    Step();
    EXPECT_LT(lowest(), 1.5f) << "back down once the banner goes";
    ads->SetIsBannerVisible(true);
    EXPECT_FLOAT_EQ(area->offsetMin().y, 150);
}

TEST_F(GameScreen, TheHeaderNamesTheWorldAsTheMenusDo) {
    SetCurrent("Classic", 2, 4);
    EnterGame();
    EXPECT_EQ(board()->worldNameText->text(), "世界 3");
}

TEST_F(GameScreen, HintAndSkipShowTheirPricesWhileTheyCostGems) {
    SetCurrent("Classic", 0, 3);
    Prefs::unlockedLevel(3);
    EnterGame();
    GameObject* hintPrice = Control("Controls/Hint/Price");
    GameObject* skipPrice = Control("Controls/SkipLevel/Price");
    EXPECT_TRUE(hintPrice->activeSelf());
    EXPECT_EQ(hintPrice->FindChild("Value")->GetComponent<Text>()->text(), std::to_string(BoardHint::kHintCost));
    EXPECT_TRUE(skipPrice->activeSelf());
    EXPECT_EQ(skipPrice->FindChild("Value")->GetComponent<Text>()->text(),
              std::to_string(ConfigController::Config().skipLevelCost));
    board()->usedHint = true;  // paid once: further hints of this play are free
    Step();
    EXPECT_FALSE(hintPrice->activeSelf());
    Prefs::unlockedLevel(4);  // a passed level is skipped for free
    Step();
    EXPECT_FALSE(skipPrice->activeSelf());
}

TEST_F(GameScreen, TheBalanceAndTheShopButtonOpenTheShopWhoseVideoPaysGems) {
    StartAds("NONE", "none");
    SetCurrent("Classic", 0, 0);
    EnterGame();
    CurrencyController::SetBalance(3);
    for (const char* opener : {"Header/Gems", "Controls/Shop"}) {
        ClickButton(Control(opener));
        Seconds(0.5);
        ASSERT_EQ(currentDialogType(), DialogType::Shop) << opener;
        currentDialog()->Close();
        Seconds(0.5);
    }
    ClickButton(Control("Header/Gems"));
    Seconds(0.5);
    GameObject* shop = currentDialog()->gameObject();
    const int amount = ConfigController::Config().rewardedVideoAmount;
    EXPECT_EQ(shop->FindChild("Panel/Video/Amount")->GetComponent<Text>()->text(), fmt::format("+{} 宝石", amount));
    ClickButton(shop->FindChild("Panel/Video/Watch"));  // without ads the video counts as watched at once
    EXPECT_EQ(CurrencyController::GetBalance(), 3 + amount);
    EXPECT_EQ(Control("Header/Gems/Balance")->GetComponent<Text>()->text(), std::to_string(3 + amount));
}

TEST_F(GameScreen, ABuyButtonSaysInOneToastThatNothingIsSold) {
    SetCurrent("Classic", 0, 0);
    EnterGame();
    CurrencyController::SetBalance(3);
    ClickButton(Control("Header/Gems"));
    Seconds(0.5);
    GameObject* shop = currentDialog()->gameObject();
    ClickButton(shop->FindChild("Panel/Product1/Buy"));
    ClickButton(shop->FindChild("Panel/Product2/Buy"));
    Step();
    ASSERT_NE(Toast::instance.get(), nullptr);
    EXPECT_TRUE(Toast::instance->isShowing);
    EXPECT_EQ(Toast::instance->messageTransform->GetComponent<Text>()->text(), ShopDialog::kNoPurchasesText);
    Seconds(3);
    EXPECT_FALSE(Toast::instance->isShowing) << "a second tap within the first toast adds no second one";
    EXPECT_EQ(CurrencyController::GetBalance(), 3);
    EXPECT_EQ(currentDialogType(), DialogType::Shop);
}

TEST_F(GameScreen, TheWinDialogSaysWhetherTheBallArrivedOrTheLevelWasSkipped) {
    WriteLevel("Classic", 0, 0, kOneMoveLevel);
    SetCurrent("Classic", 0, 0);
    Prefs::unlockedLevel(0);
    EnterGame();
    Slide(1, 1, 0, -1);
    Seconds(5);
    ASSERT_EQ(currentDialogType(), DialogType::Win);
    auto* win = dynamic_cast<WinDialog*>(currentDialog());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->praise->text(), WinDialog::kArrivedText);

    // The level is passed now: its skip is free and goes straight to the win dialog.
    engine.LoadSceneImmediate(content::kGameScene);
    Step(2);
    ClickButton(Control("Controls/SkipLevel"));
    Seconds(1);
    ASSERT_EQ(currentDialogType(), DialogType::Win);
    win = dynamic_cast<WinDialog*>(currentDialog());
    EXPECT_EQ(win->praise->text(), WinDialog::kSkippedText);
}

TEST_F(GameScreen, ThePauseDialogStopsGameTimeAndItsButtonsStillWork) {
    SetCurrent("Classic", 0, 0);
    EnterGame();
    ClickButton(Control("Header/Pause"));
    Seconds(0.5);
    ASSERT_EQ(currentDialogType(), DialogType::Pause);
    EXPECT_EQ(engine.timeScale(), 0);
    const double gameTime = engine.time().time;
    Seconds(2);
    EXPECT_EQ(engine.time().time, gameTime);
    // The replay question opens over it and closes again while the game stands still.
    ClickButton(currentDialog()->gameObject()->FindChild("Panel/Replay"));
    Seconds(0.5);
    ASSERT_EQ(currentDialogType(), DialogType::YesNo);
    ClickButton(currentDialog()->gameObject()->FindChild("Panel/No"));
    Seconds(0.5);
    ASSERT_EQ(currentDialogType(), DialogType::Pause);
    EXPECT_EQ(engine.timeScale(), 0);
    // Home leaves the screen through the fader although game time stands still.
    ClickButton(currentDialog()->gameObject()->FindChild("Panel/Home"));
    Seconds(1);
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
    EXPECT_EQ(engine.timeScale(), 1) << "leaving the paused screen lets the game run again";
}

// The ad module holds the game at time scale 0 during a pausing interstitial and puts back the scale
// it found when the ad began; the pause dialog does the same. Either may begin or end first.
class PauseWithAds : public GameScreen {
protected:
    void SetUp() override {
        GameScreen::SetUp();
        engine.Service<TKBAdPlatform>().simulated.answerSeconds = 3;
        StartAds("OPPO", "simulated");
        SetCurrent("Classic", 0, 0);
        EnterGame();
        manager = TKBAdManager::TKBGlobal::Manager();
        ASSERT_NE(manager, nullptr);
        // Past "ins"'s first-request lock and its cool-down, so the next request shows.
        manager->ShowAD("ins", {});
        Seconds(31);
    }
    void AdBegins() {
        manager->ShowAD("ins", {});
        Step(3);
        ASSERT_TRUE(manager->isPause);
    }
    void AdEnds() {
        Seconds(3.5);
        ASSERT_FALSE(manager->isPause);
    }
    void PauseOpens() {
        ClickButton(Control("Header/Pause"));
        Step(3);
    }
    void PauseCloses() {
        Dialog* d = currentDialog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->dialogType, DialogType::Pause);
        d->Close();
        Step(3);
    }
    TKBAdManager::TKBVessaAdManager* manager = nullptr;
};

TEST_F(PauseWithAds, PauseInsideAnAd) {
    AdBegins();
    PauseOpens();
    EXPECT_EQ(engine.timeScale(), 0);
    PauseCloses();
    EXPECT_EQ(engine.timeScale(), 0) << "the ad still holds the game";
    AdEnds();
    EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(PauseWithAds, AnAdInsideThePause) {
    PauseOpens();
    AdBegins();
    AdEnds();
    EXPECT_EQ(engine.timeScale(), 0) << "the pause dialog still holds the game";
    PauseCloses();
    EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(PauseWithAds, PauseFirstAdEndsLast) {
    PauseOpens();
    AdBegins();
    PauseCloses();
    EXPECT_EQ(engine.timeScale(), 0) << "the ad still holds the game";
    AdEnds();
    EXPECT_EQ(engine.timeScale(), 1) << "the ad found the game paused, yet the game runs once both have ended";
}

TEST_F(PauseWithAds, AdFirstPauseEndsLast) {
    AdBegins();
    PauseOpens();
    AdEnds();
    EXPECT_EQ(engine.timeScale(), 0) << "the pause dialog still holds the game";
    PauseCloses();
    EXPECT_EQ(engine.timeScale(), 1);
}

}  // namespace
}  // namespace gametest
