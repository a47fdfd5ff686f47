// Ad configuration: record and settings parsing, unit identities, the kind mapping, rules made from
// records, loading with merged units and identifier prefixes, and the shipped channel folders.
#include "AdTestSupport.h"

#include "services/ads/ChannelTable.h"
#include "engine/assets/Resources.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace adtest;
using TKBType::Channel;
using TKBType::InitAdType;
using TKBType::ShowAdType;
using ::testing::ElementsAre;

namespace {

// Counts the lines of exactly this level; a warning does not count as an error, nor an error as a
// warning. Each comparison adds 0 or 1.
int Errors(const engine::LogCapture& log, engine::LogLevel level = engine::LogLevel::Error) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.level == level;
    return n;
}

// The values differ from the defaults checked in the next test, such as limit 3 against -1 and
// isFirst false against true, so a field the parser forgot to read shows up. A new field of the
// record belongs in both tests.
TEST(AdRecord, ReadsEveryField) {
    engine::LogCapture log;
    auto ad = ParseAdData(R"({"channel":"VIVO","adType":"initRewardVideo","showKey":"video","closeKey":"vc","openId":"o",
        "param":57,"limit":3,"style":"2","adId":"a","testAdId":"t","isFirst":false,"isInterval":true,"interval":4,
        "stopInterval":true,"isPause":true,"isCD":true,"CDTime":30,"stopCDTime":true,"isDealyTime":true,"delayTime":2,
        "isRefresh":true,"refreshTime":15,"isRemoveKey":true,"removeKey":"b","isBannerRefreshForScene":true,
        "sceneName":"Home","height":"150","width":"1080","alignAdType":"BOTTOM_CENTER","top":"1","left":"2",
        "bottom":"3","right":"4"})",
                          "Ad/Init/OPPO/all", Channel::OPPO);
    ASSERT_NE(ad, nullptr);
    // A key the parser does not know is logged as a warning, so an empty log also proves that each
    // key in the text above is spelled as the parser expects.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ad->channel, Channel::OPPO) << "the record's class sets the channel";
    // The text says VIVO while the caller asks for OPPO: the argument decides both the channel
    // value and the class of the object.
    EXPECT_NE(dynamic_cast<OPPOData*>(ad.get()), nullptr);
    EXPECT_EQ(ad->adType, InitAdType::initRewardVideo);
    EXPECT_EQ(ad->showKey, "video");
    EXPECT_EQ(ad->closeKey, "vc");
    EXPECT_EQ(ad->openId, "o");
    EXPECT_EQ(ad->param, 57);
    EXPECT_EQ(ad->limit, 3);
    EXPECT_EQ(ad->style, "2");
    EXPECT_EQ(ad->adId, "a");
    EXPECT_EQ(ad->testAdId, "t");
    EXPECT_FALSE(ad->isFirst);
    EXPECT_TRUE(ad->isInterval);
    EXPECT_EQ(ad->interval, 4);
    EXPECT_TRUE(ad->stopInterval);
    EXPECT_TRUE(ad->isPause);
    EXPECT_TRUE(ad->isCD);
    EXPECT_EQ(ad->CDTime, 30);
    EXPECT_TRUE(ad->stopCDTime);
    EXPECT_TRUE(ad->isDealyTime);
    EXPECT_EQ(ad->delayTime, 2);
    EXPECT_TRUE(ad->isRefresh);
    EXPECT_EQ(ad->refreshTime, 15);
    EXPECT_TRUE(ad->isRemoveKey);
    EXPECT_EQ(ad->removeKey, "b");
    EXPECT_TRUE(ad->isBannerRefreshForScene);
    EXPECT_EQ(ad->sceneName, "Home");
    EXPECT_EQ(ad->height, "150");
    EXPECT_EQ(ad->width, "1080");
    EXPECT_EQ(ad->alignAdType, TKBType::AlignAdType::BOTTOM_CENTER);
    EXPECT_EQ(ad->top, "1");
    EXPECT_EQ(ad->left, "2");
    EXPECT_EQ(ad->bottom, "3");
    EXPECT_EQ(ad->right, "4");
}

