// Level records to and from JSON.
#include "rules/LevelJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

using nlohmann::json;

// A cell lists each of its four sides at most once.
constexpr std::size_t kMaxPaths = std::size(TileDefs::ALL_PATHS);
// Bounds for the text as it is parsed, far above any record the editor writes (the largest board's
// hint path at cells² points is the longest array): a record past them is refused before its bulk is
// built, rather than read whole into memory and refused afterwards.
constexpr std::size_t kMaxCells = std::size_t{LevelJson::MAX_SIZE} * LevelJson::MAX_SIZE;
constexpr std::size_t kMaxEntries = kMaxCells * kMaxCells;
constexpr std::size_t kMaxValues = 8 * kMaxEntries;  // a point [x, y, 0] is four
constexpr int kMaxDepth = 8;

[[noreturn]] void Fail(std::string_view where, std::string_view what) {
    throw LevelFormatError(fmt::format("{}: {}", where, what));
}

// The library's message without its "[json.exception.parse_error.101] " tag, which means nothing to a designer.
std::string ReaderReason(const json::exception& e) {
    std::string_view what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
        if (const auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    return std::string(what);
}

std::string_view KindName(const json& v) {
    return v.type_name();
}

int ReadInt(const json& v, std::string_view where) {
    if (!v.is_number_integer()) Fail(where, fmt::format("expected a whole number, found {}", KindName(v)));
    // Read as signed, a number past the signed range would wrap round to a small (even valid) one.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > 1'000'000'000u) Fail(where, fmt::format("{} is out of range", v.dump()));
    const auto n = v.get<std::int64_t>();
    if (n < -1'000'000'000 || n > 1'000'000'000) Fail(where, fmt::format("{} is out of range", n));
    return static_cast<int>(n);
}

// Grid coordinates are whole numbers; a float that holds one (as engines write vectors) is accepted.
int ReadCoordinate(const json& v, std::string_view where) {
    if (v.is_number_integer()) return ReadInt(v, where);
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9) return static_cast<int>(d);
        Fail(where, fmt::format("{} is not a whole number", v.dump()));
    }
    Fail(where, fmt::format("expected a number, found {}", KindName(v)));
}

TileP ReadCell(const json& v, const std::string& where) {
    if (!v.is_object()) Fail(where, fmt::format("expected an object, found {}", KindName(v)));
    TileP cell;
    const auto type = v.find("type");
    if (type == v.end()) Fail(where, "missing \"type\"");
    if (!type->is_string()) Fail(where + ".type", fmt::format("expected a name, found {}", KindName(*type)));
    const auto parsedType = TileDefs::ParseType(type->get<std::string>());
    if (!parsedType) {
        Fail(where + ".type", fmt::format("unknown type \"{}\" (expected Start, Goal, Fixed, Normal or None)",
                                          type->get<std::string>()));
    }
    cell.type = *parsedType;

    if (const auto paths = v.find("paths"); paths != v.end() && !paths->is_null()) {
        if (!paths->is_array()) Fail(where + ".paths", fmt::format("expected an array, found {}", KindName(*paths)));
        if (paths->size() > kMaxPaths)
            Fail(where + ".paths", fmt::format("{} entries; a cell has {} sides", paths->size(), kMaxPaths));
        for (std::size_t i = 0; i < paths->size(); ++i) {
            const json& p = (*paths)[i];
            const std::string at = fmt::format("{}.paths[{}]", where, i);
            if (!p.is_string()) Fail(at, fmt::format("expected a name, found {}", KindName(p)));
            const auto parsed = TileDefs::ParsePath(p.get<std::string>());
            if (!parsed) {
                Fail(at, fmt::format("unknown path \"{}\" (expected Up, Down, Left or Right)", p.get<std::string>()));
            }
            // A side listed twice is no track shape, and could set the walk circling; an empty cell's
            // paths play no part.
            const bool twice = std::find(cell.paths.begin(), cell.paths.end(), *parsed) != cell.paths.end();
            if (twice && cell.type != TileDefs::Type::None)
                Fail(at, fmt::format("\"{}\" is listed twice", p.get<std::string>()));
            cell.paths.push_back(*parsed);
        }
    }
    if (const auto star = v.find("hasStar"); star != v.end() && !star->is_null()) {
        if (!star->is_boolean()) Fail(where + ".hasStar", fmt::format("expected true or false, found {}", KindName(*star)));
        cell.hasStar = star->get<bool>();
    }
    return cell;
}

