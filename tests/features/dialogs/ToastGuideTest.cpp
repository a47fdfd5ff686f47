// Toasts (queue, timing, background fit), the praise badge and the first-play guides.
#include "DialogsFixture.h"

#include "engine/platform/Graphics.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/toast/Compliment.h"
#include "features/play/Guide.h"
#include "features/play/GuideController.h"
#include "ui/toast/Toast.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dialogstest {
namespace {

// Checks toasts, the praise badge and the guides against exact game time, stepping to the last
// frame before a change and then over it. The toast tests share the one toast made in SetUp and
// read its panel, text, animator flag and queue. DrawOrder takes the renderer's place and records
// a frame's calls, so that what lies over what can be compared by index. The guide tests look at
// whether a guide's content is active and at the completion flag kept in the settings.
class ToastTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        toast = engine.Instantiate(content::kToastTemplate)->GetComponent<Toast>();
        Step();
    }
    // Looks at the first child, because that is the part switched on and off while the toast's own
    // object carries the component.
    bool PanelShown() const { return toast->gameObject()->Child(0)->activeSelf(); }
    // The type needs its namespace here: inside this class the plain name Text means this method.
    std::string Text() const { return toast->messageTransform->GetComponent<engine::Text>()->text(); }

    Toast* toast = nullptr;
};

TEST_F(ToastTest, ShowsTheTextForItsSecondsThenSlidesOut) {
    EXPECT_EQ(Toast::instance.get(), toast);
    EXPECT_FALSE(PanelShown());
    toast->ShowMessage("没有足够的宝石", 2);
    // Read before any frame has run: with nothing else showing, a request takes effect within the
    // call.
    EXPECT_TRUE(toast->isShowing);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Text(), "没有足够的宝石");
    EXPECT_TRUE(toast->anim->GetBool("show"));
    // 1.95 s is 39 frames, one short of the 40 that make up 2 s; the single Step after it is the
    // one that starts the slide out.
    Seconds(2 - kFrame);
    EXPECT_TRUE(toast->anim->GetBool("show"));
    Step();
    EXPECT_FALSE(toast->anim->GetBool("show"));
    EXPECT_TRUE(toast->isShowing);  // sliding out
    EXPECT_TRUE(PanelShown());
    // The slide out lasts 0.75 s, which is 15 frames; isShowing stays true until its end, and that
    // is what makes later requests queue.
    Seconds(0.75);
    EXPECT_FALSE(toast->isShowing);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(toast->anim->currentStateName(), "Hidden");
}

TEST_F(ToastTest, BackgroundFitsTheTextAtTheNextFrameAndStaysOnScreen) {
    // The second message is wider than the screen: it is set smaller instead of running off it.
    for (const char* msg : {"获得10宝石", "一条很长很长的消息，它比背景原来的宽度还要宽很多很多很多很多"}) {
        toast->ShowMessage(msg, 1);
        auto* text = toast->messageTransform->GetComponent<engine::Text>();
        const float before = toast->backgroundTransform->sizeDelta().x;
        // Makes sure the width is not already the fitted one, or the equality after the frame
        // would prove nothing.
        ASSERT_NE(before, text->preferredWidth() + 30 + toast->capsWidth);
        Step();
        const float width = toast->backgroundTransform->sizeDelta().x;
        // Clear of the picture's rounded ends by 15 units on each side.
        EXPECT_FLOAT_EQ(width, text->preferredWidth() + 30 + toast->capsWidth) << msg;
        // 1080 is the screen's width, less the margin on both sides; the 0.01 allows for float
        // rounding.
        EXPECT_LE(width, 1080 - 2 * toast->screenMargin + 0.01f) << msg;
        EXPECT_GE(toast->messageTransform->sizeDelta().x, text->preferredWidth()) << msg;
        // Longer than the 1 s shown plus 0.75 s sliding out, so the next message starts at once
        // instead of queueing.
        Seconds(2);
    }
    // A short message after a long one is shown at the authored size again.
    toast->ShowMessage("好", 1);
    Step();
    EXPECT_FLOAT_EQ(toast->messageTransform->GetComponent<engine::Text>()->fontSize(), 48);
}

