// Fuzz target: a level record is read or refused with a LevelFormatError, never anything else, and
// whatever is read is written back in a form that reads as the same level.
#include "FuzzSupport.h"

#include "rules/LevelJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Level level;
    try {
        level = LevelJson::Parse(fuzz::Text(data, size));
    } catch (const LevelFormatError&) {
        return 0;
    }
    try {
        if (!(LevelJson::Parse(LevelJson::Format(level)) == level)) fuzz::Fault();
    } catch (const LevelFormatError&) {
        fuzz::Fault();
    }
    return 0;
}
