// Rating: the store link, then the flag.
#include "ui/scenes/JobWorker.h"

#include "services/playerdata/CUtils.h"

void JobWorker::RateGame() {
    if (JobWorker* worker = instance.get(); worker != nullptr && worker->onLink2Store) worker->onLink2Store();
    CUtils::SetRateGame();
}
