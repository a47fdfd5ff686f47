// Pointer routing: press, drag threshold, drag to the pressed object, hit order, bubbling, world colliders.
#include "UiFixture.h"

#include "engine/platform/Physics2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

using Journal = std::vector<std::string>;

// Writes "<object>:<event>" for every pointer event it receives.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                 public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Keeps a reference, so recorders on several objects write into one journal and the order of
    // events across objects can be checked. The journal has to outlive their last event.
    explicit Recorder(Journal& j) : journal(j) {}
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
    Journal& journal;
    // A copy of the latest event, so that a test can read positions and deltas after the dispatch
    // is over.
    PointerEventData last;

private:
    void Note(const char* what, PointerEventData& e) {
        journal.push_back(gameObject()->name() + ":" + what);
        last = e;
    }
};

// Only takes clicks (a button inside a scroll view, say).
class ClickOnly : public Component, public IPointerClickHandler, public IPointerUpHandler {
public:
    // Has no handler for the press itself, so a journal entry for "down" never comes from here.
    // The one for "up" shows when the press is ended without a click.
    explicit ClickOnly(Journal& j) : journal(j) {}
    void OnPointerClick(PointerEventData&) override { journal.push_back(gameObject()->name() + ":click"); }
    void OnPointerUp(PointerEventData&) override { journal.push_back(gameObject()->name() + ":up"); }
    Journal& journal;
};

// Only drags (a scroll view, say).
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit DragOnly(Journal& j) : journal(j) {}
    void OnBeginDrag(PointerEventData&) override { journal.push_back(gameObject()->name() + ":begin"); }
    void OnDrag(PointerEventData&) override { journal.push_back(gameObject()->name() + ":drag"); }
    void OnEndDrag(PointerEventData&) override { journal.push_back(gameObject()->name() + ":end"); }
    Journal& journal;
};

class EventRouting : public UiFixture {
protected:
    Journal journal;
    Recorder* Record(GameObject* o) { return o->AddComponent<Recorder>(journal); }
};

TEST_F(EventRouting, DragGoesToThePressedObjectAfterTheThreshold) {
    GameObject* tile = Box("Tile", nullptr, {0, 0}, {100, 100});
    Recorder* rec = Record(tile);
    Box("Other", nullptr, {300, 0}, {100, 100});

    Down({0, 0});
    clock.Step();
    EXPECT_EQ(journal, (Journal{"Tile:down"}));
    // Under the 10 pixel threshold: no drag yet.
    Move({6, 6});
    // The offset (6, 6) is about 8.5 pixels long.
    clock.Step();
    EXPECT_EQ(journal.size(), 1u);
    // Past it: begin, then the drag of the same move.
    Move({12, 0});
    // Distance counts from the press, not from the previous move: 12 pixels from (0, 0), though
    // just 8.5 from (6, 6).
    clock.Step();
    EXPECT_EQ(journal, (Journal{"Tile:down", "Tile:begin", "Tile:drag"}));
    // Off the tile and over another box: still the tile's drag.
    Move({300, 0});
    clock.Step();
    EXPECT_EQ(journal.back(), "Tile:drag");
    // A hundred canvas units make one world unit, so x 300 is 3.
    EXPECT_NEAR(rec->last.worldPosition.x, 3, 1e-4f);
    // The delta is measured from the previous move: 300 - 12 = 288.
    EXPECT_NEAR(rec->last.delta.x, 288, 1e-3f);
    Up({300, 0});
    clock.Step();
    // Released over another object: no click, the drag ends on the tile.
    EXPECT_EQ(journal, (Journal{"Tile:down", "Tile:begin", "Tile:drag", "Tile:drag", "Tile:up", "Tile:end"}));
}

TEST_F(EventRouting, ReleaseOverThePressedObjectClicksEvenAfterDragging) {
    Record(Box("Tile", nullptr, {0, 0}, {100, 100}));
    Down({0, 0});
    // Far enough to start a drag, yet still on the tile, which reaches to x 50. The click depends
    // on where the release happens, and it comes between "up" and "end".
    Move({20, 0});
    Up({20, 0});
    clock.Step();  // all three events in one frame, in order
    EXPECT_EQ(journal, (Journal{"Tile:down", "Tile:begin", "Tile:drag", "Tile:up", "Tile:click", "Tile:end"}));
}

TEST_F(EventRouting, PositionsAreGivenInScreenAndWorldUnits) {
    Recorder* rec = Record(Box("Tile", nullptr, {100, -200}, {100, 100}));
    Down({100, -200});
    clock.Step();
    // Box and pointer coordinates count from the middle of the screen, here (540, 960): x is 540 +
    // 100 = 640 and y is 960 - 200 = 760.
    EXPECT_NEAR(rec->last.position.x, 640, 1e-3f);
    EXPECT_NEAR(rec->last.position.y, 760, 1e-3f);  // origin bottom-left
    // Window coordinates count down from the top: 1920 - 760 = 1160.
    EXPECT_NEAR(rec->last.windowPosition.y, 1160, 1e-3f);
    EXPECT_NEAR(rec->last.worldPosition.x, 1, 1e-4f);
    EXPECT_NEAR(rec->last.worldPosition.y, -2, 1e-4f);
    Vec2 local;
    ASSERT_TRUE(rec->last.LocalPosition(*rec->gameObject()->GetComponent<RectTransform>(), local));
    // The press is at the tile's centre, so the offset within the tile is 0.
    EXPECT_NEAR(local.x, 0, 1e-3f);
}

