// Level codes: the mixed-radix payload, the length mark, the check characters and the refusals.
#include "rules/LevelCode.h"

#include "rules/Arrangement.h"
#include "rules/LevelJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Path = TileDefs::Path;
using Type = TileDefs::Type;

constexpr std::size_t kHeader = 3;  // version, size, length mark
constexpr std::size_t kCheck = 3;
// One character carries five bits, so the three check characters hold exactly the 15 bits of
// Crc15.
constexpr std::uint32_t kBase = 32;
// Targets below this take one field; larger ones an escape and a second field.
constexpr std::uint32_t kSmallTarget = 63;
// The largest target is 63 + 2^30 - 1, which still fits an int when ReadPayload adds the two
// fields up.
constexpr std::uint32_t kLargeTargetRadix = 1u << 30;
constexpr std::uint32_t kMaxCellPaths = 4;

// A natural number of any size, little-endian 32-bit limbs; only what a mixed-radix code needs.
class BigNat {
public:
    // Sets n to n * factor + add. A limb times a 32-bit factor plus a 32-bit carry cannot overflow
    // 64 bits. Adding 0 to zero leaves the list empty, which is what IsZero relies on.
    void MulAdd(std::uint32_t factor, std::uint32_t add) {
        std::uint64_t carry = add;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t v = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    // Long division from the top limb down: the quotient stays in the number and the remainder is
    // returned. The remainder is below the divisor, so each partial quotient fits one limb. Zero
    // limbs at the top are dropped, so that a number divided down to nothing reads as zero. The
    // divisor must not be 0.
    std::uint32_t DivMod(std::uint32_t divisor) {
        std::uint64_t rem = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            const std::uint64_t cur = (rem << 32) | *it;
            *it = static_cast<std::uint32_t>(cur / divisor);
            rem = cur % divisor;
        }
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
        return static_cast<std::uint32_t>(rem);
    }
    bool IsZero() const { return limbs_.empty(); }

private:
    std::vector<std::uint32_t> limbs_;
};

int DigitOf(char c) {
    const auto at = LevelCode::kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Works bit by bit, the high bit of each byte first, in a 15-bit register that starts at 0. The
// polynomial is applied when the bit shifted out differs from the bit coming in.
std::uint16_t Crc15(std::string_view text) {
    std::uint16_t crc = 0;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        for (int i = 7; i >= 0; --i) {
            const bool in = ((byte >> i) & 1u) != 0;
            const bool top = ((crc >> 14) & 1u) != 0;
            crc = static_cast<std::uint16_t>((crc << 1) & 0x7fff);
            if (in != top) crc ^= 0x4599;
        }
    }
    return crc;
}

// Cuts the 15 bits into three groups of five, the highest first: 17817 is 17 * 1024 + 12 * 32 + 25
// and gives the alphabet's entries 17, 12 and 25.
std::string CheckCharacters(std::string_view text) {
    const std::uint16_t crc = Crc15(text);
    return {LevelCode::kAlphabet[(crc >> 10) & 31u], LevelCode::kAlphabet[(crc >> 5) & 31u], LevelCode::kAlphabet[crc & 31u]};
}

// The cells most levels are made of, each one symbol; any other cell is the escape after them.
// Classic levels carry no stars, so their table has no starred pieces and their codes stay shorter.
std::vector<TileP> CommonCells(Level::LevelMode mode) {
    // A cell's place in this list is the symbol written for it, and the list's length is both the
    // escape symbol and part of the radix. Encode and ReadPayload must therefore build the same
    // list, and a change of order or content changes what existing codes mean. The empty cell
    // comes first and so costs the value 0.
    std::vector<TileP> cells{TileP{}};
    for (const Type end : {Type::Start, Type::Goal})
        for (const Path p : TileDefs::ALL_PATHS) cells.push_back({end, {p}, false});
    const bool stars = mode == Level::LevelMode::Star;
    for (const Type piece : {Type::Fixed, Type::Normal}) {
        cells.push_back({piece, {}, false});
        for (const bool star : {false, true}) {
            if (star && !stars) continue;
            for (auto shape : TileDefs::TRACK_SHAPES) {
                // TileP compares its paths in order, so only a track tile with its sides in
                // ascending order matches the table. One stored the other way round goes through
                // the escape, which keeps its order.
                std::sort(shape.begin(), shape.end());
                cells.push_back({piece, {shape[0], shape[1]}, star});
            }
        }
    }
    return cells;
}

