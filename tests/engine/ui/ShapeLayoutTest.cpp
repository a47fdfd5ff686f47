// Shape layouts: a placement per shape, re-applied when the window turns or the area's inset moves,
// and only then.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ShapeLayout.h"

#include <vector>

namespace uitest {
namespace {

// Checks that a shape layout runs once for a change of the window or of its area and stays still
// otherwise. The fixture stretches a safe area over the canvas, gives it to the layout and records
// the frame passed to the arrange callback, so the length of that record counts the layouts. Tests
// then resize the window or move the area's edge, step the clock, and compare the count and where
// the placed objects ended up.
class ShapeLayoutTest : public UiFixture {
protected:
    ShapeLayoutTest() {
        // Without this a 1920 x 1080 window would be fitted to the portrait reference, and the
        // canvas would not measure the 1920 x 1080 units the tests count in.
        canvasObject->GetComponent<CanvasScaler>()->FollowScreenShape();
        safe = engine.CreateObject("SafeArea", canvasObject);
        safe->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        layout = canvasObject->AddComponent<ShapeLayout>();
        layout->area = safe->GetComponent<RectTransform>();
        layout->arrange = [this](const LayoutFrame& f) { frames.push_back(f); };
        button = Box("Button", nullptr, {0, 0}, {10, 10});
        // The first placement is for portrait, the second for landscape. Fields left out keep
        // their defaults, which for portrait means a centred anchor and scale 1.
        layout->Place(button, {.position = {0, -800}, .size = {200, 100}},
                      {.anchor = {1, 0.5f}, .position = {-150, 0}, .size = {300, 120}, .scale = 0.5f});
    }
    Vec2 Local() const { return {button->localPosition().x, button->localPosition().y}; }

    GameObject* safe = nullptr;
    ShapeLayout* layout = nullptr;
    GameObject* button = nullptr;
    std::vector<LayoutFrame> frames;
};

TEST_F(ShapeLayoutTest, TurningTheWindowSwitchesThePlacementsOnTheNextFrameAndOnlyThen) {
    clock.Step();
    // The first step lays out once although nothing has changed since the setup.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(frames.back().landscape());
    EXPECT_EQ(frames.back().size, (Vec2{1080, 1920}));
    EXPECT_EQ(Local(), (Vec2{0, -800}));
    EXPECT_EQ(button->GetComponent<RectTransform>()->sizeDelta(), (Vec2{200, 100}));
    for (int i = 0; i < 5; ++i) clock.Step();
    EXPECT_EQ(frames.size(), 1u) << "a still window lays nothing out again";

    engine.Service<Screen>().Set(1920, 1080, 440);
    clock.Step();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames.back().landscape());
    EXPECT_EQ(frames.back().size, (Vec2{1920, 1080}));
    // Anchored to the right edge: 960 - 150 from the middle, at half size.
    EXPECT_NEAR(Local().x, 810, 1e-3f);
    EXPECT_NEAR(Local().y, 0, 1e-3f);
    EXPECT_FLOAT_EQ(button->localScale().x, 0.5f);

    // A wider landscape window keeps the anchor's edge.
    engine.Service<Screen>().Set(2560, 1080, 440);
    clock.Step();
    ASSERT_EQ(frames.size(), 3u);
    // Half of 2560 is 1280, less 150. The shape is still landscape, so a change of size alone must
    // also lay out again.
    EXPECT_NEAR(Local().x, 1130, 1e-3f);

    engine.Service<Screen>().Set(1080, 1920, 440);
    clock.Step();
    EXPECT_EQ(Local(), (Vec2{0, -800}));
    // Turning back must undo the landscape scale as well, not just the position.
    EXPECT_FLOAT_EQ(button->localScale().x, 1);
}

TEST_F(ShapeLayoutTest, RaisingTheAreasLowerEdgeLaysOutAgainWithTheSmallerArea) {
    clock.Step();
    ASSERT_EQ(frames.size(), 1u);
    // The area is given relative to the canvas's middle, so its lower edge starts at -960.
    EXPECT_FLOAT_EQ(frames.back().area.y, -960);
    EXPECT_FLOAT_EQ(frames.back().area.height, 1920);
    auto* rt = safe->GetComponent<RectTransform>();
    // Lifts the lower edge alone: -960 + 150 = -810, and the height shrinks to 1920 - 150 = 1770.
    rt->SetOffsetMin({0, 150});  // as a banner's lift does
    clock.Step();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FLOAT_EQ(frames.back().area.y, -810);
    EXPECT_FLOAT_EQ(frames.back().area.height, 1770);
    EXPECT_EQ(frames.back().size, (Vec2{1080, 1920})) << "the canvas itself is unchanged";
    rt->SetOffsetMin({0, 0});
    clock.Step();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FLOAT_EQ(frames.back().area.y, -960);
}

TEST_F(ShapeLayoutTest, ATapInTheFrameOfAResizeFindsTheControlAtItsNewPlace) {
    int clicks = 0;
    button->AddComponent<Button>()->onClick.Add(button, [&clicks] { ++clicks; });
    clock.Step();
    engine.Service<Screen>().Set(1920, 1080, 440);
    // No frame in between: the layout pass before input routing has moved the button already. Its
    // middle is 810 canvas units (pixels here) right of the window's middle.
    for (auto kind : {RawPointerEvent::Kind::Down, RawPointerEvent::Kind::Up}) {
        RawPointerEvent e;
        e.kind = kind;
        // On the landscape canvas the old place, y -800, would be below the window's edge at -540,
        // so a click can come only from the new one.
        e.windowPixels = {960 + 810, 540};
        engine.Service<Input>().PushPointer(e);
    }
    // Press and release are both queued, so this single step handles the resize and the whole tap.
    clock.Step();
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ShapeLayoutTest, APlacedObjectThatDiedIsDroppedAndTheRestStillPlaced) {
    GameObject* other = Box("Other", nullptr, {0, 0}, {10, 10});
    layout->Place(other, {.position = {100, 100}, .size = {20, 20}}, {.position = {-100, -100}, .size = {20, 20}});
    // Destroyed while the layout still has a placement for it. It was placed before Other, so the
    // pass has to carry on beyond the dead entry.
    engine.Destroy(button);
    clock.Step();
    EXPECT_EQ(other->localPosition().x, 100);
    engine.Service<Screen>().Set(1920, 1080, 440);
    // A second pass, after the turn, shows that the remaining object still switches placements.
    clock.Step();
    EXPECT_EQ(other->localPosition().x, -100);
}

}  // namespace
}  // namespace uitest