struct HitCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    bool frontActive;
    bool frontRaycast;
    bool frontBlockedByGroup;
    const char* expect;
};

// Joins the routing fixture with the table parameter, so the test body can use both the journal
// and GetParam().
class HitOrder : public EventRouting, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitOrder, TopmostHitTargetGetsThePress) {
    const HitCase& c = GetParam();
    Record(Box("Back", nullptr, {0, 0}, {200, 200}));
    GameObject* front = Box("Front", nullptr, {0, 0}, {200, 200}, c.frontRaycast);  // later sibling: on top
    Record(front);
    front->SetActive(c.frontActive);
    // The group sits on the front box itself and is added just for the row that needs it; the
    // other rows run without one.
    if (c.frontBlockedByGroup) front->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Down({10, 10});
    clock.Step();
    EXPECT_EQ(journal, (Journal{std::string(c.expect) + ":down"}));
}

// The first row is the plain case in which the front box wins. The others each change one flag, so
// a failing row points to a single rule.
const HitCase kHits[] = {
    {"later_sibling_on_top", true, true, false, "Front"},
    {"inactive_is_not_hit", false, true, false, "Back"},
    {"non_raycast_is_skipped", true, false, false, "Back"},
    {"group_without_raycasts_is_skipped", true, true, true, "Back"},
};
INSTANTIATE_TEST_SUITE_P(Table, HitOrder, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventRouting, HigherSortingOrderCanvasIsHitFirst) {
    GameObject* overlay = engine.CreateObject("Overlay");
    overlay->AddComponent<RectTransform>();
    // Outranks the canvas that holds boxes made without a parent, so sorting order has to decide
    // before creation order does.
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    overlay->AddComponent<CanvasScaler>();
    Record(Box("Dialog", overlay, {0, 0}, {200, 200}));
    // Made later, but on a lower canvas.
    Record(Box("Board", nullptr, {0, 0}, {200, 200}));
    Down({0, 0});
    clock.Step();
    EXPECT_EQ(journal, (Journal{"Dialog:down"}));
}

TEST_F(EventRouting, EventsBubbleToTheNearestAncestorWithAHandler) {
    GameObject* panel = Box("Panel", nullptr, {0, 0}, {400, 400});
    Record(panel);
    GameObject* icon = Box("Icon", panel, {0, 0}, {50, 50});  // a picture on the panel, no handler
    Box("Glyph", icon, {0, 0}, {20, 20});
    Down({0, 0});
    // At x 30 the pointer has left both the glyph (up to 10) and the icon (up to 25) but is still
    // on the panel. The click arrives all the same, since press and release both lead to the panel
    // as the handling object.
    Move({30, 0});
    Up({30, 0});
    clock.Step();
    EXPECT_EQ(journal, (Journal{"Panel:down", "Panel:begin", "Panel:drag", "Panel:up", "Panel:click", "Panel:end"}));
}

TEST_F(EventRouting, DragOfAnAncestorTakesThePressAwayFromAClickOnlyChild) {
    GameObject* list = Box("List", nullptr, {0, 0}, {400, 400});
    list->AddComponent<DragOnly>(journal);
    GameObject* item = Box("Item", list, {0, 0}, {100, 100});
    item->AddComponent<ClickOnly>(journal);
    // A plain tap never reaches the list: the item handles the click, and without movement there
    // is no drag to pass up.
    Tap({0, 0});
    EXPECT_EQ(journal, (Journal{"Item:up", "Item:click"}));

    journal.clear();
    Down({0, 0});
    // Still inside the item, which reaches to y 50, so position alone would allow a click. It is
    // lost because the drag belongs to another object, the list: the item gets its "up" right
    // after the list's "begin" and before the first "drag". When one object handles both, the
    // click survives a drag.
    Move({0, 40});
    Up({0, 40});
    clock.Step();
    EXPECT_EQ(journal, (Journal{"List:begin", "Item:up", "List:drag", "List:end"}));
}

