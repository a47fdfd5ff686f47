// Reading the ad module's settings record.
#include "services/ads/TKBVessaAdEditor.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

using json = nlohmann::json;

// Turns the JSON settings record into a TKBVessaAdEditor, field by field. Fields the record leaves
// out keep their defaults, and unknown ones are only warned about. A wrong type or an unknown
// channel rejects the whole record, while a banner interval that is a number but out of range just
// falls back to its default. Load feeds the shipped asset through Parse and turns every failure
// into a default record, so its caller always gets a usable value.
std::optional<TKBVessaAdEditor> TKBVessaAdEditor::Parse(std::string_view text, std::string_view fileName) {
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value that
    // the next line tests.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::ErrorF("ad settings {}: not a JSON object; ads stay off", fileName);
        return std::nullopt;
    }
    TKBVessaAdEditor s;
    auto fail = [&](std::string_view field, std::string_view why) {
        engine::Log::ErrorF("ad settings {}: field {}: {}; ads stay off", fileName, field, why);
        return std::nullopt;
    };
    for (const auto& [name, v] : doc.items()) {
        if (name == "channel") {
            std::optional<TKBType::Channel> c;
            if (v.is_string()) c = TKBType::ChannelFromString(v.get_ref<const std::string&>());
            else if (v.is_number_integer() && TKBType::IsChannel(v.get<int64_t>())) c = static_cast<TKBType::Channel>(v.get<int64_t>());
            if (!c) return fail(name, "unknown channel");
            s.channel = *c;
        } else if (name == "setBannerIntervalTime") {
            if (!v.is_number()) return fail(name, "expected a number of seconds");
            // No interval (0 or less) would request the banner again on every frame, and a number
            // past a float's range has no float to become. The test is made on the float the timer
            // compares with: a double as small as 1e-300 is above 0 but becomes 0 (or a denormal).
            const double seconds = v.get<double>();
            const float asFloat = seconds > 0 && seconds <= kMaxBannerIntervalTime ? static_cast<float>(seconds) : 0.0f;
            if (!std::isnormal(asFloat) || !(asFloat > 0)) {
                engine::Log::WarningF("ad settings {}: setBannerIntervalTime {} is not a number of seconds above 0 and up "
                                      "to {}; the default {} s is kept",
                                      fileName, v.dump(), kMaxBannerIntervalTime, kDefaultBannerIntervalTime);
                continue;
            }
            s.setBannerIntervalTime = asFloat;
        } else if (name == "isTest" || name == "isRefresh" || name == "testAds" || name == "isLog") {
            if (!v.is_boolean()) return fail(name, "expected true or false");
            // The reference picks the member to set, so a new switch must be added both here and
            // in the condition above.
            bool& flag = name == "isTest" ? s.isTest : name == "isRefresh" ? s.isRefresh : name == "testAds" ? s.testAds : s.isLog;
            flag = v.get<bool>();
        } else {
            engine::Log::WarningF("ad settings {}: unknown field {} ignored", fileName, name);
        }
    }
    return s;
}

TKBVessaAdEditor TKBVessaAdEditor::Load() {
    constexpr std::string_view kPath = "Ad/settings";
    auto asset = engine::Resources::Load(kPath);
    if (!asset) {
        engine::Log::ErrorF("ad settings {}: missing; ads stay off", kPath);
        return {};
    }
    // Parse has already logged the reason when it returns nothing.
    return Parse(asset->text, asset->filePath.string()).value_or(TKBVessaAdEditor{});
}
