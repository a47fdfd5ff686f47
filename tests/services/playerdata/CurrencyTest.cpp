// Gem balance: default, credit and debit rules, events, refusals and the flush after every write.
#include "PlayerDataFixture.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "services/playerdata/CurrencyBallance.h"
#include "services/playerdata/PrefKeys.h"

#include <limits>
#include <vector>

using engine::PlayerPrefs;

namespace {

// Checks the gem balance through CurrencyController while looking at three side effects: the
// events raised, the text stored under "coins", and what has reached the settings file. SetUp
// subscribes to both balance events and appends each one to a shared list, so a test can compare
// kind, amount and order in one step. The last tests put a CurrencyBallance label into an engine
// and drive it with the same credits and debits.
class CurrencyTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        CurrencyController::onBalanceChanged.Add([this] { events.push_back("changed"); });
        CurrencyController::onBallanceIncreased.Add([this](int v) { events.push_back("increased " + std::to_string(v)); });
    }
    // Grows over the whole test, so tests that change the balance during preparation clear it
    // before the part they check.
    std::vector<std::string> events;
};

// The 10 is a default given on reading; the key stays absent until something is written.
TEST_F(CurrencyTest, FreshInstallHasTenGems) {
    EXPECT_EQ(PrefKeys::CURRENCY, std::string("coins"));
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

// The increase event carries the amount credited, 15, and not the new balance of 25.
TEST_F(CurrencyTest, CreditAddsAndRaisesBothEventsInOrder) {
    CurrencyController::CreditBalance(15);
    EXPECT_EQ(CurrencyController::GetBalance(), 25);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "increased 15"}));
    // The balance is enciphered, never the readable number.
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "ZpcMlb/55fwQMd1FXFh45A==");
}

// A debit succeeds when the balance covers it, down to exactly zero: 10 - 10 leaves 0, while 10 -
// 11 is refused and leaves 10. A debit of 0 counts as a success and still raises the change event.
// The largest int must be refused like any other amount that is too big.
TEST_F(CurrencyTest, DebitRules) {
    struct Case {
        int balance, debit;
        bool ok;
        int after;
    };
    for (const Case& c : {Case{10, 5, true, 5}, Case{10, 10, true, 0}, Case{10, 11, false, 10}, Case{0, 1, false, 0},
                          Case{7, 0, true, 7}, Case{10, std::numeric_limits<int>::max(), false, 10}}) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.debit));
        ASSERT_TRUE(CurrencyController::SetBalance(c.balance));
        // Drops what the previous case's debit recorded, so the list holds this debit's events
        // alone.
        events.clear();
        EXPECT_EQ(CurrencyController::DebitBalance(c.debit), c.ok);
        EXPECT_EQ(CurrencyController::GetBalance(), c.after);
        EXPECT_EQ(events, c.ok ? std::vector<std::string>{"changed"} : std::vector<std::string>{});
    }
}

// Setting is silent, unlike crediting and debiting, so a listener such as the label is not told of
// it.
TEST_F(CurrencyTest, SetBalanceRaisesNothing) {
    CurrencyController::SetBalance(99);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(CurrencyController::GetBalance(), 99);
}

TEST_F(CurrencyTest, NegativeAmountsAreRefused) {
    CurrencyController::SetBalance(10);
    events.clear();
    engine::LogCapture log;
    EXPECT_FALSE(CurrencyController::SetBalance(-1));
    EXPECT_FALSE(CurrencyController::DebitBalance(-5)) << "a negative debit would credit";
    CurrencyController::CreditBalance(-20);
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_TRUE(events.empty());
    // One log line for each refusal: the set, the debit and the credit.
    EXPECT_EQ(log.Lines().size(), 3u);
}

// From 5 below the largest int, adding 100 would overflow; the balance stops at the limit instead
// of wrapping to a negative number.
TEST_F(CurrencyTest, CreditStopsAtTheLargestBalance) {
    CurrencyController::SetBalance(std::numeric_limits<int>::max() - 5);
    CurrencyController::CreditBalance(100);
    EXPECT_EQ(CurrencyController::GetBalance(), std::numeric_limits<int>::max());
}

