// The banner's visibility as the scene controllers read it: written by the bridge on every banner show
// and close, true only with a host that draws one, false again on the host's close; and the simulated
// banner laid over BannerArea at every window shape, also after a resize.
#include "AdTestSupport.h"
#include "ModuleTestSupport.h"

#include "services/ads/BannerArea.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using TKBAdManager::TKBGlobal;

// Follows a banner request through the bridge to the flag that the scene controllers read, and
// compares the simulated banner's drawn rectangle with the area the screens keep clear. Requests
// enter through the facade or directly at the bridge, and the host's reports can take the flag
// back. AdmobController holds the flag and tells its listeners when it changes. This helper reads
// it as a screen would, and answers false when there is no controller.
bool BannerVisible() {
    const AdmobController* ads = AdmobController::instance.get();
    return ads != nullptr && ads->IsBannerVisible();
}

struct HostCase {
    const char* host;
    bool drawn;  // whether a shown banner lies over the screen
};

class BannerOnHost : public adtest::AdModule, public ::testing::WithParamInterface<HostCase> {};

TEST_P(BannerOnHost, ShowAndHideSetTheVisibilityTheScreensRead) {
    Start({.channel = std::string("OPPO"), .adHost = GetParam().host});
    clock.Step();
    // An assertion that ends the test, because the next lines use the instance without a check.
    ASSERT_NE(AdmobController::instance.get(), nullptr) << "the module carries the visibility from its start";
    std::vector<bool> told;
    // Added before the first show, so that the list holds each change from the start.
    AdmobController::instance->onBannerChanged.Add([&](bool v) { told.push_back(v); });
    EXPECT_FALSE(BannerVisible());
    TKBGlobal::StartAds().CallRefreshBanner("b", true);
    EXPECT_EQ(BannerVisible(), GetParam().drawn);
    EXPECT_EQ(display->bannerShowing(), GetParam().drawn);
    // One second past the interval, so a periodic show falls while the flag is already true. A
    // notice per show would give true, true, false.
    Seconds(manager->setBannerIntervalTime + 1);  // a periodic refresh shows it again: no second notice
    TKBGlobal::StartAds().CallRefreshBanner("b", false);
    EXPECT_FALSE(BannerVisible());
    // With a host that draws nothing the flag never changes, so the requests must produce no
    // notice at all.
    const std::vector<bool> notices = GetParam().drawn ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(told, notices);
}

// The host's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Hosts, BannerOnHost, ::testing::Values(HostCase{"simulated", true}, HostCase{"none", false}),
                         [](const auto& info) { return std::string(info.param.host); });

class BannerReports : public adtest::AdEngine {
protected:
    // This fixture runs without the ad module, so it has to create the controller itself before
    // the bridge has a flag to write.
    BannerReports() { ads = engine.CreateObject("Ads")->AddComponent<AdmobController>(); }
    AdmobController* ads = nullptr;
};

TEST_F(BannerReports, EveryKindOfBannerShowsAndTheHostsCloseOrFailureHidesIt) {
    AddUnit("nb", TKBType::InitAdType::initNativeBanner, 60, [](AdData&) {});
    manager->InitAdParam({});
    TKBBridge& b = *bridge;
    // Shows and closes alternate, so each call has to flip the flag; one that left it untouched
    // would fail on its own index.
    const std::vector<std::pair<std::function<void()>, bool>> calls{
        {[&] { b.ShowBanner(60); }, true},       {[&] { b.CloseBanner(60); }, false},
        {[&] { b.ShowFallsBanner(60); }, true},  {[&] { b.CloseFallsBanner(60); }, false},
        {[&] { b.ShowNativeBanner(60); }, true}, {[&] { b.CloseNativeBanner(60); }, false}};
    for (size_t i = 0; i < calls.size(); ++i) {
        calls[i].first();
        EXPECT_EQ(ads->IsBannerVisible(), calls[i].second) << "call " << i;
    }
    for (const char* handler : {"onAdClose", "onAdFailed"}) {
        bridge->ShowNativeBanner(60);
        // The flag must be true here, or the false after the report would prove nothing.
        ASSERT_TRUE(ads->IsBannerVisible());
        Report(handler, "60", 60);
        EXPECT_FALSE(ads->IsBannerVisible()) << handler;
    }
    bridge->ShowNativeBanner(60);
    // Same unit, but type 30 is an interstitial's close: the type code decides, not the unit's
    // number.
    Report("onAdClose", "30", 60);
    EXPECT_TRUE(ads->IsBannerVisible()) << "another kind's close leaves the banner";
}