// The turn that leads from one heading to the next: 0 straight on, 1 to the left, 2 to the right.
Path LeftOf(Path p) {
    switch (p) {
        case Path::Up: return Path::Left;
        case Path::Left: return Path::Down;
        case Path::Down: return Path::Right;
        case Path::Right: return Path::Up;
    }
    return Path::Up;
}
// A right turn is the opposite of a left one: heading Up, turn 2 takes Left and reverses it to
// Right. Every value but 0 and 1 counts as right, so callers keep the turn below 3.
Path Turn(Path heading, std::uint32_t turn) {
    return turn == 0 ? heading : turn == 1 ? LeftOf(heading) : TileDefs::Opposite(LeftOf(heading));
}

// Takes the first match in map order. WalkTurns and ReadPayload both find the start and the goal
// this way, so a walk is written and read from the same cell.
std::optional<GridPos> FirstOf(const Level& level, Type type) {
    for (std::size_t i = 0; i < level.maps.size(); ++i)
        if (level.maps[i].type == type) return GridPos::FromIndex(static_cast<int>(i), level.size);
    return std::nullopt;
}

// These values are stored in the code; kHintForms is no form but their count, used as the field's
// radix.
enum HintForm : std::uint32_t { kNoHint = 0, kWalk = 1, kList = 2, kHintForms = 3 };

// The hint as a walk: from the start cell, never turning back, ending the first time it is on the
// goal cell. Empty when the hint is not such a walk.
std::vector<std::uint32_t> WalkTurns(const Level& level) {
    // The first entry is the direction of the first step as a Path value; each later one is a turn
    // relative to the step before. Cells (0,0), (0,1), (1,1) give Up, then 2 for the right turn.
    // An empty result sends Encode to the list form.
    const auto& hint = level.hintPath;
    const auto start = FirstOf(level, Type::Start), goal = FirstOf(level, Type::Goal);
    if (hint.size() < 2 || !start || !goal || hint.front() != *start || hint.back() != *goal) return {};
    std::vector<std::uint32_t> turns;
    std::optional<Path> heading;
    for (std::size_t i = 1; i < hint.size(); ++i) {
        // ReadPayload stops at its first arrival on the goal, so a hint that goes on past it would
        // come back shortened as a walk.
        if (hint[i - 1] == *goal) return {};
        const auto step = TileDefs::PathFromStep(hint[i].x - hint[i - 1].x, hint[i].y - hint[i - 1].y);
        if (!step || !hint[i].InBoard(level.size)) return {};
        if (!heading) {
            turns.push_back(static_cast<std::uint32_t>(*step));
        } else {
            std::uint32_t turn = 0;
            while (turn < 3 && Turn(*heading, turn) != *step) ++turn;
            if (turn == 3) return {};  // turns back
            turns.push_back(turn);
        }
        heading = step;
    }
    return turns;
}

// Reads fields off a payload number in the order they were written.
class FieldReader {
public:
    explicit FieldReader(BigNat n) : n_(std::move(n)) {}
    // Fields come off the low end of the number. Taking from a number already used up gives 0 and
    // is no error: Encode's last fields may be zeros that left no trace in the number, and they
    // are read back correctly this way.
    std::uint32_t Take(std::uint32_t radix) { return radix <= 1 ? 0 : n_.DivMod(radix); }
    bool Exhausted() const { return n_.IsZero(); }

private:
    BigNat n_;
};

// Thrown by ReadPayload and caught in Decode, which puts the text after "the code does not
// describe a level: ".
struct NotALevel {
    std::string what;
};

