// The language choice and the translator over the built-in catalogues.
#include "ui/lang/Messages.h"

#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "ui/lang/EmbeddedPo.h"

#include <cctype>
#include <cstdlib>

namespace lang {
namespace {

// Read by the installed translator at each call, so changing it is enough to redirect later
// lookups.
Language current = Language::Chinese;
bool recording = false;
std::set<std::string> misses;

struct Catalogues {
    PoFile chinese, english;
    // The union over both languages; std::less<> lets a string_view be looked up without building
    // a string.
    std::set<std::string, std::less<>> ids;
};

const Catalogues& Loaded() {
    // Parsed once, on the first call, and kept until the program ends, so the references handed
    // out by Catalogue and Ids stay valid.
    static const Catalogues c = [] {
        Catalogues out;
        for (std::size_t i = 0; i < kEmbeddedPoCount; ++i) {
            const EmbeddedPo& e = kEmbeddedPo[i];
            const auto language = FromCode(e.language);
            // A catalogue in a language without an enum value is skipped whole: its ids do not
            // count as known either.
            if (!language) continue;
            PoFile po = PoFile::Parse(e.text, e.name);
            for (const std::string& line : po.errors) engine::Log::Error(line);
            // The ids are copied out before po is moved from below.
            out.ids.insert(po.ids.begin(), po.ids.end());
            (*language == Language::English ? out.english : out.chinese) = std::move(po);
        }
        return out;
    }();
    return c;
}

// Letters of any script; digits, signs and spaces alone are no text to translate.
bool HasWords(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        // Unsigned, because std::isalpha is undefined for negative values other than EOF and the
        // range tests below need 0x80 and up.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (std::isalpha(c)) return true;
            continue;
        }
        // A lead byte of E3..E9 starts the CJK and kana blocks (U+3000..U+9FFF); EF BC/BD the
        // full-width forms' letters; C3..C9 the accented Latin letters.
        if (c >= 0xC3 && c <= 0xC9) return true;
        if (c >= 0xE3 && c <= 0xE9) return true;
    }
    return false;
}

}  // namespace

std::string_view Code(Language language) { return language == Language::English ? "en" : "zh"; }

std::optional<Language> FromCode(std::string_view code) {
    if (code == "zh") return Language::Chinese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

std::optional<Language> FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or the BCP 47 form with '-'.
    const size_t end = locale.find_first_of("_.@-");
    // With no separator, end is npos and the whole name is kept; "en_GB.UTF-8" is cut at the
    // underscore to "en".
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return FromCode(code);
}

Language FromEnvironment(const Environment& getenv) {
    auto value = [&](const char* name) -> std::string_view {
        const char* v = getenv(name);
        // Unset and empty variables look the same from here on, so an empty LC_ALL falls through
        // to LC_MESSAGES.
        return v != nullptr ? std::string_view(v) : std::string_view();
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = value(name); !locale.empty()) break;
    const bool cLocale = locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
    if (!cLocale) {
        std::string_view list = value("LANGUAGE");
        // Entries are tried from the left: "fr:en_US:zh" skips "fr" and returns English. An empty
        // entry matches no language and is passed over.
        while (!list.empty()) {
            const size_t colon = list.find(':');
            if (auto l = FromLocale(list.substr(0, colon))) return *l;
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
        // A LANGUAGE list without a match settles the choice before the locale is looked at:
        // LANGUAGE=fr with LANG=en_US gives Chinese.
        if (!value("LANGUAGE").empty()) return Language::Chinese;
    }
    // The C and POSIX locales also end here; FromLocale knows neither, so they give Chinese.
    return FromLocale(locale).value_or(Language::Chinese);
}

Language FromEnvironment() {
    return FromEnvironment([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

Language Messages::Choose(std::optional<Language> commandLine) {
    if (commandLine) return *commandLine;
    if (auto stored = Stored()) return *stored;
    return FromEnvironment();
}

std::optional<Language> Messages::Stored() {
    const auto code = CPlayerPrefs::TryGetString(kSettingKey);
    // A stored code that FromCode does not know counts as no setting, and Choose goes on to the
    // environment.
    return code ? FromCode(*code) : std::nullopt;
}

// Nothing is stored here, so a language given on the command line does not overwrite the player's
// setting.
void Messages::Install(Language language) {
    current = language;
    engine::Text::SetTranslator([](std::string_view id) { return Lookup(current, id); });
}

Language Messages::Current() { return current; }

void Messages::SwitchTo(Language language) {
    CPlayerPrefs::SetString(kSettingKey, Code(language));
    CPlayerPrefs::Save();
    // Must change before Retranslate, so that texts translated again from then on get the new
    // language.
    current = language;
    engine::Text::Retranslate();
}

std::optional<std::string> Messages::Lookup(Language language, std::string_view id) {
    const Catalogues& c = Loaded();
    const PoFile& po = language == Language::English ? c.english : c.chinese;
    if (auto it = po.translations.find(id); it != po.translations.end()) return it->second;
    // An id that either catalogue lists is no miss, even when this language leaves it
    // untranslated; the set keeps repeated misses once.
    if (recording && !c.ids.contains(id) && HasWords(id)) misses.emplace(id);
    return std::nullopt;
}

bool Messages::Knows(std::string_view id) { return Loaded().ids.contains(id); }

const PoFile& Messages::Catalogue(Language language) {
    return language == Language::English ? Loaded().english : Loaded().chinese;
}

const std::set<std::string, std::less<>>& Messages::Ids() { return Loaded().ids; }

void Messages::RecordMisses(bool on) {
    recording = on;
    // Turning recording off keeps the set, so Misses can still be read afterwards; turning it on
    // starts afresh.
    if (on) misses.clear();
}

std::set<std::string> Messages::Misses() { return misses; }

}  // namespace lang
