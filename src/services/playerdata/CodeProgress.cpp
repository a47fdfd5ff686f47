// The level codes' results, spelled once, over the engine's stored settings.
#include "services/playerdata/CodeProgress.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <limits>

using engine::PlayerPrefs;

namespace {

constexpr int kMaxStars = 3;

std::string Key(const char* prefix, std::string_view code) { return std::string(prefix).append(code); }

// As the shipped progress: a value the game never writes reads as the nearest end of its range.
int InRange(const std::string& key, int defaultValue, int lowest, int highest) {
    const int stored = PlayerPrefs::GetInt(key, defaultValue);
    if (stored >= lowest && stored <= highest) return stored;
    const int read = std::clamp(stored, lowest, highest);
    engine::Log::WarningF("Code setting \"{}\" holds {}, outside {} to {}; it reads as {}", key, stored, lowest, highest, read);
    return read;
}

}  // namespace

int CodeProgress::bestMove(std::string_view code) {
    return InRange(Key(kBestMovePrefix, code), -1, -1, std::numeric_limits<int>::max());
}

int CodeProgress::stars(std::string_view code) { return InRange(Key(kStarsPrefix, code), 0, 0, kMaxStars); }

void CodeProgress::KeepWin(std::string_view code, int moves, int stars) {
    if (code.empty() || moves < 0) return;
    const int best = bestMove(code);
    if (best < 0 || moves < best) PlayerPrefs::SetInt(Key(kBestMovePrefix, code), moves);
    const int kept = std::clamp(stars, 0, kMaxStars);
    if (kept > CodeProgress::stars(code)) PlayerPrefs::SetInt(Key(kStarsPrefix, code), kept);
}