// The mirror of Encode: the same fields in the same order with the same radices, or everything
// after the first difference is misread. The mode has to come first because it selects the cell
// table.
Level ReadPayload(FieldReader& in, int size) {
    Level level;
    level.size = size;
    level.mode = in.Take(2) == 0 ? Level::LevelMode::Classic : Level::LevelMode::Star;
    // Values 0 to 62 are the target itself; 63 announces a second field with the rest. A target of
    // 100 is stored as 63 and then 37.
    const std::uint32_t small = in.Take(kSmallTarget + 1);
    level.targetMove = static_cast<int>(small < kSmallTarget ? small : kSmallTarget + in.Take(kLargeTargetRadix));
    const std::vector<TileP> common = CommonCells(level.mode);
    const auto escape = static_cast<std::uint32_t>(common.size());
    const int cells = size * size;
    level.maps.reserve(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        const std::uint32_t symbol = in.Take(escape + 1);
        if (symbol < escape) {
            level.maps.push_back(common[symbol]);
            continue;
        }
        TileP cell;
        cell.type = static_cast<Type>(in.Take(5));
        const std::uint32_t count = in.Take(kMaxCellPaths + 1);
        for (std::uint32_t k = 0; k < count; ++k) cell.paths.push_back(static_cast<Path>(in.Take(4)));
        cell.hasStar = in.Take(2) == 1;
        level.maps.push_back(std::move(cell));
    }
    const std::uint32_t form = in.Take(kHintForms);
    if (form == kWalk) {
        const auto start = FirstOf(level, Type::Start), goal = FirstOf(level, Type::Goal);
        if (!start || !goal) throw NotALevel{"its hint walks from a start or to a goal the board does not have"};
        GridPos at = *start;
        level.hintPath.push_back(at);
        Path heading = static_cast<Path>(in.Take(4));
        // The goal is tested before the next turn is taken, so a walk of n steps reads one
        // direction and n - 1 turns, just what WalkTurns produces.
        while (true) {
            at = at.Step(heading);
            if (!at.InBoard(size)) throw NotALevel{"its hint leaves the board"};
            level.hintPath.push_back(at);
            if (at == *goal) break;
            // A walk may circle, so its length is capped at cells * cells points, as for the list
            // form: 256 on a 4x4 board.
            if (level.hintPath.size() >= static_cast<std::size_t>(cells) * cells)
                throw NotALevel{"its hint never reaches the goal"};
            heading = Turn(heading, in.Take(3));
        }
    } else if (form == kList) {
        const std::uint32_t count = in.Take(static_cast<std::uint32_t>(cells * cells + 1));
        for (std::uint32_t k = 0; k < count; ++k)
            level.hintPath.push_back(GridPos::FromIndex(static_cast<int>(in.Take(static_cast<std::uint32_t>(cells))), size));
    }
    // A level uses up the whole number, so a remainder above zero belongs to no field.
    if (!in.Exhausted()) throw NotALevel{"it carries more than a level"};
    return level;
}

LevelCode::Decoded Refuse(LevelCode::Refusal refusal, std::string reason) {
    LevelCode::Decoded d;
    d.refusal = refusal;
    d.reason = std::move(reason);
    return d;
}

}  // namespace

// Drops the separators people put into codes and raises a to z without regard to the locale. Other
// characters stay in, so that Decode can name them.
std::string LevelCode::Normalise(std::string_view code) {
    std::string out;
    out.reserve(std::min(code.size(), kMaxLength + 1));
    for (const char c : code) {
        if (c == ' ' || c == '-' || c == '\t' || c == '\n' || c == '\r') continue;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        if (out.size() > kMaxLength) break;  // refused as too large; no need to read the rest
    }
    return out;
}

