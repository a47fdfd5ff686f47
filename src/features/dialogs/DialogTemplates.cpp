// The layouts of the generic dialogs and of the toast, praise badge, overlay and audio players.
#include "features/dialogs/DialogTemplates.h"
#include "ui/lang/Messages.h"
#include "features/play/Board.h"
#include "ui/scenes/SceneIds.h"

#include "ui/dialog/DialogArt.h"
#include "ui/dialog/DialogLook.h"
#include "ui/toast/ToastLook.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/playerdata/ConfigController.h"
#include "ui/widgets/ButtonMusicToggle.h"
#include "ui/widgets/ButtonSoundToggle.h"
#include "ui/audio/Music.h"
#include "ui/audio/Sound.h"
#include "ui/audio/SoundBank.h"
#include "ui/dialog/DialogController.h"
#include "ui/dialog/DialogOverlay.h"
#include "ui/dialog/OkDialog.h"
#include "features/dialogs/PauseDialog.h"
#include "features/dialogs/QuitGameDialog.h"
#include "features/dialogs/RateDialog.h"
#include "features/dialogs/ShopDialog.h"
#include "ui/dialog/YesNoDialog.h"
#include "features/dialogs/RewardedVideoButton.h"
#include "ui/scenes/GenericButtons.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>

namespace content {

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec2;

using Art = std::shared_ptr<DialogArt>;

// The wrapped body text of the small dialogs. Callers that pass an empty text keep the returned
// pointer so the words can be set later; the others give their final words here.
engine::Text* Message(Engine& e, GameObject* panel, Vec2 centre, Vec2 size, std::string_view text) {
    engine::Text* t = Label(e, "Message", panel, centre, size, text, 52, kMessageColor);
    t->SetWrap(true);
    t->SetLineSpacing(1.2f);
    return t;
}

// The title and message are handed to the dialog because one layout serves many questions; the
// title set here is only the default. Its context, "dialog title", lets the catalogue translate
// the word separately from other uses of it.
GameObject* BuildYesNo(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = 640;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, h}, C_("dialog title", "提示"));
    auto* dialog = AttachDialog<YesNoDialog>(f);
    dialog->title = f.title;
    dialog->message = Message(e, f.panel, {0, 40}, {720, 300}, "");
    // Both buttons sit 130 above the card's foot: -320 + 130 = -190.
    auto* no = WideButton(e, art, "No", f.panel, {-kPairButtonX, -h / 2 + 130}, kPairButtonSize, "取消", ButtonColor::Orange);
    auto* yes = WideButton(e, art, "Yes", f.panel, {kPairButtonX, -h / 2 + 130}, kPairButtonSize, "确定", ButtonColor::Green);
    // The dialog plays the click itself.
    no->onClick.Add(dialog, [dialog] { dialog->OnNoClick(); });
    yes->onClick.Add(dialog, [dialog] { dialog->OnYesClick(); });
    return f.root;
}

// The single-button counterpart of BuildYesNo. The message box ends at 40 - 140 = -100, exactly
// where the button's top edge begins (-300 + 130 + 70), so a taller message needs a taller card.
GameObject* BuildOk(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = 600;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, h}, C_("dialog title", "提示"));
    auto* dialog = AttachDialog<OkDialog>(f);
    dialog->title = f.title;
    dialog->message = Message(e, f.panel, {0, 40}, {720, 280}, "");
    auto* ok = WideButton(e, art, "Ok", f.panel, {0, -h / 2 + 130}, {400, 140}, "确定", ButtonColor::Green);
    ok->onClick.Add(dialog, [dialog] { dialog->OnOkClick(); });
    return f.root;
}

