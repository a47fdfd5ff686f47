// Deferred destruction: what a frame sees of an object destroyed during it, and what remains afterwards.
#include "Probe.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace coretest;
using engine::Engine;
using engine::GameObject;
using engine::Handle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Three root probes, a, b and c, are created in that order and stepped in that order. The letter
// gives the index, so 'b' - 'a' = 1 puts b in probes[1]. SetUp runs one frame, which means Awake,
// OnEnable, Start and the first Update are already past and each probe's update counter stands at
// 1 when a test body begins.
class Destruction : public CoreTest {
protected:
    void SetUp() override {
        // Started before each test acts, so journals show only the frame under test.
        for (const char* n : {"a", "b", "c"}) probes[n[0] - 'a'] = MakeProbed(n);
        Step();
        journal.Take();
    }
    // Plain pointers that are not cleared when their probe dies. A test that outlives a probe
    // watches it through a Handle taken beforehand and does not touch the entry again.
    Probe* probes[3] = {};
};

// Destroy only marks the object. The running Update finishes, the other probes take their steps,
// and the hooks run at the end of the same Step.
TEST_F(Destruction, ObjectDestroyedInItsOwnUpdateLeavesAtTheFrameEnd) {
    Handle<GameObject> a = probes[0]->gameObject();
    Handle<Probe> probe = probes[0];
    // The handle is captured by value, so the callback can ask about its own object right after
    // the Destroy call.
    probes[0]->onUpdate = [this, a](Probe& self) {
        engine.Destroy(self.gameObject());
        journal.Add(a ? "still present in the frame" : "gone early");
    };
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "still present in the frame", "b.Update", "c.Update",
                                            "a.OnDisable", "a.OnDestroy"));
    // Handles to the object and to its component both turn false once the frame has ended, where a
    // raw pointer would dangle.
    EXPECT_FALSE(a);
    EXPECT_FALSE(probe);
    EXPECT_EQ(engine.Find("a"), nullptr);
    // A second frame shows that the dead probe has also left the list of things to update.
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("b.Update", "c.Update"));
}

// This relies on a stepping before b: b is marked before its turn comes, so its Update is skipped
// in that very frame, while its disable and destroy hooks still run at the frame end.
TEST_F(Destruction, ObjectDestroyedByAnotherGetsNoFurtherStepThatFrame) {
    probes[0]->onUpdate = [this](Probe&) { engine.Destroy(probes[1]->gameObject()); };
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "c.Update", "b.OnDisable", "b.OnDestroy"));
    EXPECT_EQ(engine.Find("b"), nullptr);
}

TEST_F(Destruction, ParentAndChildDestroyedTogetherRunEachHookOnce) {
    GameObject* parent = probes[0]->gameObject();
    Probe* child = MakeProbed("child", parent);
    Probe* grandchild = MakeProbed("grandchild", child->gameObject());
    // The grandchild is never passed to Destroy itself. It has to die through its ancestors, and
    // the handle shows that it did.
    Handle<Probe> watch = grandchild;
    Step();
    journal.Take();
    // Child first, parent second, and the parent again: the child dies once with its parent.
    probes[2]->onUpdate = [&](Probe&) {
        engine.Destroy(child->gameObject());
        engine.Destroy(parent);
        engine.Destroy(parent);
    };
    Step();
    const Lines lines = journal.Take();
    // Hooks are counted instead of listed in order, because the point is that overlapping destroy
    // requests do not repeat a hook.
    for (const char* hook : {"a.OnDestroy", "child.OnDestroy", "grandchild.OnDestroy", "child.OnDisable"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), hook), 1) << hook;
    EXPECT_FALSE(watch);
    EXPECT_EQ(engine.FindIncludingInactive("grandchild"), nullptr);
    // Five objects existed: a, b, c, child and grandchild. Three died with a's tree, which leaves
    // b and c.
    EXPECT_EQ(engine.ObjectCount(), 2);
}

// The tree is gone over twice, with OnDisable for parent and child first and then OnDestroy for
// both, so a destroy hook runs when the whole tree is already disabled.
TEST_F(Destruction, DisableHooksOfATreeRunBeforeItsDestroyHooks) {
    MakeProbed("child", probes[0]->gameObject());
    // Drops the child's Awake and OnEnable. No frame runs before the Destroy call, so the child
    // has neither started nor stepped, and the expected list has no such lines for it.
    journal.Take();
    engine.Destroy(probes[0]->gameObject());
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("b.Update", "c.Update", "a.OnDisable", "child.OnDisable", "a.OnDestroy",
                                            "child.OnDestroy"));
}

