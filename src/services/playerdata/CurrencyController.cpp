// Gem balance rules: credit, debit, and an immediate flush so the balance outlives a crash.
#include "services/playerdata/CurrencyController.h"

#include "engine/platform/Log.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/PrefKeys.h"

#include <limits>

// Keeps one stored number and passes each change through SetBalance, which stores and flushes it.
// Credit and debit read the balance here, work out the next one and raise their events only once
// it is stored. A negative stored value is read as 0 but not rewritten.
int CurrencyController::GetBalance() {
    const int balance = CPlayerPrefs::GetInt(PrefKeys::CURRENCY, DEFAULT_CURRENCY);
    if (balance < 0) {
        engine::Log::ErrorF("Stored gem balance {} is negative; it counts as 0", balance);
        return 0;
    }
    return balance;
}

bool CurrencyController::SetBalance(int value) {
    if (value < 0) {
        engine::Log::ErrorF("Refused to set the gem balance to {}: a balance is never negative", value);
        return false;
    }
    if (!CPlayerPrefs::SetInt(PrefKeys::CURRENCY, value)) return false;
    CPlayerPrefs::Save();
    return true;
}

void CurrencyController::CreditBalance(int value) {
    if (value < 0) {
        engine::Log::ErrorF("Refused to credit {} gems: a credit is never negative", value);
        return;
    }
    const int balance = GetBalance();
    int next = std::numeric_limits<int>::max();
    // Compares against the room left, since balance + value could overflow: at 5 below the largest
    // int, a credit of 10 fails the test and next stays at the largest.
    if (value <= next - balance)
        next = balance + value;
    else
        engine::Log::WarningF("Crediting {} gems to {} passes the largest balance; it stops there", value, balance);
    if (!SetBalance(next)) return;
    // Raised after the store, so a listener that calls GetBalance reads the new amount.
    onBalanceChanged();
    onBallanceIncreased(value);
}

bool CurrencyController::DebitBalance(int value) {
    if (value < 0) {
        engine::Log::ErrorF("Refused to debit {} gems: a debit is never negative", value);
        return false;
    }
    // Both operands are 0 or more, so the difference cannot overflow; 10 minus 15 gives -5 and the
    // debit is refused below.
    const int next = GetBalance() - value;
    if (next < 0) return false;
    if (!SetBalance(next)) return false;
    onBalanceChanged();
    return true;
}
