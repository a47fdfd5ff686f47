// The object tree: activity of whole branches, lookups by name and path, and transforms.
#include "Probe.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <cmath>

using namespace coretest;
using engine::GameObject;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Three nested probes whose wake, start and first update lines are already out of the journal, so
// a test sees only the effects of its own calls.
class Activity : public CoreTest {
protected:
    // root > mid > leaf, all started.
    void SetUp() override {
        root = MakeProbed("root");
        mid = MakeProbed("mid", root->gameObject());
        leaf = MakeProbed("leaf", mid->gameObject());
        Step();
        journal.Take();
    }
    Probe* root = nullptr;
    Probe* mid = nullptr;
    Probe* leaf = nullptr;
};

// The hooks run inside SetActive, parent before child, without waiting for a Step. Showing the
// branch again gives only OnEnable, because Awake and Start are behind it.
TEST_F(Activity, HidingABranchDisablesEveryDescendantAndStopsItsSteps) {
    mid->gameObject()->SetActive(false);
    EXPECT_THAT(journal.Take(), ElementsAre("mid.OnDisable", "leaf.OnDisable"));
    // Hiding mid leaves leaf's own flag alone. What changes is its activity in the hierarchy,
    // which takes the ancestors into account.
    EXPECT_TRUE(leaf->gameObject()->activeSelf());
    EXPECT_FALSE(leaf->gameObject()->activeInHierarchy());
    EXPECT_FALSE(leaf->isActiveAndEnabled());
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("root.Update"));
    mid->gameObject()->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("mid.OnEnable", "leaf.OnEnable"));
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("root.Update", "mid.Update", "leaf.Update"));
}

TEST_F(Activity, ASelfHiddenChildStaysQuietWhileItsParentToggles) {
    leaf->gameObject()->SetActive(false);
    // Drops leaf.OnDisable, so the next list holds only what toggling root causes.
    journal.Take();
    root->gameObject()->SetActive(false);
    root->gameObject()->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("root.OnDisable", "mid.OnDisable", "root.OnEnable", "mid.OnEnable"));
    // The component is already inactive through its hidden object, so clearing its flag gives no
    // second OnDisable.
    leaf->SetEnabled(false);
    leaf->gameObject()->SetActive(true);
    EXPECT_THAT(journal.Take(), IsEmpty()) << "a disabled component gets no enable hook from its object";
}

// SetParent compares activity before and after the move and runs the hooks at once. The leaf's own
// flag is not touched, so it comes back under an active parent.
TEST_F(Activity, ReparentingUnderAHiddenObjectDisables) {
    GameObject* hidden = engine.CreateObject("hidden");
    hidden->SetActive(false);
    leaf->gameObject()->SetParent(hidden);
    EXPECT_THAT(journal.Take(), ElementsAre("leaf.OnDisable"));
    leaf->gameObject()->SetParent(root->gameObject());
    EXPECT_THAT(journal.Take(), ElementsAre("leaf.OnEnable"));
}

TEST_F(Activity, FindSkipsHiddenAndDestroyedObjects) {
    GameObject* other = engine.CreateObject("other");
    GameObject* twin = engine.CreateObject("leaf", other);
    // The one under root lies two levels deep and the twin only one, yet root's tree is searched
    // to its bottom before the tree of "other".
    EXPECT_EQ(engine.Find("leaf"), leaf->gameObject()) << "depth first in tree order";
    mid->gameObject()->SetActive(false);
    EXPECT_EQ(engine.Find("leaf"), twin) << "a hidden branch is skipped, though leaf itself is active";
    EXPECT_EQ(engine.Find("mid"), nullptr);
    EXPECT_EQ(engine.FindIncludingInactive("leaf"), leaf->gameObject());
    EXPECT_EQ(engine.FindIncludingInactive("mid"), mid->gameObject());
    engine.Destroy(root->gameObject());
    // No Step has run since the Destroy call, and mid was marked only through its parent.
    EXPECT_EQ(engine.FindIncludingInactive("mid"), nullptr) << "destroyed this frame reads absent at once";
    EXPECT_EQ(engine.Find("nobody"), nullptr);
}

