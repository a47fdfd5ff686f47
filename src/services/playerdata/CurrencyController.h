// The gem balance ("宝石"), kept enciphered under "coins" and flushed to disk on every write.
#pragma once

#include "engine/core/Event.h"

// Static, no state of its own beyond the two events. Amounts are never negative: a negative amount
// or balance is refused with an error line, so no call can push the balance below zero or credit
// through a debit. A credit past the int range stops at the largest int.
class CurrencyController {
public:
    static constexpr int DEFAULT_CURRENCY = 10;

    static int GetBalance();
    // Stores and flushes; raises nothing. False when refused or when nothing could be stored.
    static bool SetBalance(int value);
    // Adds, then raises onBalanceChanged and onBallanceIncreased(value).
    static void CreditBalance(int value);
    // False, storing and raising nothing, when the balance is short; debiting all of it leaves 0.
    static bool DebitBalance(int value);

    static inline engine::Event<> onBalanceChanged;
    static inline engine::Event<int> onBallanceIncreased;
};