TEST_F(CurrencyTest, AStoredNegativeBalanceCountsAsZero) {
    // Written through the encrypted store directly, because SetBalance refuses negative values.
    // The text deciphers properly, so this is a readable value out of range and gives 0, not the
    // default of 10.
    CPlayerPrefs::SetInt("coins", -30);
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_FALSE(CurrencyController::DebitBalance(1));
}

// Text that cannot be deciphered counts as no value and gives the default, and the read leaves it
// in place.
TEST_F(CurrencyTest, DamagedBalanceReadsAsDefaultWithoutOverwriting) {
    PlayerPrefs::SetString("coins", "garbage!");
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "garbage!");
}

// Every balance write reaches the file at once, while other settings wait for the next flush.
TEST_F(CurrencyTest, EveryBalanceWriteIsFlushed) {
    // Left pending on purpose: it can reach the file here only through the flush that the credit
    // triggers.
    PlayerPrefs::SetInt("currentLevel", 4);
    CurrencyController::CreditBalance(15);
    auto disk = OnDisk("coins");
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->first, "ZpcMlb/55fwQMd1FXFh45A==");
    EXPECT_EQ(disk->second, "text");
    EXPECT_TRUE(OnDisk("currentLevel")) << "the flush writes every pending change";

    PlayerPrefs::SetInt("currentWorld", 2);
    // The balance is 10 + 15 = 25, so this debit empties it.
    ASSERT_TRUE(CurrencyController::DebitBalance(25));
    EXPECT_EQ(OnDisk("coins")->first, PlayerPrefs::GetString("coins"));
    EXPECT_TRUE(OnDisk("currentWorld"));

    PlayerPrefs::SetInt("currentWorld", 3);
    // With a balance of 0 the debit is refused and nothing is flushed, so the file still holds
    // world 2 while memory holds 3.
    EXPECT_FALSE(CurrencyController::DebitBalance(1));
    EXPECT_EQ(OnDisk("currentWorld")->first, "2") << "a refused debit writes nothing";

    Restart();
    // A stored 0 must be told apart from a missing key, which would read as 10.
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
}

TEST_F(CurrencyTest, SubscriptionsEndWithTheirOwner) {
    events.clear();
    int calls = 0;
    {
        // The subscription is tied to this object, so the credit inside the block is counted and
        // the one after it is not.
        engine::Lifetime owner;
        CurrencyController::onBalanceChanged.Add(owner, [&] { ++calls; });
        CurrencyController::CreditBalance(1);
    }
    CurrencyController::CreditBalance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(CurrencyTest, BalanceLabelFollowsEveryChangeUntilDestroyed) {
    engine::Engine engine;
    engine::Text* text = nullptr;
    engine::GameObject* label = nullptr;
    {
        engine::Engine::BuildScope scope(engine);
        label = engine.CreateObject("Balance");
        text = label->AddComponent<engine::Text>();
        label->AddComponent<CurrencyBallance>();
    }
    // The label shows the balance after one step, before any event has been raised.
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(text->text(), "10");
    // From here the text follows the events at once, with no step in between: 10 + 5 = 15, then 15
    // - 15 = 0.
    CurrencyController::CreditBalance(5);
    EXPECT_EQ(text->text(), "15");
    CurrencyController::DebitBalance(15);
    EXPECT_EQ(text->text(), "0");
    engine.Destroy(label);
    engine.Step(1.0 / 60.0);
    CurrencyController::CreditBalance(1);  // must not touch the destroyed label
    EXPECT_EQ(CurrencyController::GetBalance(), 1);
}

TEST_F(CurrencyTest, BalanceLabelWithoutATextSaysSo) {
    engine::Engine engine;
    engine::LogCapture log;
    engine.CreateObject("Bare")->AddComponent<CurrencyBallance>();
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Gem balance label on \"Bare\" has no text to write into"));
    // Nothing is expected afterwards: the test passes if a balance change with a textless label
    // present does not crash.
    CurrencyController::CreditBalance(1);
}

}  // namespace