GridPos ReadPoint(const json& v, const std::string& where, int size) {
    // [x, y] as written; [x, y, 0] as an engine vector would be.
    if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(where, "expected a point [x, y]");
    const GridPos p{ReadCoordinate(v[0], where + "[0]"), ReadCoordinate(v[1], where + "[1]")};
    if (v.size() == 3 && ReadCoordinate(v[2], where + "[2]") != 0) Fail(where + "[2]", "z must be 0");
    if (!p.InBoard(size)) Fail(where, fmt::format("cell ({}, {}) is outside the {}x{} board", p.x, p.y, size, size));
    return p;
}

}  // namespace

Level LevelJson::FromJson(const json& record) {
    if (!record.is_object()) Fail("record", fmt::format("expected a JSON object, found {}", KindName(record)));
    Level level;

    if (const auto mode = record.find("mode"); mode != record.end()) {
        if (!mode->is_string()) Fail("mode", fmt::format("expected a name, found {}", KindName(*mode)));
        const auto parsed = Level::ParseMode(mode->get<std::string>());
        if (!parsed) Fail("mode", fmt::format("unknown mode \"{}\" (expected Classic or Star)", mode->get<std::string>()));
        level.mode = *parsed;
    }
    if (const auto size = record.find("size"); size != record.end()) {
        level.size = ReadInt(*size, "size");
        if (level.size < 1 || level.size > MAX_SIZE) {
            Fail("size", fmt::format("{} is out of range 1..{}", level.size, MAX_SIZE));
        }
    }
    if (const auto target = record.find("targetMove"); target != record.end()) {
        level.targetMove = ReadInt(*target, "targetMove");
        if (level.targetMove < 0) Fail("targetMove", fmt::format("{} is negative", level.targetMove));
    }
    const auto cells = static_cast<std::size_t>(level.size) * static_cast<std::size_t>(level.size);
    // Every cell is described, so a board's size and its cells can never disagree.
    const auto maps = record.find("maps");
    const bool noMaps = maps == record.end() || maps->is_null();
    if (!noMaps && !maps->is_array()) Fail("maps", fmt::format("expected an array, found {}", KindName(*maps)));
    const std::size_t described = noMaps ? 0 : maps->size();
    if (described != cells)
        Fail("maps", fmt::format("{} cells described, a {}x{} board has {}", described, level.size, level.size, cells));
    level.maps.reserve(cells);
    for (std::size_t i = 0; i < cells; ++i) level.maps.push_back(ReadCell((*maps)[i], fmt::format("maps[{}]", i)));

    if (const auto hint = record.find("hintPath"); hint != record.end() && !hint->is_null()) {
        if (!hint->is_array()) Fail("hintPath", fmt::format("expected an array, found {}", KindName(*hint)));
        // Counted before any point is read: a route that long cannot be a track on this board.
        if (hint->size() > cells * cells) {
            Fail("hintPath", fmt::format("{} points; a {}x{} board allows at most {}", hint->size(), level.size,
                                         level.size, cells * cells));
        }
        level.hintPath.reserve(hint->size());
        for (std::size_t i = 0; i < hint->size(); ++i) {
            level.hintPath.push_back(ReadPoint((*hint)[i], fmt::format("hintPath[{}]", i), level.size));
        }
    }

    // The ball needs one place to start from and one to arrive at, each with a side to leave or enter by.
    for (const TileDefs::Type type : {TileDefs::Type::Start, TileDefs::Type::Goal}) {
        std::size_t count = 0, first = 0;
        for (std::size_t i = 0; i < level.maps.size(); ++i) {
            if (level.maps[i].type != type) continue;
            if (count++ == 0) first = i;
        }
        const std::string_view name = type == TileDefs::Type::Start ? "start" : "goal";
        if (count != 1) Fail("maps", fmt::format("{} {} tiles, a level has exactly one", count, name));
        if (level.maps[first].paths.empty())
            Fail(fmt::format("maps[{}].paths", first), fmt::format("the {} tile has no path", name));
    }
    return level;
}

