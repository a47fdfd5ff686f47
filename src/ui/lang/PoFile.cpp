// Parsing the .po subset the game's catalogues use: comments, flags, msgctxt, msgid, msgstr, and
// strings continued over several lines, with C escapes. Plural forms are not used by the game's texts.
#include "ui/lang/PoFile.h"

#include <fmt/format.h>

namespace lang {
namespace {

// Dropping the trailing '\r' lets files with CRLF line ends parse like the others. Blanks inside
// the quotes are not touched.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A quoted string with its escapes undone; false where the quotes or an escape are broken.
bool Unquote(std::string_view s, std::string& out) {
    // The size test keeps a lone quote from passing as both the opening and the closing one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    s = s.substr(1, s.size() - 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') return false;
        if (c != '\\') {
            // Appended, not assigned: Parse passes the same string again for each continuation
            // line. After a failure, out keeps what was added before the fault.
            out += c;
            continue;
        }
        // A backslash just before the closing quote has nothing left to escape.
        if (++i == s.size()) return false;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: return false;
        }
    }
    return true;
}

}  // namespace

PoFile PoFile::Parse(std::string_view text, std::string_view name) {
    PoFile po;
    enum class Field { None, Context, Id, Str } field = Field::None;
    std::string context, id, str;
    bool fuzzy = false, haveId = false, haveStr = false;
    int entryLine = 0;

    // Closes the entry collected so far and resets the state for the next one. An empty id, as the
    // header has, is dropped without an error.
    auto finish = [&] {
        if (haveId && !haveStr)
            po.errors.push_back(fmt::format("{}:{}: msgid without msgstr", name, entryLine));
        if (haveId && haveStr && !id.empty()) {
            // gettext's own key for an id in a context.
            std::string key = context.empty() ? id : context + '\x04' + id;
            po.ids.push_back(key);
            // A repeated key takes its last translation, while ids lists it each time. str is
            // copied because it is cleared just below.
            if (!fuzzy && !str.empty()) po.translations.insert_or_assign(std::move(key), str);
        }
        context.clear();
        id.clear();
        str.clear();
        fuzzy = haveId = haveStr = false;
        field = Field::None;
    };

    int lineNo = 0;
    size_t pos = 0;
    // The bound is <= so that text ending in a newline gets one more, empty line, which closes the
    // last entry and leaves through the break below.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty()) {
            if (haveId || haveStr) finish();
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '#') {
            // A comment after a complete entry starts the next one.
            if (haveStr) finish();
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) fuzzy = true;
            continue;
        }
        auto keyword = [&](std::string_view word, Field f) {
            // The word must be followed by a space or the line's end, so "msgid_plural" is not
            // taken for "msgid" and ends up reported as not a catalogue line.
            if (!line.starts_with(word) || (line.size() > word.size() && line[word.size()] != ' ')) return false;
            if (f == Field::Context || (f == Field::Id && haveStr)) finish();
            // Reached when the previous msgid had no msgstr; finish then reports that one too,
            // under its own line number.
            if (f == Field::Id && haveId) {
                po.errors.push_back(fmt::format("{}:{}: a second msgid in one entry", name, lineNo));
                finish();
            }
            if (f == Field::Str && !haveId) po.errors.push_back(fmt::format("{}:{}: msgstr without msgid", name, lineNo));
            if (f == Field::Id) {
                haveId = true;
                entryLine = lineNo;
            }
            if (f == Field::Str) haveStr = haveId;
            field = f;
            std::string& into = f == Field::Context ? context : f == Field::Id ? id : str;
            if (!Unquote(Trim(line.substr(word.size())), into))
                po.errors.push_back(fmt::format("{}:{}: a broken string", name, lineNo));
            // True even for a broken string: the line was recognised, so it is not reported a
            // second time below.
            return true;
        };
        if (keyword("msgctxt", Field::Context) || keyword("msgid", Field::Id) || keyword("msgstr", Field::Str)) continue;
        // A bare quoted line continues the field named last: msgid "" followed by "Hello " and
        // "world" gives the id "Hello world".
        if (line.front() == '"' && field != Field::None) {
            std::string& into = field == Field::Context ? context : field == Field::Id ? id : str;
            if (!Unquote(line, into)) po.errors.push_back(fmt::format("{}:{}: a broken string", name, lineNo));
            continue;
        }
        // The quoted part is cut to 60 bytes to keep the message short; parsing goes on with the
        // next line.
        po.errors.push_back(fmt::format("{}:{}: not a catalogue line: {}", name, lineNo, line.substr(0, 60)));
    }
    // Closes an entry that runs up to the end of the text with no blank line after it.
    if (haveId || haveStr) finish();
    return po;
}

}  // namespace lang
