// The drawing service's drawer list: order, and drawers added or removed while a frame is drawn.
#include "engine/platform/Graphics.h"

#include "NullRenderer.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class Drawers : public ::testing::Test {
protected:
    // Drawers run only when a renderer is set, so the fixture installs one that needs no window.
    void SetUp() override { graphics.SetRenderer(std::make_unique<coretest::NullRenderer>()); }
    // The callback holds its own copy of the tag and logs it when drawn, so the order of the tags
    // is the order of drawing.
    int Add(int order, std::string tag) {
        return graphics.AddDrawer(order, [this, tag](engine::Renderer&) { drawn.push_back(tag); });
    }
    void Frame() { engine.Step(1.0 / 60); }

    // Must be declared before the reference below, because members are initialized in declaration
    // order.
    engine::Engine engine;
    engine::Graphics& graphics = engine.Service<engine::Graphics>();
    std::vector<std::string> drawn;
};

// The lower number is drawn first, and equal numbers keep the order in which they were added, so
// "ui" stays before "ui2".
TEST_F(Drawers, DrawByOrderThenByArrival) {
    Add(10, "ui");
    Add(0, "world1");
    Add(10, "ui2");
    Add(0, "world2");
    Add(-5, "back");
    Frame();
    EXPECT_THAT(drawn, ElementsAre("back", "world1", "world2", "ui", "ui2"));
    EXPECT_EQ(graphics.framesDrawn(), 1);
}

TEST_F(Drawers, ChangesWhileDrawingTakeEffectSafely) {
    int self = 0, later = 0;
    self = graphics.AddDrawer(0, [&](engine::Renderer&) {
        drawn.push_back("self");
        graphics.RemoveDrawer(self);  // removing the drawer that is running
        graphics.RemoveDrawer(later);
        const int added = Add(-1, "added");
        Add(1, "addedThenRemoved");
        // Relies on numbers being handed out one after another: the drawer added just above has
        // the number after added. It is removed before it was ever drawn.
        graphics.RemoveDrawer(added + 1);
    });
    later = Add(1, "later");
    Add(2, "last");
    Frame();
    EXPECT_THAT(drawn, ElementsAre("self", "last"));
    drawn.clear();
    Frame();
    // The order -1 puts "added" in front, but only from this second frame on.
    EXPECT_THAT(drawn, ElementsAre("added", "last"));
}

// The Step itself works without a renderer. The drawer is not called, and the frame is not counted
// as drawn.
TEST(DrawersWithoutRenderer, FramesRunAndDrawNothing) {
    engine::Engine engine;
    auto& graphics = engine.Service<engine::Graphics>();
    bool drew = false;
    graphics.AddDrawer(0, [&](engine::Renderer&) { drew = true; });
    engine.Step(1.0 / 60);
    EXPECT_FALSE(drew);
    EXPECT_EQ(graphics.framesDrawn(), 0);
}

}  // namespace
