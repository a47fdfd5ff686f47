// The editor's two questions, put with the game's own dialogs in the game's language.
#pragma once

#include "engine/ui/Text.h"

#include <functional>
#include <string_view>

namespace EditorDialogs {

// "NOT SAVED": why, and whether an old file is kept, with one answer: "keep editing". False when
// the scene has no dialog to show it with (the message line still says it).
bool ShowNotSaved(const engine::TextArg& why, bool fileKept);

// "UNSAVED CHANGES": "leave" runs onLeave, "keep editing" closes the question. False when no dialog
// could be shown; then nobody was asked and nothing runs.
bool AskLeave(std::function<void()> onLeave);

}  // namespace EditorDialogs
