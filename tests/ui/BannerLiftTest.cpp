// A scene controller's banner lift: the rectangle it names stays clear of the banner's area while the
// banner shows, at the window's shape of the moment, and comes back down by exactly its lift.
#include "ui/scenes/BaseController.h"

#include "engine/platform/Camera.h"
#include "engine/ui/UiFixture.h"
#include "services/ads/BannerArea.h"
#include "services/ads/TKBGlobal.h"

namespace {

using namespace engine;

// Makes these two members of the base callable from the tests.
class Controller : public BaseController {
public:
    using BaseController::BannerAreaLaidOut;
    using BaseController::BannerHeight;
};

class BannerLift : public uitest::UiFixture {
protected:
    // The final step comes after the controller has its canvas and its rectangle, so every test
    // begins with a frame already run and no banner requested by the test.
    BannerLift() {
        ads = engine.CreateObject("Ads")->AddComponent<AdmobController>();
        controls = Stretched("Controls");
        other = Stretched("Other");
        controller = canvasObject->AddComponent<Controller>();
        controller->canvasRt = canvasObject->GetComponent<RectTransform>();
        controller->affectedByAd = controls;
        clock.Step();
    }
    // Stretched over the whole canvas with zero offsets, so offsetMin().y rests at 0 and a value
    // read there later is the lift itself.
    RectTransform* Stretched(const std::string& name) {
        auto* rt = engine.CreateObject(name, canvasObject)->AddComponent<RectTransform>();
        rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        return rt;
    }
    // The rectangle's bottom edge in window pixels (y down).
    float BottomEdge(const RectTransform* rt) {
        // The camera's y grows upward, so it is taken from the height: in a 1080-pixel window, 200
        // becomes 880.
        const float h = static_cast<float>(engine.Service<Screen>().height());
        return h - CameraView::Main(engine).WorldToScreenPoint(rt->GetWorldCorners()[0]).y;
    }
    // Worked out from the current screen on each call, so the expected edge moves with every
    // resize.
    float BannerTop() {
        const auto& s = engine.Service<Screen>();
        return BannerArea::For(s.width(), s.height(), s.dpi()).y;
    }

    AdmobController* ads = nullptr;
    RectTransform* controls = nullptr;
    RectTransform* other = nullptr;
    Controller* controller = nullptr;
};

TEST_F(BannerLift, TheLiftedRectangleEndsAtTheBannersTopAtEveryShapeAndComesBack) {
    ads->SetIsBannerVisible(true);
    clock.Step();
    EXPECT_NEAR(BottomEdge(controls), BannerTop(), 0.5f);
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{360, 800}, std::pair{1366, 768}}) {
        engine.Service<Screen>().Set(w, h, 440);
        clock.Step();
        clock.Step();
        EXPECT_NEAR(BottomEdge(controls), BannerTop(), 0.5f) << w << "x" << h;
    }
    ads->SetIsBannerVisible(false);
    clock.Step();
    // The lift was applied at several window shapes by now; a difference between what was added
    // and what is taken off would remain here.
    EXPECT_FLOAT_EQ(controls->offsetMin().y, 0);
}

TEST_F(BannerLift, TheLiftFollowsTheRectangleTheLayoutNamesAndALayoutThatResetsItIsLiftedAgain) {
    ads->SetIsBannerVisible(true);
    clock.Step();
    const float lift = controller->BannerHeight();
    // With a lift of 0 the comparisons below could not tell a lifted rectangle from a lowered one.
    ASSERT_GT(lift, 0);
    controller->affectedByAd = other;
    clock.Step();
    EXPECT_FLOAT_EQ(controls->offsetMin().y, 0) << "the rectangle no longer named is lowered";
    EXPECT_FLOAT_EQ(other->offsetMin().y, lift);
    other->SetOffsetMin({0, 0});  // a layout setting its offsets afresh
    // Tells the controller that the offset was set afresh. The result must be one lift: 0 would
    // mean the old lift still counted as applied.
    controller->BannerAreaLaidOut();
    clock.Step();
    EXPECT_FLOAT_EQ(other->offsetMin().y, lift);
}

}  // namespace