// An empty object is a valid record, not an error. Shipped files may leave fields out, so changing
// a default changes what those files mean.
TEST(AdRecord, MissingFieldsKeepTheirDefaults) {
    engine::LogCapture log;
    auto ad = ParseAdData("{}", "f", Channel::NONE);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->adType, InitAdType::initNativeBanner);
    EXPECT_EQ(ad->limit, -1);
    EXPECT_TRUE(ad->isFirst);
    // ParseAdData leaves the identity at 0 when the text names none; BuildAdRecords is what
    // replaces it with a positive one.
    EXPECT_EQ(ad->param, 0);
    EXPECT_EQ(ad->showKey, "");
    EXPECT_EQ(ad->alignAdType, TKBType::AlignAdType::TOP_LEFT);
    EXPECT_FALSE(ad->isCD || ad->isInterval || ad->isPause || ad->isRefresh || ad->isDealyTime);
    EXPECT_TRUE(log.Lines().empty());
}

// An enumeration may be written as its name or as its number, counted from 0: kind 4 is the fifth,
// initRewardVideo. A null text reads as empty, whereas a number in a text field makes the record
// unreadable.
TEST(AdRecord, EnumerationsByNumberAndNullTexts) {
    auto ad = ParseAdData(R"({"adType":4,"alignAdType":5,"showKey":null})", "f", Channel::HUAWEI);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->adType, InitAdType::initRewardVideo);
    EXPECT_EQ(ad->alignAdType, TKBType::AlignAdType::BOTTOM_CENTER);
    EXPECT_EQ(ad->showKey, "");
}

// One unreadable text with the whole line it must log. The name becomes part of the test's name,
// where gtest accepts only letters, digits and underscores.
struct BadRecord {
    const char* name;
    const char* text;
    const char* logged;
};

class UnreadableRecord : public ::testing::TestWithParam<BadRecord> {};

// A null result is how the parser tells its caller to leave the unit out. Exactly one line is
// required, so reading must stop at the first bad field and not report the record twice.
TEST_P(UnreadableRecord, IsSkippedWithOneLineNamingTheFile) {
    engine::LogCapture log;
    EXPECT_EQ(ParseAdData(GetParam().text, "Ad/Init/OPPO/broken", Channel::OPPO), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, GetParam().logged);
}

// The numbers sit at different limits. 99999999999 fits 64 bits but not an int, whose largest
// value is 2147483647, and 18446744073709551615 is 2^64 - 1, past a signed 64-bit integer. 1E400
// is past a double, so the JSON reader refuses the whole text and no field is named. Kind 16 is
// one past the last kind, 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableRecord,
    ::testing::Values(
        BadRecord{"not_json", "{\"adType\":", "ad record Ad/Init/OPPO/broken: not a JSON object; the unit is skipped"},
        BadRecord{"array", "[]", "ad record Ad/Init/OPPO/broken: not a JSON object; the unit is skipped"},
        BadRecord{"text_for_bool", R"({"isCD":"yes"})",
                  "ad record Ad/Init/OPPO/broken: field isCD: expected true or false; the unit is skipped"},
        BadRecord{"fraction_for_int", R"({"CDTime":2.5})",
                  "ad record Ad/Init/OPPO/broken: field CDTime: expected a whole number; the unit is skipped"},
        BadRecord{"huge_int", R"({"param":99999999999})",
                  "ad record Ad/Init/OPPO/broken: field param: number out of range; the unit is skipped"},
        BadRecord{"unsigned_past_int64", R"({"param":18446744073709551615})",
                  "ad record Ad/Init/OPPO/broken: field param: number out of range; the unit is skipped"},
        BadRecord{"past_a_double", R"({"limit":1E400})",
                  "ad record Ad/Init/OPPO/broken: not a JSON object; the unit is skipped"},
        BadRecord{"number_for_text", R"({"adId":5})",
                  "ad record Ad/Init/OPPO/broken: field adId: expected a text; the unit is skipped"},
        BadRecord{"unknown_kind", R"({"adType":"initSplash"})",
                  "ad record Ad/Init/OPPO/broken: field adType: unknown ad kind; the unit is skipped"},
        BadRecord{"kind_out_of_range", R"({"adType":16})",
                  "ad record Ad/Init/OPPO/broken: field adType: unknown ad kind; the unit is skipped"}),
    [](const auto& info) { return std::string(info.param.name); });

