// Fuzz target: any text is a level code's record or a refusal with a reason, never a throw or a
// crash, and a record it gives encodes to a code that decodes to the same record.
#include "FuzzSupport.h"

#include "rules/LevelCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without the solver: a fuzzed board may be far too large to search in a fuzzing step.
    const LevelCode::Decoded decoded = LevelCode::Decode(fuzz::Text(data, size), false);
    if (!decoded.level) {
        if (decoded.reason.empty()) fuzz::Fault();
        return 0;
    }
    const LevelCode::Decoded again = LevelCode::Decode(LevelCode::Encode(*decoded.level), false);
    if (!again.level || !(*again.level == *decoded.level)) fuzz::Fault();
    return 0;
}
