// Reading ad-unit records from JSON and giving each loaded unit its identity.
#include "services/ads/AdData.h"

#include "services/ads/ChannelTable.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <set>
#include <variant>

using TKBType::Channel;
using json = nlohmann::json;

// Fills in only a `param` still at 0, so a number given by the asset is kept. BuildAdRecords
// relies on this: it calls the method for every record, including those that already have their
// number.
void AdData::OnLoaded(int identity) {
    if (param == 0) param = identity;
}

std::unique_ptr<AdData> MakeChannelRecord(Channel channel) {
    // A channel without a row in the table falls back to a plain AdData, whose channel stays NONE.
    const TKBType::ChannelRow* row = TKBType::FindChannel(channel);
    return row != nullptr ? row->makeRecord() : std::make_unique<AdData>();
}

namespace {

using Field = std::variant<bool AdData::*, int AdData::*, std::string AdData::*, TKBType::InitAdType AdData::*,
                           TKBType::AlignAdType AdData::*, Channel AdData::*>;

// One JSON key and the member it fills. The pointer type held in `member` alone decides which JSON
// values are accepted, because Assign picks its check by it.
struct FieldEntry {
    const char* name;
    Field member;
    // Set it on int members only: ParseAdData takes the member out with std::get<int AdData::*>,
    // which throws for any other kind.
    bool nonNegative = false;  // a count or a time in seconds
};

// The one list of readable keys, built on the first call. ParseAdData uses it both to fill the
// record and to find unknown keys, so a new member of AdData stays at its default, and its key is
// warned about, until it has an entry here.
const std::vector<FieldEntry>& Fields() {
    static const std::vector<FieldEntry> fields{
        {"channel", &AdData::channel},
        {"adType", &AdData::adType},
        {"showKey", &AdData::showKey},
        {"closeKey", &AdData::closeKey},
        {"openId", &AdData::openId},
        {"param", &AdData::param},
        {"limit", &AdData::limit},
        {"style", &AdData::style},
        {"adId", &AdData::adId},
        {"testAdId", &AdData::testAdId},
        {"isFirst", &AdData::isFirst},
        {"isInterval", &AdData::isInterval},
        {"interval", &AdData::interval, true},
        {"stopInterval", &AdData::stopInterval},
        {"isPause", &AdData::isPause},
        {"isCD", &AdData::isCD},
        {"CDTime", &AdData::CDTime, true},
        {"stopCDTime", &AdData::stopCDTime},
        {"isDealyTime", &AdData::isDealyTime},
        {"delayTime", &AdData::delayTime, true},
        {"isRefresh", &AdData::isRefresh},
        {"refreshTime", &AdData::refreshTime, true},
        {"isRemoveKey", &AdData::isRemoveKey},
        {"removeKey", &AdData::removeKey},
        {"isBannerRefreshForScene", &AdData::isBannerRefreshForScene},
        {"sceneName", &AdData::sceneName},
        {"height", &AdData::height},
        {"width", &AdData::width},
        {"alignAdType", &AdData::alignAdType},
        {"top", &AdData::top},
        {"left", &AdData::left},
        {"bottom", &AdData::bottom},
        {"right", &AdData::right},
    };
    return fields;
}

// An enumeration is written by name, or by its number.
template <class E>
std::optional<E> ReadEnum(const json& v, std::optional<E> (*fromName)(std::string_view), bool (*valid)(int64_t)) {
    if (v.is_string()) return fromName(v.get_ref<const std::string&>());
    // The number is checked before the cast, so one without an enumerator ends as nullopt. A
    // fraction, even 1.0, is not an integer to the JSON library and is refused too.
    if (v.is_number_integer() && valid(v.get<int64_t>())) return static_cast<E>(v.get<int64_t>());
    return std::nullopt;
}

// Stores one field; returns the reason when the value does not fit it.
const char* Assign(AdData& ad, const FieldEntry& f, const json& v) {
    // One overload for each alternative of Field; an alternative added without its overload does
    // not compile.
    struct Visitor {
        AdData& ad;
        const json& v;
        const char* operator()(bool AdData::*m) const {
            if (!v.is_boolean()) return "expected true or false";
            ad.*m = v.get<bool>();
            return nullptr;
        }
        const char* operator()(int AdData::*m) const {
            if (!v.is_number_integer()) return "expected a whole number";
            const int64_t n = v.get<int64_t>();
            // Must come before the range check: 18446744073709551615 read as int64_t becomes -1,
            // which would pass as a valid int.
            if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return "number out of range";
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return "number out of range";
            ad.*m = static_cast<int>(n);
            return nullptr;
        }
        const char* operator()(std::string AdData::*m) const {
            // Only text fields take null; in a field of another kind it is refused and costs the
            // whole unit.
            if (v.is_null()) {  // written by tools for "no text"
                (ad.*m).clear();
                return nullptr;
            }
            if (!v.is_string()) return "expected a text";
            ad.*m = v.get<std::string>();
            return nullptr;
        }
        const char* operator()(TKBType::InitAdType AdData::*m) const {
            auto e = ReadEnum<TKBType::InitAdType>(v, TKBType::InitAdTypeFromString, TKBType::IsInitAdType);
            if (!e) return "unknown ad kind";
            ad.*m = *e;
            return nullptr;
        }
        const char* operator()(TKBType::AlignAdType AdData::*m) const {
            auto e = ReadEnum<TKBType::AlignAdType>(v, TKBType::AlignAdTypeFromString, TKBType::IsAlignAdType);
            if (!e) return "unknown alignment";
            ad.*m = *e;
            return nullptr;
        }
        const char* operator()(Channel AdData::*m) const {
            auto e = ReadEnum<Channel>(v, TKBType::ChannelFromString, TKBType::IsChannel);
            if (!e) return "unknown channel";
            ad.*m = *e;
            return nullptr;
        }
    };
    return std::visit(Visitor{ad, v}, f.member);
}

// A stable start for a record's identity, so that logs of two runs name the same units alike.
int IdentitySeed(std::string_view text) {
    // 32-bit FNV-1a, written out because std::hash may give other values on another library. The
    // multiplication wraps by design, and the unsigned char keeps bytes above 127 from being
    // sign-extended.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    // Clearing the top bit keeps the result non-negative. It can still be 0, which BuildAdRecords
    // steps over.
    return static_cast<int>(h & 0x7fffffffu);
}

}  // namespace

