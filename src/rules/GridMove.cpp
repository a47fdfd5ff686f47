// Text form of moves.
#include "rules/GridMove.h"

#include <fmt/format.h>

#include <charconv>

namespace {

// At most six digits, so the value fits an int. from_chars takes a minus sign and stops at the
// first non-digit, so the sign and the end are both checked.
bool ParseNumber(std::string_view text, int& out) {
    if (text.empty() || text.size() > 6) return false;
    const auto* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && out >= 0;
}

}  // namespace

std::string GridMove::ToText() const {
    return fmt::format("{},{}>{}", from.x, from.y, TileDefs::PathName(direction));
}

// For "3,2>Left" the comma is at 1 and the arrow at 3, so x is "3", y is "2" and the rest names
// the direction. The cell may lie off the board, since no size is known here.
std::optional<GridMove> GridMove::Parse(std::string_view text) {
    const auto comma = text.find(',');
    const auto arrow = text.find('>');
    if (comma == std::string_view::npos || arrow == std::string_view::npos || arrow < comma) return std::nullopt;
    GridMove move;
    if (!ParseNumber(text.substr(0, comma), move.from.x)) return std::nullopt;
    if (!ParseNumber(text.substr(comma + 1, arrow - comma - 1), move.from.y)) return std::nullopt;
    const auto direction = TileDefs::ParsePath(text.substr(arrow + 1));
    if (!direction) return std::nullopt;
    move.direction = *direction;
    return move;
}

std::string GridMove::ListToText(const std::vector<GridMove>& moves) {
    std::string out;
    for (const GridMove& m : moves) {
        if (!out.empty()) out += ' ';
        out += m.ToText();
    }
    return out;
}

// Runs of spaces are skipped, and empty text gives an empty list rather than nullopt.
std::optional<std::vector<GridMove>> GridMove::ParseList(std::string_view text) {
    std::vector<GridMove> moves;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // The last move has no space after it; find then gives npos, and the minimum turns that
        // into the end of the text.
        const auto end = std::min(text.find(' ', i), text.size());
        const auto move = Parse(text.substr(i, end - i));
        if (!move) return std::nullopt;
        moves.push_back(*move);
        i = end;
    }
    return moves;
}
