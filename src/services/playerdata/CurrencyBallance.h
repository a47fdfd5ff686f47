// A label that shows the gem balance and follows every change of it.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

// Sits on an object with an engine::Text; writes the balance in decimal when it starts and again on
// every onBalanceChanged until it is destroyed.
class CurrencyBallance : public engine::Component {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateBalance();
    int subscription_ = 0;
};
