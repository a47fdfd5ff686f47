// The shipped levels' record: Prefs' keys of the current level.
#include "features/play/PlayRecord.h"

#include "services/playerdata/Prefs.h"
#include "services/playerdata/ProgressRules.h"

namespace {

// Forwards to Prefs and ProgressRules and holds no state of its own. The star calls and captions
// ask for the current world and level each time, so one shared object follows a level change.
class ShippedRecord final : public PlayRecord {
public:
    int bestMove() const override { return Prefs::bestMove(); }
    void KeepBestMove(int moves) override { ProgressRules::KeepBestMove(moves); }
    int stars() const override { return Prefs::GetNumStar(Prefs::currentWorld(), Prefs::currentLevel()); }
    void KeepStars(int stars) override { Prefs::SetNumStar(Prefs::currentWorld(), Prefs::currentLevel(), stars); }
    engine::TextContent worldCaption() const override {
        // Shown counting from one: world 0 reads 世界 1.
        return engine::TextContent::Format("世界 {}", {Prefs::currentWorld() + 1});
    }
    engine::TextContent levelCaption() const override {
        return engine::TextContent::Format("关卡 {}", {Prefs::currentLevel() + 1});
    }
};

}  // namespace

PlayRecord& PlayRecord::Shipped() {
    // Built on the first call and kept until the program exits.
    static ShippedRecord record;
    return record;
}
