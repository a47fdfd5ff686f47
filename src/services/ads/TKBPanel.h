// The compliance panels (privacy policy, age-rating tips): one look per channel, chosen when the panel is
// made, over the tools canvas.
#pragma once

#include "services/ads/TKBType.h"
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TKBWordColor : int { BLACK = 0, WHITE = 1 };

struct TKBPanelConfig {
    std::string content;
    engine::SpriteRef close;
    engine::SpriteRef panel;
    int top = 0;
    int bottom = 0;
    int right = 0;
    int left = 0;
    TKBWordColor color = TKBWordColor::BLACK;
};
struct TKBPrivacyPolicyConfig : TKBPanelConfig {};
struct TKBAgeAppropriateConfig : TKBPanelConfig {};

// Reads a panel's per-channel looks from its record ("Ad/Panels/PrivacyPolicy"): an object with
// "configs", a list of {content, close, panel, top, bottom, right, left, color}. A record or entry that
// cannot be read gives one error line naming the file and is left out.
std::vector<TKBPanelConfig> LoadPanelConfigs(std::string_view resourcePath);
std::vector<TKBPanelConfig> ParsePanelConfigs(std::string_view text, std::string_view fileName);

// The frame in which the back key closed a panel: that press is used up, the screen below must not
// act on it too.
struct TKBPanelBackKey : engine::EngineService {
    explicit TKBPanelBackKey(engine::Engine&) {}
    int64_t frame = -1;
};

class TKBPanel : public engine::Component {
public:
    std::vector<TKBPanelConfig> configs;
    std::optional<TKBPanelConfig> config;
    engine::Handle<engine::Text> content;
    engine::Handle<engine::Image> panel;
    engine::Handle<engine::Image> close;

    // The entry of `configs` a channel uses: its row's panel look (ChannelTable.h).
    static size_t ConfigIndex(TKBType::Channel channel);

    void Adapt();
    void ClosePanel();

    // Whether a panel is open, or one closed on this frame's back key press.
    static bool HoldsBackKey(engine::Engine& engine);

protected:
    void Awake() override;
    // The back key closes the panel.
    void Update() override;
    // Where the margins go: the privacy panel's mask view, the age panel's text.
    virtual engine::RectTransform* MarginTarget() const = 0;

private:
    void ApplyMargins();
};

class TKBPrivacyPolicy : public TKBPanel {
public:
    engine::Handle<engine::Image> maskView;
    // The scrolled rectangle holding the text; its height follows the text's.
    engine::Handle<engine::RectTransform> scrollContent;
    // Canvas units below the last line, so it is never cut by the view's edge.
    static constexpr float kBottomPadding = 40;

    void FitScrollContent();

protected:
    void OnEnable() override;
    void Update() override;
    engine::RectTransform* MarginTarget() const override;

private:
    float fittedWidth_ = -1;
    size_t fittedLength_ = 0;
};

class TKBAgeAppropriate : public TKBPanel {
protected:
    engine::RectTransform* MarginTarget() const override;
};