// These faults are milder than the unreadable ones: the record is kept and each oddity costs a
// warning. The parser's key is isDealyTime, so isDelayTime is an unknown field and sets no delay.
// A refresh needs a positive refreshTime, and here it is missing.
TEST(AdRecord, NegativeCountsAreZeroAndOddFieldsAreReported) {
    engine::LogCapture log;
    auto ad = ParseAdData(R"({"interval":-2,"CDTime":-1,"isDelayTime":true,"isRefresh":true})", "f", Channel::OPPO);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->interval, 0);
    EXPECT_EQ(ad->CDTime, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ad record f: field interval is negative (-2); taken as 0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ad record f: unknown field isDelayTime ignored"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ad record f: isRefresh without a positive refreshTime; the key will not refresh"));
}

TEST(AdRecord, IdentitiesAreNonNegativeDistinctAndStable) {
    // Five files of which "d" is broken give four records. The broken one comes after "c", so "c"
    // is still at index 2 with the 57 its text names.
    const std::vector<std::pair<std::string, std::string>> files{
        {"a", "{}"}, {"b", "{}"}, {"c", R"({"param":57})"}, {"d", "broken"}, {"e", "{}"}};
    engine::LogCapture log;
    auto first = BuildAdRecords(Channel::VIVO, files);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[2]->param, 57);
    std::set<int> seen;
    for (const auto& r : first) {
        EXPECT_GT(r->param, 0);
        EXPECT_EQ(r->channel, Channel::VIVO);
        seen.insert(r->param);
    }
    // A set keeps equal numbers once, so four entries for four records means that no two share an
    // identity.
    EXPECT_EQ(seen.size(), 4u);
    auto again = BuildAdRecords(Channel::VIVO, files);
    EXPECT_EQ(again[0]->param, first[0]->param) << "the same file gets the same identity in every run";

    // A record that names the identity another would have been given pushes that one aside.
    auto clash = BuildAdRecords(Channel::VIVO, {{"a", "{}"}, {"z", R"({"param":)" + std::to_string(first[0]->param) + "}"}});
    // The number is claimed by the second file. Handing out identities strictly in file order
    // would give "a" its usual number before the claim of "z" was seen, and a show could then no
    // longer tell the two units apart.
    EXPECT_NE(clash[0]->param, clash[1]->param);
}

// For a kind that has no close operation, such as an interstitial or a reward video, the close
// column repeats the show operation.
struct KindCase {
    InitAdType kind;
    ShowAdType show;
    ShowAdType close;
};

TEST(KindMapping, GivesTheShowAndCloseOperationOfEveryKind) {
    // The rows follow the numbers of the kinds, 0 to 15. A new kind needs a row here, and the
    // out-of-range checks below must then move from 16 to the next free number.
    const KindCase table[] = {
        {InitAdType::initBanner, ShowAdType::showBanner, ShowAdType::closeBanner},
        {InitAdType::initInterstitialAd, ShowAdType::showInterstitialAd, ShowAdType::showInterstitialAd},
        {InitAdType::initNativeBanner, ShowAdType::showNativeBanner, ShowAdType::closeNativeBanner},
        {InitAdType::initNativeInterstitialAd, ShowAdType::showNativeInterstitialAd, ShowAdType::showNativeInterstitialAd},
        {InitAdType::initRewardVideo, ShowAdType::showRewardVideo, ShowAdType::showRewardVideo},
        {InitAdType::initNativePatch, ShowAdType::showNativePatch, ShowAdType::closeNativePatch},
        {InitAdType::initNativeInterstitialTemplate, ShowAdType::showNativeInterstitialTemplate,
         ShowAdType::showNativeInterstitialTemplate},
        {InitAdType::initNativeBannerTemplate, ShowAdType::showNativeBannerTemplate, ShowAdType::closeNativeBannerTemplate},
        {InitAdType::initIcon, ShowAdType::showIcon, ShowAdType::closeIcon},
        {InitAdType::initFullVideo, ShowAdType::showFullVideo, ShowAdType::showFullVideo},
        {InitAdType::initInterstitialVideoAd, ShowAdType::showInterstitialVideoAd, ShowAdType::showInterstitialVideoAd},
        {InitAdType::initFallsBanner, ShowAdType::showFallsBanner, ShowAdType::closeFallsBanner},
        {InitAdType::initFallsInterstitial, ShowAdType::showFallsInterstitial, ShowAdType::showFallsInterstitial},
        {InitAdType::initFallsRewardVideo, ShowAdType::showFallsRewardVideo, ShowAdType::showFallsRewardVideo},
        {InitAdType::initFallsFloat, ShowAdType::showFallsFloat, ShowAdType::closeFallsFloat},
        {InitAdType::initFallsPatch, ShowAdType::showFallsPatch, ShowAdType::closeFallsPatch},
    };
    for (const KindCase& c : table) {
        EXPECT_EQ(TKBEditorTools::GetTyep(c.kind, 1), c.show) << TKBType::ToString(c.kind);
        EXPECT_EQ(TKBEditorTools::GetTyep(c.kind, 0), c.close) << TKBType::ToString(c.kind);
        EXPECT_EQ(TKBEditorTools::GetTyep(c.kind, 7), c.close) << "any type but 1 asks for the close rule";
    }
    // A number outside the kinds gives showBanner whichever rule is asked for: -1 with type 0
    // yields the show operation and not closeBanner.
    EXPECT_EQ(TKBEditorTools::GetTyep(static_cast<InitAdType>(16), 1), ShowAdType::showBanner);
    EXPECT_EQ(TKBEditorTools::GetTyep(static_cast<InitAdType>(-1), 0), ShowAdType::showBanner);
}