TEST_F(Destruction, ComponentDestroyedBeforeItsStartNeverStarts) {
    // Made and destroyed in one Update: woken, so it is put down, but it never starts nor steps.
    probes[0]->onUpdate = [this](Probe& self) {
        // SetUp's frame counted as update 1, so this holds in the first Step below only. Without
        // the guard the second Step would make another probe.
        if (self.updates != 2) return;  // the first step of this test
        Probe* late = MakeProbed("late");
        // Destroys the component alone. The object named "late" stays, and the end of the test
        // looks it up.
        engine.Destroy(late);
    };
    Step();
    Step();
    // Two frames in one list: the first ends with late.OnDestroy, and the last three lines are the
    // second.
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "late.Awake", "late.OnEnable", "b.Update", "c.Update",
                                            "late.OnDisable", "late.OnDestroy", "a.Update", "b.Update", "c.Update"));
    // An ASSERT, because the next line dereferences the result of the same lookup.
    ASSERT_NE(engine.Find("late"), nullptr) << "destroying a component leaves its object";
    EXPECT_EQ(engine.Find("late")->GetComponent<Probe>(), nullptr);

    // Queued for its start outside a frame, destroyed before the frame: same outcome.
    Probe* early = MakeProbed("early");
    engine.Destroy(early->gameObject());
    Step();
    const Lines lines = journal.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "early.Start"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "early.Update"), 0);
}

// The destroy hook of a marks b while the frame-end pass is already running. The pass has to pick
// b up as well instead of leaving it for the next frame; b has had its Update by then.
TEST_F(Destruction, DestroyHookMayDestroyMoreObjectsInTheSameFrameEnd) {
    probes[0]->onDestroy = [this](Probe&) { engine.Destroy(probes[1]->gameObject()); };
    engine.Destroy(probes[0]->gameObject());
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("b.Update", "c.Update", "a.OnDisable", "a.OnDestroy", "b.OnDisable",
                                            "b.OnDestroy"));
    // Three objects minus a and b leaves c.
    EXPECT_EQ(engine.ObjectCount(), 1);
}

TEST_F(Destruction, ObjectsHungOnADyingTreeDieWithIt) {
    // A destroy hook that adds a child and a component to its dying object: neither may outlive the tree
    // in the per-frame list (under ASan a leftover pointer is a use after free on the next frame).
    probes[0]->onDestroy = [this](Probe& self) {
        MakeProbed("orphan", self.gameObject());
        AddProbe(self.gameObject(), "extra");
    };
    probes[1]->onUpdate = [this](Probe& self) {
        // True in the first Step below only, at a moment when c is already marked but not yet
        // gone.
        if (self.updates == 2) MakeProbed("latecomer", probes[2]->gameObject());
    };
    engine.Destroy(probes[0]->gameObject());
    engine.Destroy(probes[2]->gameObject());  // and one made under a parent already marked for destruction
    // The first Step destroys both trees. The two after it walk the per-frame lists again, which
    // is where a leftover entry would show.
    Step();
    Step();
    Step();
    const Lines lines = journal.Take();
    // The dot in each tag matches whatever hook the probe might have logged, OnDestroy included: a
    // component that never woke is not put down either.
    for (const char* tag : {"orphan.", "extra.", "latecomer."})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(tag); }), 0)
            << tag << " woke or stepped";
    // Only b is left. The objects a and c are gone, and so are orphan and latecomer that were hung
    // on them.
    EXPECT_EQ(engine.ObjectCount(), 1);
}

// Destroy marks the tree as it stands at the call. An object moved out afterwards still dies, and
// one moved in afterwards dies too.
TEST_F(Destruction, ReparentingAcrossADyingTreeKeepsTheTreeTakenAtDestroy) {
    Probe* movedIn = MakeProbed("movedIn");
    Probe* movedOut = MakeProbed("movedOut", probes[0]->gameObject());
    // Taken before the Step, since movedIn and movedOut point to dead probes after it.
    Handle<GameObject> in = movedIn->gameObject(), out = movedOut->gameObject();
    Step();
    journal.Take();
    engine.Destroy(probes[0]->gameObject());
    movedIn->gameObject()->SetParent(probes[0]->gameObject());
    movedOut->gameObject()->SetParent(probes[1]->gameObject());
    EXPECT_EQ(engine.Find("movedIn"), nullptr) << "now part of a dying tree";
    Step();
    const Lines lines = journal.Take();
    for (const char* hook : {"movedIn.OnDestroy", "movedOut.OnDestroy"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), hook), 1) << hook;
    EXPECT_FALSE(in);
    EXPECT_FALSE(out) << "an object moved out of a dying tree does not linger half destroyed";
    // The new parent b lives on, so its child list must have let go of movedOut.
    EXPECT_EQ(probes[1]->gameObject()->ChildCount(), 0);
}

