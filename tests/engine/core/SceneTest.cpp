// Scenes, templates and messages by name: what the game reaches through names and indexes.
#include "Probe.h"

#include "engine/platform/Log.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <thread>

using namespace coretest;
using engine::Engine;
using engine::GameObject;
using engine::Handle;
using engine::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives an engine through scene loads, template builds, named messages and phase hooks, and
// judges most results by the order of lines in a journal or list. Work asked for during a frame,
// such as a load or a destruction, is expected at that frame's end, so tests act, step once and
// then read what was written. This fixture registers three scenes, each building one probe, so the
// journal shows when a scene was built, woken and announced.
class Scenes : public CoreTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            engine.RegisterScene(i, "scene" + std::to_string(i), [this, i](Engine&) {
                // The probe's tag matches its object's name, so journal lines and Find use the
                // same "s0", "s1" or "s2".
                MakeProbed(std::string("s").append(std::to_string(i)));
                journal.Add("built " + std::to_string(i));
            });
        engine.sceneLoaded.Add([this](int index) { journal.Add("loaded " + std::to_string(index)); });
    }
};

TEST_F(Scenes, LoadSceneReplacesTheSceneAtTheFrameEndKeepingSurvivors) {
    // Outside a frame the load happens at once, so s0 can be found a few lines below without a
    // step.
    engine.LoadSceneImmediate(0);
    Probe* keeper = MakeProbed("keeper");
    keeper->gameObject()->DontDestroyOnLoad();
    MakeProbed("keeperChild", keeper->gameObject());
    // The handle turns false once its object is destroyed, which a raw pointer could not show.
    Handle<GameObject> old = engine.Find("s0");
    // This step runs the pending starts, and the Take after it drops the setup lines, leaving just
    // the next frame in the journal.
    Step();
    journal.Take();

    // The load is asked for in the middle of the updates. The handle is tested right after the
    // request, so a load that ran at once would write the "gone early" line.
    keeper->onUpdate = [this, old](Probe&) {
        engine.LoadScene(1);
        journal.Add(old ? "old scene still there" : "old scene gone early");
    };
    Step();
    EXPECT_THAT(journal.Take(),
                ElementsAre("s0.Update", "keeper.Update", "old scene still there", "keeperChild.Update",
                            "s0.OnDisable", "s0.OnDestroy",       // the old scene goes first,
                            "built 1", "s1.Awake", "s1.OnEnable",  // the new one wakes once built,
                            "loaded 1"));                          // then the notice; starts come next frame
    EXPECT_FALSE(old);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.activeSceneName(), "scene1");
    EXPECT_NE(engine.Find("keeper"), nullptr);
    EXPECT_NE(engine.Find("keeperChild"), nullptr) << "a survivor keeps its children";
    EXPECT_FALSE(engine.SceneLoadPending());
    // Without this the keeper would ask for scene 1 again in the next frame and add a reload to
    // the expected lines.
    keeper->onUpdate = nullptr;
    Step();
    // The start of s1 comes before the first update of the frame, although s1 is the newest object
    // and updates last.
    EXPECT_THAT(journal.Take(), ElementsAre("s1.Start", "keeper.Update", "keeperChild.Update", "s1.Update"));
}

TEST_F(Scenes, SceneBuiltInsideABuildScopeWakesAfterTheWholeTreeExists) {
    engine.RegisterScene(5, "tree", [this](Engine&) {
        Probe* a = MakeProbed("a");
        // The hook is set after the component was added, yet it still runs: waking is held back
        // until the build function returns. By then b exists, so a finds it from its own Awake.
        a->onAwake = [this](Probe&) { journal.Add(engine.Find("b") ? "a sees b" : "a is alone"); };
        MakeProbed("b");
    });
    engine.LoadSceneImmediate(5);
    // Objects wake one after the other, with Awake and OnEnable paired, rather than all the Awakes
    // coming first.
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a sees b", "a.OnEnable", "b.Awake", "b.OnEnable", "loaded 5"));
}

