// The tools canvas's start, the privacy and age-rating panels with their channel looks, and the
// configurable button.
#include "ModuleTestSupport.h"

#include "services/ads/TKBBtn.h"
#include "services/ads/TKBPanel.h"
#include "engine/platform/Input.h"
#include "engine/platform/Physics2D.h"
#include "engine/platform/Screen.h"
#include "services/ads/TKBGlobal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <gmock/gmock.h>

namespace {

using adtest::AdModule;

TEST(TKBToolsMatch, TheMatchFactorFollowsTheLongerScreenSide) {
    // What counts is the longer side over the shorter. 2400/1080 is about 2.22 and gives 0.2 in
    // either orientation; 1920/1080 is about 1.78 and gives 0. The limit between the two is not
    // pinned by these cases.
    EXPECT_FLOAT_EQ(TKBTools::MatchFactorFor(2400, 1080), 0.2f);
    EXPECT_FLOAT_EQ(TKBTools::MatchFactorFor(1920, 1080), 0.0f);
    EXPECT_FLOAT_EQ(TKBTools::MatchFactorFor(1080, 2400), 0.2f);
}

TEST_F(AdModule, TheToolsCanvasSetsItsScalerAndASecondOneRemovesItself) {
    // The size is set before the start because the tools canvas picks its match factor while
    // starting. 2400 by 1080 is the long shape that yields 0.2.
    engine.Service<engine::Screen>().Set(2400, 1080, 400);
    StartSimulated("OPPO");
    auto* scaler = tools->GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler->screenMatchMode, engine::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.2f);
    // A second canvas is put beside the running one. After one frame the survivor has to be the
    // first, since other code already holds pointers to it and to the panels it made.
    engine.Instantiate("TKBTools");
    clock.Step();
    std::vector<TKBTools*> all;
    for (const auto& root : engine.roots()) root->GetComponentsInChildren(all, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front(), tools);
}

TEST_F(AdModule, APanelIsMadeOnFirstOpenThenOnlyShownAndHidden) {
    StartSimulated("VIVO");
    // The first opening goes through a message with the method's name as text, the second below
    // through a direct call. Renaming the method would break the first way without a compile
    // error.
    engine.SendMessage("TKBTools", "ShowPrivacyPolicy");
    engine::GameObject* panel = tools->privacyPolicyObj.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), tools->gameObject());
    EXPECT_TRUE(panel->activeSelf());
    auto* rt = panel->GetComponent<engine::RectTransform>();
    // Offsets of zero put the panel's corners exactly on its anchors, with no margin left over
    // from the template.
    EXPECT_EQ(rt->offsetMin(), engine::Vec2(0, 0));
    EXPECT_EQ(rt->offsetMax(), engine::Vec2(0, 0));

    auto* policy = panel->GetComponent<TKBPrivacyPolicy>();
    ASSERT_NE(policy, nullptr);
    // Five records, one for each index from 0 to 4 that ConfigIndex can return. A shorter list
    // would leave a channel without its text.
    ASSERT_EQ(policy->configs.size(), 5u);
    ASSERT_TRUE(policy->config.has_value());
    // The position in the list is what ties a record to its channel, and 2 is the index for VIVO.
    // Reordering the records gives channels the wrong text.
    const TKBPanelConfig& vivo = policy->configs[2];
    EXPECT_EQ(policy->content->text(), vivo.content);
    EXPECT_THAT(policy->content->text(), ::testing::HasSubstr("隐私政策"));
    auto* mask = policy->maskView->rectTransform();
    // offsetMax is measured from the upper right anchor, so margins pointing inwards are negative
    // there: a right margin of 30 becomes x = -30. Left and bottom are measured from the lower
    // left anchor and keep their sign.
    EXPECT_EQ(mask->offsetMax(), engine::Vec2(static_cast<float>(-vivo.right), static_cast<float>(-vivo.top)));
    EXPECT_EQ(mask->offsetMin(), engine::Vec2(static_cast<float>(vivo.left), static_cast<float>(vivo.bottom)));

    policy->ClosePanel();
    EXPECT_TRUE(log.Contains("ccc"));
    // Closing hides the panel and does not destroy it, which is why the same pointer can be used
    // on the following lines.
    EXPECT_FALSE(panel->activeSelf());
    // The scale is spoiled on purpose. The check for (1, 1, 1) after reopening then shows that
    // opening resets it, not that it was never touched.
    panel->SetLocalScale({2, 2, 1});
    tools->ShowPrivacyPolicy();
    EXPECT_EQ(tools->privacyPolicyObj.get(), panel) << "the same panel again";
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->localScale(), engine::Vec3(1, 1, 1));
}

