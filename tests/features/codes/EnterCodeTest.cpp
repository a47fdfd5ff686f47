// The enter-a-code dialog from home: refused codes say why in the dialog, a good code (as players type
// or paste it) is played on the game screen, and its win is kept under the code's keys only.
#include "features/play/GameFixture.h"

#include "engine/platform/Clipboard.h"
#include "features/codes/CodePlay.h"
#include "features/codes/EnterCodeDialog.h"
#include "features/play/GuestLevel.h"
#include "features/play/WinDialog.h"
#include "rules/LevelCode.h"
#include "rules/LevelJson.h"
#include "services/playerdata/CodeProgress.h"
#include "ui/toast/Toast.h"

#include <fmt/format.h>

namespace gametest {
namespace {

// Each test works the screen as a player would: OpenDialog reaches the dialog through home's
// button, Type and Press fill the field and click the panel's buttons, and the outcome is read
// from the dialog's message, the active scene, GuestLevel and the saved progress. The code under
// test encodes kOneMoveLevel, so a single slide wins it.
class EnterCodeTest : public GameTest {
protected:
    // An ASSERT in here only leaves this helper, so the calling test goes on after a failed
    // opening.
    void OpenDialog() {
        engine.LoadSceneImmediate(content::kHomeScene);
        Step(2);
        GameObject* canvas = engine.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        ClickButton(canvas->FindChild("EnterCode"));
        Seconds(0.5);
        ASSERT_EQ(currentDialogType(), DialogType::EnterCode);
    }
    // Cast afresh at each call, and null while the current dialog is of another kind.
    EnterCodeDialog* dialog() const { return dynamic_cast<EnterCodeDialog*>(currentDialog()); }
    void Press(std::string_view button) { ClickButton(currentDialog()->gameObject()->FindChild("Panel/" + std::string(button))); }
    void Type(const std::string& text) { dialog()->field->SetText(text); }

