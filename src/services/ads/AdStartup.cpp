// The module's templates (manager, bridge, tools canvas with its panels, toast and test display) and
// the start of the module for a run.
#include "services/ads/AdStartup.h"

#include "services/ads/TKBAdPictures.h"
#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBBridge.h"
#include "services/ads/TKBGlobal.h"
#include "services/ads/TKBPanel.h"
#include "services/ads/TKBTestAds.h"
#include "services/ads/TKBTools.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace TKBAdManager {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Above every scene canvas: the panels, toasts and imitations cover the game.
constexpr int kToolsSortingOrder = 1000;

// All five layout values go to the RectTransform in one call. Anchors are fractions of the parent:
// where the two are equal on an axis, size is the full extent there; where they differ, size is
// added to the span between them. The test banner's {0, 0} to {1, 0} with size {0, 170} is thus as
// wide as its parent and 170 tall.
GameObject* Node(engine::Engine& e, GameObject* parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                 Vec2 position, Vec2 size) {
    GameObject* o = e.CreateObject(std::move(name), parent);
    o->AddComponent<engine::RectTransform>()->Set(anchorMin, anchorMax, pivot, position, size);
    return o;
}

// The anchors span the whole parent and the size adds nothing, so the node follows the parent's
// rectangle when it changes.
GameObject* Stretch(engine::Engine& e, GameObject* parent, std::string name) {
    return Node(e, parent, std::move(name), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// Returns the new image so that a caller can go on setting it, as with preserveAspect, or keep it
// in a component's field.
engine::Image* Fill(GameObject* o, Color color) {
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

// The text gets a stretched child of its own, so the alignment works within the whole rectangle of
// the parent.
engine::Text* Label(engine::Engine& e, GameObject* parent, std::string name, std::string_view text, float size, Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    GameObject* o = Stretch(e, parent, std::move(name));
    auto* t = o->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->color = color;
    t->SetAlignment(alignment);
    return t;
}

// A close button at the upper-right corner of `parent`.
engine::Button* CloseButton(engine::Engine& e, GameObject* parent, engine::Image** image) {
    // Anchor and pivot are both the upper-right corner, so the negative offset moves the button 16
    // units inwards on each axis.
    GameObject* o = Node(e, parent, "Close", {1, 1}, {1, 1}, {1, 1}, {-16, -16}, {128, 128});
    auto* picture = o->AddComponent<engine::Image>();
    picture->SetSprite(e.Service<TKBAdPictures>().Get("icons/close.png"));
    // The picture is handed out only on request; callers that need just the button pass nullptr.
    if (image != nullptr) *image = picture;
    return o->AddComponent<engine::Button>();
}

// Expects the run's options to be in TKBAdPlatform already, because the channel is settled here,
// while the object is being built.
GameObject* BuildManager(engine::Engine& e, GameObject* parent) {
    engine::Engine::BuildScope scope(e);
    GameObject* o = e.CreateObject("TKBVessaAdMananger", parent);
    auto* manager = o->AddComponent<TKBVessaAdManager>();
    manager->adEditor = TKBVessaAdEditor::Load();
    // Applied after the record is loaded, so the run's channel wins; without an override the
    // record's channel stays.
    if (auto channel = e.Service<TKBAdPlatform>().channelOverride) manager->adEditor.channel = *channel;
    manager->startOnAwake = true;
    return o;
}

GameObject* BuildBridge(engine::Engine& e, GameObject* parent) {
    GameObject* o = e.CreateObject("TKBAdBridge", parent);
    o->AddComponent<TKBBridge>();
    // The banner's visibility for the scene controllers, written by the bridge.
    o->AddComponent<AdmobController>();
    return o;
}

// Builds four imitations under one root. Each is switched off once it is complete and then handed
// to the display component, which holds the pointers needed to show it later.
void BuildTestAds(engine::Engine& e, GameObject* tools) {
    GameObject* root = Stretch(e, tools, "TKBTestAds");
    auto* display = root->AddComponent<TKBTestAds>();
    auto& pictures = e.Service<TKBAdPictures>();
    for (const char* file : {"ui/world_card_0.png", "ui/world_card_1.png", "ui/world_card_2.png", "ui/world_card_3.png"})
        display->ads.push_back(pictures.Get(file));
    const Color white = Color::White();

    // Laid over the banner's area (BannerArea) each time it shows.
    GameObject* banner = Node(e, root, "NativeBanner", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 170});
    Fill(banner, Color::Hex(0x3a6ea5));
    Label(e, banner, "Label", "测试横幅广告", 44, white);
    banner->SetActive(false);
    display->nativeBanner = banner;

    GameObject* interstitial = Stretch(e, root, "NativeInterstitial");
    // Black at 70 % opacity dims what lies behind the card without hiding it.
    Fill(interstitial, Color(0, 0, 0, 0.7f));
    GameObject* card = Node(e, interstitial, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 620});
    Fill(card, Color::Hex(0xf4efe4));
    // The advertiser's picture; the display puts one of its pictures here.
    GameObject* picture = Node(e, card, "Panel", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {820, 280});
    // The slot is 820 by 280; a picture of another shape keeps its proportions instead of being
    // stretched to fill it.
    Fill(picture, Color::White())->preserveAspect = true;
    // Fits below the picture: on the 620 tall card the picture ends 430 units from the top, and
    // the caption runs from 460 to 580.
    GameObject* caption = Node(e, card, "Caption", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 120});
    auto* captionText = caption->AddComponent<engine::Text>();
    captionText->SetText("测试插屏广告");
    captionText->SetFontSize(56);
    captionText->color = Color::Black();
    captionText->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The handler captures a raw pointer. The display sits on the root above this button, so both
    // belong to the same object tree.
    CloseButton(e, card, nullptr)->onClick.Add(display, [display] { display->CloseByPlayer(); });
    interstitial->SetActive(false);
    display->nativeInterstitial = interstitial;

    GameObject* patch = Node(e, root, "NativePatch", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 420});
    Fill(patch, Color::Hex(0x6a8f3a));
    Label(e, patch, "Label", "测试贴片广告", 44, white);
    patch->SetActive(false);
    display->nativePatch = patch;

    GameObject* video = Stretch(e, root, "FullVideo");
    Fill(video, Color::Hex(0x202028));
    GameObject* frame = Node(e, video, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {1000, 340});
    Fill(frame, white)->preserveAspect = true;
    // Anchored to the middle of the screen's height like the picture: the picture covers -50 to
    // 290 around it and the caption -220 to -100, which leaves 50 units between them.
    GameObject* videoCaption = Node(e, video, "Caption", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -160}, {0, 120});
    auto* videoText = videoCaption->AddComponent<engine::Text>();
    videoText->SetText("测试激励视频");
    videoText->SetFontSize(64);
    videoText->color = white;
    videoText->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Upper left, opposite the close button, so that the two do not overlap.
    GameObject* counter = Node(e, video, "Countdown", {0, 1}, {0, 1}, {0, 1}, {32, -32}, {260, 120});
    auto* count = counter->AddComponent<engine::Text>();
    count->SetFontSize(72);
    count->color = white;
    // The counter has no text yet; the display gets the Text itself so that it can write the
    // remaining time.
    display->countdown = count;
    // The video closes through its own method, not through the interstitial's CloseByPlayer.
    CloseButton(e, video, nullptr)->onClick.Add(display, [display] { display->CloseVideo(); });
    video->SetActive(false);
    display->fullVideo = video;
}

