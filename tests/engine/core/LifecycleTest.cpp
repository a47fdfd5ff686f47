// Lifecycle order of components: creation, enable, start, per-frame steps, disable and destruction.
#include "Probe.h"

#include <gmock/gmock.h>

using namespace coretest;
using engine::Engine;
using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Lifecycle : public CoreTest {};

// Awake and OnEnable run as soon as the component is added to an active object. Start waits for
// the next Step, where it comes just before the first Update.
TEST_F(Lifecycle, RunsEveryHookInOrderOverAnObjectsLife) {
    Probe* p = MakeProbed("a");
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update"));
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update"));
    engine.Destroy(p->gameObject());
    EXPECT_THAT(journal.Take(), IsEmpty()) << "destruction waits for the end of a frame";
    Step();
    // The Step after Destroy runs no Update for the marked object, only the two closing hooks.
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    Step();
    EXPECT_THAT(journal.Take(), IsEmpty());
}

// Covers both ways to be inactive: the child is hidden through its parent, while the other object
// is hidden by its own flag.
TEST_F(Lifecycle, ObjectMadeInactiveWakesOnFirstActivation) {
    GameObject* parent = engine.CreateObject("parent");
    parent->SetActive(false);
    MakeProbed("child", parent);
    GameObject* self = engine.CreateObject("self");
    self->SetActive(false);
    AddProbe(self, "self");
    Step();
    EXPECT_THAT(journal.Take(), IsEmpty()) << "an inactive object gets no hook at all";

    parent->SetActive(true);
    self->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("child.Awake", "child.OnEnable", "self.Awake", "self.OnEnable"));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("child.OnDisable", "child.OnEnable")) << "Awake runs only once";
    Step();
    // All pending Starts run before the first Update, so the lines are grouped by hook and not by
    // object.
    EXPECT_THAT(journal.Take(), ElementsAre("child.Start", "self.Start", "child.Update", "self.Update"));
}

TEST_F(Lifecycle, StartRunsOnceAndOnlyWhileEnabled) {
    Probe* p = MakeProbed("a");
    // The component is awake but has not started. Disabling it puts off its Start until a frame
    // finds it enabled.
    p->SetEnabled(false);
    journal.Take();
    Step();
    EXPECT_THAT(journal.Take(), IsEmpty()) << "a component disabled before its start step neither starts nor steps";
    p->SetEnabled(true);
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnEnable", "a.Start", "a.Update"));
    // Off and on again between two frames runs both hooks but not Start, which has already
    // happened.
    p->SetEnabled(false);
    p->SetEnabled(true);
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "a.OnEnable", "a.Update"));
}

TEST_F(Lifecycle, EnableAndDisableHooksAlternateWhenAwakeTogglesItself) {
    // Awake flipping its own enable flag must not produce a disable hook that no enable hook preceded.
    GameObject* o = engine.CreateObject("o");
    o->SetActive(false);
    // Added while the object is inactive, so the callback can be set before Awake runs. Several
    // tests below use the same order.
    Probe* p = AddProbe(o, "off");
    p->onAwake = [](Probe& self) { self.SetEnabled(false); };
    o->SetActive(true);
    // OnEnable never ran, so the component that switched itself off gets no OnDisable either.
    EXPECT_THAT(journal.Take(), ElementsAre("off.Awake"));

    GameObject* q = engine.CreateObject("q");
    q->SetActive(false);
    Probe* flip = AddProbe(q, "flip");
    flip->onAwake = [](Probe& self) {
        self.SetEnabled(false);
        self.SetEnabled(true);
    };
    q->SetActive(true);
    // Only the state at the end of Awake counts: off and on again gives a single OnEnable.
    EXPECT_THAT(journal.Take(), ElementsAre("flip.Awake", "flip.OnEnable"));
}