TEST_F(Scenes, TheLastLoadAskedForInAFrameWins) {
    engine.LoadSceneImmediate(0);
    Step();
    engine.LoadScene(1);
    engine.LoadScene(2);
    EXPECT_TRUE(engine.SceneLoadPending());
    Step();
    EXPECT_EQ(engine.activeSceneIndex(), 2);
    EXPECT_EQ(engine.Find("s1"), nullptr);
    const Lines lines = journal.Take();
    // Scene 1 must never have been built at all, not built and then replaced.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "built 1"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "loaded 2"), 1);
    // An immediate load outside a frame is newer than a load still waiting.
    engine.LoadScene(1);
    // The immediate load cancels the waiting one. If scene 1 were still queued, the step below
    // would load it and the active index would be 1.
    engine.LoadSceneImmediate(0);
    Step();
    EXPECT_EQ(engine.activeSceneIndex(), 0);
}

TEST_F(Scenes, SurvivalIsForRootObjects) {
    engine.LoadSceneImmediate(0);
    GameObject* holder = engine.CreateObject("holder");
    GameObject* inner = engine.CreateObject("inner", holder);
    LogCapture log;
    // The object has a parent, so the call only logs a line with its path, and inner is later
    // destroyed along with holder.
    inner->DontDestroyOnLoad();
    EXPECT_EQ(log.Count("holder/inner is not a root object; it survives scene loads only as a root"), 1);
    engine.LoadSceneImmediate(1);
    // Searching inactive objects too rules out an inner that lived on but was switched off.
    EXPECT_EQ(engine.FindIncludingInactive("inner"), nullptr);

    // The opposite order: keeper is marked while it is still a child and becomes a root before the
    // load. The mark is remembered and takes effect because keeper is a root when the scene is
    // replaced, while its former parent goes.
    GameObject* keeper = engine.CreateObject("keeper", engine.CreateObject("scene"));
    keeper->DontDestroyOnLoad();
    keeper->SetParent(nullptr, true);
    engine.LoadSceneImmediate(2);
    EXPECT_EQ(engine.Find("keeper"), keeper);
    EXPECT_EQ(engine.Find("scene"), nullptr);
}

TEST_F(Scenes, ImmediateLoadDuringAFrameWaitsForTheFrameEnd) {
    engine.LoadSceneImmediate(0);
    Probe* p = engine.Find("s0")->GetComponent<Probe>();
    Step();
    journal.Take();
    LogCapture log;
    // The same call that loads at once outside a frame is put off here, since the loop over the
    // updates is still running and would go on into destroyed objects.
    p->onUpdate = [this](Probe&) { engine.LoadSceneImmediate(1); };
    MakeProbed("after");  // steps after s0 in the same loop: must not meet a freed scene
    Step();
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(log.Count("scene 1 asked to load immediately during a frame; it loads at the frame's end"), 1);
    const Lines lines = journal.Take();
    // The update of "after" shows that the loop finished its round before the old scene was torn
    // down.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "after.Update"), lines.end());
}

