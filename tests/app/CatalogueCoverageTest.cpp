// Every screen and dialog of the game, and two levels played to their win with the imitation ads, in
// each language: no text on screen is drawn past the message catalogue, and no Chinese is left on an
// English screen.
#include "features/play/GameFixture.h"

#include "app/Autoplay.h"
#include "app/CheckScene.h"
#include "features/codes/CodePlay.h"
#include "features/codes/EnterCodeDialog.h"
#include "features/daily/DailyPlay.h"
#include "features/editor/BoardEditor.h"
#include "features/editor/EditorScene.h"
#include "rules/LevelCode.h"
#include "rules/LevelJson.h"
#include "services/playerdata/DailyProgress.h"
#include "services/ads/AdStartup.h"
#include "ui/lang/Messages.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <regex>
#include <set>
#include <sstream>

namespace gametest {
namespace {

using lang::Language;
using lang::Messages;

class CatalogueCoverage : public GameTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        content::RegisterEditorScene(engine);
        engine.RegisterScene(content::kEngineCheckScene, "EngineCheck", app::BuildCheckScene);
        // The desktop stand-in for the ad host draws its imitation ads: their texts are the game's too.
        TKBAdManager::StartAdModule(engine, {.channel = std::string("OPPO"), .adHost = "simulated"});
        Messages::Install(GetParam());
        Messages::RecordMisses(true);
    }
    void TearDown() override {
        Messages::RecordMisses(false);
        Messages::Install(Language::Chinese);
        GameTest::TearDown();
    }

    // The shown strings of every text on screen now (active objects only), each with its object's name.
    void Look(std::string_view where) {
        std::vector<engine::Text*> texts;
        for (const auto& root : engine.roots())
            if (root->activeSelf()) root->GetComponentsInChildren(texts);
        for (engine::Text* t : texts)
            if (t->enabled() && !t->text().empty()) seen_.emplace(t->text(), std::string(where) + ":" + t->gameObject()->name());
    }
    void Frames(int n, std::string_view where) {
        for (int i = 0; i < n; ++i) {
            Step();
            Look(where);
        }
    }

    std::set<std::pair<std::string, std::string>> seen_;
};

const std::regex kChinese("[\xE3-\xE9][\x80-\xBF][\x80-\xBF]");