// The move happens inside a's OnDestroy, when the child has already had its OnDisable but not its
// OnDestroy. Leaving the tree at that point must neither skip the second hook nor repeat the
// first.
TEST_F(Destruction, ChildRescuedByADestroyHookStillGetsEachHookOnce) {
    Probe* child = MakeProbed("child", probes[0]->gameObject());
    Handle<GameObject> watch = child->gameObject();
    probes[0]->onDestroy = [this, child](Probe&) { child->gameObject()->SetParent(probes[1]->gameObject()); };
    engine.Destroy(probes[0]->gameObject());
    Step();
    const Lines lines = journal.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "child.OnDisable"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "child.OnDestroy"), 1);
    EXPECT_FALSE(watch);
    EXPECT_EQ(probes[1]->gameObject()->ChildCount(), 0) << "no dead child left hanging in the tree";
}

// Passing a component to Destroy, not its object, removes just that component at the frame end.
TEST_F(Destruction, DestroyingAComponentLeavesItsObjectAndSiblings) {
    GameObject* a = probes[0]->gameObject();
    Probe* second = AddProbe(a, "a2");
    Step();
    journal.Take();
    engine.Destroy(probes[0]);
    // Both components are of the same type, so the lookup passes over the marked one and returns
    // the next.
    EXPECT_EQ(a->GetComponent<Probe>(), second) << "a component marked for destruction reads absent at once";
    Step();
    // The marked probe gets no Update in this frame. Its sibling a2 steps last because it was
    // added after b and c.
    EXPECT_THAT(journal.Take(), ElementsAre("b.Update", "c.Update", "a2.Update", "a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(a->components().size(), 1u);
}

// Objects keep their last component lookups; every change to their components shows at once.
TEST_F(Destruction, ComponentLookupsFollowEveryChange) {
    // Empty component types, local to the test, that serve only as distinct kinds to ask for.
    struct Other : engine::Component {};
    struct Third : engine::Component {};
    struct Fourth : engine::Component {};
    struct Fifth : engine::Component {};
    GameObject* a = probes[0]->gameObject();
    // Asked before the type is added, so a remembered "none" would give a wrong answer after the
    // AddComponent below.
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);
    EXPECT_EQ(a->GetComponent<Probe>(), probes[0]);
    Other* other = a->AddComponent<Other>();
    EXPECT_EQ(a->GetComponent<Other>(), other) << "added after a lookup found none";
    Probe* second = AddProbe(a, "a2");
    EXPECT_EQ(a->GetComponent<Probe>(), probes[0]) << "the first of a type is found";
    engine.Destroy(probes[0]);
    EXPECT_EQ(a->GetComponent<Probe>(), second) << "marked for destruction";
    Step();
    EXPECT_EQ(a->GetComponent<Probe>(), second) << "after the destroy pass";
    // More kinds asked for than are kept: the earlier answers are looked up again, still right.
    EXPECT_EQ(a->GetComponent<Third>(), nullptr);
    EXPECT_EQ(a->GetComponent<Fourth>(), nullptr);
    Fifth* fifth = a->AddComponent<Fifth>();
    EXPECT_EQ(a->GetComponent<Fifth>(), fifth);
    EXPECT_EQ(a->GetComponent<Other>(), other);
    EXPECT_EQ(a->GetComponent<Probe>(), second);
    // Components are searched in the order they were added. With the first probe gone the list is
    // Other, a2, Fifth.
    EXPECT_EQ(a->GetComponent<engine::Component>(), other) << "a base class finds the first component left";
    engine.Destroy(other);
    EXPECT_EQ(a->GetComponent<engine::Component>(), second);
    Step();
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);
    engine.Destroy(a);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr) << "an object being destroyed has nothing to find";
}

TEST_F(Destruction, EngineTeardownRunsDestroyHooksOfEverythingLeft) {
    // A separate engine on the heap lets the test choose the moment of teardown and still read the
    // journal afterwards.
    auto* e = new Engine;
    // The probes write here while the engine is being deleted, so the journal has to outlive it.
    Journal j;
    GameObject* root = e->CreateObject("r");
    root->AddComponent<Probe>(j, "r");
    e->CreateObject("c", root)->AddComponent<Probe>(j, "c");
    // No Step has run, so there is no Start in the list. Deleting the engine runs the hooks
    // without waiting for a frame, the disable hooks of the tree first and then the destroy hooks.
    delete e;
    EXPECT_THAT(j.Take(), ElementsAre("r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable", "r.OnDisable", "c.OnDisable",
                                      "r.OnDestroy", "c.OnDestroy"));
}

}  // namespace