TEST_F(EventRouting, HitTestsFollowRotationAndScale) {
    GameObject* bar = Box("Bar", nullptr, {0, 0}, {400, 20});
    Record(bar);
    bar->SetLocalRotation(90);  // now upright: 20 wide, 400 tall
    // Would hit the bar in its unrotated shape, which spans x -200 to 200; upright it spans just
    // -10 to 10.
    Down({150, 0});
    Up({150, 0});
    clock.Step();
    EXPECT_TRUE(journal.empty());
    Down({0, 150});
    Up({0, 150});
    clock.Step();
    EXPECT_EQ(journal, (Journal{"Bar:down", "Bar:up", "Bar:click"}));

    journal.clear();
    bar->SetLocalRotation(0);
    bar->SetLocalScale({0, 0, 1});  // a dialog before its show animation
    // At scale 0 the bar has no area left, so even a press on its exact centre finds nothing.
    Down({0, 0});
    clock.Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventRouting, MaskClipsHitsOfItsContent) {
    // The view takes no raycasts itself, so a press outside the mask cannot land on it instead.
    GameObject* view = Box("View", nullptr, {0, 0}, {200, 200}, false);
    view->AddComponent<RectMask>();
    Record(Box("Content", view, {0, 150}, {200, 200}));  // half outside the view
    // The content covers y 50 to 250 and the view -100 to 100. 180 is on the content but cut off
    // by the mask; 80, further down, is within both.
    Down({0, 180});
    Up({0, 180});
    clock.Step();
    EXPECT_TRUE(journal.empty());
    Down({0, 80});
    clock.Step();
    EXPECT_EQ(journal, (Journal{"Content:down"}));
}

TEST_F(EventRouting, EachButtonIsItsOwnPointer) {
    Recorder* rec = Record(Box("Editor", nullptr, {0, 0}, {400, 400}));
    // The right button goes through the whole press, release and click by itself. The routing does
    // not filter buttons; a handler that wants just the left one has to look at the event's button
    // field.
    Down({0, 0}, 1);
    Up({0, 0}, 1);
    clock.Step();
    EXPECT_EQ(journal, (Journal{"Editor:down", "Editor:up", "Editor:click"}));
    EXPECT_EQ(rec->last.button, PointerEventData::InputButton::Right);
}

TEST_F(EventRouting, WorldCollidersGetEventsWhenNoUiIsHit) {
    Record(Box("Button", nullptr, {-300, 0}, {100, 100}));
    GameObject* low = engine.CreateObject("LowBlock");
    low->AddComponent<BoxCollider2D>()->size = {2, 2};
    Record(low);
    GameObject* high = engine.CreateObject("HighBlock");
    high->AddComponent<BoxCollider2D>()->size = {1, 1};
    // The high block covers world x 0 to 1 and the low one -1 to 1, so they overlap on the right
    // half and depth decides there.
    high->SetLocalPosition({0.5f, 0, -1});  // nearer the camera
    Record(high);

    Down({60, 0});  // world (0.6, 0): inside both
    Up({60, 0});
    Down({-60, 0});  // world (-0.6, 0): only the low block
    Up({-60, 0});
    Down({-300, 0});  // over the UI button, also over nothing else
    // The whole series is handled in this one step, in the order it was pushed. The UI button gets
    // no "up" because its press is never released.
    clock.Step();
    EXPECT_EQ(journal, (Journal{"HighBlock:down", "HighBlock:up", "HighBlock:click", "LowBlock:down", "LowBlock:up",
                                "LowBlock:click", "Button:down"}));
}

TEST(Physics2DQueries, RaycastFindsNearestAlongTheRayAndRespectsRotation) {
    Engine engine;
    GameObject* a = engine.CreateObject("A");
    a->AddComponent<BoxCollider2D>()->size = {1, 1};
    a->SetLocalPosition({5, 0, 0});
    GameObject* b = engine.CreateObject("B");
    b->AddComponent<BoxCollider2D>()->size = {2, 0.2f};
    b->SetLocalPosition({2, 3, 0});
    // After the turn the bar covers x 1.9 to 2.1. Its lower end at y 2 keeps it clear of the first
    // ray, which runs along y 0.
    b->SetLocalRotation(90);  // a vertical bar from y 2 to 4

    RaycastHit2D hit = Physics2D::Raycast(engine, {0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), a);
    // The box is 1 wide around x 5, so the ray meets its near side at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
    // A ray limited to length 4 stops short of that side.
    EXPECT_FALSE(Physics2D::Raycast(engine, {0, 0}, {1, 0}, 4));

    hit = Physics2D::Raycast(engine, {0, 3.5f}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), b);
    EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);
    // The point lies in the upright bar; lying flat it would cover y 2.9 to 3.1 and miss it. The
    // next point, (2.5, 3), is the reverse: inside the flat bar, outside the upright one.
    EXPECT_EQ(Physics2D::OverlapPoint(engine, {2.05f, 2.1f})->gameObject(), b);
    EXPECT_EQ(Physics2D::OverlapPoint(engine, {2.5f, 3}), nullptr);
    // A ray without direction works as a point test: (5.2, 0.2) is inside the first box, which
    // covers x 4.5 to 5.5.
    EXPECT_EQ(Physics2D::Raycast(engine, {5.2f, 0.2f}, {0, 0}).collider->gameObject(), a);

    // An inactive object drops out of queries at once; no clock step is needed.
    a->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast(engine, {0, 0}, {1, 0}));
}

}  // namespace
}  // namespace uitest