// One record makes two rules. The show rule takes the fields as they stand, while the close rule
// takes closeKey as its key and replaces the record's own removal fields.
TEST(Rule, CopiesTheRecordAndACloseRuleStopsTheRefresh) {
    AdData ad;
    ad.adType = InitAdType::initBanner;
    ad.showKey = "b";
    ad.closeKey = "bc";
    ad.param = 9;
    ad.isFirst = false;
    ad.isCD = true;
    ad.CDTime = 12;
    ad.isRefresh = true;
    ad.refreshTime = 30;
    ad.removeKey = "other";
    const TKBShowAD show = TKBShowAD::FromRecord(ad, false);
    EXPECT_EQ(show.key, "b");
    EXPECT_EQ(show.showAdType, ShowAdType::showBanner);
    EXPECT_FALSE(show.isClose);
    EXPECT_FALSE(show.isFirst);
    EXPECT_EQ(show.param, 9);
    EXPECT_EQ(show.CDTime, 12);
    // The key to remove is copied even though the removal is off, so removeKey means nothing
    // unless isRemoveKey is set.
    EXPECT_FALSE(show.isRemoveKey);
    EXPECT_EQ(show.removeKey, "other");
    const TKBShowAD close = TKBShowAD::FromRecord(ad, true);
    EXPECT_EQ(close.key, "bc");
    EXPECT_EQ(close.showAdType, ShowAdType::closeBanner);
    EXPECT_TRUE(close.isClose);
    // The record has the removal off and names "other"; the close rule turns it on and names the
    // show key "b". Without that, the refresh of "b" could bring back a banner that was just
    // closed.
    EXPECT_TRUE(close.isRemoveKey);
    EXPECT_EQ(close.removeKey, "b");
}

TEST(Settings, ReadsEveryFieldAndRefusesBadText) {
    engine::LogCapture log;
    auto s = TKBVessaAdEditor::Parse(
        R"({"channel":"P_4399","isTest":true,"isRefresh":true,"setBannerIntervalTime":12.5,"testAds":true,"isLog":true})", "s");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->channel, Channel::P_4399);
    EXPECT_TRUE(s->isTest && s->isRefresh && s->testAds && s->isLog);
    EXPECT_FLOAT_EQ(s->setBannerIntervalTime, 12.5f);
    // A channel can also be given by its number, and 3 is XIAOMI. Reordering the channels would
    // change the meaning of settings written this way.
    EXPECT_EQ(TKBVessaAdEditor::Parse(R"({"channel":3})", "s")->channel, Channel::XIAOMI);
    EXPECT_TRUE(log.Lines().empty());
    // Three refusals follow, each with one error line: text that is not JSON, a channel name that
    // is not in the table, and a number where true or false is expected.
    EXPECT_FALSE(TKBVessaAdEditor::Parse("nope", "s").has_value());
    EXPECT_FALSE(TKBVessaAdEditor::Parse(R"({"channel":"GOOGLE"})", "s").has_value());
    EXPECT_FALSE(TKBVessaAdEditor::Parse(R"({"isLog":1})", "s").has_value());
    EXPECT_EQ(Errors(log), 3);
    EXPECT_TRUE(log.Contains("ad settings s: field channel: unknown channel; ads stay off"));
}

