// A reader of gettext's .po catalogues: the translated entries of one language by message id.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lang {

struct PoFile {
    // msgid -> msgstr of every entry with a translation; fuzzy and untranslated entries are left out,
    // as gettext leaves them out of the compiled catalogue. The header (empty msgid) is not kept.
    std::map<std::string, std::string, std::less<>> translations;
    // Every msgid the file names, translated or not, in file order (the header left out).
    std::vector<std::string> ids;
    // One line per fault ("po/en.po:12: ..."); a file with faults keeps the entries read before them.
    std::vector<std::string> errors;

    static PoFile Parse(std::string_view text, std::string_view name);
};

}  // namespace lang
