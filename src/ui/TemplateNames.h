// The names under which the pieces every scene shares are registered as templates, and instantiated:
// the dialog controller and overlay, the toast, the praise badge, the sound and music players.
#pragma once

#include <string_view>

namespace content {

inline constexpr std::string_view kDialogControllerTemplate = "DialogController";
inline constexpr std::string_view kDialogOverlayTemplate = "DialogOverlay";
inline constexpr std::string_view kToastTemplate = "Toast";
inline constexpr std::string_view kComplimentTemplate = "Compliment";
inline constexpr std::string_view kSoundTemplate = "Sound";
inline constexpr std::string_view kMusicTemplate = "Music";
// The persistent holder: the screen fader and the two audio players.
inline constexpr const char* kGameMasterTemplate = "GameMaster";

}  // namespace content