// One row of the timing table: how long the first toast is shown and what becomes of a second one
// requested at the same moment. secondShownAfter is read only when secondShown is true, so the
// dropped case leaves it 0.
struct QueueCase {
    float firstSeconds;
    bool secondShown;
    double secondShownAfter;  // seconds after the requests
};

// ToastTest is already a gtest fixture, so only the parameter interface is added, which supplies
// GetParam to TEST_P.
class ToastQueueTest : public ToastTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(ToastQueueTest, ARequestWaitingMoreThanTwoSecondsIsDropped) {
    const QueueCase c = GetParam();
    toast->ShowMessage("first", c.firstSeconds);
    toast->ShowMessage("second", 1);
    // The first message went straight to the screen and is not in the queue; only the second is
    // counted.
    EXPECT_EQ(toast->queue.size(), 1u);
    const double firstGone = c.firstSeconds + Toast::kHideSeconds;
    // Stops one frame before the first toast is gone: 54 frames for the 2 s case (2.75 s in all),
    // 34 for the 1 s case (1.75 s in all). The old text is still there while it slides out.
    Seconds(firstGone - kFrame);
    EXPECT_EQ(Text(), "first");
    Step();
    if (c.secondShown) {
        EXPECT_NEAR(firstGone, c.secondShownAfter, 1e-9);
        EXPECT_TRUE(toast->isShowing);
        EXPECT_EQ(Text(), "second");
    } else {
        EXPECT_FALSE(toast->isShowing);
        EXPECT_FALSE(PanelShown());
    }
    // Holds in both cases: a request leaves the queue whether it is shown or dropped.
    EXPECT_TRUE(toast->queue.empty());
}

// With 2 s the second request would wait 2.75 s, over the limit of two, and is dropped; with 1 s
// it waits 1.75 s and is shown.
INSTANTIATE_TEST_SUITE_P(Timing, ToastQueueTest,
                         ::testing::Values(QueueCase{2, false, 0}, QueueCase{1, true, 1.75}));

TEST_F(ToastTest, RequestsQueueAndFollowOneAnother) {
    toast->ShowMessage("a", 0.5f);
    Seconds(0.5);
    toast->ShowMessage("b", 0.5f);  // made while "a" slides out
    // "a" is still sliding out, so "b" waits in the queue and the text is left alone until the
    // 0.75 s are over.
    EXPECT_EQ(Text(), "a");
    Seconds(0.75);
    EXPECT_EQ(Text(), "b");
    EXPECT_TRUE(toast->isShowing);
}

// A notice of rewards paid waits behind any other toast however long, where a plain request would be
// dropped after two seconds.
TEST_F(ToastTest, AKeptNoticeIsNeverDroppedForWaiting) {
    toast->ShowMessage("first", 5);
    toast->ShowMessage("dropped", 1);
    toast->ShowKeptMessage("kept", 1);
    // Both waiting requests are 5.75 s old at this point. The plain one ahead in the queue is
    // discarded and the kept one appears in the same frame, without a gap between them.
    Seconds(5 + Toast::kHideSeconds);
    EXPECT_TRUE(toast->isShowing);
    EXPECT_EQ(Text(), "kept");
    EXPECT_TRUE(toast->queue.empty());
}