Level LevelJson::Parse(std::string_view text) {
    // Each container's entries, innermost last, and all values so far: the bounds are checked as the
    // text is read, so an oversized record costs no more than the part read before its refusal.
    std::vector<std::size_t> entries;
    std::size_t values = 0;
    std::string member = "record";  // the top-level field being read, for the refusal's message
    const auto bound = [&](int depth, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        if (event == E::key) {
            if (depth == 1) member = parsed.is_string() ? parsed.get<std::string>() : "record";
            return true;
        }
        if (event == E::object_end || event == E::array_end) {
            if (!entries.empty()) entries.pop_back();
            return true;
        }
        if (++values > kMaxValues) Fail("record", fmt::format("more than {} values; no level is that large", kMaxValues));
        // depth is the number of containers open around this value, which is an entry of the innermost.
        const auto open = static_cast<std::size_t>(depth);
        if (open > 0 && open <= entries.size() && ++entries[open - 1] > kMaxEntries)
            Fail(depth == 1 ? std::string("record") : member, fmt::format("more than {} entries", kMaxEntries));
        if (event == E::object_start || event == E::array_start) {
            if (depth >= kMaxDepth) Fail(member, fmt::format("nested deeper than {} levels", kMaxDepth));
            entries.push_back(0);
        }
        return true;
    };
    json record;
    try {
        record = json::parse(text, bound);
    } catch (const json::exception& e) {
        // Not only syntax errors: a number too large for a double ("1E400") comes as out_of_range.
        throw LevelFormatError(fmt::format("not valid JSON: {}", ReaderReason(e)));
    }
    return FromJson(record);
}

Level LevelJson::Load(const std::filesystem::path& file) {
    // A directory would read as an empty text, and opening a FIFO waits for a writer; the size is asked
    // first, so that a huge file is refused without being read.
    std::error_code ec;
    const auto type = std::filesystem::status(file, ec).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found)
        throw LevelFormatError(fmt::format("{}: {}", file.string(),
                                           ec ? "cannot be opened (" + ec.message() + ")" : std::string("is not a file")));
    if (const std::uintmax_t bytes = std::filesystem::file_size(file, ec); !ec && bytes > MAX_RECORD_BYTES)
        throw LevelFormatError(fmt::format("{}: {} bytes, more than a level record may have", file.string(), bytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LevelFormatError(fmt::format("{}: cannot be opened", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw LevelFormatError(fmt::format("{}: cannot be read", file.string()));
    try {
        return Parse(text.str());
    } catch (const LevelFormatError& e) {
        throw LevelFormatError(fmt::format("{}: {}", file.string(), e.what()));
    }
}

std::optional<Level> LevelJson::TryLoad(const std::filesystem::path& file, std::string* error) {
    try {
        return Load(file);
    } catch (const LevelFormatError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

nlohmann::ordered_json LevelJson::ToJson(const Level& level) {
    nlohmann::ordered_json record;
    record["mode"] = Level::ModeName(level.mode);
    record["size"] = level.size;
    record["targetMove"] = level.targetMove;
    auto& maps = record["maps"] = nlohmann::ordered_json::array();
    for (const TileP& cell : level.maps) {
        nlohmann::ordered_json c;
        c["type"] = TileDefs::TypeName(cell.type);
        auto& paths = c["paths"] = nlohmann::ordered_json::array();
        for (TileDefs::Path p : cell.paths) paths.push_back(TileDefs::PathName(p));
        c["hasStar"] = cell.hasStar;
        maps.push_back(std::move(c));
    }
    auto& hint = record["hintPath"] = nlohmann::ordered_json::array();
    for (GridPos p : level.hintPath) hint.push_back({p.x, p.y});
    return record;
}

std::string LevelJson::Format(const Level& level) {
    // Written by hand rather than by dump() so that the spacing is the documented record form.
    std::string out = fmt::format("{{\"mode\": \"{}\", \"size\": {}, \"targetMove\": {},\n \"maps\": [",
                                  Level::ModeName(level.mode), level.size, level.targetMove);
    for (std::size_t i = 0; i < level.maps.size(); ++i) {
        const TileP& cell = level.maps[i];
        std::string paths;
        for (TileDefs::Path p : cell.paths) paths += fmt::format("{}\"{}\"", paths.empty() ? "" : ", ", TileDefs::PathName(p));
        out += fmt::format("{}{{\"type\": \"{}\", \"paths\": [{}], \"hasStar\": {}}}", i == 0 ? "\n  " : ",\n  ",
                           TileDefs::TypeName(cell.type), paths, cell.hasStar ? "true" : "false");
    }
    out += level.maps.empty() ? "],\n" : "\n ],\n";
    std::string hint;
    for (GridPos p : level.hintPath) hint += fmt::format("{}[{}, {}]", hint.empty() ? "" : ", ", p.x, p.y);
    out += " \"hintPath\": [" + hint + "]}\n";
    return out;
}

void LevelJson::Save(const std::filesystem::path& file, const Level& level) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) throw std::runtime_error(fmt::format("{}: cannot make folder: {}", file.string(), ec.message()));
    }
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << Format(level);
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            throw std::runtime_error(fmt::format("{}: cannot be written", file.string()));
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw std::runtime_error(fmt::format("{}: cannot be replaced", file.string()));
    }
}
