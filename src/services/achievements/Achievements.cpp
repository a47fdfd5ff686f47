// The achievement store: record text, progress overlay, step counting and reward collection.
#include "services/achievements/Achievements.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/CPlayerPrefs.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Tarnwick {
namespace {

using nlohmann::json;

// A value by its text, whether the record wrote it as a string or as a bare number or literal.
// Objects, arrays and null have no text.
std::string TextOf(const json& node, std::string_view key) {
    auto it = node.find(key);
    if (it == node.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean() || it->is_number()) return it->dump();
    return {};
}

bool Has(const json& node, std::string_view key) { return node.find(key) != node.end(); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A whole decimal integer within int, with an optional sign.
std::optional<int> WholeNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Anything that is no whole number reads as 0.
int ReadInt(std::string_view text) { return WholeNumber(text).value_or(0); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "true" and "false" in any letter case; any other non-empty text is true, an empty one false.
bool ReadFlag(std::string_view text) {
    text = Trim(text);
    if (text.empty() || EqualsNoCase(text, "false")) return false;
    return true;
}

std::string Quoted(std::string_view text) {
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Key(std::string_view id) { return std::string(Achievements::kKeyPrefix) + std::string(id); }

}  // namespace

Achievement Achievements::ParseAchievement(const json& node) {
    Achievement a;
    if (!node.is_object()) return a;
    a.id = TextOf(node, "id");
    a.description = TextOf(node, "description");
    a.icon = TextOf(node, "icon");
    a.isUnlocked = ReadFlag(TextOf(node, "isUnlocked"));
    a.type = TextOf(node, "type");
    a.totalStep = Has(node, "totalStep") ? ReadInt(TextOf(node, "totalStep")) : 1;
    a.currentStep = Has(node, "currentStep") ? ReadInt(TextOf(node, "currentStep")) : 0;
    a.reward.type = TextOf(node, "reward_type");
    a.reward.number = ReadInt(TextOf(node, "reward_number"));
    a.reward.received = ReadFlag(TextOf(node, "isRewardReceived"));
    return a;
}

std::optional<Achievement> Achievements::ParseAchievement(std::string_view text) {
    const json node = json::parse(text, nullptr, false);
    if (!node.is_object()) {
        engine::Log::ErrorF("achievements: a record is not a JSON object: {}", text.substr(0, 80));
        return std::nullopt;
    }
    return ParseAchievement(node);
}

std::string Achievements::ToRecord(const Achievement& a) {
    const std::pair<const char*, std::string> entries[] = {
        {"id", a.id},
        {"description", a.description},
        {"icon", a.icon},
        {"isUnlocked", a.isUnlocked ? "true" : "false"},
        {"type", a.type},
        {"currentStep", std::to_string(a.currentStep)},
        {"totalStep", std::to_string(a.totalStep)},
        {"reward_type", a.reward.type},
        {"reward_number", std::to_string(a.reward.number)},
        {"isRewardReceived", a.reward.received ? "true" : "false"},
    };
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : entries) {
        if (!first) out += ", ";
        first = false;
        out += Quoted(key);
        out += ':';
        out += Quoted(value);
    }
    out += '}';
    return out;
}

void Achievements::Load(std::string_view text) {
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        engine::Log::Error("achievements: the definitions are not a JSON array; the loaded list is kept");
        return;
    }
    achievements.clear();
    for (size_t i = 0; i < doc.size(); ++i) {
        if (!doc[i].is_object()) {
            engine::Log::WarningF("achievements: definition {} is not a JSON object and is skipped", i);
            continue;
        }
        Achievement a = ParseAchievement(doc[i]);
        if (a.totalStep < 1)
            engine::Log::WarningF("achievements: \"{}\" needs {} steps; it completes on its first report", a.id,
                                  a.totalStep);
        if (GetAchievement(a.id) != nullptr)
            engine::Log::WarningF("achievements: \"{}\" is defined twice; only the first is reached by its id", a.id);
        achievements.push_back(std::move(a));
    }
}

void Achievements::LoadFile(std::string_view assetPath) {
    auto asset = engine::Resources::Load(assetPath);
    if (!asset) {
        engine::Log::ErrorF("achievements: no definitions at \"{}\"", assetPath);
        return;
    }
    Load(asset->text);
}

void Achievements::UpdateData() {
    for (auto& a : achievements) {
        const std::string key = Key(a.id);
        if (!CPlayerPrefs::HasKey(key)) continue;
        const std::optional<std::string> text = CPlayerPrefs::TryGetString(key);
        const std::optional<Progress> stored = text ? ReadProgress(*text) : std::nullopt;
        if (!stored) {
            CountAsReceived(a, key, text.has_value());
            continue;
        }
        a.isUnlocked = stored->isUnlocked;
        a.reward.received = stored->received;
        // Within 0 ... totalStep, as every increment keeps it.
        a.currentStep = std::clamp(stored->currentStep, 0, std::max(a.totalStep, 0));
    }
}

std::optional<Achievements::Progress> Achievements::ReadProgress(std::string_view text) {
    const json node = json::parse(text, nullptr, false);
    if (!node.is_object()) return std::nullopt;
    // Every save writes these three; a record without one of them, or with a value no save writes,
    // was damaged, and reading it by the lenient rules could turn a received reward into an open one.
    const auto flag = [&](std::string_view name) -> std::optional<bool> {
        if (!Has(node, name)) return std::nullopt;
        const std::string text = TextOf(node, name);
        const std::string_view value = Trim(text);
        if (EqualsNoCase(value, "true")) return true;
        if (EqualsNoCase(value, "false")) return false;
        return std::nullopt;
    };
    const auto unlocked = flag("isUnlocked");
    const auto received = flag("isRewardReceived");
    const auto step = Has(node, "currentStep") ? WholeNumber(TextOf(node, "currentStep")) : std::nullopt;
    if (!unlocked || !received || !step) return std::nullopt;
    return Progress{*unlocked, *received, *step};
}

void Achievements::CountAsReceived(Achievement& a, const std::string& key, bool deciphered) {
    // Records are written only with a step or a collection, so a stored record may be of an achievement
    // completed and paid, and nothing else tells how far it was: paying it again would be the worse
    // mistake. It counts as complete with its reward received.
    engine::Log::ErrorF("achievements: the stored record of \"{}\" cannot be read; it counts as complete with its "
                        "reward received, which is not paid again",
                        a.id);
    a.isUnlocked = true;
    a.currentStep = std::max(a.totalStep, 0);
    a.reward.received = true;
    // A value that does not decipher is set aside by the write itself; one that deciphers into no
    // record is not, so it is set aside here.
    if (deciphered) CPlayerPrefs::KeepAside(key);
    SaveAchievement(a);
}

Achievement* Achievements::GetAchievement(std::string_view id) {
    int index = -1;
    return GetAchievement(id, index);
}

Achievement* Achievements::GetAchievement(std::string_view id, int& index) {
    for (size_t i = 0; i < achievements.size(); ++i) {
        if (achievements[i].id == id) {
            index = static_cast<int>(i);
            return &achievements[i];
        }
    }
    index = -1;
    return nullptr;
}

std::optional<Achievement> Achievements::GetAchievementFromPref(std::string_view id) const {
    const std::string text = CPlayerPrefs::GetString(Key(id));
    if (text.empty()) return std::nullopt;
    return ParseAchievement(std::string_view(text));
}

void Achievements::Increasement(std::string_view id, int step) {
    Achievement* a = GetAchievement(id);
    if (a == nullptr) {
        engine::Log::WarningF("achievements: no achievement \"{}\" to advance", id);
        return;
    }
    // A definition with no positive step count cannot be clamped into 0 ... totalStep.
    const int top = std::max(a->totalStep, 0);
    const long long next = static_cast<long long>(a->currentStep) + step;
    a->currentStep = static_cast<int>(std::clamp<long long>(next, 0, top));
    if (a->currentStep == top) {
        a->isUnlocked = true;
        if (onAchievementComplete) onAchievementComplete();
    }
    // The callback may have reloaded the list; save by id rather than through `a`.
    SaveAchievement(id);
}

void Achievements::ReceiveReward(std::string_view id) {
    int index = -1;
    Achievement* a = GetAchievement(id, index);
    if (a == nullptr) {
        engine::Log::WarningF("achievements: no achievement \"{}\" to collect", id);
        return;
    }
    a->reward.received = true;
    Reward(achievements[static_cast<size_t>(index)]);
    if (onRewardReceived) onRewardReceived();
}

void Achievements::Reward(Achievement&) {}

std::optional<std::string> Achievements::BuildType(std::string_view, const json&) { return std::nullopt; }

std::vector<Achievement*> Achievements::GetMatchAchievement(std::string_view) { return {}; }

std::vector<Achievement> Achievements::GetAchievementsToShow() const {
    std::vector<Achievement> shown;
    for (const auto& a : achievements) {
        if (static_cast<long long>(shown.size()) >= maxShown) break;
        if (!a.reward.received) shown.push_back(a);
    }
    return shown;
}

void Achievements::SaveAchievement(const Achievement& a) {
    CPlayerPrefs::SetString(Key(a.id), ToRecord(a));
    engine::PlayerPrefs::Save();
}

void Achievements::SaveAchievement(std::string_view id) {
    if (const Achievement* a = GetAchievement(id)) SaveAchievement(*a);
}

void Achievements::SaveAllAchievements() {
    for (const auto& a : achievements) SaveAchievement(a);
}

void Achievements::Check(std::string_view kind, int step, const json& extra) {
    const auto type = BuildType(kind, extra);
    if (!type) return;
    // Ids, not pointers: an increment's callback may change the list.
    std::vector<std::string> ids;
    for (const Achievement* a : GetMatchAchievement(*type))
        if (a != nullptr) ids.push_back(a->id);
    for (const auto& id : ids) Increasement(id, step);
}

}  // namespace Tarnwick
