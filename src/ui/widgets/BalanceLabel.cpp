// The gem balance label.
#include "ui/widgets/BalanceLabel.h"

#include "services/playerdata/CurrencyController.h"

#include <string>

// Subscribes to balance changes first and then writes the balance once, because the text would
// otherwise stay as it was until the next change.
void BalanceLabel::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    CurrencyController::onBalanceChanged.Add(this, [this] { UpdateBalance(); });
    UpdateBalance();
}

void BalanceLabel::UpdateBalance() {
    if (engine::Text* t = text.get()) t->SetText(std::to_string(CurrencyController::GetBalance()));
}
