// A first-play guide panel: shown on request, hidden after a while or on request, remembered as seen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

#include <string>
#include <string_view>

class Guide : public engine::Component {
public:
    // The first-move guides are one kind per mode, so each mode's is seen once under its own flag.
    enum class Type : int { SwitchBalls = 0, TipSkipBall = 1, TipSwitchBalls = 2, FirstMoveClassic = 3, FirstMoveStar = 4 };
    static constexpr float kNoAutoHide = -1;

    Type type = Type::SwitchBalls;
    engine::Handle<engine::GameObject> content;
    float autoHideAfterTime = kNoAutoHide;  // seconds

    void Show();
    void Done();
    // Stored in the encrypted preferences under "is_guide_<kind>_done"; never stored reads as false.
    static void SetDone(Type kind, bool flag);
    static bool IsDone(Type kind);
    static std::string_view TypeName(Type kind);
    static std::string DoneKey(Type kind);
};