// Root was created earlier and its child matches, but the later root still wins. After Destroy
// that root reads absent at once, and the search goes down to the child.
TEST_F(Activity, FindLooksAtEveryRootBeforeAnyDescendant) {
    GameObject* deep = engine.CreateObject("target", root->gameObject());
    GameObject* top = engine.CreateObject("target");
    EXPECT_EQ(engine.Find("target"), top);
    engine.Destroy(top);
    EXPECT_EQ(engine.Find("target"), deep);
    EXPECT_EQ(engine.FindIncludingInactive("target"), deep);
}

TEST_F(Activity, FindChildFollowsPaths) {
    GameObject* r = root->gameObject();
    // With mid hidden, the first two cases show that FindChild does not look at activity.
    mid->gameObject()->SetActive(false);
    struct Case {
        const char* path;
        GameObject* expected;
    };
    const Case cases[] = {
        {"mid", mid->gameObject()},
        {"mid/leaf", leaf->gameObject()},  // inactive ones count
        {"leaf", nullptr},                 // only direct children by a bare name
        {"mid/nothing", nullptr},
        {"nothing/leaf", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(r->FindChild(c.path), c.expected) << c.path;
    // Path begins with the root's own name, while a path given to FindChild starts below the
    // object it is called on.
    EXPECT_EQ(leaf->gameObject()->Path(), "root/mid/leaf");
}

// --- transforms ----------------------------------------------------------------------------------------

constexpr float kEps = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// One placement of a parent, with a point given both in the parent's space and in the world. The
// two must convert into each other in both directions.
struct ParentCase {
    const char* name;
    Vec3 parentPosition;
    float parentRotation;
    Vec3 parentScale;
    Vec3 childLocal;
    // Worked out by hand as scale first, then rotation in degrees, then translation.
    Vec3 childWorld;
};

class Transforms : public ::testing::TestWithParam<ParentCase> {
protected:
    engine::Engine engine;
};

// The same pair of points is checked through a real child object and through the parent's two
// conversion functions.
TEST_P(Transforms, ChildWorldPositionFollowsItsParent) {
    const ParentCase& c = GetParam();
    GameObject* parent = engine.CreateObject("parent");
    parent->SetLocalPosition(c.parentPosition);
    parent->SetLocalRotation(c.parentRotation);
    parent->SetLocalScale(c.parentScale);
    GameObject* child = engine.CreateObject("child", parent);
    child->SetLocalPosition(c.childLocal);
    ExpectNear(child->position(), c.childWorld, "position");
    ExpectNear(parent->TransformPoint(c.childLocal), c.childWorld, "TransformPoint");
    ExpectNear(parent->InverseTransformPoint(c.childWorld), c.childLocal, "InverseTransformPoint");
    // Moves the child to another world point, so SetPosition has to derive a new local position
    // under the parent's rotation and scale.
    child->SetPosition(c.childWorld + Vec3{1, 2, 0});
    ExpectNear(child->position(), c.childWorld + Vec3{1, 2, 0}, "SetPosition round trip");
}

// In "all three" the local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by
// (10, 0) to (10, 2). In "negative rotation" the local (0, 2) turns by -90 degrees to (2, 0) and
// moves by (1, 1) to (3, 1).
INSTANTIATE_TEST_SUITE_P(
    Parents, Transforms,
    ::testing::Values(ParentCase{"identity", {0, 0, 0}, 0, {1, 1, 1}, {3, 4, 0}, {3, 4, 0}},
                      ParentCase{"translated", {10, -5, 2}, 0, {1, 1, 1}, {3, 4, 1}, {13, -1, 3}},
                      ParentCase{"scaled", {0, 0, 0}, 0, {2, 3, 1}, {3, 4, 0}, {6, 12, 0}},
                      ParentCase{"rotated", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                      ParentCase{"all three", {10, 0, 0}, 90, {2, 2, 1}, {1, 0, 0}, {10, 2, 0}},
                      ParentCase{"negative rotation", {1, 1, 0}, -90, {1, 1, 1}, {0, 2, 0}, {3, 1, 0}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so the spaces in
        // a case name must go.
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// An object's own scale does not move itself, only what hangs below it: p stays 10 from g, while
// c's offset of 1 becomes 2.
TEST(TransformTree, GrandparentAndParentCompose) {
    engine::Engine engine;
    GameObject* g = engine.CreateObject("g");
    g->SetLocalPosition({100, 0, 0});
    g->SetLocalRotation(90);
    GameObject* p = engine.CreateObject("p", g);
    p->SetLocalPosition({10, 0, 0});  // at (100, 10) in the world
    p->SetLocalScale({2, 2, 1});
    GameObject* c = engine.CreateObject("c", p);
    c->SetLocalPosition({1, 0, 0});  // 2 along the parent's rotated x: (100, 12)
    ExpectNear(c->position(), {100, 12, 0}, "nested");
    EXPECT_NEAR(c->rotation(), 90, kEps);
    ExpectNear(c->lossyScale(), {2, 2, 1}, "scale");
}

TEST(TransformTree, SetParentKeepsWorldOrLocalAsAsked) {
    engine::Engine engine;
    GameObject* from = engine.CreateObject("from");
    from->SetLocalPosition({5, 5, 0});
    GameObject* to = engine.CreateObject("to");
    to->SetLocalPosition({-10, 20, 0});
    to->SetLocalRotation(90);
    to->SetLocalScale({2, 2, 1});

    GameObject* kept = engine.CreateObject("kept", from);
    kept->SetLocalPosition({1, 2, 0});
    kept->SetLocalRotation(30);
    // The second argument asks to keep the world placement. The object stands at (5, 5) + (1, 2) =
    // (6, 7), so its local values must be recomputed for the new parent: position (-6.5, -8),
    // rotation -60 and scale 0.5.
    kept->SetParent(to, true);
    ExpectNear(kept->position(), {6, 7, 0}, "world position stays");
    EXPECT_NEAR(kept->rotation(), 30, kEps);
    ExpectNear(kept->lossyScale(), {1, 1, 1}, "world scale stays");
    ExpectNear(to->TransformPoint(kept->localPosition()), {6, 7, 0}, "local is the world point in the new space");

    GameObject* moved = engine.CreateObject("moved", from);
    moved->SetLocalPosition({1, 2, 0});
    // Without the second argument the local values stay. Under the new parent (1, 2) is scaled to
    // (2, 4), turned to (-4, 2) and moved by (-10, 20) to (-14, 22).
    moved->SetParent(to);
    ExpectNear(moved->localPosition(), {1, 2, 0}, "local position stays");
    ExpectNear(moved->position(), {-14, 22, 0}, "so the world one moves");

    // A null parent makes the object a root again, placed after the existing ones.
    kept->SetParent(nullptr, true);
    ExpectNear(kept->position(), {6, 7, 0}, "back to a root");
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(kept->SiblingIndex(), static_cast<int>(engine.roots().size()) - 1);
}

TEST(TransformTree, SetParentRefusesACycle) {
    engine::Engine engine;
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b", a);
    // b is already a child of a, so this would close a loop. The call changes nothing, and b keeps
    // its parent. Making an object its own parent is refused in the same way.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(TransformTree, SiblingOrderCanBeChanged) {
    engine::Engine engine;
    GameObject* p = engine.CreateObject("p");
    GameObject* x = engine.CreateObject("x", p);
    GameObject* y = engine.CreateObject("y", p);
    GameObject* z = engine.CreateObject("z", p);
    // The order goes from x, y, z to y, z, x here, and to z, y, x with the next call.
    x->SetAsLastSibling();
    z->SetAsFirstSibling();
    EXPECT_EQ(p->Child(0), z);
    EXPECT_EQ(p->Child(1), y);
    EXPECT_EQ(p->Child(2), x);
    // An index past the end is cut to the last place, which gives z, x, y and index 2.
    y->SetSiblingIndex(99);
    EXPECT_EQ(y->SiblingIndex(), 2);
}

}  // namespace
