// Rectangle layout: anchors, pivots, offsets, re-anchoring on resize, and the canvas and camera fit.
#include "UiFixture.h"

#include "engine/platform/Camera.h"

#include <cmath>

namespace uitest {
namespace {

// Checks rectangle arithmetic from one child up to the whole screen. A table of anchors and pivots
// is compared with expected sizes and places, then offsets, the parent's size and the raw local
// position are edited and read back in another form. A second table resizes the window and follows
// the canvas through its scale, its size and the camera, from screen to world and back. Values set
// on a rectangle itself are read at once, while a resized parent, a direct move or a new window
// size needs a clock step first.
constexpr float kEps = 1e-3f;

struct LayoutCase {
    const char* name;
    // Anchors are fractions of the parent, counted from its lower-left corner. sizeDelta is added
    // to the span between them: stretched over 400 with -40 gives 360, while equal anchors span
    // nothing and leave sizeDelta as the size. The pivot lands at its own fraction of the anchor
    // span, plus anchoredPosition: for lower_left_anchor_pivot, x is -200 + 10 = -190 and y is
    // -100 + 20 = -80.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 expectSize;
    Vec2 expectLocal;  // object's local position in the parent (parent centre at 0)
};

// Parent: 400 x 200, pivot in the middle, so its rectangle is x -200..200, y -100..100.
const LayoutCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 30}, {50, 30}, {0, 0}},
    {"lower_left_anchor_pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {50, 30}, {-190, -80}},
    {"top_right_anchor_top_pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 30}, {50, 30}, {195, 95}},
    {"stretch_full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}, {0, 0}},
    {"stretch_with_margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {360, 180}, {0, 0}},
    {"stretch_x_pivot_left", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 10}, {-100, 60}, {300, 60}, {-200, 10}},
    {"top_strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {400, 40}, {0, 100}},
};

class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, SizeAndPlaceFollowAnchorsAndPivot) {
    const LayoutCase& c = GetParam();
    GameObject* parent = Box("Parent", nullptr, {0, 0}, {400, 200});
    GameObject* child = engine.CreateObject("Child", parent);
    auto* rt = child->AddComponent<RectTransform>();
    rt->Set(c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);

    EXPECT_NEAR(rt->size().x, c.expectSize.x, kEps);
    EXPECT_NEAR(rt->size().y, c.expectSize.y, kEps);
    EXPECT_NEAR(child->localPosition().x, c.expectLocal.x, kEps);
    EXPECT_NEAR(child->localPosition().y, c.expectLocal.y, kEps);
    // The rectangle is measured from its own pivot, so its lower-left corner is minus pivot times
    // size: pivot (1, 1) with 50 x 30 gives (-50, -30).
    const Rect r = rt->rect();
    EXPECT_NEAR(r.x, -c.pivot.x * c.expectSize.x, kEps);
    EXPECT_NEAR(r.y, -c.pivot.y * c.expectSize.y, kEps);
    EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, kEps);
    EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, kEps);
}

// GoogleTest accepts only letters, digits and underscores in these names and no duplicates, so the
// name of a new row has to keep to that.
INSTANTIATE_TEST_SUITE_P(Table, RectLayoutTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RectEdits = UiFixture;

TEST_F(RectEdits, OffsetsMoveOneEdgeOnly) {
    GameObject* parent = Box("Parent", nullptr, {0, 0}, {400, 200});
    auto* rt = engine.CreateObject("Child", parent)->AddComponent<RectTransform>();
    // Stretched with no size delta, the child starts out equal to the parent, so each offset below
    // is a plain inset from one corner.
    rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({10, 20});
    // Negative values pull the upper-right corner inwards. The width is then 400 - 10 - 30 = 360
    // and the height 200 - 20 - 40 = 140.
    rt->SetOffsetMax({-30, -40});
    // Edges at x 10 and 370, y 20 and 160 from the parent's lower-left corner.
    EXPECT_NEAR(rt->size().x, 360, kEps);
    EXPECT_NEAR(rt->size().y, 140, kEps);
    // Corner 0 is the lower left and corner 2 the upper right. Taken back into the parent, whose
    // origin is its middle, the edges at 10 and 370 read as -190 and 170.
    const auto corners = rt->GetWorldCorners();
    const Vec3 ll = parent->InverseTransformPoint(corners[0]);
    const Vec3 ur = parent->InverseTransformPoint(corners[2]);
    EXPECT_NEAR(ll.x, -190, kEps);
    EXPECT_NEAR(ll.y, -80, kEps);
    EXPECT_NEAR(ur.x, 170, kEps);
    EXPECT_NEAR(ur.y, 60, kEps);
    // Setting the maximum must leave the minimum as it was.
    EXPECT_NEAR(rt->offsetMin().x, 10, kEps);
    EXPECT_NEAR(rt->offsetMax().y, -40, kEps);
}

TEST_F(RectEdits, AnchoredPositionSurvivesParentResize) {
    GameObject* parent = Box("Parent", nullptr, {0, 0}, {400, 200});
    GameObject* header = engine.CreateObject("Header", parent);
    auto* rt = header->AddComponent<RectTransform>();
    // Hangs from the middle of the parent's top edge by its own top edge: 100 - 10 = 90.
    rt->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 20});
    EXPECT_NEAR(header->localPosition().y, 90, kEps);

    // The parent grows about its middle, so its top edge goes from 100 to 300 and the header to
    // 300 - 10 = 290.
    parent->GetComponent<RectTransform>()->SetSizeDelta({400, 600});
    clock.Step();  // the layout pass runs each frame
    EXPECT_NEAR(header->localPosition().y, 290, kEps);
    EXPECT_NEAR(rt->anchoredPosition().y, -10, kEps);
}