// A bad interval costs only itself: the default stays, one line quotes the value, and the other
// fields are still read. That is milder than a bad channel or a wrong type, which refuse the whole
// settings text.
TEST(Settings, ABannerIntervalThatIsNoPositiveSecondsKeepsTheDefault) {
    struct Case {
        const char* written;
        const char* shown;  // as the line quotes it
    } cases[] = {{"0", "0"},           {"-0.5", "-0.5"}, {"-30", "-30"}, {"1e300", "1e+300"},
                 // Above 0 as a double, but 0 as the float the banner timer compares with, or a
                 // denormal float: a banner every frame.
                 {"1e-300", "1e-300"}, {"1e-40", "1e-40"}, {"4.9e-324", "5e-324"}};
    // The text shown may differ from the text written, since the line prints the parsed double in
    // its shortest form: 4.9e-324 is the smallest positive double and prints as 5e-324. 1e300
    // fails at the other end, above 86400.
    for (const Case& c : cases) {
        engine::LogCapture log;
        const auto s = TKBVessaAdEditor::Parse(
            fmt::format(R"({{"channel":"VIVO","setBannerIntervalTime":{},"isLog":true}})", c.written), "settings.json");
        ASSERT_TRUE(s.has_value()) << c.written;
        EXPECT_FLOAT_EQ(s->setBannerIntervalTime, TKBVessaAdEditor::kDefaultBannerIntervalTime) << c.written;
        EXPECT_EQ(s->channel, Channel::VIVO) << "the rest of the record is read";
        EXPECT_TRUE(s->isLog);
        // An ASSERT and not an EXPECT, because the next check reads the first line and there must
        // be one.
        ASSERT_EQ(log.Lines().size(), 1u) << c.written;
        EXPECT_EQ(log.Lines()[0].text,
                  fmt::format("ad settings settings.json: setBannerIntervalTime {} is not a number of seconds above 0 "
                              "and up to 86400; the default 30 s is kept",
                              c.shown));
    }
    {
        // Too large for the JSON reader itself: the record cannot be read at all, with one line.
        engine::LogCapture log;
        EXPECT_FALSE(TKBVessaAdEditor::Parse(R"({"setBannerIntervalTime":1E400})", "settings.json").has_value());
        EXPECT_EQ(Errors(log), 1);
    }
    // A fraction of a second is accepted; the lower bound excludes zero, negative and vanishingly
    // small values, not short intervals.
    EXPECT_FLOAT_EQ(TKBVessaAdEditor::Parse(R"({"setBannerIntervalTime":0.25})", "s")->setBannerIntervalTime, 0.25f);
}

// --- loading into the manager -------------------------------------------------------------------------

class Loading : public AdEngine {
protected:
    // The record's class follows the manager's channel at the time of the call, so a test that
    // wants another channel must apply its settings before making records.
    std::unique_ptr<AdData> Record(InitAdType kind, std::string adId, std::string openId, int param) {
        auto ad = MakeChannelRecord(manager->channel);
        ad->adType = kind;
        ad->adId = std::move(adId);
        ad->openId = std::move(openId);
        ad->param = param;
        return ad;
    }
    // The manager takes ownership of the records. After this call a test reaches them through the
    // manager, by position in adParam or by key with SearchAdParam.
    void Load(std::vector<std::unique_ptr<AdData>> records) { manager->InitAdParam(std::move(records)); }
};