std::unique_ptr<AdData> ParseAdData(std::string_view text, std::string_view fileName, Channel channel) {
    // The last argument turns exceptions off; malformed text comes back as a discarded value.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::ErrorF("ad record {}: not a JSON object; the unit is skipped", fileName);
        return nullptr;
    }
    auto ad = MakeChannelRecord(channel);
    // Kept aside because "channel" is a readable field too, and the loop below may overwrite it.
    const Channel classChannel = ad->channel;
    for (const FieldEntry& f : Fields()) {
        auto it = doc.find(f.name);
        if (it == doc.end()) continue;
        // The first field that does not fit ends the reading, and the half-filled record is freed
        // with `ad`.
        if (const char* why = Assign(*ad, f, *it)) {
            engine::Log::ErrorF("ad record {}: field {}: {}; the unit is skipped", fileName, f.name, why);
            return nullptr;
        }
        if (f.nonNegative) {
            // A reference into the record, so setting it to 0 corrects the field itself:
            // "interval": -5 is logged as -5 and stored as 0.
            int& value = ad.get()->*std::get<int AdData::*>(f.member);
            if (value < 0) {
                engine::Log::WarningF("ad record {}: field {} is negative ({}); taken as 0", fileName, f.name, value);
                value = 0;
            }
        }
    }
    // Keys are compared with case, so "delaytime" is reported here while delayTime keeps its
    // default.
    for (const auto& [name, value] : doc.items()) {
        bool known = false;
        for (const FieldEntry& f : Fields()) known = known || name == f.name;
        if (!known) engine::Log::WarningF("ad record {}: unknown field {} ignored", fileName, name);
    }
    // The record's class decides its channel whatever the asset says.
    ad->channel = classChannel;
    // Runs after the correction of negative values: a refreshTime of -3 is 0 by now, and with
    // isRefresh set it gives both warnings. The record is kept.
    if (ad->isRefresh && ad->refreshTime <= 0)
        engine::Log::WarningF("ad record {}: isRefresh without a positive refreshTime; the key will not refresh", fileName);
    return ad;
}

std::string AdFolder(Channel channel) { return "Ad/Init/" + std::string(TKBType::ToString(channel)); }

std::vector<std::unique_ptr<AdData>> BuildAdRecords(Channel channel,
                                                    const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::unique_ptr<AdData>> records;
    // Runs parallel to `records`: a skipped file enters neither, so index i names the same unit in
    // both. The views point into `files`, which outlives them.
    std::vector<std::string_view> names;
    for (const auto& [name, text] : files) {
        if (auto ad = ParseAdData(text, name, channel)) {
            records.push_back(std::move(ad));
            names.push_back(name);
        }
    }
    // Numbers from the assets are all gathered before the first one is derived; otherwise an early
    // record could take a number that a later one brings along.
    std::set<int> used;
    for (const auto& ad : records)
        if (ad->param != 0) used.insert(ad->param);
    for (size_t i = 0; i < records.size(); ++i) {
        int identity = records[i]->param;
        if (identity == 0) {
            // Counts up from the seed to the first free number: with seed 7 and 7 and 8 in use,
            // the unit gets 9. After 0x7fffffff it goes on at 1, since 0 means "no identity".
            identity = IdentitySeed(names[i]);
            while (identity == 0 || used.count(identity) != 0) identity = identity == 0x7fffffff ? 1 : identity + 1;
            // Makes the number taken for the records that follow.
            used.insert(identity);
        }
        records[i]->OnLoaded(identity);
    }
    return records;
}

std::vector<std::unique_ptr<AdData>> LoadAdRecords(Channel channel) {
    std::vector<std::pair<std::string, std::string>> files;
    const std::string folder = AdFolder(channel);
    // The folder is part of the name, and so of the identity seed: renaming or moving an asset
    // without a `param` changes its derived number.
    for (auto& asset : engine::Resources::LoadAll(folder)) files.emplace_back(folder + "/" + asset.name, std::move(asset.text));
    return BuildAdRecords(channel, files);
}
