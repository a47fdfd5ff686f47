// Multicast events: subscriptions, owners that die, and changes made while the event is being raised.
#include "Probe.h"

#include <gmock/gmock.h>

#include <memory>

using namespace coretest;
using engine::Event;
using engine::GameObject;
using ::testing::ElementsAre;

namespace {

// Add returns a number that identifies the subscription, and Remove takes that number back.
TEST(Events, AddRemoveInvokePassesArgumentsInSubscriptionOrder) {
    Event<int, const std::string&> e;
    std::vector<std::string> got;
    const int first = e.Add([&](int n, const std::string& s) { got.push_back(std::string("a").append(std::to_string(n)).append(s)); });
    e.Add([&](int n, const std::string& s) { got.push_back(std::string("b").append(std::to_string(n)).append(s)); });
    e.Invoke(1, "x");
    e.Remove(first);
    e.Remove(12345);  // not a subscription: no effect
    // Calling the event like a function raises it just as Invoke does. Only the second subscriber
    // is left, so this adds "b2y" alone.
    e(2, "y");
    EXPECT_THAT(got, ElementsAre("a1x", "b1x", "b2y"));
    EXPECT_FALSE(e.Empty());
    e.Clear();
    EXPECT_TRUE(e.Empty());
    e.Invoke(3, "z");
    EXPECT_EQ(got.size(), 3u);
}

// A subscription may name an object or a component as its owner and falls silent once that owner
// is dead. One without an owner goes on, hence 2 calls against 1.
TEST_F(CoreTest, SubscriptionOfADeadObjectIsSkipped) {
    Event<> e;
    int objectCalls = 0, componentCalls = 0, freeCalls = 0;
    GameObject* o = engine.CreateObject("subscriber");
    // The component's object stays alive, so it is the death of the component alone that ends this
    // subscription.
    Probe* p = AddProbe(engine.CreateObject("other"), "p");
    e.Add(o, [&] { ++objectCalls; });
    e.Add(p, [&] { ++componentCalls; });
    e.Add([&] { ++freeCalls; });
    e.Invoke();
    engine.Destroy(o);
    engine.Destroy(p);
    Step();
    e.Invoke();
    EXPECT_EQ(objectCalls, 1);
    EXPECT_EQ(componentCalls, 1);
    EXPECT_EQ(freeCalls, 2);
}

TEST_F(CoreTest, DeadSubscriptionsAreReleasedEvenWhenTheEventIsNeverRaised) {
    // A long-lived event that scenes subscribe to and rarely raise must not keep each scene's captures.
    Event<> e;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    GameObject* o = engine.CreateObject("scene object");
    e.Add(o, [token] {});
    // From here the captured copy in the subscription is the sole owner, so the weak pointer
    // expires exactly when the event drops that callback.
    token.reset();
    engine.Destroy(o);
    Step();
    // The event is never invoked here, so the clearing out has to happen within these additions.
    for (int i = 0; i < 64; ++i) e.Add([] {});
    EXPECT_TRUE(watch.expired());
}

TEST(Events, ChangesDuringInvokeAreSafe) {
    Event<> e;
    std::vector<std::string> got;
    // Captured by reference, since a subscription's number is known only after Add has returned.
    int self = 0, later = 0;
    self = e.Add([&] {
        got.push_back("self");
        e.Remove(self);
        e.Remove(later);
        e.Add([&] { got.push_back("added"); });
    });
    later = e.Add([&] { got.push_back("later"); });
    e.Add([&] { got.push_back("last"); });
    e.Invoke();
    EXPECT_THAT(got, ElementsAre("self", "last")) << "removed ones stop at once; added ones wait";
    got.clear();
    e.Invoke();
    EXPECT_THAT(got, ElementsAre("last", "added"));
}

// The outer raise logs 0 and starts the inner one, which logs 1 and then 11. The second callback
// has removed itself by the time the outer raise reaches it, so 10 is never logged.
TEST(Events, RaisingAgainFromACallbackRunsEveryoneOnceMore) {
    Event<int> e;
    std::vector<int> got;
    e.Add([&](int depth) {
        got.push_back(depth);
        if (depth == 0) e.Invoke(1);
    });
    int doomed = 0;
    doomed = e.Add([&](int depth) {
        got.push_back(10 + depth);
        e.Remove(doomed);  // removed inside the inner raise; the outer must not run it again
    });
    e.Invoke(0);
    EXPECT_THAT(got, ElementsAre(0, 1, 11));
}

}  // namespace