TEST_F(AdModule, TheAgePanelPutsItsMarginsOnItsText) {
    StartSimulated("P_4399");
    tools->ShowAgeAppropriateTips();
    auto* age = tools->AgeAppropriateTipsObj->GetComponent<TKBAgeAppropriate>();
    ASSERT_NE(age, nullptr);
    // Index 4 belongs to P_4399, the last of the five records.
    const TKBPanelConfig& c = age->configs[4];
    EXPECT_EQ(age->content->text(), c.content);
    EXPECT_THAT(age->content->text(), ::testing::HasSubstr("适龄提示"));
    // The age panel insets the text's own rectangle, while the privacy panel insets the mask
    // around its text. A change to the margins of one does not carry over to the other.
    EXPECT_EQ(age->content->rectTransform()->offsetMin(), engine::Vec2(static_cast<float>(c.left), static_cast<float>(c.bottom)));
    EXPECT_EQ(age->content->color, engine::Color::Black());
}

TEST(TKBPanelChoice, EachChannelHasItsEntryAndTheRestUseTheFirst) {
    using TKBType::Channel;
    // NONE, TOPON and P_233 have no entry and share index 0 with HUAWEI. The fallback is therefore
    // a real record, and a channel added without an entry shows that text.
    const std::pair<Channel, size_t> table[] = {{Channel::HUAWEI, 0}, {Channel::XIAOMI, 1}, {Channel::VIVO, 2},  {Channel::OPPO, 3},
                                                {Channel::P_4399, 4}, {Channel::NONE, 0},   {Channel::TOPON, 0}, {Channel::P_233, 0}};
    for (auto [channel, index] : table) EXPECT_EQ(TKBPanel::ConfigIndex(channel), index) << TKBType::ToString(channel);
}

// A panel built by hand around a background picture of a chosen size, on a screen of a chosen shape.
class PanelFit : public AdModule {
protected:
    // StartSimulated has to run first, because the panel is hung under the tools canvas and its
    // fitted size is measured against that canvas. The returned panel is already fitted.
    TKBAgeAppropriate* Make(engine::Vec2 pictureSize, TKBWordColor color) {
        auto* root = engine.CreateObject("panel", engine.Find("TKBTools"));
        root->AddComponent<engine::RectTransform>();
        auto* bgObject = engine.CreateObject("Panel", root);
        bgObject->AddComponent<engine::RectTransform>();
        auto* textObject = engine.CreateObject("Content", bgObject);
        textObject->AddComponent<engine::RectTransform>();
        // The scope holds back the set-up of components added inside it until it closes. The panel
        // needs its image, text and records for the fitting, and they are assigned only after
        // AddComponent; without the scope it would start with none of them.
        engine::Engine::BuildScope scope(engine);
        auto* panel = root->AddComponent<TKBAgeAppropriate>();
        panel->panel = bgObject->AddComponent<engine::Image>();
        panel->content = textObject->AddComponent<engine::Text>();
        TKBPanelConfig c;
        c.content = "文字";
        c.color = color;
        // The sprite has no texture; the fitting needs nothing but its size.
        c.panel = std::make_shared<engine::Sprite>("bg", nullptr, pictureSize);
        // All five places get the same record, so the result does not depend on the channel the
        // test started with.
        panel->configs.assign(5, c);
        return panel;
    }
    // Canvas units, not screen pixels: the scaler stands between the two, and the picture sizes in
    // these tests are compared in canvas units.
    float CanvasHeight() { return engine.Find("TKBTools")->GetComponent<engine::Canvas>()->canvasSize().y; }
    float CanvasWidth() { return engine.Find("TKBTools")->GetComponent<engine::Canvas>()->canvasSize().x; }
};

