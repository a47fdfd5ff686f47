// Choosing and applying a panel's channel look, and reading the looks from their records.
#include "services/ads/TKBPanel.h"

#include "services/ads/ChannelTable.h"
#include "services/ads/TKBAdPictures.h"
#include "services/ads/TKBGlobal.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

using json = nlohmann::json;

// Turns JSON records into panel looks and dresses a compliance panel in the one its channel
// selects. LoadPanelConfigs fetches the text and ParsePanelConfigs checks it entry by entry. On
// Awake a panel copies its look into config, then applies pictures, scale, text and margins, so
// configs must be filled before that. Afterwards Update watches the back key, and the privacy
// panel also keeps its scroll height in step with its text. TKBPanelBackKey shares the frame of a
// closing key press with other screens through the engine.
std::vector<TKBPanelConfig> ParsePanelConfigs(std::string_view text, std::string_view fileName) {
    std::vector<TKBPanelConfig> out;
    // The final false turns exceptions off: broken text comes back as a discarded value, which the
    // next check catches.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("configs") || !doc["configs"].is_array()) {
        engine::Log::ErrorF("ad panel {}: not an object with a \"configs\" list; panel left plain", fileName);
        return out;
    }
    // Pictures come from a service of the running engine. Without an engine the looks are still
    // read, with close and panel left unset.
    auto* pictures = engine::Engine::Current() ? &engine::Engine::Current()->Service<TKBAdPictures>() : nullptr;
    int index = 0;
    for (const json& entry : doc["configs"]) {
        // Counts skipped entries too, so the number in an error line is the entry's place in the
        // file.
        const int at = index++;
        auto bad = [&](std::string_view why) { engine::Log::ErrorF("ad panel {}: entry {}: {}; skipped", fileName, at, why); };
        if (!entry.is_object()) {
            bad("not an object");
            continue;
        }
        // Fields missing from the entry keep these defaults, and unknown names are ignored. One
        // bad field drops the whole entry.
        TKBPanelConfig c;
        bool ok = true;
        for (const auto& [name, v] : entry.items()) {
            if (name == "content" || name == "close" || name == "panel") {
                if (!v.is_string()) {
                    ok = false;
                    break;
                }
                const std::string s = v.get<std::string>();
                if (name == "content") c.content = s;
                else if (pictures != nullptr) (name == "close" ? c.close : c.panel) = pictures->Get(s);
            } else if (name == "top" || name == "bottom" || name == "right" || name == "left") {
                // A margin in pixels; a number past an int's range would be cut down to some other one.
                if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > 100000) ||
                    v.get<std::int64_t>() < -100000 || v.get<std::int64_t>() > 100000) {
                    ok = false;
                    break;
                }
                // The check above looks at large unsigned values first, because reading them as
                // signed would wrap: 18446744073709551615 would become -1 and pass as a margin.
                // 40.0 is refused as well, being no integer.
                const int n = static_cast<int>(v.get<std::int64_t>());
                (name == "top" ? c.top : name == "bottom" ? c.bottom : name == "right" ? c.right : c.left) = n;
            } else if (name == "color") {
                // Accepts the name or the number; names are case-sensitive, so "black" rejects the
                // entry.
                if (v == "BLACK" || v == 0) c.color = TKBWordColor::BLACK;
                else if (v == "WHITE" || v == 1) c.color = TKBWordColor::WHITE;
                else {
                    ok = false;
                    break;
                }
            }
        }
        if (!ok) {
            bad("a field has the wrong type or value");
            continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<TKBPanelConfig> LoadPanelConfigs(std::string_view resourcePath) {
    auto asset = engine::Resources::Load(resourcePath);
    if (!asset) {
        engine::Log::ErrorF("ad panel {}: missing; panel left plain", resourcePath);
        return {};
    }
    return ParsePanelConfigs(asset->text, asset->filePath.string());
}

// A channel without a row uses entry 0.
size_t TKBPanel::ConfigIndex(TKBType::Channel channel) {
    const TKBType::ChannelRow* row = TKBType::FindChannel(channel);
    return row != nullptr ? row->panelLook : 0;
}

void TKBPanel::Awake() {
    // Adapt goes first because it sets config, and ApplyMargins does nothing while config is
    // empty.
    Adapt();
    ApplyMargins();
}

void TKBPanel::Adapt() {
    // Without a manager the channel reads NONE, so the manager has to exist before the panel
    // awakes for its own channel's look to be chosen.
    const size_t index = ConfigIndex(TKBAdManager::TKBGlobal::GetChannel());
    if (index >= configs.size()) {
        engine::Log::ErrorF("ad panel {}: no look for entry {}; panel left plain", gameObject()->name(), index);
        return;
    }
    config = configs[index];
    auto* background = panel.get();
    if (background != nullptr) {
        background->SetSprite(config->panel);
        // Comes before the size is read below, as the scale is worked out from the picture's
        // native size.
        if (config->panel) background->SetNativeSize();
        // Fit the background to the tools canvas: 85 % of its height on a landscape screen, 80 % of its
        // width otherwise; a larger background keeps its scale as long as it fits on the canvas.
        auto& screen = engine().Service<engine::Screen>();
        // Screen pixels serve only as a fallback when no tools canvas is found.
        engine::Vec2 canvasSize = screen.size();
        if (auto* tools = engine().FindIncludingInactive("TKBTools"))
            if (auto* canvas = tools->GetComponent<engine::Canvas>()) canvasSize = canvas->canvasSize();
        const engine::Vec2 size = background->rectTransform() ? background->rectTransform()->size() : engine::Vec2{};
        const bool landscape = screen.width() > screen.height();
        const float target = landscape ? 0.85f * canvasSize.y : 0.8f * canvasSize.x;
        const float own = landscape ? size.y : size.x;
        float scale = 0;  // 0: keep the scale it has
        // Only enlarges. Portrait canvas 1080 x 1920, background 600 x 800: the target is 864, so
        // the scale is 1.44.
        if (own > 0 && own < target) scale = target / own;
        // Never larger than the canvas: on a landscape screen the canvas is as wide as the reference
        // and far less tall, and a background of portrait proportions would run off its top and bottom.
        if (size.x > 0 && size.y > 0) {
            // The tighter side decides. Landscape canvas 1920 x 1080, background 800 x 1400 at
            // scale 1: the height already exceeds the 918 target, so scale is still 0; fit is
            // min(2.28, 0.73), and the background shrinks to about 0.73.
            const float fit = std::min(0.95f * canvasSize.x / size.x, 0.95f * canvasSize.y / size.y);
            const float current = scale > 0 ? scale : background->gameObject()->localScale().y;
            if (current > fit) scale = fit;
        }
        if (scale > 0) background->gameObject()->SetLocalScale({scale, scale, 0});
    }
    if (auto* text = content.get()) {
        text->color = config->color == TKBWordColor::BLACK ? engine::Color::Black() : engine::Color::White();
        text->SetText(config->content);
    }
    if (auto* button = close.get()) {
        button->SetSprite(config->close);
        if (config->close) button->SetNativeSize();
    }
}

void TKBPanel::ApplyMargins() {
    if (!config) return;
    if (auto* rt = MarginTarget()) {
        // Right and top are negated so that positive margins move the edges inward: right 20 and
        // top 60 give (-20, -60).
        rt->SetOffsetMax({static_cast<float>(-config->right), static_cast<float>(-config->top)});
        rt->SetOffsetMin({static_cast<float>(config->left), static_cast<float>(config->bottom)});
    }
}

void TKBPanel::ClosePanel() {
    engine::Log::Info("ccc");
    // The panel is switched off, not destroyed, so the same object can be opened again.
    gameObject()->SetActive(false);
}

void TKBPanel::Update() {
    auto& input = engine().Service<engine::Input>();
    if (!input.GetKeyDown(engine::KeyCode::Escape)) return;
    // Marks the press as used for the rest of this frame, when the panel itself is already
    // inactive.
    engine().Service<TKBPanelBackKey>().frame = engine().time().frameCount;
    ClosePanel();
}

bool TKBPanel::HoldsBackKey(engine::Engine& engine) {
    // Together the two checks cover either update order: a screen that asks before the panel's
    // Update finds it open, one that asks later finds the mark.
    if (const auto* mark = engine.FindService<TKBPanelBackKey>(); mark != nullptr && mark->frame == engine.time().frameCount)
        return true;
    // These names must match the panel objects' names in the scene.
    return engine.Find("TKBPrivacyPolicy") != nullptr || engine.Find("TKBAgeAppropriate") != nullptr;
}

void TKBPrivacyPolicy::OnEnable() {
    // No real width equals -1, so every opening measures the text again.
    fittedWidth_ = -1;
    // Each opening starts at the top of the text.
    if (auto* c = scrollContent.get()) c->SetAnchoredPosition({0, 0});
    FitScrollContent();
}

void TKBPrivacyPolicy::Update() {
    // The override hides the base Update, so without this call the back key would not close the
    // privacy panel.
    TKBPanel::Update();
    FitScrollContent();
}

void TKBPrivacyPolicy::FitScrollContent() {
    engine::RectTransform* c = scrollContent.get();
    engine::Text* text = content.get();
    if (c == nullptr || text == nullptr) return;
    // The wrapped height depends on the width, which the window's shape decides, and on the text.
    const float width = c->rect().width;
    // A width of 0 or less is not recorded, so the fit is tried again next frame. Otherwise the
    // text is measured only when the width or the text's length has changed.
    if (width <= 0 || (width == fittedWidth_ && text->text().size() == fittedLength_)) return;
    fittedWidth_ = width;
    fittedLength_ = text->text().size();
    // Axis 1 is the vertical one: a preferred height of 960 gives a rectangle 1000 high.
    c->SetSizeWithCurrentAnchors(1, text->preferredHeight() + kBottomPadding);
}

// The margins shape the window the text scrolls in, not the text, whose height FitScrollContent
// sets. Without a mask the margins are skipped.
engine::RectTransform* TKBPrivacyPolicy::MarginTarget() const {
    auto* mask = maskView.get();
    return mask ? mask->rectTransform() : nullptr;
}

engine::RectTransform* TKBAgeAppropriate::MarginTarget() const {
    auto* text = content.get();
    return text ? text->rectTransform() : nullptr;
}