struct Shape {
    int width, height;
    float dpi;
};

class SimulatedBannerArea : public adtest::AdModule, public ::testing::WithParamInterface<Shape> {
protected:
    // The drawn banner in window pixels (origin top left).
    engine::Rect Drawn() {
        const auto corners = display->nativeBanner->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const engine::CameraView view = engine::CameraView::Main(engine);
        const float h = static_cast<float>(engine.Service<engine::Screen>().height());
        // The limits start inside out, so the first corner replaces all four and the order of the
        // corners does not matter.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& c : corners) {
            const auto s = view.WorldToScreenPoint(c);
            // Screen points count y from the bottom and the area counts it from the top. In a
            // window 1920 high, a corner at y = 0 becomes 1920.
            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, h - s.y), y1 = std::max(y1, h - s.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    void ExpectOverTheArea() {
        const auto& screen = engine.Service<engine::Screen>();
        const BannerArea want = BannerArea::For(screen.width(), screen.height(), screen.dpi());
        const engine::Rect got = Drawn();
        // One pixel of tolerance takes up the rounding on the way through world space and back.
        EXPECT_NEAR(got.x, want.x, 1);
        EXPECT_NEAR(got.y, want.y, 1);
        EXPECT_NEAR(got.width, want.width, 1);
        EXPECT_NEAR(got.height, want.height, 1);
    }
};

TEST_P(SimulatedBannerArea, TheDrawnBannerIsTheAreaTheScreensKeepClearAlsoAfterAResize) {
    // Set before the start, so that the interface is first built for this shape.
    engine.Service<engine::Screen>().Set(GetParam().width, GetParam().height, GetParam().dpi);
    StartSimulated("OPPO");
    clock.Step();
    TKBGlobal::StartAds().CallRefreshBanner("b", true);
    clock.Step();
    ExpectOverTheArea();
    // The other orientation of the same window.
    engine.Service<engine::Screen>().Set(GetParam().height, GetParam().width, GetParam().dpi);
    // The layout gets two frames to follow the new size before the banner is measured again.
    clock.Step();
    clock.Step();
    ExpectOverTheArea();
}

INSTANTIATE_TEST_SUITE_P(Windows, SimulatedBannerArea,
                         ::testing::Values(Shape{1080, 1920, 440}, Shape{2400, 1080, 400}, Shape{1366, 768, 96},
                                           Shape{360, 800, 440}),
                         [](const auto& info) {
                             // Gives names such as 1080x1920, which have to be unique within the
                             // suite.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(BannerAreaFor, FiftyDpAlongTheBottomButNeverMoreThanASixthOfTheWindow) {
    const BannerArea phone = BannerArea::For(1080, 1920, 480);
    // 50 x 480 / 160 = 150 pixels, and 1920 - 150 = 1770 for the top edge.
    EXPECT_FLOAT_EQ(phone.height, 150);
    EXPECT_FLOAT_EQ(phone.y, 1770);
    EXPECT_FLOAT_EQ(phone.width, 1080);
    // 50 x 440 / 160 = 137.5 pixels would cover more than a third of this window, so the cap
    // holds: 360 x 0.15 = 54.
    EXPECT_FLOAT_EQ(BannerArea::For(800, 360, 440).height, 54) << "15 % of a short landscape window";
    // A window without a size gives an empty area and not an error.
    EXPECT_TRUE(BannerArea::For(0, 0, 440).empty());
}

}  // namespace