// Checks the level, lists its fields and folds them into one number, then writes that in base 32
// between the header and the check characters. What the format cannot hold throws EncodeError.
std::string LevelCode::Encode(const Level& level) {
    if (level.size < kMinSize || level.size > kMaxSize)
        throw EncodeError(fmt::format("a {}x{} board has no code (sizes {}..{})", level.size, level.size, kMinSize, kMaxSize));
    const int cells = level.size * level.size;
    if (level.maps.size() != static_cast<std::size_t>(cells))
        throw EncodeError(fmt::format("{} cells described, a {}x{} board has {}", level.maps.size(), level.size, level.size, cells));
    if (level.targetMove < 0 || static_cast<std::uint64_t>(level.targetMove) >= kSmallTarget + std::uint64_t{kLargeTargetRadix})
        throw EncodeError(fmt::format("targetMove {} is out of range", level.targetMove));

    std::vector<std::pair<std::uint32_t, std::uint32_t>> fields;  // (value, radix), first read first
    fields.emplace_back(level.mode == Level::LevelMode::Star ? 1 : 0, 2);
    const auto target = static_cast<std::uint32_t>(level.targetMove);
    if (target < kSmallTarget) {
        fields.emplace_back(target, kSmallTarget + 1);
    } else {
        fields.emplace_back(kSmallTarget, kSmallTarget + 1);
        fields.emplace_back(target - kSmallTarget, kLargeTargetRadix);
    }
    const std::vector<TileP> common = CommonCells(level.mode);
    const auto escape = static_cast<std::uint32_t>(common.size());
    for (std::size_t i = 0; i < level.maps.size(); ++i) {
        const TileP& cell = level.maps[i];
        // The comparison covers type, sides in order and star, so a symbol stands for exactly this
        // cell. Any other cell is spelled out in full after the escape.
        const auto it = std::find(common.begin(), common.end(), cell);
        if (it != common.end()) {
            fields.emplace_back(static_cast<std::uint32_t>(it - common.begin()), escape + 1);
            continue;
        }
        if (cell.paths.size() > kMaxCellPaths) throw EncodeError(fmt::format("maps[{}] has {} paths", i, cell.paths.size()));
        fields.emplace_back(escape, escape + 1);
        fields.emplace_back(static_cast<std::uint32_t>(cell.type), 5);
        fields.emplace_back(static_cast<std::uint32_t>(cell.paths.size()), kMaxCellPaths + 1);
        for (const Path p : cell.paths) fields.emplace_back(static_cast<std::uint32_t>(p), 4);
        fields.emplace_back(cell.hasStar ? 1 : 0, 2);
    }
    if (level.hintPath.empty()) {
        fields.emplace_back(kNoHint, kHintForms);
    } else if (const auto turns = WalkTurns(level); !turns.empty()) {
        // The walk is the shorter form: a step after the first has 3 possible values, where a list
        // entry on a 4x4 board has 16.
        fields.emplace_back(kWalk, kHintForms);
        fields.emplace_back(turns[0], 4);
        for (std::size_t i = 1; i < turns.size(); ++i) fields.emplace_back(turns[i], 3);
    } else {
        if (level.hintPath.size() > static_cast<std::size_t>(cells) * cells)
            throw EncodeError(fmt::format("hintPath has {} points", level.hintPath.size()));
        fields.emplace_back(kList, kHintForms);
        fields.emplace_back(static_cast<std::uint32_t>(level.hintPath.size()), static_cast<std::uint32_t>(cells * cells + 1));
        for (const GridPos p : level.hintPath) {
            // An index would hide such a point: on a 4x4 board (4, 0) has index 4, which is the
            // cell (0, 1).
            if (!p.InBoard(level.size)) throw EncodeError(fmt::format("hint point ({}, {}) is off the board", p.x, p.y));
            fields.emplace_back(static_cast<std::uint32_t>(p.Index(level.size)), static_cast<std::uint32_t>(cells));
        }
    }

    BigNat n;
    // Folding starts with the last field, so that the first one ends up lowest and is the first to
    // come off. Fields (1, radix 2) and (5, radix 64) give 5, then 5 * 2 + 1 = 11; reading takes
    // 11 % 2 = 1 and leaves 5.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) n.MulAdd(it->second, it->first);
    std::string payload;
    while (!n.IsZero()) payload.push_back(kAlphabet[n.DivMod(kBase)]);
    // A Classic level without target, tiles or hint folds to 0 and yields no digits, but Decode
    // expects at least one payload character.
    if (payload.empty()) payload.push_back(kAlphabet[0]);
    // DivMod gives the lowest digit first; Decode reads from the highest.
    std::reverse(payload.begin(), payload.end());

    // The third character holds the payload length modulo 32, so 40 characters are marked 8.
    std::string code{kVersion, kAlphabet[static_cast<std::size_t>(level.size - kMinSize)], kAlphabet[payload.size() % kBase]};
    code += payload;
    // The check runs over the header as well, so a changed size or length mark is caught too.
    code += CheckCharacters(code);
    return code;
}