TEST_F(RectEdits, DirectLocalMovesBecomeTheAnchoredPosition) {
    GameObject* parent = Box("Parent", nullptr, {0, 0}, {400, 200});
    GameObject* tile = engine.CreateObject("Tile", parent);
    auto* rt = tile->AddComponent<RectTransform>();
    rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // This bypasses the rectangle, whose anchored position still says (0, 0). The next pass must
    // take the move over as 25 + 200 = 225; working from the old value would put the tile back at
    // (-200, -100).
    tile->SetLocalPosition({25, 75, 0});
    clock.Step();
    EXPECT_NEAR(tile->localPosition().x, 25, kEps);
    EXPECT_NEAR(rt->anchoredPosition().x, 225, kEps);  // parent's lower-left is at x -200
}

struct FitCase {
    const char* name;
    int width, height;
    // Window pixels per canvas unit: the smaller of the width and height ratios to the reference.
    // For laptop these are 1366 / 1920 = 0.7115 and 768 / 1080 = 0.7111, so height decides.
    float scale;
    // The window divided by the scale, so the side that did not decide comes out longer than the
    // reference: four_by_three has 768 / 0.5333 = 1440 units of height, not 1080.
    Vec2 canvasSize;
};

const FitCase kFits[] = {
    {"reference", 1080, 1920, 1, {1080, 1920}},
    {"small_phone", 720, 1280, 2.f / 3.f, {1080, 1920}},
    {"tall_phone", 1080, 2340, 1, {1080, 2340}},
    // Wider than tall: the landscape reference, so a canvas unit keeps its pixels from portrait.
    {"landscape_window", 1920, 1080, 1, {1920, 1080}},
    {"laptop", 1366, 768, 0.7111f, {1921.0f, 1080}},
    {"four_by_three", 1024, 768, 0.5333f, {1920, 1440}},
    {"ultrawide", 2560, 1080, 1, {2560, 1080}},
    {"low_phone_on_its_side", 800, 360, 0.3333f, {2400, 1080}},
};

class CanvasFitTest : public UiFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CanvasFitTest, ReferenceFitsAndCameraAgreesWithCanvas) {
    const FitCase& f = GetParam();
    engine.Service<Screen>().Set(f.width, f.height, 440);
    auto* scaler = canvasObject->GetComponent<CanvasScaler>();
    // Lets the scaler choose the landscape reference; without this call it keeps the portrait one,
    // as a later test shows.
    scaler->FollowScreenShape();
    clock.Step();
    EXPECT_NEAR(scaler->scaleFactor(), f.scale, 1e-4f);
    const Vec2 size = canvasObject->GetComponent<RectTransform>()->size();
    // Looser than the height because the table rounds: laptop's exact width is 1920.94, listed as
    // 1921.
    EXPECT_NEAR(size.x, f.canvasSize.x, 0.5f);
    EXPECT_NEAR(size.y, f.canvasSize.y, 0.01f);
    // The whole reference of the window's shape stays visible.
    const Vec2 reference = f.width > f.height ? kLandscapeReferenceResolution : kReferenceResolution;
    // The slack absorbs float rounding where the canvas equals the reference. A square window
    // would count as portrait here.
    EXPECT_GE(size.x + 0.01f, reference.x);
    EXPECT_GE(size.y + 0.01f, reference.y);