// The three wide buttons are 180 apart and 150 high, which leaves 30 between them. The round
// switches below reach down to -410, within the card's foot at -500.
GameObject* BuildPause(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = 1000;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, h}, "暂停");
    auto* dialog = AttachDialog<PauseDialog>(f);
    const Vec2 size{520, 150};
    auto* resume = WideButton(e, art, "Resume", f.panel, {0, 230}, size, "继续游戏", ButtonColor::Green);
    // Closing through the dialog, rather than just hiding the card, is what releases the hold on
    // game time.
    OnClick(resume, dialog, [dialog] { dialog->Close(); });

    auto* replay = WideButton(e, art, "Replay", f.panel, {0, 50}, size, "重新开始", ButtonColor::Orange);
    // Replay and home act through components on their own buttons, so the dialog gets no click
    // handler for them.
    auto* replayAction = replay->gameObject()->AddComponent<ButtonReplay>();
    replayAction->showConfirmDialog = true;
    // Passed as a function and not called here, so the board is asked later, not while the dialog
    // is being built.
    replayAction->confirmWhen = Board::HasMovesToLose;
    replayAction->useScreenFader = true;

    auto* home = WideButton(e, art, "Home", f.panel, {0, -130}, size, "返回主页", ButtonColor::Blue);
    auto* homeAction = home->gameObject()->AddComponent<ButtonGotoScene>();
    // This leaves the scene without closing the dialog; PauseDialog::OnDestroy then releases the
    // hold on game time.
    homeAction->sceneIndex = kHomeScene;
    homeAction->useScreenFader = true;

    // The switch button sits on the icon, whose picture it flips; the round button under it is the target.
    auto* sound = RoundButton(e, art, "Sound", f.panel, {-110, -330}, 160, "icons/sound_on", ButtonColor::Purple);
    // Depends on RoundButton naming its picture child "Icon". The lookup isn't checked, so a
    // renamed child would break this line and the music one below.
    auto* soundToggle = sound->gameObject()->FindChild("Icon")->AddComponent<ButtonSoundToggle>();
    soundToggle->button = sound;
    // The toggle needs both pictures, since the button was built with the "on" one whatever the
    // setting is.
    soundToggle->on = art.Get("icons/sound_on");
    soundToggle->off = art.Get("icons/sound_off");
    auto* music = RoundButton(e, art, "Music", f.panel, {110, -330}, 160, "icons/music_on", ButtonColor::Purple);
    auto* musicToggle = music->gameObject()->FindChild("Icon")->AddComponent<ButtonMusicToggle>();
    musicToggle->button = music;
    musicToggle->on = art.Get("icons/music_on");
    musicToggle->off = art.Get("icons/music_off");
    return f.root;
}

// The colours are the reverse of BuildYesNo: staying is the green button on the left, and leaving
// is the orange one on the right. The question is fixed, so no text is handed to the dialog.
GameObject* BuildQuitGame(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = 640;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, h}, "退出游戏");
    auto* dialog = AttachDialog<QuitGameDialog>(f);
    Message(e, f.panel, {0, 40}, {720, 300}, "确定要退出游戏吗？");
    auto* stay = WideButton(e, art, "Cancel", f.panel, {-kPairButtonX, -h / 2 + 130}, kPairButtonSize, "取消", ButtonColor::Green);
    auto* quit = WideButton(e, art, "Quit", f.panel, {kPairButtonX, -h / 2 + 130}, kPairButtonSize, "退出", ButtonColor::Orange);
    OnClick(stay, dialog, [dialog] { dialog->Close(); });
    OnClick(quit, dialog, [dialog] { dialog->Quit(); });
    return f.root;
}

GameObject* BuildRateGame(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = 720;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {kPanelWidth, h}, "评价游戏");
    auto* dialog = AttachDialog<RateDialog>(f);
    // Centres run from -240 to 240 in steps of 120, so the row is symmetrical about the card's
    // middle, with 10 units between stars 110 wide.
    for (int i = 0; i < 5; ++i)
        Picture(e, art, "Star", f.panel, {-240.f + 120.f * static_cast<float>(i), 130}, {110, 110}, "pieces/star",
                engine::Color::Hex(0xf6c343));
    // The line break in the text is part of the catalogue message; wrapping still applies to each
    // half if a translation runs long.
    Message(e, f.panel, {0, -20}, {720, 170}, "喜欢这个游戏吗？\n给我们一个五星好评吧！");
    auto* later = WideButton(e, art, "No", f.panel, {-kPairButtonX, -h / 2 + 130}, kPairButtonSize, "以后再说", ButtonColor::Orange);
    auto* rate = WideButton(e, art, "Yes", f.panel, {kPairButtonX, -h / 2 + 130}, kPairButtonSize, "去评分", ButtonColor::Green);
    OnClick(later, dialog, [dialog] { dialog->OnNoClick(); });
    OnClick(rate, dialog, [dialog] { dialog->OnYesClick(); });
    return f.root;
}

