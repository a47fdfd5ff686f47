// Showing, hiding and remembering a guide.
#include "features/play/Guide.h"

#include "engine/routine/Timer.h"
#include "services/playerdata/CPlayerPrefs.h"

#include <array>

void Guide::Show() {
    if (content) content->SetActive(true);
    // The timer ends in Done, so timing out also stores the guide as seen.
    if (autoHideAfterTime != kNoAutoHide) engine::Timer::Schedule(this, autoHideAfterTime, [this] { Done(); });
}

void Guide::Done() {
    if (content) content->SetActive(false);
    SetDone(type, true);
}

std::string_view Guide::TypeName(Type kind) {
    // Entries follow the values of Type. They become part of stored keys, so renaming one makes a
    // seen guide read as unseen.
    static constexpr std::array<std::string_view, 5> kNames = {"SwitchBalls", "TipSkipBall", "TipSwitchBalls",
                                                               "FirstMoveClassic", "FirstMoveStar"};
    const auto i = static_cast<size_t>(kind);
    // A negative kind wraps to a huge index, so it gets the empty name too.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::string Guide::DoneKey(Type kind) { return "is_guide_" + std::string(TypeName(kind)) + "_done"; }

void Guide::SetDone(Type kind, bool flag) { CPlayerPrefs::SetBool(DoneKey(kind), flag); }

bool Guide::IsDone(Type kind) { return CPlayerPrefs::GetBool(DoneKey(kind), false); }