// The checks go from the plainest fault to the least specific, and the first that fails decides
// the refusal. The length is judged before the check characters, since a cut code would otherwise
// be reported only as altered.
LevelCode::Decoded LevelCode::Decode(std::string_view raw, bool checkSolution, std::size_t budget) {
    const std::string code = Normalise(raw);
    if (code.empty()) return Refuse(Refusal::Empty, "the code is empty");
    if (code.size() > kMaxLength) {
        Decoded d = Refuse(Refusal::TooLarge, fmt::format("the code is longer than {} characters; no level code is that long", kMaxLength));
        d.count = kMaxLength;
        return d;
    }
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (DigitOf(code[i]) >= 0) continue;
        const auto byte = static_cast<unsigned char>(code[i]);
        const std::string shown = byte >= 0x21 && byte < 0x7f ? fmt::format("'{}'", code[i]) : std::string("a character");
        Decoded d = Refuse(Refusal::BadCharacter,
                           fmt::format("{} at place {} is not a code character (codes use 2-9 and A-Z without I and O)", shown, i + 1));
        d.character = code[i];
        // Places count from 1 in the normalised text, without spaces and hyphens.
        d.position = i + 1;
        return d;
    }
    // Tested before the size and the length, which are read by this version's layout.
    if (code[0] != kVersion) {
        Decoded d = Refuse(Refusal::OtherVersion,
                           fmt::format("the code is of version {}; this game reads version {} codes", code[0], kVersion));
        d.character = code[0];
        return d;
    }
    if (code.size() < kHeader + kCheck + 1) {
        Decoded d = Refuse(Refusal::Cut, "the code is cut short: it is shorter than any level code");
        d.count = kHeader + kCheck + 1 - code.size();
        return d;
    }
    const int size = DigitOf(code[1]) + kMinSize;
    if (size > kMaxSize) {
        Decoded d = Refuse(Refusal::TooLarge, fmt::format("the code is for a {}x{} board; the largest board is {}x{}", size, size, kMaxSize, kMaxSize));
        d.size = size;
        return d;
    }
    const std::size_t payloadLength = code.size() - kHeader - kCheck;
    const auto mark = static_cast<std::size_t>(DigitOf(code[2]));
    // The distance from the real length up to the marked one, modulo 32. With mark 8, a payload of
    // 38 gives (8 + 32 - 6) % 32 = 2 missing; one of 43 gives 29, which is over half and is read
    // below as 32 - 29 = 3 too many. A difference of exactly 32 shows as 0 and is left to the
    // check characters.
    const std::size_t missing = (mark + kBase - payloadLength % kBase) % kBase;
    // Half the circle either way: a few characters lost reads as cut, a few added as too many.
    if (missing != 0 && missing <= kBase / 2) {
        Decoded d = Refuse(Refusal::Cut, fmt::format("the code is cut short: {} character{} missing", missing, missing == 1 ? " is" : "s are"));
        d.count = missing;
        return d;
    }
    if (missing != 0) {
        const std::size_t extra = kBase - missing;
        Decoded d = Refuse(Refusal::TooLong, fmt::format("the code has {} character{} too many", extra, extra == 1 ? "" : "s"));
        d.count = extra;
        return d;
    }
    const std::string_view body = std::string_view(code).substr(0, code.size() - kCheck);
    if (CheckCharacters(body) != std::string_view(code).substr(code.size() - kCheck))
        return Refuse(Refusal::Altered, "the code was changed or mistyped: its check characters do not match");

    BigNat n;
    // The highest digit comes first, so each step multiplies what is there by 32 and adds the
    // next.
    for (const char c : body.substr(kHeader)) n.MulAdd(kBase, static_cast<std::uint32_t>(DigitOf(c)));
    FieldReader in(std::move(n));
    Level level;
    try {
        level = ReadPayload(in, size);
        // The record's own rules (one start, one goal, sides listed once, the hint on the board).
        level = LevelJson::Parse(LevelJson::ToJson(level).dump());
    } catch (const NotALevel& e) {
        return Refuse(Refusal::NotALevel, "the code does not describe a level: " + e.what);
    } catch (const LevelFormatError& e) {
        return Refuse(Refusal::NotALevel, std::string("the code does not describe a level: ") + e.what());
    }

    if (checkSolution) {
        const Arrangement start = Arrangement::FromLevel(level);
        // Asked before the search, so that a board with nothing left to play gets its own refusal.
        if (start.IsSolved()) return Refuse(Refusal::AlreadySolved, "the track is already complete before the first move");
        SolveOptions options;
        options.stateBudget = budget;
        const SolveResult solved = Solver::Solve(start, options);
        switch (solved.status) {
            case SolveStatus::Solved: break;
            case SolveStatus::Unsolvable:
                return Refuse(Refusal::NoSolution, "the board has no solution: no sequence of moves completes the track");
            // Running out of budget proves nothing about the board, so this is kept apart from
            // NoSolution.
            case SolveStatus::BudgetExceeded:
                return Refuse(Refusal::Unproven, fmt::format("the board is too large to check: no solution within {} arrangements", budget));
            case SolveStatus::Invalid:
                return Refuse(Refusal::NotALevel, "the board cannot be played: " + solved.error);
        }
    }
    Decoded d;
    d.level = std::move(level);
    d.size = size;
    return d;
}

std::string_view LevelCode::RefusalName(Refusal refusal) {
    switch (refusal) {
        case Refusal::Empty: return "empty";
        case Refusal::BadCharacter: return "bad-character";
        case Refusal::OtherVersion: return "other-version";
        case Refusal::TooLarge: return "too-large";
        case Refusal::Cut: return "cut";
        case Refusal::TooLong: return "too-long";
        case Refusal::Altered: return "altered";
        case Refusal::NotALevel: return "not-a-level";
        case Refusal::AlreadySolved: return "already-solved";
        case Refusal::NoSolution: return "no-solution";
        case Refusal::Unproven: return "unproven";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}