// Two records are the same unit when both adId and openId agree. The second "x","o" makes no call
// and its param 2 becomes 1, while "y" with "o" and with "p" are two units. The falls banners are
// exempt: both "w" records are initialised and keep 5 and 6.
TEST_F(Loading, IdenticalUnitsAreInitialisedOnceAndShareTheIdentity) {
    std::vector<std::unique_ptr<AdData>> r;
    r.push_back(Record(InitAdType::initInterstitialAd, "x", "o", 1));
    r.back()->showKey = "ins";
    r.push_back(Record(InitAdType::initInterstitialAd, "x", "o", 2));
    r.back()->showKey = "cp";
    r.push_back(Record(InitAdType::initInterstitialAd, "y", "o", 3));
    r.push_back(Record(InitAdType::initInterstitialAd, "y", "p", 4));
    r.push_back(Record(InitAdType::initFallsBanner, "w", "", 5));
    r.push_back(Record(InitAdType::initFallsBanner, "w", "", 6));
    Load(std::move(r));
    EXPECT_THAT(calls, ElementsAre(R"(initInterstitialAd("x","o",1,-1))", R"(initInterstitialAd("y","o",3,-1))",
                                   R"(initInterstitialAd("y","p",4,-1))", R"(initWaterFallBannerAd("w","",5,-1))",
                                   R"(initWaterFallBannerAd("w","",6,-1))"));
    EXPECT_EQ(manager->adParam[1]->param, 1);
    // A request for "cp" now names the unit that was initialised for "ins". Had it kept its own 2,
    // it would name a unit that no call ever initialised.
    EXPECT_EQ(manager->SearchAdParam("cp")->param, 1);
    // The pool is keyed by adId alone, so "y","p" replaces "y","o" there although both were
    // initialised.
    EXPECT_EQ(manager->adInitPool.at("y").openId, "p") << "the later unit of an ad id is kept";
    EXPECT_TRUE(log.Contains("tkb:::current channel:OPPO"));
}

// Each identifier ends in the number of its kind and each param is 10 plus that number, so a call
// can be traced to its record: "x7" with 17 is initNativeBannerTemplate.
TEST_F(Loading, IdentifiersCarryTheirKindsPrefix) {
    std::vector<std::unique_ptr<AdData>> r;
    for (InitAdType k : {InitAdType::initNativeBanner, InitAdType::initNativeInterstitialAd, InitAdType::initInterstitialVideoAd,
                         InitAdType::initNativeBannerTemplate, InitAdType::initNativeInterstitialTemplate,
                         InitAdType::initNativePatch, InitAdType::initIcon, InitAdType::initFullVideo,
                         InitAdType::initFallsPatch}) {
        r.push_back(Record(k, "x" + std::to_string(static_cast<int>(k)), "o", 10 + static_cast<int>(k)));
        // The style is part of two prefixes: kind 2 gives "NativeBanner2_x2" and kind 3 gives
        // "NativeStyle2_x3". The other kinds here ignore it.
        r.back()->style = "2";
    }
    Load(std::move(r));
    // Nine records make six calls, since native patch, icon and full video have no initialisation.
    // Templates and interstitial videos use the calls of the plain kinds, so the prefix is what
    // distinguishes them. The falls patch passes a fixed second text in place of the record's "o".
    EXPECT_THAT(calls, ElementsAre(R"(initNativeBanner("NativeBanner2_x2","o",12,-1))",
                                   R"(initNativeInterstitialAd("NativeStyle2_x3","o",13,-1))",
                                   R"(initInterstitialAd("video_x10","o",20,-1))", R"(initNativeBanner("templet_x7","o",17,-1))",
                                   R"(initNativeInterstitialAd("templet_x6","o",16,-1))",
                                   R"(initWaterFallPatchAd("x15","16659",25,-1))"));
    EXPECT_EQ(manager->adInitPool.size(), 9u) << "units without an initialisation are still recorded";
}

TEST_F(Loading, TemplatesOn4399TakeTheBareIdentifier) {
    TKBVessaAdEditor s;
    s.channel = Channel::P_4399;
    // Applied before the records are made and loaded, because both the record class and the choice
    // of prefix depend on the manager's channel.
    manager->ApplySettings(s);
    std::vector<std::unique_ptr<AdData>> r;
    r.push_back(Record(InitAdType::initNativeBannerTemplate, "x", "o", 1));
    r.push_back(Record(InitAdType::initNativeInterstitialTemplate, "y", "o", 2));
    Load(std::move(r));
    // The calls are those of the other channels, only without "templet_" before the identifier.
    EXPECT_THAT(calls, ElementsAre(R"(initNativeBanner("x","o",1,-1))", R"(initNativeInterstitialAd("y","o",2,-1))"));
}

