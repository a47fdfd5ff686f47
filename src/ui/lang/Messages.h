// The game's languages and its message catalogue: which language is shown, and the translator that
// every drawn text goes through (the originals, in Chinese, are the message ids).
#pragma once

#include "ui/lang/PoFile.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace lang {

enum class Language { Chinese, English };

// "zh" and "en": the command line's, the stored setting's and the catalogues' names.
std::string_view Code(Language language);
std::optional<Language> FromCode(std::string_view code);
// The language of a locale name ("en_GB.UTF-8", "zh_CN", "en-US"); nullopt for others and for C/POSIX.
std::optional<Language> FromLocale(std::string_view locale);

using Environment = std::function<const char*(const char*)>;
// As gettext chooses: the locale is LC_ALL, else LC_MESSAGES, else LANG. Under a real locale the
// LANGUAGE list (colon-separated) comes first, its first entry with a catalogue wins; gettext ignores
// LANGUAGE under the C locale. No catalogue for the choice shows the message ids: Chinese.
Language FromEnvironment(const Environment& getenv);
Language FromEnvironment();

class Messages {
public:
    // The stored setting, under the enciphered store's rules; absent means "as the system says".
    static constexpr std::string_view kSettingKey = "language";

    // The language of a start: the command line's, else the stored setting's, else the environment's.
    static Language Choose(std::optional<Language> commandLine);
    // Sets the translator of every text to this language.
    static void Install(Language language);
    static Language Current();
    // The player's choice at home: stored, and every text on screen changes at its next draw.
    static void SwitchTo(Language language);
    static std::optional<Language> Stored();

    // What an id shows in a language; nullopt where it shows as it is.
    static std::optional<std::string> Lookup(Language language, std::string_view id);
    // Whether the catalogue has this id.
    static bool Knows(std::string_view id);
    // The built-in catalogue of a language and every id of all of them.
    static const PoFile& Catalogue(Language language);
    static const std::set<std::string, std::less<>>& Ids();

    // Ids asked for while recording that the catalogue does not have and that hold words (numbers
    // and signs alone are not texts): texts that were drawn past the catalogue.
    static void RecordMisses(bool on);
    static std::set<std::string> Misses();
};

}  // namespace lang

// Marks a literal written in English as a message id for scripts/update-po.py (gettext's N_): texts in
// Chinese are found without it.
constexpr const char* N_(const char* id) { return id; }
// A message id in a context (gettext's msgctxt), for a text that means something else elsewhere:
// C_("dialog title", "提示") is "Notice" where "提示" alone is the hint button's "Hint".
#define C_(context, id) (context "\x04" id)