TEST_F(PanelFit, OnALandscapeScreenAShortBackgroundGrowsTo85PercentOfTheCanvasHeight) {
    engine.Service<engine::Screen>().Set(2400, 1080, 400);
    StartSimulated("OPPO");
    auto* panel = Make({600, 300}, TKBWordColor::WHITE);
    const float s = panel->panel->gameObject()->localScale().x;
    // The factor is the target height over the picture's height. On a canvas 600 units tall the
    // target would be 510, and a picture of 300 would get 510 / 300 = 1.7.
    EXPECT_NEAR(300 * s, 0.85f * CanvasHeight(), 0.01f);
    // Fitting writes a z scale of 0. That also tells a fitted background from an untouched one,
    // whose scale stays (1, 1, 1).
    EXPECT_EQ(panel->panel->gameObject()->localScale().z, 0);
    EXPECT_EQ(panel->content->color, engine::Color::White());
    // The rectangle keeps the picture's own size, and growth comes from the scale alone. Changing
    // both would apply the factor twice.
    EXPECT_EQ(panel->panel->rectTransform()->sizeDelta(), engine::Vec2(600, 300)) << "sized to its picture";
}

TEST_F(PanelFit, ABackgroundAlreadyAtTheTargetKeepsItsScale) {
    StartSimulated("OPPO");
    // The width is 10 units beyond the 80 percent target, so there is nothing to grow, and a
    // height of 1500 must not call for shrinking either.
    auto* panel = Make({0.8f * CanvasWidth() + 10, 1500}, TKBWordColor::BLACK);
    EXPECT_EQ(panel->panel->gameObject()->localScale(), engine::Vec3(1, 1, 1));
}

TEST_F(PanelFit, ABackgroundTallerThanALandscapeCanvasShrinksToFitOnIt) {
    // The canvas matches the reference width here, so it is only 607.5 units tall.
    engine.Service<engine::Screen>().Set(1920, 1080, 160);
    StartSimulated("OPPO");
    auto* panel = Make({920, 1040}, TKBWordColor::BLACK);
    const float s = panel->panel->gameObject()->localScale().x;
    EXPECT_LT(s, 1);
    // With a canvas height of 607.5 the limit is 0.95 * 607.5, about 577.1, so the factor is 577.1
    // / 1040, about 0.555. The width follows with the same factor: 920 becomes about 510, well
    // within the canvas.
    EXPECT_NEAR(1040 * s, 0.95f * CanvasHeight(), 0.01f);
    EXPECT_LE(920 * s, CanvasWidth());
}

TEST_F(PanelFit, OnAPortraitScreenANarrowBackgroundGrowsTo80PercentOfTheCanvasWidth) {
    StartSimulated("OPPO");
    auto* panel = Make({400, 700}, TKBWordColor::BLACK);
    // In portrait the width decides. On a canvas 1080 units wide the target would be 864, and a
    // picture of 400 would be scaled by 2.16.
    EXPECT_NEAR(400 * panel->panel->gameObject()->localScale().x, 0.8f * CanvasWidth(), 0.01f);
}

TEST(TKBPanelRecords, UnreadableRecordsAndEntriesAreSkippedWithTheFileNamed) {
    engine::LogCapture log;
    engine::Engine engine;
    EXPECT_TRUE(ParsePanelConfigs("not json", "bad.json").empty());
    // One good entry and two bad ones: a margin that is text instead of a number, and an entry
    // that is no object. The bad ones are dropped one by one, without losing the good one.
    auto configs = ParsePanelConfigs(R"({"configs":[{"content":"a","top":1,"color":"WHITE"},{"top":"x"},7]})", "mixed.json");
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0].top, 1);
    EXPECT_EQ(configs[0].color, TKBWordColor::WHITE);
    int named = 0;
    // Only lines naming mixed.json are counted, so the message about bad.json does not add to the
    // two expected here.
    for (const auto& l : log.Lines()) named += l.text.find("mixed.json") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 2);
}