TEST_F(ToastTest, TheRewardNoticeNamesTheFirstAchievementAndCountsTheGemsOfAll) {
    // Fills in just the description and the gem count, the two values the notice is checked for.
    auto paid = [](std::vector<std::pair<const char*, int>> list) {
        std::vector<Tarnwick::Achievement> out;
        for (const auto& [description, gems] : list) {
            Tarnwick::Achievement a;
            a.description = description;
            a.reward.number = gems;
            out.push_back(a);
        }
        return out;
    };
    EXPECT_EQ(Toast::RewardNotice(paid({{"完成第一个关卡", 5}})).Shown(), "成就达成：完成第一个关卡  +5宝石");
    // The count includes the achievement that is named, so two give 2, and the gems are summed: 5
    // + 5 = 10. A single achievement gets no count.
    EXPECT_EQ(Toast::RewardNotice(paid({{"完成第一个关卡", 5}, {"以目标步数完成一个经典关卡", 5}})).Shown(),
              "成就达成：完成第一个关卡等2项  +10宝石");
    EXPECT_EQ(Toast::RewardNotice(paid({{"a", 5}, {"b", 10}, {"c", 20}})).Shown(), "成就达成：a等3项  +35宝石");
    // No achievements give an empty text, not a notice of zero gems.
    EXPECT_EQ(Toast::RewardNotice({}).Shown(), "");
}

// Records one frame's drawing in order: pictures by file, texts by their words, fills by colour.
class DrawOrder : public engine::Renderer {
public:
    struct Call {
        std::string what;  // a picture's file, a text, or "fill"
        engine::Rect rect;
        engine::Color color;
    };
    // Holds one frame at a time, since BeginFrame clears it; after several steps the last frame
    // drawn is what remains.
    std::vector<Call> calls;

    Vec2 OutputSize() const override { return {1080, 1920}; }
    std::shared_ptr<engine::Texture> LoadPicture(const std::string& file) override { return Named(file); }
    // The texture is named after its words, so a later Draw can be traced back to the text it
    // shows.
    std::shared_ptr<engine::Texture> RenderText(std::string_view text, const engine::TextStyle&, float) override {
        return Named(std::string(text));
    }
    // A rough width of half the pixel size per byte, not per character: seven Chinese characters
    // are 21 bytes in UTF-8, so at size 48 they measure 21 * 48 * 0.5 = 504.
    Vec2 MeasureText(std::string_view text, const engine::TextStyle& style, float) override {
        return {static_cast<float>(text.size()) * style.pixelSize * 0.5f, style.pixelSize};
    }
    void BeginFrame(engine::Color) override { calls.clear(); }
    void Draw(const engine::Texture& t, const engine::Rect&, const engine::Rect& dst, float, engine::Color tint) override {
        // A texture this renderer did not make has no name and is recorded as "?", so it still
        // keeps its place in the order.
        auto it = names_.find(&t);
        calls.push_back({it != names_.end() ? it->second : "?", dst, tint});
    }
    void FillRect(const engine::Rect& dst, engine::Color color) override { calls.push_back({"fill", dst, color}); }
    void SetClip(const engine::Rect*) override {}
    void EndFrame() override {}
    bool SaveScreenshot(const std::string&) override { return false; }

    // Where a call is in the frame; -1 when it is not there.
    int IndexOf(const std::function<bool(const Call&)>& match) const {
        // Returns the first match; a higher index means drawn later, and so on top.
        for (size_t i = 0; i < calls.size(); ++i)
            if (match(calls[i])) return static_cast<int>(i);
        return -1;
    }

private:
    std::shared_ptr<engine::Texture> Named(std::string name) {
        auto t = std::make_shared<engine::Texture>();
        t->width = t->height = 64;
        names_[t.get()] = std::move(name);
        // Keeps the texture alive as long as the renderer. Its address is the key in names_, and a
        // freed address could be taken by another texture.
        kept_.push_back(t);
        return t;
    }
    std::map<const engine::Texture*, std::string> names_;
    std::vector<std::shared_ptr<engine::Texture>> kept_;
};