// Four rows of equal size: the video offer at y 360, then the products at 90, -180 and -450. With
// rows 240 high, 30 units stay free between them, and the last ends at -570, above the card's foot
// at -630. A further row would need a taller card.
GameObject* BuildShop(Engine& e, DialogArt& art, DialogType kind, GameObject* parent) {
    const float h = 1260;
    DialogFrame f = BuildDialogFrame(e, art, kind, parent, {900, h}, "商店");
    auto* dialog = AttachDialog<ShopDialog>(f);
    // Sits on the card's top right corner, reaching 5 units past the right edge (390 + 65 against
    // 450) and 25 past the top.
    auto* close = RoundButton(e, art, "Close", f.panel, {390, h / 2 - 40}, 130, "icons/close", ButtonColor::Pink);
    OnClick(close, dialog, [dialog] { dialog->Close(); });

    constexpr Vec2 kRowSize{760, 240};
    constexpr float kFirstRowY = 360, kRowStep = 270;
    const engine::Color rowColour = engine::Color::Hex(0xf3dfbf);

    // Gems for a watched video: the way to more gems that every build has.
    GameObject* video = Rect(e, "Video", f.panel, {0, kFirstRowY}, kRowSize);
    video->AddComponent<engine::Image>()->color = engine::Color::Hex(0xe6f2d8);
    GameObject* badge = Picture(e, art, "Badge", video, {-280, 0}, {150, 150}, "ui/button_round_green", engine::Color::Hex(0x7bc96f));
    Picture(e, art, "Icon", badge, {0, 5}, {90, 90}, "icons/video", engine::Color::White());
    Label(e, "Title", video, {-50, 38}, {300, 70}, "观看视频", 50, kMessageColor, true);
    // Read while the dialog is being built, so a dialog already made keeps the amount it was built
    // with.
    const int amount = ConfigController::Config().rewardedVideoAmount;
    Label(e, "Amount", video, {-50, -40}, {300, 70}, engine::TextContent::Format("+{} 宝石", {amount}), 50, kMessageColor);
    auto* watch = WideButton(e, art, "Watch", video, {240, 0}, {240, 130}, "领取", ButtonColor::Orange);
    // It plays the click and asks for the video itself.
    watch->gameObject()->AddComponent<RewardedVideoButton>();

    struct Product {
        const char* gems;
        const char* price;
    };
    // A product's position here is its identity: the same index picks its picture, its place in
    // rubyNumbers and prices, and the number passed to OnBuyProduct. Reordering the entries means
    // changing all of these together. The strings are only the labels shown at first.
    constexpr std::array<Product, 3> kProducts = {{{"50", "¥6"}, {"150", "¥18"}, {"500", "¥45"}}};
    for (int i = 0; i < static_cast<int>(kProducts.size()); ++i) {
        // The + 1 skips the video row, which takes the first place.
        const float y = kFirstRowY - kRowStep * static_cast<float>(i + 1);
        GameObject* row = Rect(e, "Product" + std::to_string(i), f.panel, {0, y}, kRowSize);
        row->AddComponent<engine::Image>()->color = rowColour;
        Picture(e, art, "Pack", row, {-260, 0}, {190, 190}, "pieces/gem_pack_" + std::to_string(i),
                engine::Color::Hex(0x66c6e8));
        Picture(e, art, "Gem", row, {-90, 0}, {64, 64}, "pieces/gem", engine::Color::Hex(0x66c6e8));
        // Appended in loop order, so entry i belongs to product i; the same holds for prices
        // below.
        dialog->rubyNumbers.emplace_back(
            Label(e, "Gems", row, {10, 0}, {140, 100}, kProducts[static_cast<size_t>(i)].gems, 60, kMessageColor, true));
        auto* buy = WideButton(e, art, "Buy", row, {240, 0}, {240, 130}, kProducts[static_cast<size_t>(i)].price,
                               ButtonColor::Green);
        // Depends on WideButton keeping its caption in a child named "Label" with a Text on it;
        // neither lookup is checked.
        dialog->prices.emplace_back(buy->gameObject()->FindChild("Label")->GetComponent<engine::Text>());
        // The index is captured by value, so each button keeps its own number after the loop has
        // ended.
        buy->onClick.Add(dialog, [dialog, i] { dialog->OnBuyProduct(i); });
    }
    return f.root;
}

