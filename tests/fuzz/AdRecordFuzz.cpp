// Fuzz target: arbitrary ad-unit records and settings records are read or refused, never crash.
#include "services/ads/AdData.h"
#include "services/ads/TKBVessaAdEditor.h"
#include "engine/platform/Log.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto records = BuildAdRecords(TKBType::Channel::OPPO, {{"a", text}, {"b", text}, {"c", "{}"}});
    // The record without a param must get an identity of its own, whatever the others claim.
    const AdData& plain = *records.back();
    if (plain.param <= 0) __builtin_trap();
    for (size_t i = 0; i + 1 < records.size(); ++i)
        if (records[i]->param == plain.param) __builtin_trap();
    // A settings record never leaves the banner without a pause between refreshes, as the float the
    // banner timer compares with.
    if (const auto settings = TKBVessaAdEditor::Parse(text, "fuzz"))
        if (!(settings->setBannerIntervalTime > 0) || !std::isnormal(settings->setBannerIntervalTime)) __builtin_trap();
    return 0;
}