GameObject* BuildTools(engine::Engine& e, GameObject* parent) {
    engine::Engine::BuildScope scope(e);
    // The result is dropped: the call is made only for its effect, before the buttons below are
    // built.
    e.Service<engine::EventSystem>();
    GameObject* o = e.CreateObject("TKBTools", parent);
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Canvas>()->sortingOrder = kToolsSortingOrder;
    o->AddComponent<engine::CanvasScaler>()->referenceResolution = engine::kReferenceResolution;
    o->AddComponent<TKBTools>();
    // Built as a child of this canvas, so the test display shares its sorting order and its
    // scaling.
    BuildTestAds(e, o);
    return o;
}

// The parts both panels share: a dimmed cover, the background picture and its close button.
template <class P>
P* BuildPanelFrame(engine::Engine& e, GameObject* root, std::string_view configRecord, GameObject** background) {
    // The cover lies on the stretched root, so it spans the whole parent and not just the panel.
    Fill(root, Color(0, 0, 0, 0.6f));
    // P must have the fields configs, panel and close and a method ClosePanel(), since this
    // function uses them all.
    auto* panel = root->AddComponent<P>();
    panel->configs = LoadPanelConfigs(configRecord);
    GameObject* bg = Node(e, root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1200});
    panel->panel = Fill(bg, Color::White());
    // The records' cross is white: a dark round backing keeps it visible on the light panels.
    GameObject* backing = Node(e, bg, "CloseBacking", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-64, -64}, {136, 136});
    // The centre lies 64 units inside the corner and the radius is 68, so the disc overhangs the
    // panel by 4 units at the top and at the right.
    auto* disc = backing->AddComponent<engine::Image>();
    disc->SetSprite(e.Service<TKBAdPictures>().Get("ui/button_round_pink.png"));
    engine::Image* closeImage = nullptr;
    engine::Button* close = CloseButton(e, backing, &closeImage);
    // Replaces the corner placement made by CloseButton: 96 units wide, centred in the 136 wide
    // backing and raised by 4, which leaves 16 units above the cross and 24 below.
    close->GetComponent<engine::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {96, 96});
    close->onClick.Add(panel, [panel] { panel->ClosePanel(); });
    // closeImage is filled in by CloseButton, so this has to come after that call.
    panel->close = closeImage;
    *background = bg;
    return panel;
}