    const std::string code = LevelCode::Encode(LevelJson::Parse(kOneMoveLevel));
};

TEST_F(EnterCodeTest, RefusedCodesSayWhyInTheDialogAndNothingStarts) {
    OpenDialog();
    EXPECT_EQ(dialog()->message->text(), EnterCodeDialog::kPrompt);
    std::string altered = code;
    // Swaps the sixth character for another one the alphabet allows. Q itself becomes R, so the
    // text is sure to differ while its length and characters stay valid, which leaves only the
    // check characters to refuse it.
    altered[5] = altered[5] == 'Q' ? 'R' : 'Q';
    // Each row expects its own reason. Positions are told counting from 1, so the 0 put at index 4
    // is reported as character 5. The AZ row keeps its old check characters and still hears about
    // the size, and the last code is well formed, so only the search for a solution can refuse it.
    const struct {
        std::string typed;
        std::string said;
    } cases[] = {
        {"", "请输入关卡代码"},
        {code.substr(0, code.size() - 2), "代码不完整：缺少 2 个字符"},
        {fmt::format("{}9", code), "代码多了 1 个字符"},
        {fmt::format("B{}", code.substr(1)), "这是版本 B 的代码，本游戏只读取版本 A 的代码"},
        {fmt::format("{}0{}", code.substr(0, 4), code.substr(5)), "第 5 个字符“0”不是代码字符（代码只用 2-9 和除 I、O 以外的字母）"},
        {altered, "代码有误：校验字符对不上，可能输错或被改动了"},
        {fmt::format("AZ{}", code.substr(2)), "这个代码的棋盘是 33x33，最大只能是 16x16"},
        {LevelCode::Encode(LevelJson::Parse(R"({"mode": "Classic", "size": 2, "targetMove": 1,
            "maps": [{"type": "Start", "paths": ["Left"]}, {"type": "Goal", "paths": ["Right"]},
                     {"type": "Normal", "paths": ["Up", "Down"]}, {"type": "None"}]})")),
         "这个关卡无解：怎样移动都无法连通轨道"},
    };
    for (const auto& c : cases) {
        Type(c.typed);
        Press("Play");
        Step();
        // Stops at the first row that closes the dialog, since later rows need its field to type
        // into.
        ASSERT_EQ(currentDialogType(), DialogType::EnterCode) << c.typed;
        EXPECT_EQ(dialog()->message->text(), c.said) << c.typed;
    }
    // Leaves time for a scene change that a refused code might have started late.
    Seconds(1);
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
    EXPECT_EQ(GuestLevel::Current(), nullptr);
}

TEST_F(EnterCodeTest, ATypedCodeIsPlayedItsWinKeptUnderItsKeysAndItsCodeCopied) {
    // The stored level that the code's win must leave alone; it is read again after the slide.
    SetCurrent("Classic", 1, 8);
    OpenDialog();
    // Typed in lower case in groups, as players copy codes out.
    std::string typed;
    // A dash follows every fifth character, so abcdefg would become abcde-fg. The cast to unsigned
    // char is needed because tolower is undefined for negative values.
    for (std::size_t i = 0; i < code.size(); ++i) {
        typed += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (i % 5 == 4) typed += '-';
    }
    Type(typed);
    Press("Play");
    Seconds(1.5);
    ASSERT_EQ(engine.activeSceneIndex(), content::kGameScene);
    ASSERT_NE(GuestLevel::Current(), nullptr);
    // The id carries the code as encoded, without the dashes and lower case that were typed.
    EXPECT_EQ(GuestLevel::Current()->play().id, fmt::format("code/{}", code));
    EXPECT_EQ(board()->worldNameText->text(), CodePlay::kTitle);
    EXPECT_EQ(board()->bestMoveText->text(), "-");

    // This one slide solves the level, hence a best move of 1 and three stars.
    Slide(1, 1, 0, -1);
    EXPECT_EQ(CodeProgress::bestMove(code), 1);
    EXPECT_EQ(CodeProgress::stars(code), 3);
    EXPECT_EQ(Prefs::currentLevel(), 8);
    EXPECT_EQ(Prefs::GetNumStar(1, 8), 0);

    Seconds(3);
    auto* win = dynamic_cast<WinDialog*>(currentDialog());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->code->text(), code);
    ClickButton(win->gameObject()->FindInDescendants("CopyCode"));
    // The whole list is compared, so copying twice would fail too.
    EXPECT_EQ(engine.Service<engine::Clipboard>().written(), std::vector<std::string>{code});
    ASSERT_TRUE(Toast::instance);
    EXPECT_TRUE(Toast::instance->isShowing);

    // Levels reads 返回 and leads home; the code's best is there the next time it is played.
    ClickButton(win->gameObject()->FindInDescendants("Levels"));
    Seconds(1);
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
    ASSERT_TRUE(CodePlay::Play(engine, code, false).level);
    Seconds(0.5);
    EXPECT_EQ(board()->bestMoveText->text(), "1");
}

TEST_F(EnterCodeTest, PasteFillsTheFieldFromTheClipboard) {
    OpenDialog();
    // Nothing has been put on the clipboard yet, so the paste only changes the message.
    Press("Paste");
    EXPECT_EQ(dialog()->message->text(), EnterCodeDialog::kNothingToPaste);
    // A line break that came with the copy is no character a field takes.
    engine.Service<engine::Clipboard>().SetText(fmt::format(" {}\n", code));
    Press("Paste");
    EXPECT_EQ(dialog()->field->text(), fmt::format(" {}", code));
    EXPECT_EQ(dialog()->message->text(), EnterCodeDialog::kPrompt);
    // The space pasted in front of the code is still in the field, and Play has to accept it.
    Press("Play");
    Seconds(1.5);
    EXPECT_EQ(engine.activeSceneIndex(), content::kGameScene);
}

}  // namespace
}  // namespace gametest
