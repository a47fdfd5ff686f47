// Development test-state setup.
#include "playerdata/DevelopmentOnly.h"

#include "playerdata/CPlayerPrefs.h"
#include "playerdata/CurrencyController.h"
#include "playerdata/Prefs.h"
#include "puzzle/Const.h"

// Applies whichever test states are switched on, once at scene start. The wipe comes last and so
// also removes a balance or unlocks written just before it.
void DevelopmentOnly::Start() {
    if (setBalance) CurrencyController::SetBalance(ruby);
    if (unlockAllLevels) {
        for (const char* mode : {"Classic", "Star"}) {
            for (int world = 0; world < Const::NUMWORLD; ++world) {
                Prefs::UnlockWorld(mode, world);
                // Each world of both modes is opened up to NUMLEVEL.
                Prefs::SetUnlockedLevel(mode, world, Const::NUMLEVEL);
            }
        }
    }
    if (clearAllPrefs) {
        CPlayerPrefs::DeleteAll();
        CPlayerPrefs::Save();
    }
}
