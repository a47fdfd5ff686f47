// Every screen and dialog of the game, and two levels played to their win with the imitation ads, in
// each language: no text on screen is drawn past the message catalogue, and no Chinese is left on an
// English screen.
#include "features/play/GameFixture.h"

#include "app/Autoplay.h"
#include "app/CheckScene.h"
#include "features/editor/BoardEditor.h"
#include "features/editor/EditorScene.h"
#include "services/ads/AdStartup.h"
#include "ui/lang/Messages.h"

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
                            content::kGameScene, content::kEditorScene, content::kEngineCheckScene}) {
        const std::string where = "scene" + std::to_string(scene);
        engine.LoadSceneImmediate(scene);
        Frames(5, where);
        // Each dialog kind on a fresh copy of the scene; a scene without a kind's template shows nothing.
        for (int kind = 0; kind <= static_cast<int>(DialogType::SkipLevel); ++kind) {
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
    // The editor's reports: a save before any board, a fresh board's hint and save refused.
    engine.LoadSceneImmediate(content::kEditorScene);
    Step(2);
    BoardEditor* editor = BoardEditor::instance.get();
    ASSERT_NE(editor, nullptr);
    for (void (BoardEditor::*action)() : {&BoardEditor::SaveLevel, &BoardEditor::AddLevel, &BoardEditor::GenerateHintPath,
                                          &BoardEditor::SaveLevel}) {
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
    for (const std::string sample : {english ? "Level Complete" : "过关啦",
                                     english ? "You need to add or load level first" : "请先新建或载入关卡"}) {
        EXPECT_TRUE(std::any_of(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == sample; })) << sample;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CatalogueCoverage, ::testing::Values(Language::Chinese, Language::English),
                         [](const auto& info) { return std::string(lang::Code(info.param)); });

}  // namespace
}  // namespace gametest
