// Gem balance label.
#include "services/playerdata/CurrencyBallance.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "services/playerdata/CurrencyController.h"

#include <string>

// Writes the current balance into the text beside it, then subscribes so that each later change
// writes it again.
void CurrencyBallance::Start() {
    if (GetComponent<engine::Text>() == nullptr) {
        engine::Log::ErrorF("Gem balance label on \"{}\" has no text to write into", gameObject()->name());
        return;
    }
    UpdateBalance();
    subscription_ = CurrencyController::onBalanceChanged.Add(this, [this] { UpdateBalance(); });
}

void CurrencyBallance::OnDestroy() {
    // The callback holds this object, so it has to go before the object does; 0 means Start
    // returned without subscribing.
    if (subscription_ != 0) CurrencyController::onBalanceChanged.Remove(subscription_);
    subscription_ = 0;
}

void CurrencyBallance::UpdateBalance() {
    if (auto* text = GetComponent<engine::Text>()) text->SetText(std::to_string(CurrencyController::GetBalance()));
}
