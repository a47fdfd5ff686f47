// The achievement store: record text, parsing, stored progress, steps and rewards.
#include "MetaFixture.h"
#include "support/SavePoints.h"
#include "services/achievements/Achievements.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Tarnwick::Achievement;
using Tarnwick::Achievements;

namespace {

// Numbers and flags are written as quoted text, the form in which the store writes its own
// records. The id is pasted in without escaping, so it must not contain a quote. The reward is
// fixed at 7 gems, and tests below count on it.
std::string Def(const std::string& id, int total, const std::string& type = "level_complete") {
    return R"({"id":")" + id + R"(", "description":"desc )" + id + R"(", "icon":"i", "isUnlocked":"false", "type":")" +
           type + R"(", "currentStep":"0", "totalStep":")" + std::to_string(total) +
           R"(", "reward_type":"gem", "reward_number":"7", "isRewardReceived":"false"})";
}

// The separator goes before every record but the first, so one record gets no comma and an empty
// list gives a valid "[]".
std::string Defs(const std::vector<std::string>& records) {
    std::string out = "[";
    for (size_t i = 0; i < records.size(); ++i) out += (i ? ", " : "") + records[i];
    return out + "]";
}

class AchievementsTest : public MetaTest {
protected:
    // Four achievements of 5 steps each, a to d.
    void LoadFour() { store.Load(Defs({Def("a", 5), Def("b", 5), Def("c", 5), Def("d", 5)})); }
    // Starts empty. Each test loads its own definitions, since some have to write stored records
    // before the load.
    Achievements store;
};

TEST(AchievementRecord, WrittenOnOneLineWithEveryValueAString) {
    Achievement a;
    a.id = "win_10";
    // Quotes inside the text test the escaping. Written bare they would end the value early, and
    // the record could not be read back.
    a.description = "完成10个\"关卡\"";
    a.icon = "cup";
    a.isUnlocked = true;
    a.type = "level_complete";
    a.currentStep = 10;
    a.totalStep = 10;
    a.reward = {"gem", 15, false};
    // Key order and spacing are part of the expectation, because the record is compared as plain
    // text and not as parsed JSON.
    EXPECT_EQ(Achievements::ToRecord(a),
              R"({"id":"win_10", "description":"完成10个\"关卡\"", "icon":"cup", "isUnlocked":"true", )"
              R"("type":"level_complete", "currentStep":"10", "totalStep":"10", "reward_type":"gem", )"
              R"("reward_number":"15", "isRewardReceived":"false"})");
    // The view points into a temporary string that dies at the end of this statement. The
    // achievement read from it must own copies of its texts, as the checks below still use them.
    const auto back = Achievements::ParseAchievement(std::string_view(Achievements::ToRecord(a)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->description, a.description);
    EXPECT_EQ(back->currentStep, 10);
    EXPECT_TRUE(back->isUnlocked);
}

