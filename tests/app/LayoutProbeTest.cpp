// The layout probe on small scenes: which controls it lists, their window rectangles, and what makes
// one offscreen or covered (another control, a panel above it, the banner while it shows).
#include "app/LayoutProbe.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFixture.h"
#include "services/ads/BannerArea.h"
#include "services/ads/TKBGlobal.h"

#include <map>

namespace {

using namespace engine;

// Places buttons and boxes at known canvas positions, runs the layout probe and compares its
// window rectangles and its offscreen and covered flags with values worked out by hand. Probe
// steps one frame before it asks, so changes made since the last call are taken in, and returns
// the controls keyed by path. Paths must therefore differ within a test, or a later control would
// replace an earlier one.
class LayoutProbe : public uitest::UiFixture {
protected:
    GameObject* ButtonAt(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
        GameObject* o = Box(name, parent, centre, size);
        o->AddComponent<Button>();
        return o;
    }
    std::map<std::string, app::ProbedControl> Probe() {
        clock.Step();
        std::map<std::string, app::ProbedControl> byPath;
        for (app::ProbedControl& c : app::ProbeControls(engine)) byPath[c.path] = c;
        return byPath;
    }
};

TEST_F(LayoutProbe, ListsInteractableControlsInWindowPixelsAndFlagsWhatATapCannotReach) {
    ButtonAt("Free", nullptr, {0, 600}, {200, 100});
    ButtonAt("Under", nullptr, {0, 300}, {200, 100});
    ButtonAt("Over", nullptr, {60, 300}, {200, 100});  // a later sibling over Under's right half
    ButtonAt("Edge", nullptr, {500, 0}, {200, 100});   // half past the right edge
    GameObject* shaded = ButtonAt("Shaded", nullptr, {0, -300}, {200, 100});
    Box("Panel", nullptr, {0, -300}, {100, 50});  // a plain picture that takes hits, over the centre
    ButtonAt("Off", nullptr, {0, -600}, {200, 100})->GetComponent<Button>()->SetInteractable(false);
    Box("Label", shaded, {0, 0}, {200, 100});  // the control's own label serves it

    const auto c = Probe();
    ASSERT_EQ(c.count("Canvas/Off"), 0U) << "a control that cannot be used is not listed";
    ASSERT_EQ(c.size(), 5U);
    // Canvas positions count up from the middle, window pixels down from the top left. In 1080 x
    // 1920 the left edge is 540 - 100 = 440 and the top is 960 - 600 - 50 = 310.
    const Rect free = c.at("Canvas/Free").window;
    EXPECT_FLOAT_EQ(free.x, 440);
    EXPECT_FLOAT_EQ(free.y, 310);
    EXPECT_FLOAT_EQ(free.width, 200);
    EXPECT_FLOAT_EQ(free.height, 100);
    struct Want {
        const char* path;
        bool offscreen, covered;
    };
    // Over spans x -40 to 160 and so lies on Under's centre at 0, while nothing lies on Over
    // itself. Shaded is covered by the small panel on its centre, not by its own label, although
    // that is drawn over all of it.
    for (const Want& w : {Want{"Canvas/Free", false, false}, Want{"Canvas/Under", false, true},
                          Want{"Canvas/Over", false, false}, Want{"Canvas/Edge", true, false},
                          Want{"Canvas/Shaded", false, true}}) {
        EXPECT_EQ(c.at(w.path).offscreen, w.offscreen) << w.path;
        EXPECT_EQ(c.at(w.path).covered, w.covered) << w.path;
    }
}

TEST_F(LayoutProbe, AScrollViewClipsItsControlsAndHidesThoseScrolledAway) {
    GameObject* view = Box("View", nullptr, {0, 0}, {400, 300});
    view->AddComponent<RectMask>();
    ButtonAt("Inside", view, {0, 0}, {200, 100});
    ButtonAt("Across", view, {0, 150}, {200, 100});  // half above the view's top edge
    ButtonAt("Away", view, {0, 600}, {200, 100});

    const auto c = Probe();
    EXPECT_EQ(c.count("Canvas/View/Away"), 0U);
    ASSERT_EQ(c.count("Canvas/View/Across"), 1U);
    // Across spans y 100 to 200 and the view ends at 150, so 50 of its 100 units remain.
    EXPECT_FLOAT_EQ(c.at("Canvas/View/Across").window.height, 50) << "only the part in view counts";
    EXPECT_FALSE(c.at("Canvas/View/Across").covered);
    EXPECT_FALSE(c.at("Canvas/View/Inside").covered);
}

TEST_F(LayoutProbe, TheBannerCoversTheBottomStripOnlyWhileItShows) {
    GameObject* holder = engine.CreateObject("Ads");
    auto* ads = holder->AddComponent<AdmobController>();
    ButtonAt("Bottom", nullptr, {0, -900}, {300, 100});  // window y 1810 to 1910
    ButtonAt("Above", nullptr, {0, -700}, {300, 100});
    const BannerArea banner = BannerArea::For(1080, 1920, engine.Service<Screen>().dpi());
    // These bounds make the expectations below hold on the strip's height alone: above 100 it
    // starts higher than Bottom's centre at window y 1860, and below 260 it stays under Above's
    // centre at 1660.
    ASSERT_GT(banner.height, 100);
    ASSERT_LT(banner.height, 260);

    EXPECT_FALSE(Probe().at("Canvas/Bottom").covered);
    ads->SetIsBannerVisible(true);
    auto c = Probe();
    EXPECT_TRUE(c.at("Canvas/Bottom").covered);
    EXPECT_FALSE(c.at("Canvas/Above").covered);
    ads->SetIsBannerVisible(false);
    EXPECT_FALSE(Probe().at("Canvas/Bottom").covered);
}

}  // namespace
