// The message catalogues: the .po reader, the language gettext would choose, the built-in catalogues
// complete in both languages, and the order of command line, stored setting and environment.
#include "ui/lang/Messages.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "services/playerdata/CPlayerPrefs.h"

#include <fmt/args.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace {

using lang::Language;
using lang::Messages;
using lang::PoFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

TEST(PoFile, ReadsEntriesAsGettextDoes) {
    const PoFile po = PoFile::Parse(R"(# a comment
msgid ""
msgstr ""
"Language: en\n"

#: src/a.cpp
msgid "世界 {}"
msgstr "World {}"

msgid ""
"喜欢吗？\n"
"好评吧！"
msgstr ""
"Enjoying it?\n"
"Tell us \"five stars\"!"

#, fuzzy
msgid "暂停"
msgstr "Pause"

msgid "提示"
msgstr ""

msgctxt "button"
msgid "确定"
msgstr "OK"
)", "t.po");
    EXPECT_THAT(po.errors, IsEmpty());
    // Fuzzy and untranslated entries are named but not used; an id in a context is keyed as gettext keys it.
    EXPECT_THAT(po.ids, ElementsAre("世界 {}", "喜欢吗？\n好评吧！", "暂停", "提示", "button\x04确定"));
    EXPECT_THAT(po.translations, ElementsAre(Pair("button\x04确定", "OK"), Pair("世界 {}", "World {}"),
                                             Pair("喜欢吗？\n好评吧！", "Enjoying it?\nTell us \"five stars\"!")));
}

TEST(PoFile, NamesTheLineOfEachFaultAndKeepsWhatCameBefore) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\n", "t.po:4: a broken string"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\n", "t.po:4: msgid without msgstr"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgstr \"d\"\n", "t.po:4: msgstr without msgid"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"\\q\"\n", "t.po:5: a broken string"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid_plural \"cs\"\n", "t.po:4: not a catalogue line: msgid_plural \"cs\""},
    };
    for (const Case& c : cases) {
        const PoFile po = PoFile::Parse(c.text, "t.po");
        EXPECT_THAT(po.errors, ::testing::Contains(c.error)) << c.text;
        EXPECT_EQ(po.translations.count("a"), 1u) << c.text;
    }
}

TEST(Language, IsChosenFromTheEnvironmentAsGettextChooses) {
    struct Case {
        std::map<std::string, std::string> env;
        Language expected;
    };
    const Case cases[] = {
        {{}, Language::Chinese},  // no locale: the message ids
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
        {{{"LANG", "en-GB"}}, Language::English},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB"}}, Language::English},
        {{{"LANG", "en_US"}, {"LC_MESSAGES", "zh_TW"}, {"LC_ALL", "en_AU"}}, Language::English},
        {{{"LC_ALL", ""}, {"LANG", "en_US"}}, Language::English},           // an empty variable is no choice
        {{{"LANG", "de_DE.UTF-8"}}, Language::Chinese},                     // no German catalogue
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en"}}, Language::English},  // LANGUAGE first
        {{{"LANG", "de_DE"}, {"LANGUAGE", "fr:en_GB:zh"}}, Language::English},  // its first with a catalogue
        {{{"LANG", "en_US"}, {"LANGUAGE", "fr:de"}}, Language::Chinese},    // none of the list: the ids
        {{{"LANG", "C"}, {"LANGUAGE", "en"}}, Language::Chinese},           // ignored under the C locale
        {{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "en"}}, Language::Chinese},
        {{{"LANG", "POSIX"}}, Language::Chinese},
    };
    for (const Case& c : cases) {
        const auto got = lang::FromEnvironment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        std::string shown;
        for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
        EXPECT_EQ(got, c.expected) << shown;
    }
}

TEST(Language, TheCommandLineComesBeforeTheStoredSettingWhichComesBeforeTheEnvironment) {
    engine::PlayerPrefs::UseInMemory();
    CPlayerPrefs::useRijndael(true);
    EXPECT_EQ(Messages::Stored(), std::nullopt);
    EXPECT_EQ(Messages::Choose(Language::English), Language::English);
    Messages::Install(Language::Chinese);
    Messages::SwitchTo(Language::English);  // the player's choice at home
    EXPECT_EQ(CPlayerPrefs::GetString(Messages::kSettingKey), "en");
    EXPECT_EQ(Messages::Choose(std::nullopt), Language::English);
    EXPECT_EQ(Messages::Choose(Language::Chinese), Language::Chinese);
    CPlayerPrefs::SetString(Messages::kSettingKey, "fr");  // not a language of the game: the environment's
    EXPECT_EQ(Messages::Stored(), std::nullopt);
    Messages::Install(Language::Chinese);
    engine::PlayerPrefs::UseInMemory();
}

// Every message of the built-in catalogue shows in both languages, and a pattern's translation takes
// the values its id takes (fmt would otherwise fall back to the original on screen).
TEST(Catalogue, EveryEntryHasBothLanguagesAndTheSamePlaceholders) {
    const std::regex chinese("[\xE3-\xE9][\x80-\xBF][\x80-\xBF]");
    ASSERT_FALSE(Messages::Ids().empty());
    EXPECT_THAT(Messages::Catalogue(Language::English).errors, IsEmpty());
    EXPECT_THAT(Messages::Catalogue(Language::Chinese).errors, IsEmpty());
    for (const std::string& id : Messages::Ids()) {
        const auto en = Messages::Lookup(Language::English, id);
        const auto zh = Messages::Lookup(Language::Chinese, id);
        ASSERT_TRUE(en && zh) << id;
        EXPECT_FALSE(std::regex_search(*en, chinese)) << id << " -> " << *en;
        EXPECT_TRUE(std::regex_search(*zh, chinese) || !std::regex_search(id, std::regex("[A-Za-z]{2}")))
            << id << " -> " << *zh;
        if (id.find('{') == std::string::npos) continue;
        fmt::dynamic_format_arg_store<fmt::format_context> values;
        for (size_t i = 0; i < static_cast<size_t>(std::count(id.begin(), id.end(), '{')); ++i) values.push_back("x");
        for (const std::string* text : {&id, &*en, &*zh}) {
            EXPECT_NO_THROW((void)fmt::vformat(*text, values)) << id << " -> " << *text;
        }
    }
    // The ad module's toast, in the words the ad host's contract gives it in English.
    EXPECT_EQ(Messages::Lookup(Language::English, "广告加载失败"), "Advertisement request failed");
}

}  // namespace