TEST(AchievementRecord, MissingKeysTakeTheirDefaults) {
    const auto a = Achievements::ParseAchievement(std::string_view(R"({"id":"x"})"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, "x");
    EXPECT_EQ(a->description, "");
    // The one default that is neither zero nor empty. With one step needed, an achievement that
    // states no count is completed by its first advance.
    EXPECT_EQ(a->totalStep, 1);
    EXPECT_EQ(a->currentStep, 0);
    EXPECT_EQ(a->reward.number, 0);
    EXPECT_FALSE(a->isUnlocked);
    EXPECT_FALSE(a->reward.received);
}

TEST(AchievementRecord, NumbersAreReadByTheirText) {
    struct Case {
        const char* value;  // as it stands in the record, quoted or bare
        int expected;
    };
    // The whole text has to be an integer once outer spaces are removed; a leading plus is
    // allowed. Anything else gives 0 and not a partial value: "7x" is not 7 and 3.5 is not 3.
    // 99999999999 does not fit a 32-bit int and also gives 0 instead of wrapping or stopping at
    // the maximum.
    const Case cases[] = {{R"("12")", 12}, {"12", 12},  {R"("-4")", -4},        {R"(" 8 ")", 8}, {R"("+3")", 3},
                          {R"("3.5")", 0}, {"3.5", 0},  {R"("abc")", 0},        {R"("")", 0},    {R"("7x")", 0},
                          {"true", 0},     {"null", 0}, {R"("99999999999")", 0}};
    for (const auto& c : cases) {
        // The value is pasted in as it stands, so the quotes in the table decide whether the
        // parser meets a JSON string or a bare literal.
        const auto a =
            Achievements::ParseAchievement(std::string_view(std::string(R"({"totalStep":)") + c.value + "}"));
        ASSERT_TRUE(a) << c.value;
        EXPECT_EQ(a->totalStep, c.expected) << c.value;
    }
}

TEST(AchievementRecord, FlagsAreReadByTheirText) {
    struct Case {
        const char* value;
        bool expected;
    };
    // False is the narrow side: the word false in any letter case, an empty text and null.
    // Everything else here counts as true, including "0" and "yes".
    const Case cases[] = {{R"("true")", true},   {R"("TRUE")", true}, {R"("False")", false},
                          {R"("false")", false}, {"true", true},      {"false", false},
                          {R"("yes")", true},    {R"("0")", true},    {R"("")", false},
                          {"null", false},       {"1", true}};
    for (const auto& c : cases) {
        const auto a =
            Achievements::ParseAchievement(std::string_view(std::string(R"({"isUnlocked":)") + c.value + "}"));
        ASSERT_TRUE(a) << c.value;
        EXPECT_EQ(a->isUnlocked, c.expected) << c.value;
    }
}

TEST(AchievementRecord, TextThatIsNoObjectIsRefusedWithOneLine) {
    engine::LogCapture log;
    // The first text is valid JSON but an array, the second is cut off. Both end in the same
    // message, and a count of 2 means one line for each.
    EXPECT_FALSE(Achievements::ParseAchievement(std::string_view("[1, 2]")));
    EXPECT_FALSE(Achievements::ParseAchievement(std::string_view("{\"id\":")));
    EXPECT_EQ(LogCount(log, engine::LogLevel::Error, "not a JSON object"), 2);
}

TEST_F(AchievementsTest, LoadKeepsDefinitionOrderAndDefaults) {
    store.Load(R"([{"id":"one"}, {"id":"two", "totalStep":4, "currentStep":"2"}])");
    ASSERT_EQ(store.achievements.size(), 2u);
    EXPECT_EQ(store.achievements[0].id, "one");
    EXPECT_EQ(store.achievements[0].totalStep, 1);
    EXPECT_EQ(store.achievements[1].totalStep, 4);
    EXPECT_EQ(store.achievements[1].currentStep, 2);
    // The index is an output: the position in the list when the id is found, -1 when it is not.
    // Code that uses it has to check for that first.
    int index = 0;
    // The result points into the store's own vector, so it must not be kept across a later Load,
    // which replaces the contents.
    EXPECT_EQ(store.GetAchievement("two", index), &store.achievements[1]);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store.GetAchievement("three", index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(AchievementsTest, MalformedDefinitionsLoseNothing) {
    LoadFour();
    // Gives "a" a stored record, so the test can tell that a failed load leaves both the list in
    // memory and the saved progress alone.
    store.Increasement("a", 2);
    const std::string stored = CPlayerPrefs::GetString("achievement_a");
    engine::LogCapture log;
    // The text has to be parsed in full before the old list is given up; clearing first would
    // leave the store empty here.
    store.Load("[{\"id\":\"a\"");  // cut off
    EXPECT_EQ(LogCount(log, engine::LogLevel::Error, "not a JSON array"), 1);
    EXPECT_EQ(store.achievements.size(), 4u);
    EXPECT_EQ(CPlayerPrefs::GetString("achievement_a"), stored);

    log.Clear();
    // Here the array itself is sound, so the load goes ahead. The two entries that are no objects
    // are skipped with a warning each, and the two good ones replace the earlier four.
    store.Load(R"([{"id":"a"}, 5, "x", {"id":"b"}])");
    EXPECT_EQ(LogCount(log, engine::LogLevel::Warning, "is not a JSON object"), 2);
    ASSERT_EQ(store.achievements.size(), 2u);
    EXPECT_EQ(store.achievements[1].id, "b");
}

TEST_F(AchievementsTest, LoadFileReadsATextAsset) {
    engine::LogCapture log;
    store.LoadFile("achievements");
    EXPECT_FALSE(store.achievements.empty());
    EXPECT_EQ(log.Lines().size(), 0u);
    // A missing asset is reported, and the definitions loaded just before stay in use.
    store.LoadFile("no_such_definitions");
    EXPECT_EQ(LogCount(log, engine::LogLevel::Error, "no definitions"), 1);
    EXPECT_FALSE(store.achievements.empty());
}

TEST_F(AchievementsTest, UpdateDataOverlaysOnlyTheProgress) {
    // Each field differs from the definition, so every check below shows which side won: step,
    // unlocked and received come from the record, everything else from the definition.
    CPlayerPrefs::SetString("achievement_b",
                            R"({"id":"b", "description":"old", "icon":"old", "isUnlocked":"true", "type":"old", )"
                            R"("currentStep":"3", "totalStep":"9", "reward_type":"old", "reward_number":"99", )"
                            R"("isRewardReceived":"true"})");
    // The definitions come first, since UpdateData looks up a stored record for the achievements
    // already in the list.
    LoadFour();
    store.UpdateData();
    const Achievement& b = store.achievements[1];
    EXPECT_EQ(b.currentStep, 3);
    // The definition's 5 and not the stored 9, so a changed step count also reaches players who
    // have saved progress.
    EXPECT_EQ(b.totalStep, 5);
    EXPECT_TRUE(b.isUnlocked);
    EXPECT_TRUE(b.reward.received);
    EXPECT_EQ(b.description, "desc b");
    EXPECT_EQ(b.type, "level_complete");
    EXPECT_EQ(b.reward.type, "gem");
    EXPECT_EQ(b.reward.number, 7);
    // Nothing was ever stored for "a". A missing record leaves the start state and is not treated
    // like an unreadable one.
    EXPECT_EQ(store.achievements[0].currentStep, 0);
}

// A stored record only exists once its achievement was advanced, and it may be one that was completed
// and paid: one that cannot be read counts as complete with its reward received, so the reward is not
// paid a second time. Its stored value is set aside once and the record rewritten so.
TEST_F(AchievementsTest, AnUnreadableStoredRecordCountsAsReceived) {
    // A completed and paid record in the exact form the store writes, used by the two cases that
    // spoil a good record.
    const std::string intact = Achievements::ToRecord({"a", "", "", true, "", 5, 5, {"gem", 7, true}});
    const struct {
        const char* name;
        // Each case leaves its own kind of damage under the same key. CPlayerPrefs enciphers what
        // it stores and engine::PlayerPrefs stores the text as it is, so the choice between them
        // decides at which stage the reading fails.
        std::function<void()> store;
    } cases[] = {
        {"deciphers to no JSON", [] { CPlayerPrefs::SetString("achievement_a", "not json"); }},
        {"deciphers to nothing", [] { CPlayerPrefs::SetString("achievement_a", ""); }},
        {"a JSON array", [] { CPlayerPrefs::SetString("achievement_a", "[]"); }},
        {"edited Base64",
         [&] {
             // Stored properly first, then fetched in its enciphered form, so the damage is done
             // to the stored text and not to the record inside.
             CPlayerPrefs::SetString("achievement_a", intact);
             std::string stored = engine::PlayerPrefs::GetString("achievement_a");
             // An A becomes a B and any other character an A. The text is thus changed in every
             // case but still consists of Base64 letters.
             stored[stored.size() / 2] = stored[stored.size() / 2] == 'A' ? 'B' : 'A';
             engine::PlayerPrefs::SetString("achievement_a", stored);
         }},
        {"the record in the clear", [&] { engine::PlayerPrefs::SetString("achievement_a", intact); }},
        {"an integer in the clear", [] { engine::PlayerPrefs::SetInt("achievement_a", 1); }},
        {"no received flag",
         [] { CPlayerPrefs::SetString("achievement_a", R"({"id":"a", "isUnlocked":"true", "currentStep":"5"})"); }},
        {"a received flag no save writes",
         [] {
             // The general flag rule would take "tru" as true. For a stored record the flag must
             // be one of the two words, otherwise the whole record counts as unreadable.
             CPlayerPrefs::SetString("achievement_a",
                                     R"({"id":"a", "isUnlocked":"true", "currentStep":"5", "isRewardReceived":"tru"})");
         }},
        {"no step",
         [] { CPlayerPrefs::SetString("achievement_a", R"({"id":"a", "isUnlocked":"false", "isRewardReceived":"false"})"); }},
        {"a step that is no number",
         [] {
             // The general number rule would read "2x" as 0 and so lose the progress without a
             // word. In a stored record it makes the record unreadable, and the achievement ends
             // up complete.
             CPlayerPrefs::SetString("achievement_a",
                                     R"({"id":"a", "isUnlocked":"false", "currentStep":"2x", "isRewardReceived":"false"})");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the copy set aside by the previous case would still be there and be counted
        // again.
        engine::PlayerPrefs::DeleteAll();
        c.store();
        Restart();  // read from the file
        // The stored value as the file holds it, taken before UpdateData rewrites the record. The
        // copy set aside is compared with it further down.
        const savepoints::Snapshot before = savepoints::ReadFile(dir_ / "settings.db");
        ASSERT_EQ(before.count("achievement_a"), 1u);
        LoadFour();
        engine::LogCapture log;
        store.UpdateData();
        const Achievement& a = store.achievements[0];
        EXPECT_TRUE(a.isUnlocked);
        // Complete means the definition's own step count, here 5, because the record offers no
        // number that can be relied on.
        EXPECT_EQ(a.currentStep, 5);
        EXPECT_TRUE(a.reward.received);
        EXPECT_EQ(LogCount(log, engine::LogLevel::Error, "the stored record of \"a\" cannot be read"), 1);
        EXPECT_FALSE(store.achievements[1].reward.received) << "the others keep their start state";

        // Set aside once, exactly as stored, and saved with the rewritten record.
        const savepoints::Snapshot after = savepoints::ReadFile(dir_ / "settings.db");
        std::vector<std::string> aside;
        for (const auto& [key, value] : after)
            if (key.starts_with("achievement_a.unreadable-")) {
                aside.push_back(key);
                // Compared in stored form, still enciphered. A copy made from the deciphered text
                // would already have lost what could not be deciphered.
                EXPECT_EQ(value, before.at("achievement_a"));
            }
        EXPECT_EQ(aside.size(), 1u);
        // The rewritten record has to be readable, otherwise every start would set another copy
        // aside.
        const auto reread = store.GetAchievementFromPref("a");
        ASSERT_TRUE(reread);
        EXPECT_TRUE(reread->reward.received);

        // The next run reads the rewritten record: nothing is said and nothing more set aside.
        Restart();
        LoadFour();
        log.Clear();
        store.UpdateData();
        EXPECT_TRUE(store.achievements[0].reward.received);
        EXPECT_TRUE(log.Lines().empty());
        // The same number of keys as before: a second copy would make it one more.
        EXPECT_EQ(savepoints::ReadFile(dir_ / "settings.db").size(), after.size());
    }
    // A key that was never stored gives no achievement at all, and this call does not write a
    // record for it.
    EXPECT_FALSE(store.GetAchievementFromPref("never_stored"));
}

// Records that read, by the reading rules (bare literals, any letter case), overlay their progress;
// a step outside 0 ... totalStep is brought within it.
TEST_F(AchievementsTest, AReadableStoredRecordOverlaysItsProgressWithinTheSteps) {
    // The stored texts hold nothing but the three progress fields, so the other keys may be
    // missing without making a record unreadable. " +2 " reads as 2 and "99" comes down to 5.
    // -2147483648 is the lowest 32-bit int; it has to come up to 0 without arithmetic that would
    // overflow on it.
    const struct {
        const char* stored;
        bool unlocked;
        int step;
        bool received;
    } cases[] = {
        {R"({"isUnlocked":true, "currentStep":3, "isRewardReceived":false})", true, 3, false},
        {R"({"isUnlocked":"FALSE", "currentStep":" +2 ", "isRewardReceived":"False"})", false, 2, false},
        {R"({"isUnlocked":"true", "currentStep":"99", "isRewardReceived":"true"})", true, 5, true},
        {R"({"isUnlocked":"false", "currentStep":"-2147483648", "isRewardReceived":"false"})", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::DeleteAll();
        CPlayerPrefs::SetString("achievement_a", c.stored);
        LoadFour();
        engine::LogCapture log;
        store.UpdateData();
        const Achievement& a = store.achievements[0];
        EXPECT_EQ(a.isUnlocked, c.unlocked);
        EXPECT_EQ(a.currentStep, c.step);
        EXPECT_EQ(a.reward.received, c.received);
        // Bringing a step into range is silent. A line here would mean that the record was taken
        // for unreadable.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(AchievementsTest, IncrementClampsUnlocksAndRaisesOnEveryCompleteStep) {
    LoadFour();
    int completions = 0;
    store.onAchievementComplete = [&] { ++completions; };
    store.Increasement("a", 2);
    EXPECT_EQ(completions, 0);
    // 2 + 10 would be 12; the step stops at the total of 5, which unlocks the achievement and
    // raises the event.
    store.Increasement("a", 10);
    EXPECT_EQ(store.achievements[0].currentStep, 5);
    EXPECT_TRUE(store.achievements[0].isUnlocked);
    EXPECT_EQ(completions, 1);
    // The event depends on the step standing at the total after a call, not on getting there.
    // Adding 0 to a complete achievement raises it again, so a listener must cope with repeats.
    store.Increasement("a", 0);
    EXPECT_EQ(completions, 2);
    // 5 - 2 = 3: the step goes back but the unlocked flag stays. Below the total the event is not
    // raised, and the count remains 2.
    store.Increasement("a", -2);
    EXPECT_EQ(store.achievements[0].currentStep, 3);
    EXPECT_TRUE(store.achievements[0].isUnlocked);
    EXPECT_EQ(completions, 2);

    store.Increasement("b", 1);
    // 1 - 3 would be -2 and stops at 0.
    store.Increasement("b", -3);
    EXPECT_EQ(store.achievements[1].currentStep, 0);
    EXPECT_FALSE(store.achievements[1].isUnlocked);
}

TEST_F(AchievementsTest, IncrementSavesTheRecordAtOnce) {
    LoadFour();
    store.Increasement("c", 4);
    // The stored text is exactly what ToRecord gives for the achievement in memory, so the save
    // takes place after the step has changed.
    EXPECT_EQ(CPlayerPrefs::GetString("achievement_c"), Achievements::ToRecord(store.achievements[2]));
    Restart();  // the flush reached the file
    const auto stored = store.GetAchievementFromPref("c");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currentStep, 4);
    EXPECT_EQ(stored->totalStep, 5);
}

TEST_F(AchievementsTest, UnknownIdsChangeNothing) {
    LoadFour();
    engine::LogCapture log;
    bool raised = false;
    store.onRewardReceived = [&] { raised = true; };
    // Both calls look the id up first and stop with one warning each, which makes the two counted
    // below. No event is raised and no record is written under the unknown id.
    store.Increasement("zz", 3);
    store.ReceiveReward("zz");
    EXPECT_FALSE(raised);
    EXPECT_FALSE(CPlayerPrefs::HasKey("achievement_zz"));
    EXPECT_EQ(LogCount(log, engine::LogLevel::Warning, "\"zz\""), 2);
}

TEST_F(AchievementsTest, ShowsOpenRewardsUpToMaxShown) {
    LoadFour();
    // "b" is taken out by its received flag alone. The limit counts what is left, so with room for
    // two the list is a and c, not a and an empty place.
    store.achievements[1].reward.received = true;
    store.maxShown = 2;
    const auto shown = store.GetAchievementsToShow();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, "a");
    EXPECT_EQ(shown[1].id, "c");
    // A fresh store supplies the default limit, so the test does not repeat its value. All three
    // open achievements have to fit in it.
    store.maxShown = Achievements().maxShown;
    EXPECT_EQ(store.GetAchievementsToShow().size(), 3u);
}

TEST_F(AchievementsTest, ReceivingARewardIsStoredOnlyWithTheNextSave) {
    struct Recording : Achievements {
        std::vector<std::string> paid;
        // Reward is the hook where a game pays out. The override only notes the id, which shows
        // that it is called once and with the right achievement.
        void Reward(Achievement& a) override { paid.push_back(a.id); }
    } rec;
    rec.Load(Defs({Def("a", 5), Def("b", 5)}));
    // Puts records on file first. Without them the lookup of "b" below would return nothing to
    // read the flag from.
    rec.SaveAllAchievements();
    int raised = 0;
    rec.onRewardReceived = [&] { ++raised; };
    rec.ReceiveReward("b");
    EXPECT_EQ(rec.paid, std::vector<std::string>{"b"});
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(rec.achievements[1].reward.received);
    // ReceiveReward pays, sets the flag in memory and raises the event, but the stored record
    // still says the reward is open. A caller who wants the flag to last has to save the
    // achievement afterwards.
    EXPECT_FALSE(rec.GetAchievementFromPref("b")->reward.received);
    rec.SaveAchievement("b");
    EXPECT_TRUE(rec.GetAchievementFromPref("b")->reward.received);
}

TEST_F(AchievementsTest, CheckAdvancesWhatTheHooksMatch) {
    struct ByType : Achievements {
        // Turns the reported kind and the extra data into the type to look for. The object check
        // is needed because value() throws on JSON that is no object, and the first Check below
        // passes no extra data.
        std::optional<std::string> BuildType(std::string_view kind, const nlohmann::json& extra) override {
            return std::string(kind) + (extra.is_object() ? extra.value("suffix", "") : "");
        }
        // The pointers lead into the store's own list, so the steps added through them count
        // there. The types are compared whole: "win" does not match "win_hard".
        std::vector<Achievement*> GetMatchAchievement(std::string_view type) override {
            std::vector<Achievement*> out;
            for (auto& a : achievements)
                if (a.type == type) out.push_back(&a);
            return out;
        }
    } typed;
    typed.Load(Defs({Def("a", 5, "win"), Def("b", 5, "star"), Def("c", 5, "win_hard")}));
    typed.Check("win", 2);
    // The suffix makes this "win_hard", which advances "c" by 1 and leaves "a" at the 2 from the
    // call before.
    typed.Check("win", 1, {{"suffix", "_hard"}});
    EXPECT_EQ(typed.achievements[0].currentStep, 2);
    EXPECT_EQ(typed.achievements[1].currentStep, 0);
    EXPECT_EQ(typed.achievements[2].currentStep, 1);

    // The base hooks match nothing, and nothing happens.
    store.Load(Defs({Def("lone", 5, "win")}));
    store.Check("win", 1);
    EXPECT_EQ(store.achievements[0].currentStep, 0);
    EXPECT_FALSE(CPlayerPrefs::HasKey("achievement_lone"));
}

TEST_F(AchievementsTest, AStepCountBelowOneCompletesOnTheFirstReport) {
    engine::LogCapture log;
    // The count of 0 is kept as loaded, with a warning, and is not raised to the default of 1.
    store.Load(R"([{"id":"z", "totalStep":"0"}])");
    EXPECT_EQ(LogCount(log, engine::LogLevel::Warning, "\"z\" needs 0 steps"), 1);
    store.Increasement("z", 1);
    // 0 + 1 is cut to the total of 0. The step then equals the total, and that counts as complete.
    EXPECT_EQ(store.achievements[0].currentStep, 0);
    EXPECT_TRUE(store.achievements[0].isUnlocked);
}

}  // namespace