TEST_P(CatalogueCoverage, EveryScreenAndDialogDrawsOnlyCatalogueTexts) {
    for (const int scene : {content::kHomeScene, content::kWorldSelectScene, content::kLevelSelectScene,
                            content::kGameScene, content::kEditorScene, content::kDailyScene,
                            content::kEngineCheckScene}) {
        const std::string where = "scene" + std::to_string(scene);
        engine.LoadSceneImmediate(scene);
        Frames(5, where);
        // Each dialog kind on a fresh copy of the scene; a scene without a kind's template shows nothing.
        for (int kind = 0; kind <= static_cast<int>(DialogType::Celebration); ++kind) {
            if (scene == content::kEngineCheckScene || scene == content::kEditorScene) break;
            const std::string name(FindDialogKind(static_cast<DialogType>(kind))->name);
            if (!engine.HasTemplate(name)) continue;
            engine.LoadSceneImmediate(scene);
            Step(2);
            if (DialogController* dialogs = DialogController::instance.get()) {
                dialogs->ShowDialog(static_cast<DialogType>(kind), DialogShow::REPLACE_CURRENT);
                Frames(40, where + "/" + name);
            }
        }
    }
    // The enter-a-code dialog's refusals, each with its figures.
    const std::string code = LevelCode::Encode(LevelJson::Parse(kOneMoveLevel));
    engine.LoadSceneImmediate(content::kHomeScene);
    Step(2);
    DialogController::instance->ShowDialog(DialogType::EnterCode, DialogShow::REPLACE_CURRENT);
    Frames(30, "home/EnterCode");
    auto* enter = dynamic_cast<EnterCodeDialog*>(currentDialog());
    ASSERT_NE(enter, nullptr);
    std::string altered = code;
    altered[5] = altered[5] == 'Q' ? 'R' : 'Q';
    for (const std::string& typed : {std::string(), code.substr(0, code.size() - 2), fmt::format("{}9", code),
                                     fmt::format("B{}", code.substr(1)), fmt::format("{}0{}", code.substr(0, 4), code.substr(5)),
                                     fmt::format("{}\x01{}", code.substr(0, 4), code.substr(5)), altered,
                                     fmt::format("AZ{}", code.substr(2))}) {
        enter->field->SetText(typed);
        enter->OnPlayClick();
        Frames(2, "home/EnterCode");
    }
    // A code's level and the day's level, each won: the guest's header and its win dialog (Back, not Levels).
    for (const bool daily : {false, true}) {
        if (daily)
            ASSERT_TRUE(DailyPlay::Start(engine, DailyProgress::Today()));
        else
            ASSERT_TRUE(CodePlay::Play(engine, code).level);
        Frames(60, daily ? "daily" : "code");
        DialogController::instance->ShowDialog(DialogType::Win, DialogShow::REPLACE_CURRENT);
        Frames(60, daily ? "daily/Win" : "code/Win");
    }

    // The editor's reports: a save before any board, a fresh board's hint and save refused.
    engine.LoadSceneImmediate(content::kEditorScene);
    Step(2);
    BoardEditor* editor = BoardEditor::instance.get();
    ASSERT_NE(editor, nullptr);
    for (void (BoardEditor::*action)() : {&BoardEditor::SaveLevel, &BoardEditor::AddLevel, &BoardEditor::GenerateHintPath,
                                          &BoardEditor::SaveLevel, &BoardEditor::CopyCode}) {
        (editor->*action)();
        Frames(3, "editor");
    }

    // Two levels won: the win dialog, its compliments and the achievement notice.
    clock.SetFrameSeconds(1.0 / 60.0);
    auto& autoplay = engine.Service<app::Autoplay>();
    std::ostringstream out;
    autoplay.Begin({.levels = 2, .mode = "Classic"}, out);
    while (!autoplay.finished() && engine.time().time < 120) {
        Step();
        Look("autoplay");
    }
    ASSERT_EQ(autoplay.exitCode(), 0) << out.str();
    // Past the interstitial the first win brings, with its caption.
    const std::string adCaption = GetParam() == Language::English ? "Test interstitial ad" : "测试插屏广告";
    EXPECT_TRUE(std::any_of(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == adCaption; }));

    EXPECT_THAT(Messages::Misses(), ::testing::IsEmpty()) << "texts drawn past the catalogue";
    if (GetParam() == Language::English) {
        for (const auto& [text, where] : seen_) EXPECT_FALSE(std::regex_search(text, kChinese)) << where << ": " << text;
    }
    // The walk saw the screens it meant to: a sample of each language's texts.
    const bool english = GetParam() == Language::English;
    const auto saw = [&](std::string_view text, std::string_view at) {
        return std::any_of(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == text && s.second.starts_with(at); });
    };
    const struct {
        std::string_view text, at;
    } samples[] = {
        {english ? "Level Complete" : "过关啦", ""},
        {english ? "You need to add or load level first" : "请先新建或载入关卡", "editor"},
        {english ? "Enter Level Code" : "输入关卡代码", "home/EnterCode"},
        {english ? "Incomplete code: 2 character(s) missing" : "代码不完整：缺少 2 个字符", "home/EnterCode"},
        {english ? "Daily Level" : "每日关卡", "scene5"},
        {english ? "Congratulations!" : "恭喜通关", "scene3/Celebration"},
        {english ? "Back" : "返回", "code/Win"},
        {english ? "Back" : "返回", "daily/Win"},
    };
    for (const auto& [text, at] : samples) EXPECT_TRUE(saw(text, at)) << at << ": " << text;
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CatalogueCoverage, ::testing::Values(Language::Chinese, Language::English),
                         [](const auto& info) { return std::string(lang::Code(info.param)); });

}  // namespace
}  // namespace gametest