// --- the configurable button ----------------------------------------------------------------------------

class Buttons : public AdModule {
protected:
    // The button comes back before its first frame. Callers step the clock before they look for
    // the UI button or click it.
    TKBBtn* Make(TKBType::Channel channel, TKBBtn::BtnType type, bool active = true, std::string key = {}, std::string second = {}) {
        // As with the panels, the fields have to be in place before the button's own set-up reads
        // its channel and type.
        engine::Engine::BuildScope scope(engine);
        auto* o = engine.CreateObject("btn");
        o->AddComponent<engine::RectTransform>();
        auto* b = o->AddComponent<TKBBtn>();
        b->channel = channel;
        b->btnType = type;
        b->isActive = active;
        b->key = std::move(key);
        // The field callBack holds an ad key, not a function: the key requested once the first ad
        // has done its job.
        b->callBack = std::move(second);
        return b;
    }
};

TEST_F(Buttons, AButtonOfAnotherChannelTakesItsActiveFlagAndHandlesNothing) {
    StartSimulated("VIVO");
    // Its active flag is false, so a button whose channel is not the running one has to switch its
    // object off. NONE on the next button fits every channel.
    auto* other = Make(TKBType::Channel::OPPO, TKBBtn::BtnType::PRIVACY, false);
    auto* every = Make(TKBType::Channel::NONE, TKBBtn::BtnType::PRIVACY);
    clock.Step();
    EXPECT_FALSE(other->gameObject()->activeSelf());
    // No UI button is added here, so there is nothing a click could reach even if the object were
    // made active again.
    EXPECT_EQ(other->GetComponent<engine::Button>(), nullptr);
    auto* button = every->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << "a UI button is added";
    button->onClick.Invoke();
    ASSERT_NE(tools->privacyPolicyObj.get(), nullptr);
    EXPECT_TRUE(tools->privacyPolicyObj->activeSelf());
}

TEST_F(Buttons, TheAgeButtonOpensTheAgePanel) {
    StartSimulated("HUAWEI");
    auto* age = Make(TKBType::Channel::HUAWEI, TKBBtn::BtnType::AGE);
    clock.Step();
    age->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_NE(tools->AgeAppropriateTipsObj.get(), nullptr);
}

TEST_F(Buttons, AnAccompanyingButtonRequestsEachTimeItAppearsAndItsSecondKeyAfterTheFirstAd) {
    StartSimulated("OPPO");
    // Throws away the lines written during start-up, because NewLines hands out what came since
    // its last call. The checks below then see the button's requests alone.
    NewLines();
    auto* b = Make(TKBType::Channel::NONE, TKBBtn::BtnType::ACCOMPANYING, true, "video", "sf");
    Seconds(1);
    // The key is turned into its ad number, since the bridge's calls carry the number and not the
    // key.
    const std::string show = "call showRewardVideo(" + std::to_string(Param("video")) + ")";
    auto lines = NewLines();
    EXPECT_TRUE(Has(lines, show));
    // The second key must not go out together with the first; it has to wait for the end of the
    // first ad.
    EXPECT_FALSE(Has(lines, "call showNativeBanner"));
    display->CloseVideo();  // closed early: the first ad did not do its job, so no second key
    Seconds(0.2);
    EXPECT_FALSE(Has(NewLines(), "call showNativeBanner"));
    // Switching the object off and on counts as a new appearance and needs no click. It also shows
    // that an ad closed early does not block the next request.
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    clock.Step();
    EXPECT_TRUE(Has(NewLines(), show));
    // This time the video runs to its end. The wait covers the whole countdown plus 1.2 seconds
    // for the close and the follow-up request.
    Seconds(display->countdownSeconds() + 1.2);
    EXPECT_TRUE(Has(NewLines(), "call showNativeBanner(" + std::to_string(Param("sf")) + ")"));
}

