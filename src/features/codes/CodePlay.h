// Playing a level code: the code decoded, its level on the game screen as a guest, its result kept
// under the code's own keys; and the player's texts for a refused code.
#pragma once

#include "engine/ui/Text.h"
#include "rules/Level.h"
#include "rules/LevelCode.h"

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

class CodePlay {
public:
    // The header's first line and the level-complete dialog's name for a code's level.
    static constexpr const char* kTitle = "代码关卡";

    // Decodes the code (checking its board has a solution) and, when it is a level, starts it on the
    // game screen; the refusal otherwise, with nothing started. Levels (and the back key) lead home.
    static LevelCode::Decoded Play(engine::Engine& engine, std::string_view code, bool useScreenFader = true);
    // Starts an already decoded level under its code.
    static void PlayLevel(engine::Engine& engine, const std::string& code, Level level, bool useScreenFader = true);
    // What the player is told about a refused code: a catalogue text, or a pattern and its figures.
    static engine::TextContent RefusalText(const LevelCode::Decoded& refused);
    // The level's code, or empty for a record no code holds (only ever a broken one).
    static std::string CodeOf(const Level& level);
};