// The nesting is root, Panel, MaskView, ScrollContent, Content: the mask stays in place while the
// scroll content moves inside it and carries the text along.
GameObject* BuildPrivacyPolicy(engine::Engine& e, GameObject* parent) {
    engine::Engine::BuildScope scope(e);
    GameObject* root = Stretch(e, parent, "TKBPrivacyPolicy");
    GameObject* bg = nullptr;
    auto* panel = BuildPanelFrame<TKBPrivacyPolicy>(e, root, "Ad/Panels/PrivacyPolicy", &bg);
    GameObject* mask = Stretch(e, bg, "MaskView");
    // Clear but hit, so that a drag anywhere on the text scrolls it.
    panel->maskView = Fill(mask, Color::Clear());
    // Cuts off the part of the text that lies outside the view; the content may be much taller
    // than the panel.
    mask->AddComponent<engine::RectMask>();
    auto* scroll = mask->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // As wide as the view, as tall as the text (the panel sets the height once the text is known).
    GameObject* content = Node(e, mask, "ScrollContent", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    scroll->content = content->GetComponent<engine::RectTransform>();
    panel->scrollContent = scroll->content;
    // Stretched over the scroll content, so the label grows with the height the panel sets. The
    // upper-left alignment makes the text begin at the top of the view.
    panel->content = Label(e, content, "Content", "", 30, Color::Black(), engine::TextAnchor::UpperLeft);
    return root;
}

GameObject* BuildAgeAppropriate(engine::Engine& e, GameObject* parent) {
    engine::Engine::BuildScope scope(e);
    GameObject* root = Stretch(e, parent, "TKBAgeAppropriate");
    GameObject* bg = nullptr;
    auto* panel = BuildPanelFrame<TKBAgeAppropriate>(e, root, "Ad/Panels/AgeAppropriate", &bg);
    // There is no mask or scrolling here: the text lies directly on the 900 by 1200 background, so
    // it has to fit there.
    panel->content = Label(e, bg, "Content", "", 32, Color::Black(), engine::TextAnchor::UpperLeft);
    return root;
}

GameObject* BuildToast(engine::Engine& e, GameObject* parent) {
    engine::Engine::BuildScope scope(e);
    // Both anchors are the same point, so the toast is centred at 30 % of the parent's height
    // whatever the window's shape.
    GameObject* o = Node(e, parent, "TKBToast", {0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {700, 130});
    auto* background = o->AddComponent<engine::Image>();
    background->SetSprite(e.Service<TKBAdPictures>().Get("ui/toast.png"));
    // Slicing keeps the corners of the picture undistorted when the toast's size differs from the
    // picture's.
    background->type = engine::Image::Type::Sliced;
    // Taps on the toast go through to the controls beneath it.
    background->raycastTarget = false;
    engine::Text* text = Label(e, o, "Text", "", 70, Color::White());
    text->SetWrap(false);
    o->AddComponent<TKBToast>();
    return o;
}

}  // namespace

// Only ties names to builder functions; no object is made here. The names are lookup keys, so
// their spelling must match what the creating code asks for. The test display has no entry because
// BuildTools makes it.
void RegisterAdTemplates(engine::Engine& engine) {
    engine.RegisterTemplate("TKBVessaAdMananger", BuildManager);
    engine.RegisterTemplate("TKBAdBridge", BuildBridge);
    engine.RegisterTemplate("TKBTools", BuildTools);
    engine.RegisterTemplate("TKBPrivacyPolicy", BuildPrivacyPolicy);
    engine.RegisterTemplate("TKBAgeAppropriate", BuildAgeAppropriate);
    engine.RegisterTemplate("TKBToast", BuildToast);
}

// The order matters: the platform settings come first because building the manager reads them,
// then the templates it is made from, and the manager last.
void StartAdModule(engine::Engine& engine, const AdStartOptions& options) {
    auto& platform = engine.Service<TKBAdPlatform>();
    if (options.channel) {
        if (auto channel = TKBType::ChannelFromString(*options.channel)) {
            platform.channelOverride = *channel;
        } else {
            // An unknown name leaves channelOverride untouched. The name is cut to 40 characters
            // to keep the log line short.
            engine::Log::ErrorF("ads: unknown channel '{}'; the settings record's channel is used", options.channel->substr(0, 40));
        }
    }
    if (auto kind = TKBAdPlatform::HostKindFromString(options.adHost)) {
        platform.hostKind = *kind;
    } else {
        engine::Log::ErrorF("ads: unknown ad host '{}' (none, simulated, jni or js); no host is used",
                            options.adHost.substr(0, 40));
        platform.hostKind = TKBAdPlatform::HostKind::None;
    }
    // A correctly spelled host may still be absent from this build, so the parsed kind is checked
    // against what was compiled in.
    if (platform.hostKind == TKBAdPlatform::HostKind::Jni && !TKBAdPlatform::kHasJni) {
        engine::Log::Error("ads: this build has no Java bridge (no JDK at configure time); no host is used");
        platform.hostKind = TKBAdPlatform::HostKind::None;
    }
    if (platform.hostKind == TKBAdPlatform::HostKind::Js && !TKBAdPlatform::kHasJs) {
        engine::Log::Error("ads: the js ad host is a browser page's (window.GlideMarbleHost); no host is used");
        platform.hostKind = TKBAdPlatform::HostKind::None;
    }
    if (options.jniClassPath) platform.jni.classPath = options.jniClassPath->string();
    if (options.failShare) {
        const double share = *options.failShare;
        // Both ends are allowed: 0 and 1 are accepted, while 1.5, NaN and infinity are logged and
        // leave the share as it was.
        if (std::isfinite(share) && share >= 0 && share <= 1) {
            platform.simulated.failShare = share;
        } else {
            engine::Log::ErrorF("ads: fail share {} is not between 0 and 1; no request is made to fail", share);
        }
    }
    // Opened before the manager is made, so that host calls during its initialisation reach the
    // file too. If opening fails the run goes on and lines are kept in memory only.
    if (options.adLog) platform.callLog().OpenFile(*options.adLog);
    RegisterAdTemplates(engine);
    TKBInit::AdManageInit(engine);
}

}  // namespace TKBAdManager