TEST_F(Scenes, UnknownSceneIsRefusedWithOneLine) {
    engine.LoadSceneImmediate(0);
    LogCapture log;
    engine.LoadScene(9);
    engine.LoadSceneImmediate(9);
    Step();
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_NE(engine.Find("s0"), nullptr);
    // One line for each of the two calls. The step in between adds none, so a refused load leaves
    // nothing queued to fail later.
    EXPECT_EQ(log.Count("no scene with index 9"), 2);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// --- templates -------------------------------------------------------------------------------------------

TEST_F(CoreTest, TemplatesBuildNamedTreesUnderAParent) {
    // The builder receives the parent and must attach its root there itself; the root it returns
    // is what Instantiate hands back.
    engine.RegisterTemplate("Tile", [](Engine& e, GameObject* parent) {
        GameObject* o = e.CreateObject("Tile", parent);
        e.CreateObject("Picture", o);
        return o;
    });
    GameObject* board = engine.CreateObject("Board");
    EXPECT_TRUE(engine.HasTemplate("Tile"));
    GameObject* t1 = engine.Instantiate("Tile", board);
    GameObject* t2 = engine.Instantiate("Tile", board);
    ASSERT_NE(t1, nullptr);
    EXPECT_NE(t1, t2) << "each call builds a new tree";
    EXPECT_EQ(t1->parent(), board);
    EXPECT_EQ(board->ChildCount(), 2);
    EXPECT_NE(t2->FindChild("Picture"), nullptr);

    LogCapture log;
    // An unknown name gives null and one error line, and the child count below shows that nothing
    // was attached to the board.
    EXPECT_EQ(engine.Instantiate("Nope", board), nullptr);
    EXPECT_FALSE(engine.HasTemplate("Nope"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no template named Nope"));
    EXPECT_EQ(board->ChildCount(), 2);
}

// --- messages --------------------------------------------------------------------------------------------

class Answering : public engine::Component {
public:
    Answering(std::vector<std::string>& got, std::string tag) : got_(got) {
        // The tag is captured by value because the constructor's parameter is gone by the time a
        // message arrives. The handler also holds this, so it must not be called after the
        // component is destroyed.
        AnswerMessage("ShowPrivacyPolicy", [this, tag](const std::string& arg) { got_.push_back(tag + ":" + arg); });
    }

private:
    std::vector<std::string>& got_;
};

class Messages : public CoreTest {
protected:
    void SetUp() override {
        GameObject* sdk = engine.CreateObject("SDKManager");
        // The order of adding matters: the tests expect "first" to answer before "second", with a
        // component between them that does not answer.
        sdk->AddComponent<Answering>(got, "first");
        AddProbe(sdk, "silent");  // answers nothing
        sdk->AddComponent<Answering>(got, "second");
    }
    std::vector<std::string> got;
};

TEST_F(Messages, SendMessageReachesEveryComponentAnsweringIt) {
    // A sent message is handled before the call returns, and the result tells whether any
    // component answered.
    EXPECT_TRUE(engine.SendMessage("SDKManager", "ShowPrivacyPolicy", "x"));
    EXPECT_THAT(got, ElementsAre("first:x", "second:x"));
    struct Case {
        const char* object;
        const char* method;
    };
    // Two ways to miss: a known object without such a method, and an unknown object with a method
    // that exists elsewhere.
    for (const Case& c : {Case{"SDKManager", "Unknown"}, Case{"Nobody", "ShowPrivacyPolicy"}})
        EXPECT_FALSE(engine.SendMessage(c.object, c.method, "y")) << c.object << "." << c.method;
    engine.Find("SDKManager")->SetActive(false);
    EXPECT_FALSE(engine.SendMessage("SDKManager", "ShowPrivacyPolicy")) << "an inactive object is not found";
    EXPECT_THAT(got, ElementsAre("first:x", "second:x"));
}

TEST_F(Messages, PostedMessagesArriveInOrderAtTheStartOfTheNextFrame) {
    Probe* reader = MakeProbed("reader");
    size_t seenInUpdate = 0;
    reader->onUpdate = [&](Probe&) { seenInUpdate = got.size(); };
    constexpr int kCount = 200;
    // The posts come from another thread, as a host's callbacks may. It is joined before the step,
    // so all 200 messages are queued by then and the counts below do not depend on timing.
    std::thread host([this] {
        for (int i = 0; i < kCount; ++i) engine.PostMessage("SDKManager", "ShowPrivacyPolicy", std::to_string(i));
    });
    host.join();
    EXPECT_TRUE(got.empty()) << "nothing is delivered off the main thread";
    // A waiting message asks for a frame at once; otherwise an idle window could leave it
    // undelivered.
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0);
    Step();
    // Two components answer each message, so 200 posts give 400 lines.
    ASSERT_EQ(got.size(), 2u * kCount);
    EXPECT_EQ(seenInUpdate, got.size()) << "delivered before the per-frame steps";
    for (int i = 0; i < kCount; ++i) {
        // Message i fills places 2i and 2i + 1: message 3 is found at 6 and 7. Both answers to one
        // message come before the next message is delivered.
        EXPECT_EQ(got[2 * i], "first:" + std::to_string(i));
        EXPECT_EQ(got[2 * i + 1], "second:" + std::to_string(i));
    }
}

TEST_F(Messages, AMessageHandledDuringDeliveryThatPostsMoreWaitsAFrame) {
    GameObject* relay = engine.CreateObject("Relay");
    struct Relay : engine::Component {
        explicit Relay(Engine& e) {
            // The engine is captured by reference, which holds because it owns this component and
            // outlives it.
            AnswerMessage("Ping", [&e](const std::string&) { e.PostMessage("SDKManager", "ShowPrivacyPolicy", "later"); });
        }
    };
    relay->AddComponent<Relay>(engine);
    engine.PostMessage("Relay", "Ping", "");
    Step();
    // Ping was delivered in this step, but the message it posted was not. Were new posts taken
    // into the same delivery, a handler that posts to itself would never let the frame end.
    EXPECT_TRUE(got.empty());
    Step();
    EXPECT_THAT(got, ElementsAre("first:later", "second:later"));
}

TEST_F(Messages, UnreceivedPostIsLoggedOncePerObjectAndMethod) {
    LogCapture log;
    // The same object and method three times gives one line, while the other object below gets a
    // line of its own.
    for (int i = 0; i < 3; ++i) engine.PostMessage("Nobody", "Ping", "");
    engine.PostMessage("SDKManager", "Ping", "");
    Step();
    Step();
    // A post in a later frame is still silent: the record of reported pairs lasts as long as the
    // engine, not one frame.
    engine.PostMessage("Nobody", "Ping", "");
    Step();
    EXPECT_EQ(log.Count("message Ping for object Nobody has no receiver"), 1);
    EXPECT_EQ(log.Count("message Ping for object SDKManager has no receiver"), 1);

    // A second engine starts with a clean record: each run reports its own faults.
    engine::Engine other;
    other.PostMessage("Nobody", "Ping", "");
    other.Step(1.0 / 60);
    // The capture gathers the lines of both engines, so the count goes from 1 to 2.
    EXPECT_EQ(log.Count("message Ping for object Nobody has no receiver"), 2);
}

}  // namespace

namespace {

TEST(PhaseHooks, HookAddingHooksToItsOwnPhaseKeepsRunning) {
    // A service made lazily inside a hook registers its own hooks while the list runs. The running hook
    // is small enough to sit inside its list's storage, so a list that moved would free it under itself
    // (a use after free under ASan).
    struct State {
        Engine engine;
        std::vector<std::string> ran;
        bool added = false;
    } state;
    State* s = &state;
    state.engine.AddPhaseHook(engine::Phase::Routines, [s] {
        // Without the flag, a further run of this hook would add another 64.
        if (!s->added) {
            s->added = true;
            for (int i = 0; i < 64; ++i) s->engine.AddPhaseHook(engine::Phase::Routines, [s] { s->ran.push_back("new"); });
        }
        s->ran.push_back("first");
    });
    state.engine.Step(1.0 / 60);
    // The first hook plus the 64 it added.
    ASSERT_EQ(state.ran.size(), 65u);
    // "first" is written after the 64 hooks were added and still leads the list, since they run
    // once the current hook has returned.
    EXPECT_EQ(state.ran[0], "first");
    EXPECT_EQ(state.ran[1], "new") << "hooks added during a phase join the same run";
}

TEST(PhaseHooks, PhasesRunInFrameOrderAroundTheComponentSteps) {
    Engine engine;
    Journal journal;
    // The phases are listed out of frame order on purpose, so the order checked below must come
    // from the phase and not from the order of registration.
    const std::pair<engine::Phase, const char*> phases[] = {
        {engine::Phase::EndOfFrame, "end"},   {engine::Phase::Render, "render"},
        {engine::Phase::LateUpdate, "late"},  {engine::Phase::Tweens, "tweens"},
        {engine::Phase::Routines, "routines"}, {engine::Phase::Input, "input"},
    };
    // The tag is copied under its own name because a structured binding cannot be captured
    // directly before C++20.
    for (const auto& [phase, tag] : phases) engine.AddPhaseHook(phase, [&journal, tag = tag] { journal.Add(tag); });
    Probe* p = engine.CreateObject("p")->AddComponent<Probe>(journal, "p");
    engine.RegisterScene(0, "next", [](Engine&) {});
    engine.sceneLoaded.Add([&](int) { journal.Add("loaded"); });
    p->onDestroy = [&](Probe&) { journal.Add("destroyed"); };
    // Both requests are made in the update and neither cuts the frame short: the later phases
    // still run, then the object is destroyed, then the scene is loaded.
    p->onUpdate = [&](Probe& self) {
        engine.Destroy(self.gameObject());
        engine.LoadScene(0);
    };
    // Drops the Awake and OnEnable lines written when the probe was added.
    journal.Take();
    engine.Step(1.0 / 60);
    // "destroyed" follows "p.OnDestroy" because a probe writes its line before it runs the test's
    // action.
    EXPECT_THAT(journal.Take(), ElementsAre("input", "p.Start", "p.Update", "routines", "tweens", "late", "render",
                                            "end", "p.OnDisable", "p.OnDestroy", "destroyed", "loaded"));
}

}  // namespace