// The first record has both keys and makes two rules, the second has only a show key and makes
// one, and the third has none. That gives the three rules "bc", "b" and "home".
TEST_F(Loading, RulesComeCloseFirstAndKeylessRecordsMakeNone) {
    std::vector<std::unique_ptr<AdData>> r;
    r.push_back(Record(InitAdType::initBanner, "b", "", 1));
    r.back()->showKey = "b";
    r.back()->closeKey = "bc";
    r.push_back(Record(InitAdType::initBanner, "", "", 2));
    r.back()->showKey = "home";
    r.back()->isBannerRefreshForScene = true;
    r.back()->sceneName = "Home";
    r.push_back(Record(InitAdType::initRewardVideo, "v", "", 3));
    Load(std::move(r));
    ASSERT_EQ(manager->showAdList.size(), 3u);
    EXPECT_EQ(manager->showAdList[0].key, "bc");
    EXPECT_EQ(manager->showAdList[1].key, "b");
    EXPECT_EQ(manager->showAdList[2].key, "home");
    // Only the record marked isBannerRefreshForScene is listed here, although its adId is empty;
    // the empty identifier is logged and does not drop the record.
    ASSERT_EQ(manager->sceneBanners.size(), 1u);
    EXPECT_EQ(manager->sceneBanners[0].sceneName, "Home");
    EXPECT_EQ(Count(R"(initRewardVideo("v","",3,-1))"), 1) << "a unit without keys is still initialised";
    EXPECT_TRUE(log.Contains("tkb:::error adid is null"));
}

// --- the shipped configuration --------------------------------------------------------------------

TEST(ShippedConfiguration, EveryChannelCoversTheGamesKeysWithTestIdentifiers) {
    engine::Engine e;
    e.Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, std::nullopt);
    // Capturing starts before the settings and folders are read, so one warning in a shipped file
    // is enough to fail the last check.
    engine::LogCapture log;
    const auto settings = TKBVessaAdEditor::Load();
    EXPECT_EQ(settings.channel, Channel::NONE) << "a desktop player without a host sees no ads";
    for (const TKBType::ChannelRow& row : TKBType::kChannels) {
        const Channel channel = row.channel;
        auto records = LoadAdRecords(channel);
        std::set<std::string> keys;
        // Reset for each channel: every channel must use each pacing feature in at least one
        // record, though no single record needs them all.
        bool pausing = false, refreshing = false, locked = false, interval = false, cooling = false;
        for (const auto& r : records) {
            keys.insert(r->showKey);
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // identifier begins with "test-".
            EXPECT_EQ(r->adId.rfind("test-", 0), 0u) << r->adId;
            EXPECT_EQ(r->channel, channel);
            pausing |= r->isPause;
            refreshing |= r->isRefresh && r->refreshTime > 0;
            locked |= !r->isFirst;
            interval |= r->isInterval;
            cooling |= r->isCD && r->CDTime > 0;
        }
        for (const char* key : {"ins", "cp", "sp", "sf", "video", "b"})
            EXPECT_EQ(keys.count(key), 1u) << TKBType::ToString(channel) << " lacks " << key;
        EXPECT_TRUE(pausing && refreshing && locked && interval && cooling) << TKBType::ToString(channel);
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST(ShippedConfiguration, UnreadableFileInAFolderIsSkippedByName) {
    const auto root = std::filesystem::path(GM_BINARY_DIR) / "ads_config_test";
    // Clears what an earlier run may have left. A failed ASSERT below returns before the clean-up
    // at the end, and a stray file would change the number of records.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Ad/Init/XIAOMI");
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before the loader reads it.
    std::ofstream(root / "Ad/Init/XIAOMI/a.json") << R"({"showKey":"ins","adType":"initInterstitialAd"})";
    // The broken file sorts between two good ones, which shows that the loader goes on after a
    // failure and does not merely keep what it read before it.
    std::ofstream(root / "Ad/Init/XIAOMI/b.json") << "{oops";
    std::ofstream(root / "Ad/Init/XIAOMI/c.json") << R"({"showKey":"video","adType":"initRewardVideo"})";
    engine::Engine e;
    e.Service<engine::AssetLoader>().Configure(root, std::nullopt);
    engine::LogCapture log;
    auto records = LoadAdRecords(Channel::XIAOMI);
    ASSERT_EQ(records.size(), 2u);
    // The checks by index rely on the folder being read in name order, with the broken file
    // leaving no gap: "c" moves up to index 1.
    EXPECT_EQ(records[0]->showKey, "ins");
    EXPECT_EQ(records[1]->showKey, "video");
    EXPECT_NE(dynamic_cast<XMData*>(records[1].get()), nullptr);
    // The line names the asset without its .json ending, exactly once.
    EXPECT_EQ(log.Count("ad record Ad/Init/XIAOMI/b: not a JSON object; the unit is skipped"), 1);
    std::filesystem::remove_all(root);
}

}  // namespace
