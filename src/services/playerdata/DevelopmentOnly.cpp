// Development test-state setup.
#include "services/playerdata/DevelopmentOnly.h"
#include "rules/Modes.h"

#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/Prefs.h"
#include "rules/Const.h"

// Applies whichever test states are switched on; the balance goes through SetBalance, which
// flushes but raises no event, so a label already on screen keeps its old number.
void DevelopmentOnly::Start() {
    if (setBalance) CurrencyController::SetBalance(ruby);
    if (unlockAllLevels) {
        for (const Modes::Mode& row : Modes::kModes) {
            const std::string mode(row.name);
            for (int world = 0; world < Const::NUMWORLD; ++world) {
                Prefs::UnlockWorld(mode, world);
                // NUMLEVEL, one past the last level index, marks every level of the world as
                // passed.
                Prefs::SetUnlockedLevel(mode, world, Const::NUMLEVEL);
            }
        }
    }
    if (clearAllPrefs) {
        CPlayerPrefs::DeleteAll();
        CPlayerPrefs::Save();
    }
}