// A toast shown while a dialog is open is drawn after (over) the dialog's dimming of the screen.
TEST_F(ToastTest, IsDrawnOverTheDimmingOfAnOpenDialog) {
    // Same size as DrawOrder's OutputSize, so a fill over the whole screen can be recognised by
    // its 1080 x 1920 rectangle below.
    engine.Service<engine::Screen>().Set(1080, 1920, 96);
    auto owned = std::make_unique<DrawOrder>();
    // Taken before ownership moves to Graphics, so the recorded calls can still be read
    // afterwards.
    DrawOrder& frame = *owned;
    engine.Service<engine::Graphics>().SetRenderer(std::move(owned));
    DialogController* dialogs = MakeController();
    ASSERT_NE(dialogs, nullptr);
    engine.Instantiate(content::kDialogOverlayTemplate);
    dialogs->ShowDialog(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    toast->ShowMessage("没有足够的宝石", 2);
    // Half a second is 10 frames, well within the toast's 2 s, so the dialog and the toast are
    // both up in the recorded frame.
    Seconds(0.5);
    ASSERT_NE(dialogs->current.get(), nullptr);
    const int dim = frame.IndexOf([](const DrawOrder::Call& c) {
        // The dimming has no name to search for, so it is known by its look: a black fill covering
        // the screen. The alpha bound leaves out fills too faint to dim it.
        return c.what == "fill" && c.color.a > 0.3f && c.color.r == 0 && c.rect.width >= 1080 && c.rect.height >= 1920;
    });
    const int text = frame.IndexOf([](const DrawOrder::Call& c) { return c.what == "没有足够的宝石"; });
    ASSERT_GE(dim, 0) << "the dialog dims the screen";
    ASSERT_GE(text, 0) << "the toast's words are drawn";
    EXPECT_GT(text, dim);
}

// Creates the badge from its template and runs one frame before each test, so that its animator is
// ready for the first praise.
class ComplimentTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        compliment = engine.Instantiate(content::kComplimentTemplate)->GetComponent<Compliment>();
        Step();
    }
    Compliment* compliment = nullptr;
};

TEST_F(ComplimentTest, ShowsTheKindsPictureOnlyWhenThePreviousPraiseHasFinished) {
    ASSERT_EQ(compliment->sprites.size(), 7u);
    for (const auto& s : compliment->sprites) ASSERT_NE(s, nullptr);
    compliment->Show(Compliment::Type::Great);
    // The picture and the words are set within the call; the animator enters its "Show" state only
    // with the frame stepped below.
    EXPECT_EQ(compliment->sRenderer->sprite(), compliment->sprites[3]);
    EXPECT_EQ(compliment->label->text(), "太棒了！");
    Step();
    EXPECT_EQ(compliment->anim->currentStateName(), "Show");
    // Both calls come while the first praise is playing and are ignored, so the picture stays the
    // one for Great.
    compliment->Show(Compliment::Type::Awesome);
    compliment->ShowRandom();
    EXPECT_EQ(compliment->sRenderer->sprite(), compliment->sprites[3]);
    // 26 frames, enough for the animation to return to Idle, the state in which a new praise is
    // accepted.
    Seconds(1.3);
    EXPECT_TRUE(compliment->anim->IsInState("Idle"));
    compliment->ShowRandom();
    Step();
    EXPECT_EQ(compliment->anim->currentStateName(), "Show");
    // The choice is random, so the test only asks that the picture is one of the seven.
    bool known = false;
    for (const auto& s : compliment->sprites) known = known || s == compliment->sRenderer->sprite();
    EXPECT_TRUE(known);
}

class GuideTest : public DialogsTest {
protected:
    // Builds a guide whose content is a separate child that starts hidden, so content found active
    // later was switched on by Show. Type and hide time are set before a frame runs.
    Guide* MakeGuide(Guide::Type type, float autoHide) {
        GameObject* o = engine.CreateObject("Guide");
        auto* g = o->AddComponent<Guide>();
        g->type = type;
        g->autoHideAfterTime = autoHide;
        GameObject* panel = engine.CreateObject("Content", o);
        panel->SetActive(false);
        g->content = panel;
        return g;
    }
};