    // One world unit is 100 canvas units, and the camera shows exactly the canvas.
    const Vec3 s = canvasObject->lossyScale();
    EXPECT_NEAR(s.x, 0.01f, 1e-6f);
    const CameraView view = CameraView::Main(engine);
    // The orthographic size is half the visible height in world units: 1080 canvas units are 10.8
    // world units, so 5.4.
    EXPECT_NEAR(view.orthographicSize(), f.canvasSize.y / 200, 1e-3f);
    // Screen points have y growing upwards, so the full width and height name the top right
    // corner, and both world coordinates come out positive.
    const Vec3 topRight = view.ScreenToWorldPoint({static_cast<float>(f.width), static_cast<float>(f.height), 0});
    EXPECT_NEAR(topRight.x, size.x / 200, 1e-3f);
    EXPECT_NEAR(topRight.y, f.canvasSize.y / 200, 1e-3f);
    const Vec3 back = view.WorldToScreenPoint(topRight);
    EXPECT_NEAR(back.x, static_cast<float>(f.width), 1e-2f);

    // A UI element and the screen point over it agree through the camera.
    GameObject* box = Box("Box", nullptr, {300, -500}, {10, 10});
    // At y -500 the box is inside even the canvases 1080 high, whose lower edge is at -540, so one
    // position serves the whole table.
    const Vec3 world = box->position();
    EXPECT_NEAR(world.x, 3, 1e-4f);
    EXPECT_NEAR(world.y, -5, 1e-4f);
    const Vec3 screen = view.WorldToScreenPoint(world);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box->GetComponent<RectTransform>(), {screen.x, screen.y}));
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasFitTest, ::testing::ValuesIn(kFits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectEdits, ACanvasWithOneReferenceKeepsItInLandscapeAndStillLinesUpWithTheCamera) {
    // FollowScreenShape is not called here. Fitting 1080 x 1920 into this window gives ratios of
    // 1.78 and 0.5625, and the smaller one wins.
    engine.Service<Screen>().Set(1920, 1080, 440);
    clock.Step();
    // No landscape reference: the portrait one fitted (the ad module's canvases are made this way).
    EXPECT_NEAR(canvasObject->GetComponent<CanvasScaler>()->scaleFactor(), 0.5625f, 1e-4f);
    GameObject* box = Box("Box", nullptr, {300, -500}, {10, 10});
    clock.Step();
    const Vec3 screen = CameraView::Main(engine).WorldToScreenPoint(box->position());
    // The window's middle plus the canvas offset in pixels: 960 + 168.75 across and 540 - 281.25
    // up.
    EXPECT_NEAR(screen.x, 960 + 300 * 0.5625f, 0.01f);
    EXPECT_NEAR(screen.y, 540 - 500 * 0.5625f, 0.01f);
}

TEST(CanvasScaleFactor, MatchWidthOrHeightBlendsInLogSpace) {
    const Vec2 screen{2160, 1920};  // twice the width, the same height
    // Match 0 takes the width ratio, 2160 / 1080 = 2, and match 1 the height ratio, 1920 / 1920 =
    // 1.
    EXPECT_NEAR(CanvasScaleFactor(screen, kReferenceResolution, ScreenMatchMode::MatchWidthOrHeight, 0), 2, 1e-5f);
    EXPECT_NEAR(CanvasScaleFactor(screen, kReferenceResolution, ScreenMatchMode::MatchWidthOrHeight, 1), 1, 1e-5f);
    // Halfway between the logarithms of 2 and 1 is the square root of 2, about 1.414; a plain
    // average would give 1.5.
    EXPECT_NEAR(CanvasScaleFactor(screen, kReferenceResolution, ScreenMatchMode::MatchWidthOrHeight, 0.5f),
                std::sqrt(2.f), 1e-5f);
    // Shrink takes the larger of the two ratios.
    EXPECT_NEAR(CanvasScaleFactor(screen, kReferenceResolution, ScreenMatchMode::Shrink), 2, 1e-5f);
}

TEST_F(RectEdits, CameraObjectMovesTheViewAndTheScreenCanvas) {
    GameObject* camObject = engine.CreateObject("Main Camera");
    camObject->AddComponent<Camera>();
    camObject->SetLocalPosition({2, 1, -10});
    ASSERT_EQ(Camera::main(), camObject->GetComponent<Camera>());
    // The middle of the 1080 x 1920 window has to show the point the camera stands on.
    const Vec3 centre = Camera::main()->ScreenToWorldPoint({540, 960, 0});
    EXPECT_NEAR(centre.x, 2, kEps);
    EXPECT_NEAR(centre.y, 1, kEps);
    // The canvas follows the camera in the frame step, whereas the camera's own conversion above
    // needed none.
    clock.Step();
    EXPECT_NEAR(canvasObject->position().x, 2, kEps);
    // An inactive camera stops being the main one at once, without a step.
    camObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace uitest
