// Fuzz target: the compliance panels' records (a "configs" list of channel looks). Entries are read
// or skipped, never half applied.
#include "FuzzSupport.h"

#include "services/ads/TKBPanel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    (void)ParsePanelConfigs(fuzz::Text(data, size), "fuzz.json");
    return 0;
}