TEST_F(Buttons, TheHomeScreensPanelButtonsAreMadeInOneCall) {
    StartSimulated("XIAOMI");
    // A canvas of the scene's own, not the tools canvas: the button lives on the screen that
    // offers it, while the panel it opens belongs to the tools.
    auto* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    auto* privacy = TKBBtn::Create(engine, canvas, TKBBtn::BtnType::PRIVACY, "隐私政策", {200, 80});
    clock.Step();
    EXPECT_EQ(privacy->gameObject()->GetComponentInChildren<engine::Text>()->text(), "隐私政策");
    privacy->GetComponent<engine::Button>()->onClick.Invoke();
    auto* policy = tools->privacyPolicyObj->GetComponent<TKBPrivacyPolicy>();
    // Index 1 is the entry for XIAOMI, so the click reached the panel with the running channel's
    // text.
    EXPECT_EQ(policy->content->text(), policy->configs[1].content);
}

TEST_F(Buttons, ACollisionButtonActsWhenATapHitsItsOwnColliderWhateverItsChannel) {
    StartSimulated("VIVO");
    // Declared outside the block so that it can still be used after the scope has closed, which
    // has to happen before the first clock step.
    TKBBtn* b = nullptr;
    {
        engine::Engine::BuildScope scope(engine);
        auto* o = engine.CreateObject("worldButton");
        o->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
        b = o->AddComponent<TKBBtn>();
        // Deliberately not the running channel. A UI button set up like this would handle nothing,
        // but one used by collision acts regardless.
        b->channel = TKBType::Channel::OPPO;
        b->btnType = TKBBtn::BtnType::PRIVACY;
        b->useType = TKBBtn::UseType::COLLISION;
    }
    clock.Step();
    // A tap is a press and a release at one point in separate frames, so the input sees a pointer
    // that is down for one frame before it goes up.
    auto tap = [&](engine::Vec2 at) {
        engine.Service<engine::Input>().PushPointer({engine::RawPointerEvent::Kind::Down, at, 0, 0});
        clock.Step();
        engine.Service<engine::Input>().PushPointer({engine::RawPointerEvent::Kind::Up, at, 0, 0});
        clock.Step();
    };
    // The miss has to come first. Once a hit has made the panel its pointer stays set, and a miss
    // could no longer be told from a hit.
    tap({20, 20});
    EXPECT_EQ(tools->privacyPolicyObj.get(), nullptr) << "a tap beside the collider does nothing";
    const auto screen = engine.Service<engine::Screen>().size();
    // The object was never moved from the origin, which the camera shows at the middle of the
    // screen, so this point falls inside the 1 by 1 collider.
    tap({screen.x / 2, screen.y / 2});
    EXPECT_NE(tools->privacyPolicyObj.get(), nullptr);
    EXPECT_EQ(b->GetComponent<engine::Button>(), nullptr);
}

TEST(AdmobControllerTest, WritingTheBannerFlagRaisesItsEvent) {
    engine::Engine engine;
    auto* c = engine.CreateObject("admob")->AddComponent<AdmobController>();
    std::vector<bool> seen;
    // The listener is added before the first write, and it keeps every value it gets, so a second
    // event or a wrong value would show in the list.
    c->onBannerChanged.Add([&](bool v) { seen.push_back(v); });
    EXPECT_FALSE(c->IsBannerVisible());
    c->SetIsBannerVisible(true);
    EXPECT_TRUE(c->IsBannerVisible());
    EXPECT_THAT(seen, ::testing::ElementsAre(true));
    EXPECT_TRUE(c->ShowRewardedAd());
}

TEST_F(Buttons, TheMoreGamesButtonJumps) {
    StartSimulated("OPPO");
    auto* b = Make(TKBType::Channel::NONE, TKBBtn::BtnType::MORE_GAME);
    clock.Step();
    // Drops the start-up calls first, so that the jump found below can only come from Action.
    NewLines();
    b->Action();
    EXPECT_TRUE(Has(NewLines(), "call jump(3)"));
}

}  // namespace