// The hook hides the object while SetActive is still going through it. The second component and
// the child must then stay asleep, and the later Step shows that nothing was left waiting for its
// Start.
TEST_F(Lifecycle, EnableHookThatHidesItsObjectStopsTheActivation) {
    GameObject* o = engine.CreateObject("o");
    o->SetActive(false);
    Probe* first = AddProbe(o, "first");
    AddProbe(o, "second");
    MakeProbed("child", o);
    first->onEnable = [](Probe& self) { self.gameObject()->SetActive(false); };
    o->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("first.Awake", "first.OnEnable", "first.OnDisable"));
    EXPECT_FALSE(o->activeSelf());
    Step();
    EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(Lifecycle, ComponentAddedByAnEnableHookIsEnabledOnce) {
    GameObject* o = engine.CreateObject("o");
    o->SetActive(false);
    Probe* a = AddProbe(o, "a");
    a->onEnable = [this](Probe& self) {
        // True only while the object has one component, so enabling it again would not add
        // another.
        if (self.GetComponent<Probe>() == &self && self.gameObject()->components().size() == 1)
            AddProbe(self.gameObject(), "b");
    };
    // The new component wakes as it is added, in the middle of this activation. The activation
    // must not enable it a second time when it comes to it.
    o->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update"));
}

TEST_F(Lifecycle, BuildScopeHoldsCreationHooksUntilTheTreeIsComplete) {
    Probe* root = nullptr;
    Probe* child = nullptr;
    {
        // While a scope is open, created components are held back. The end of the outermost scope
        // runs their Awake and OnEnable.
        Engine::BuildScope outer(engine);
        root = MakeProbed("root");
        {
            Engine::BuildScope inner(engine);
            child = MakeProbed("child", root->gameObject());
        }
        EXPECT_THAT(journal.Take(), IsEmpty()) << "an inner scope does not wake the tree";
        // Set after AddComponent, and still in place when Awake runs; the child exists by then too.
        root->onAwake = [this](Probe& self) {
            journal.Add(self.gameObject()->FindChild("child") != nullptr ? "root sees child" : "root alone");
        };
        // Hidden before the scope ends, so the child is not woken with the tree but only by its
        // later activation.
        child->gameObject()->SetActive(false);
    }
    EXPECT_THAT(journal.Take(), ElementsAre("root.Awake", "root sees child", "root.OnEnable"));
    child->gameObject()->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("child.Awake", "child.OnEnable"));
}

TEST_F(Lifecycle, InstantiateFromAwakeReturnsAnAwakeTreeWithoutWakingTheOuterOneEarly) {
    engine.RegisterTemplate("Inner", [this](Engine& e, GameObject* parent) {
        GameObject* o = e.CreateObject("inner", parent);
        AddProbe(o, "inner");
        return o;
    });
    engine.RegisterTemplate("Outer", [this](Engine& e, GameObject* parent) {
        GameObject* o = e.CreateObject("outer", parent);
        Probe* a = AddProbe(o, "a");
        // Setting the callback after AddProbe is early enough, since Instantiate wakes the tree
        // only after the template function has returned.
        a->onAwake = [this](Probe& self) {
            // This nested call wakes its own tree before returning, while b of the outer tree is
            // still asleep. The outer activation then goes on without waking the inner object
            // again.
            GameObject* inner = engine.Instantiate("Inner", self.gameObject());
            journal.Add(inner != nullptr ? "a got inner" : "a got nothing");
        };
        AddProbe(o, "b");
        return o;
    });
    engine.Instantiate("Outer");
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "inner.Awake", "inner.OnEnable", "a got inner", "a.OnEnable",
                                            "b.Awake", "b.OnEnable"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Probe* spawner = MakeProbed("spawner");
    spawner->onUpdate = [this](Probe& self) {
        // Limited to the first update, so the second Step does not spawn another.
        if (self.updates == 1) AddProbe(engine.CreateObject("late"), "late");
    };
    Step();
    EXPECT_THAT(journal.Take(),
                ElementsAre("spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update", "late.Awake",
                            "late.OnEnable"));
    Step();
    // late.Start comes before spawner.Update, because the frame's Starts are done before its
    // Updates.
    EXPECT_THAT(journal.Take(), ElementsAre("late.Start", "spawner.Update", "late.Update"));
}

// The pass that runs Starts does not take in components added during it. The new one wakes at
// once, but its Start and first Update wait for the next frame, while its sibling steps in this
// one.
TEST_F(Lifecycle, ComponentAddedDuringStartStepsFromTheNextFrame) {
    Probe* p = MakeProbed("a");
    p->onStart = [this](Probe& self) { AddProbe(self.gameObject(), "b"); };
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "b.Awake", "b.OnEnable", "a.Update"));
    Step();
    EXPECT_THAT(journal.Take(), ElementsAre("b.Start", "a.Update", "b.Update"));
}

}  // namespace
