// Level codes: any level record written as a short text that players can read out, type and paste.
#pragma once

#include "rules/Level.h"
#include "rules/Solver.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A code reads, left to right:
//   V  the version letter ('A'); a code of another version is refused by name, not misread.
//   S  the board size: alphabet index + 2 ('4' is a 4x4 board, 'A' a 10x10 one).
//   L  the payload's length in characters, modulo 32: a code cut short (or with characters too many)
//      is told apart from a mistyped one.
//   payload  the record as one mixed-radix number in base 32, most significant digit first: the mode,
//      the target, every cell in maps order (a symbol of the common cells, an escape for any other
//      cell), then the hint path (as turns of a walk from the start cell to the goal cell when it is
//      one, else as a list of cells). Decoding gives back a record equal to the one encoded.
//   CCC  a CRC-15 (the CAN polynomial) of everything before it: any one changed character, any burst
//      of up to 15 bits, is caught.
// The alphabet is 2-9 and A-Z without I and O, so none of 0/O, 1/I/l can be mistaken. Decoding takes
// lower case as upper case and ignores spaces and hyphens, which players add when they copy a code.
class LevelCode {
public:
    static constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr char kVersion = 'A';
    static constexpr int kMinSize = 2;
    // The largest board a code holds is the largest a record may have.
    static constexpr int kMaxSize = 16;
    // Longer than any record of the largest board gives (every cell an escape, a hint through all cells).
    static constexpr std::size_t kMaxLength = 2048;
    // Arrangements the solubility check of a decoded board may store: a few hundred megabytes at most,
    // seconds of work; every shipped level needs far fewer.
    static constexpr std::size_t kCheckBudget = 4'000'000;

    // Why a code was refused.
    enum class Refusal {
        Empty,          // nothing but spaces
        BadCharacter,   // a character outside the alphabet
        OtherVersion,   // a version letter this game does not read
        TooLarge,       // a board larger than kMaxSize, or longer than kMaxLength
        Cut,            // fewer characters than the code says it has
        TooLong,        // more characters than the code says it has
        Altered,        // the check characters do not match: mistyped or changed
        NotALevel,      // checks out but does not describe a level the game can load
        AlreadySolved,  // the track is complete before any move
        NoSolution,     // no sequence of moves completes the track
        Unproven,       // the check ran out of budget before it found a solution
    };

    struct Decoded {
        std::optional<Level> level;
        Refusal refusal = Refusal::NotALevel;
        // For a refusal, what the player is told (English; the game has its own texts by Refusal).
        std::string reason;
        // Figures for the reason: the offending character and its 1-based place; characters missing
        // or too many; the board size named; the version letter found.
        char character = 0;
        std::size_t position = 0;
        std::size_t count = 0;
        int size = 0;
    };

    // A record the code cannot hold: a size outside kMinSize..kMaxSize, a maps array that is not
    // size² cells, a cell with more than four paths or an out-of-range hint point.
    class EncodeError : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };

    static std::string Encode(const Level& level);
    // The record of a code, or the refusal. With checkSolution the board must also have a solution
    // that the solver finds within `budget` arrangements (the game and the tool check; the fuzz
    // target and the round trip test of the code's form do not need to).
    static Decoded Decode(std::string_view code, bool checkSolution = true, std::size_t budget = kCheckBudget);
    static std::string_view RefusalName(Refusal refusal);
    // The code as it is kept and compared: upper case, no spaces or hyphens.
    static std::string Normalise(std::string_view code);
};