// Fills the slots once, from the templates registered at this moment. A template registered later
// doesn't reach a controller that already exists.
GameObject* BuildDialogController(Engine& e, GameObject* parent) {
    GameObject* o = e.CreateObject(std::string(kDialogControllerTemplate), parent);
    auto* controller = o->AddComponent<DialogController>();
    for (int i = 0; i < kDialogTypeCount; ++i) {
        const std::string_view name = DialogTypeName(static_cast<DialogType>(i));
        // A kind without a template is skipped and its slot stays as it was, so a name in a slot
        // means the template existed.
        if (e.HasTemplate(name)) controller->baseDialogs[static_cast<size_t>(i)] = std::string(name);
    }
    return o;
}

GameObject* BuildDialogOverlay(Engine& e, GameObject* parent) {
    GameObject* root = e.CreateObject(std::string(kDialogOverlayTemplate), parent);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = kDialogOverlaySortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    GameObject* cover = e.CreateObject("Overlay", root);
    // Anchored to opposite corners of the canvas with no offset, so the cover fills the screen at
    // any size.
    cover->AddComponent<engine::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The dialogs dim the screen themselves; this one only keeps touches off the scene, also while
    // the last dialog is still hiding.
    auto* image = cover->AddComponent<engine::Image>();
    image->color = engine::Color::Clear();
    // Starts switched off so that the scene gets its touches; DialogOverlay holds the image in
    // order to switch it.
    image->SetEnabled(false);
    cover->AddComponent<DialogOverlay>()->image = image;
    return root;
}

// Uses two sources because looping is set per source: single effects play on one while a looping
// sound keeps running on the other.
GameObject* BuildSound(Engine& e, GameObject* parent) {
    GameObject* o = e.CreateObject(std::string(kSoundTemplate), parent);
    auto* sound = o->AddComponent<Sound>();
    sound->audioSource = e.CreateObject("Effects", o)->AddComponent<engine::AudioSource>();
    auto* loop = e.CreateObject("Loop", o)->AddComponent<engine::AudioSource>();
    loop->SetLoop(true);
    sound->loopAudioSource = loop;
    SoundBank::Load().FillSound(*sound);
    return o;
}

// One looping source is enough here, and it sits on the same object as the Music component.
GameObject* BuildMusic(Engine& e, GameObject* parent) {
    GameObject* o = e.CreateObject(std::string(kMusicTemplate), parent);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetLoop(true);
    auto* music = o->AddComponent<Music>();
    music->audioSource = source;
    SoundBank::Load().FillMusic(*music);
    return o;
}

}  // namespace

void RegisterDialogTemplates(Engine& engine) {
    // One manifest reading for all templates, the game scene's dialogs included; the pictures load
    // when first drawn.
    Art art = DialogArt::Load(engine);
    // Adapts a builder that needs the art to the two-argument form RegisterTemplate takes. The
    // lambda holds its own shared pointer, so the art outlives this function and is still there
    // when a scene instantiates the template.
    auto withArt = [art](GameObject* (*build)(Engine&, DialogArt&, GameObject*)) {
        return [art, build](Engine& e, GameObject* parent) { return build(e, *art, parent); };
    };
    RegisterDialogTemplate(engine, art, DialogType::YesNo, BuildYesNo);
    RegisterDialogTemplate(engine, art, DialogType::Ok, BuildOk);
    RegisterDialogTemplate(engine, art, DialogType::Pause, BuildPause);
    RegisterDialogTemplate(engine, art, DialogType::QuitGame, BuildQuitGame);
    RegisterDialogTemplate(engine, art, DialogType::RateGame, BuildRateGame);
    RegisterDialogTemplate(engine, art, DialogType::Shop, BuildShop);
    // These builders draw no pictures from the art, so they are registered directly.
    engine.RegisterTemplate(std::string(kDialogControllerTemplate), BuildDialogController);
    engine.RegisterTemplate(std::string(kDialogOverlayTemplate), BuildDialogOverlay);
    engine.RegisterTemplate(std::string(kToastTemplate), withArt(BuildToast));
    engine.RegisterTemplate(std::string(kComplimentTemplate), withArt(BuildCompliment));
    engine.RegisterTemplate(std::string(kSoundTemplate), BuildSound);
    engine.RegisterTemplate(std::string(kMusicTemplate), BuildMusic);
}

}  // namespace content