TEST_F(GuideTest, AutoHideAfterItsTimeStoresTheCompletedFlag) {
    Guide* timed = MakeGuide(Guide::Type::TipSkipBall, 5);
    Guide* manual = MakeGuide(Guide::Type::SwitchBalls, Guide::kNoAutoHide);
    timed->Show();
    manual->Show();
    // 4.95 s is 99 frames; the hundredth, stepped below, hides the guide and stores its flag.
    Seconds(5 - kFrame);
    EXPECT_TRUE(timed->content->activeSelf());
    EXPECT_FALSE(Guide::IsDone(Guide::Type::TipSkipBall));
    Step();
    EXPECT_FALSE(timed->content->activeSelf());
    EXPECT_TRUE(Guide::IsDone(Guide::Type::TipSkipBall));
    EXPECT_TRUE(PlayerPrefs::HasKey("is_guide_TipSkipBall_done"));
    // A further minute changes nothing for a guide without auto-hide: it stays up and unfinished
    // until Done is called.
    Seconds(60);
    EXPECT_TRUE(manual->content->activeSelf());
    EXPECT_FALSE(Guide::IsDone(Guide::Type::SwitchBalls));
    manual->Done();
    EXPECT_FALSE(manual->content->activeSelf());
    // Saves and reopens the settings, which shows that the flag was written to the file and not
    // just held in memory.
    ReopenSettings();
    EXPECT_TRUE(Guide::IsDone(Guide::Type::SwitchBalls));
    EXPECT_FALSE(Guide::IsDone(Guide::Type::TipSwitchBalls));
    // Show never consults the flag.
    manual->Show();
    EXPECT_TRUE(manual->content->activeSelf());
}

TEST_F(GuideTest, ControllerShowsAndCompletesEveryGuideOfAKind) {
    GuideController* controller = engine.CreateObject("Guides")->AddComponent<GuideController>();
    Guide* a = MakeGuide(Guide::Type::TipSwitchBalls, Guide::kNoAutoHide);
    Guide* b = MakeGuide(Guide::Type::TipSwitchBalls, Guide::kNoAutoHide);
    Guide* other = MakeGuide(Guide::Type::SwitchBalls, Guide::kNoAutoHide);
    Guide* inactive = MakeGuide(Guide::Type::TipSwitchBalls, Guide::kNoAutoHide);
    // Here the guide's own object is off, not just its content; the controller's Show passes it
    // over although its type matches.
    inactive->gameObject()->SetActive(false);
    EXPECT_EQ(GuideController::instance.get(), controller);
    EXPECT_FALSE(controller->IsShowing(Guide::Type::TipSwitchBalls));  // never refreshed

    controller->Show(Guide::Type::TipSwitchBalls);
    EXPECT_TRUE(a->content->activeSelf());
    EXPECT_TRUE(b->content->activeSelf());
    EXPECT_FALSE(other->content->activeSelf());
    EXPECT_FALSE(inactive->content->activeSelf());
    EXPECT_TRUE(controller->IsShowing(Guide::Type::TipSwitchBalls));
    EXPECT_FALSE(controller->IsShowing(Guide::Type::SwitchBalls));
    EXPECT_FALSE(controller->IsShowing(Guide::Type::TipSkipBall));  // none listed

    // Without a refresh the first listed guide decides.
    a->content->SetActive(false);
    EXPECT_FALSE(controller->IsShowing(Guide::Type::TipSwitchBalls));
    // Done still reaches "b", although IsShowing has just answered false on account of "a". The
    // flag belongs to the type, so it is shared by the guides of that kind.
    controller->Done(Guide::Type::TipSwitchBalls);
    EXPECT_FALSE(b->content->activeSelf());
    EXPECT_TRUE(Guide::IsDone(Guide::Type::TipSwitchBalls));
}

}  // namespace
}  // namespace dialogstest
