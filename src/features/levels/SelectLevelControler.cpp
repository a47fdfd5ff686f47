// Level select behaviour: the first scroll.
#include "features/levels/SelectLevelControler.h"

#include "engine/core/GameObject.h"
#include "engine/routine/RoutineRunner.h"
#include "services/playerdata/Prefs.h"

#include <algorithm>

void SelectLevelControler::Start() {
    BaseController::Start();
    (void)engine::StartRoutine(this, ScrollAfterFirstFrame());
}

engine::Routine SelectLevelControler::ScrollAfterFirstFrame() {
    // The first layout pass has placed the buttons by then.
    co_await engine::WaitForEndOfFrame{};
    ScrollToCurrent();
}

void SelectLevelControler::ScrollToCurrent() {
    if (!scrollContent || !scrollRect) return;
    engine::GameObject* content = scrollContent->gameObject();
    const int count = content->ChildCount();
    if (count == 0) return;
    const int i = std::clamp(Prefs::unlockedLevel(), 0, count - 1);
    const float viewHeight = scrollRect->size().y;
    const float contentHeight = scrollContent->size().y;
    // Up to the content's end rather than its whole height: this scroll view does not spring back,
    // so a scroll past the last row would leave the lower viewport empty.
    const float farthest = std::max(0.f, contentHeight - viewHeight);
    const float y = std::clamp(-0.5f * viewHeight - content->Child(i)->localPosition().y, 0.f, farthest);
    const engine::Vec3 p = content->localPosition();
    content->SetLocalPosition({p.x, y, p.z});
}
