// A calendar day's look from the daily progress, and its tap into that day's level.
#include "features/daily/DailyDayButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "features/daily/DailyPlay.h"
#include "services/playerdata/DailyProgress.h"
#include "ui/audio/Sound.h"

#include <fmt/format.h>

// Sets the day's look once from the stored progress and hooks up its tap, which starts that date's
// level. Both dates must be set before this runs, and later progress does not redraw it.
void DailyDayButton::Start() {
    const bool wasWon = DailyProgress::IsWon(date);
    if (background) background->SetSprite(wasWon ? won : open);
    if (dayName) dayName->SetVerbatim(fmt::format("{}/{}", date.month, date.day));
    if (weekday) weekday->SetText(date == today ? "今天" : DailyPlay::WeekdayName(date));
    const int s = DailyProgress::GetNumStar(date);
    // Two stars won switch on entries 0 and 1 and switch off entry 2.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < s);
    if (auto* b = GetComponent<engine::Button>()) b->onClick.Add(this, [this] { OnClick(); });
}

void DailyDayButton::OnClick() {
    Sound::PlayButtonClick();
    DailyPlay::Start(engine(), date);
}
