// Canvas drawing through a recording renderer: order, placement, opacity, clipping and text caching.
#include "UiFixture.h"

#include "engine/platform/Graphics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace uitest {
namespace {

struct DrawCall {
    std::string what;  // texture label or "fill"
    Rect dst;
    float angle;
    Color tint;
    bool clipped;
    Rect clip;
};

class LabelledTexture : public Texture {
public:
    explicit LabelledTexture(std::string l, int w, int h) : label(std::move(l)) {
        width = w;
        height = h;
    }
    std::string label;
};

class RecordingRenderer : public Renderer {
public:
    Vec2 OutputSize() const override { return {1080, 1920}; }
    std::shared_ptr<Texture> LoadPicture(const std::string& path) override {
        return std::make_shared<LabelledTexture>(path, 64, 32);
    }
    std::shared_ptr<Texture> RenderText(std::string_view utf8, const TextStyle& style, float) override {
        ++textRenders;
        lastStyle = style;
        return std::make_shared<LabelledTexture>("text:" + std::string(utf8), 100, static_cast<int>(style.pixelSize));
    }
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float) override {
        return {static_cast<float>(utf8.size()) * style.pixelSize / 2, style.pixelSize};
    }
    void BeginFrame(Color) override { calls.clear(); }
    void Draw(const Texture& t, const Rect&, const Rect& dst, float angle, Color tint) override {
        calls.push_back({static_cast<const LabelledTexture&>(t).label, dst, angle, tint, clip_.has_value(), clip_.value_or(Rect{})});
    }
    void FillRect(const Rect& dst, Color c) override {
        calls.push_back({"fill", dst, 0, c, clip_.has_value(), clip_.value_or(Rect{})});
    }
    void SetClip(const Rect* clip) override {
        if (clip)
            clip_ = *clip;
        else
            clip_.reset();
    }
    void EndFrame() override {}
    bool SaveScreenshot(const std::string&) override { return false; }

    std::vector<DrawCall> calls;
    int textRenders = 0;
    TextStyle lastStyle;

private:
    std::optional<Rect> clip_;
};

class RenderTest : public UiFixture {
protected:
    RenderTest() {
        auto r = std::make_unique<RecordingRenderer>();
        rec = r.get();
        engine.Service<Graphics>().SetRenderer(std::move(r));
    }
    GameObject* Picture(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
        GameObject* o = Box(name, parent, centre, size);
        o->GetComponent<Image>()->SetSprite(Sprite::FromFile(name));
        return o;
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const auto& c : rec->calls) out.push_back(c.what);
        return out;
    }
    RecordingRenderer* rec = nullptr;
};

TEST_F(RenderTest, DepthFirstInSiblingOrderAndCanvasesBySortingOrder) {
    GameObject* back = Picture("back", nullptr, {0, 0}, {200, 200});
    Picture("back-child", back, {0, 0}, {50, 50});
    Picture("front", nullptr, {0, 0}, {100, 100});
    GameObject* overlay = engine.CreateObject("Overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    overlay->AddComponent<CanvasScaler>();
    Picture("overlay", overlay, {0, 0}, {10, 10});
    Picture("hidden", nullptr, {0, 0}, {10, 10})->SetActive(false);
    clock.Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"back", "back-child", "front", "overlay"}));

    back->SetAsLastSibling();
    clock.Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"front", "back", "back-child", "overlay"}));
}

TEST_F(RenderTest, PlacementFollowsTheCanvasFitAndTheTransform) {
    GameObject* tile = Picture("tile", nullptr, {100, 200}, {80, 40});
    clock.Step();
    ASSERT_EQ(rec->calls.size(), 1u);
    const Rect d = rec->calls[0].dst;
    // Canvas (100, 200) is window (640, 760); top-left corner 40 left and 20 up of it.
    EXPECT_NEAR(d.x, 600, 1e-2f);
    EXPECT_NEAR(d.y, 740, 1e-2f);
    EXPECT_NEAR(d.width, 80, 1e-2f);
    EXPECT_NEAR(d.height, 40, 1e-2f);

    tile->SetLocalRotation(90);
    tile->SetLocalScale({2, 2, 1});
    engine.Service<Screen>().Set(540, 960, 220);  // half size: the same picture at half the pixels
    clock.Step();
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_NEAR(rec->calls[0].angle, -90, 1e-3f);
    EXPECT_NEAR(rec->calls[0].dst.width, 160 * 0.5f * 2, 1e-2f);  // output is still 1080 wide: 2x per screen px
}

TEST_F(RenderTest, WorldSpritesDrawUnderTheUiBySortingOrder) {
    Picture("button", nullptr, {0, 0}, {10, 10});
    GameObject* high = engine.CreateObject("high");
    auto* hs = high->AddComponent<SpriteRenderer>();
    hs->SetSprite(Sprite::FromFile("high"));
    hs->sortingOrder = 2;
    GameObject* low = engine.CreateObject("low");
    low->AddComponent<SpriteRenderer>()->SetSprite(Sprite::FromFile("low"));
    low->SetLocalPosition({1, 0, 0});
    clock.Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"low", "high", "button"}));
    // 64 x 32 texture pixels at 100 per world unit, centred on world (1, 0) = window (640, 960).
    EXPECT_NEAR(rec->calls[0].dst.x, 608, 1e-2f);
    EXPECT_NEAR(rec->calls[0].dst.y, 944, 1e-2f);
    EXPECT_NEAR(rec->calls[0].dst.width, 64, 1e-2f);
}

TEST_F(RenderTest, GroupAlphaAndTintMultiplyTheColour) {
    GameObject* panel = Picture("panel", nullptr, {0, 0}, {200, 200});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    GameObject* icon = Picture("icon", panel, {0, 0}, {20, 20});
    icon->GetComponent<Image>()->color = {1, 0, 0, 0.5f};
    clock.Step();
    ASSERT_EQ(rec->calls.size(), 2u);
    EXPECT_NEAR(rec->calls[0].tint.a, 0.5f, 1e-5f);
    EXPECT_NEAR(rec->calls[1].tint.a, 0.25f, 1e-5f);
    EXPECT_EQ(rec->calls[1].tint.g, 0);
    group->SetAlpha(0);
    clock.Step();
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(RenderTest, MaskClipsItsDescendantsOnly) {
    GameObject* view = Box("view", nullptr, {0, 0}, {200, 100});
    view->GetComponent<Image>()->color = {0, 0, 0, 1};
    view->AddComponent<RectMask>();
    Picture("row", view, {0, 300}, {200, 50});
    Picture("after", nullptr, {0, 0}, {10, 10});
    clock.Step();
    ASSERT_EQ(Order(), (std::vector<std::string>{"fill", "row", "after"}));
    EXPECT_FALSE(rec->calls[0].clipped);
    ASSERT_TRUE(rec->calls[1].clipped);
    EXPECT_NEAR(rec->calls[1].clip.x, 440, 1e-2f);
    EXPECT_NEAR(rec->calls[1].clip.y, 910, 1e-2f);
    EXPECT_NEAR(rec->calls[1].clip.height, 100, 1e-2f);
    EXPECT_FALSE(rec->calls[2].clipped);
}

TEST_F(RenderTest, TextIsRenderedAgainOnlyWhenItOrItsScaleChanges) {
    GameObject* o = engine.CreateObject("caption", canvasObject);
    o->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto* text = o->AddComponent<Text>();
    text->SetText("关卡 5");
    text->SetFontSize(40);
    text->SetAlignment(TextAnchor::MiddleCenter);
    clock.Frames(3);
    EXPECT_EQ(text->renderCount(), 1);
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0].what, "text:关卡 5");
    // Centred in the box: 100 x 40 pixels around window (540, 960).
    EXPECT_NEAR(rec->calls[0].dst.x, 490, 1e-2f);
    EXPECT_NEAR(rec->calls[0].dst.y, 940, 1e-2f);

    text->SetText("关卡 5");
    o->SetLocalScale({1.5f, 1.5f, 1});  // a pop animation scales the drawing, not the texture
    clock.Frames(2);
    EXPECT_EQ(text->renderCount(), 1);
    text->SetText("关卡 6");
    clock.Step();
    EXPECT_EQ(text->renderCount(), 2);
    engine.Service<Screen>().Set(720, 1280, 300);  // output pixels per canvas unit stay 1: no new texture
    clock.Step();
    EXPECT_EQ(text->renderCount(), 2);
    canvasObject->GetComponent<CanvasScaler>()->referenceResolution = {360, 640};  // twice the screen pixels per unit
    clock.Step();
    EXPECT_EQ(text->renderCount(), 3);
    EXPECT_NEAR(rec->lastStyle.pixelSize, 40 * 2 * 1.5f, 1e-3f);  // 2 screen px per unit, 1.5 output px each
    EXPECT_NEAR(text->preferredWidth(), 8 * 40 / 2.f, 1e-3f);  // the fake measures 8 bytes at half a size each
}

// A text goes through the program's translator: a plain id, a pattern and its values (one of them an id
// itself), and a verbatim text; a change of language draws each text again once.
TEST_F(RenderTest, TextsAreDrawnThroughTheTranslatorAndAgainWhenTheLanguageChanges) {
    std::map<std::string, std::string, std::less<>> english = {
        {"关卡 {}", "Level {}"}, {"{} · 世界 {}", "{} · World {}"}, {"经典模式", "Classic"}, {"暂停", "Paused {}"},
        {"dialog title\x04提示", "Notice"}};
    auto lookup = [&english](std::string_view id) -> std::optional<std::string> {
        auto it = english.find(id);
        return it == english.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    struct Reset {
        ~Reset() { Text::SetTranslator(nullptr); }
    } reset;
    Text::SetTranslator(lookup);
    auto make = [&](const char* name, float y) {
        GameObject* o = engine.CreateObject(name, canvasObject);
        o->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {1000, 100});
        return o->AddComponent<Text>();
    };
    Text* level = make("level", 300);
    level->SetFormat("关卡 {}", {5});
    Text* caption = make("caption", 100);
    caption->SetFormat("{} · 世界 {}", {TextArg::Message("经典模式"), 2});
    Text* name = make("name", -100);
    name->SetVerbatim("经典模式");
    Text* broken = make("broken", -300);
    broken->SetText("暂停");  // a plain text is never formatted: braces in its translation are drawn
    Text* title = make("title", -500);
    title->SetText("dialog title\x04提示");  // an id in a context: untranslated, the context does not show
    clock.Frames(2);
    EXPECT_THAT(Order(), ::testing::ElementsAre("text:Level 5", "text:Classic · World 2", "text:经典模式", "text:Paused {}",
                                                "text:Notice"));
    EXPECT_EQ(level->text(), "Level 5");
    EXPECT_EQ(level->content().id, "关卡 {}");

    Text::SetTranslator(nullptr);  // back to the originals
    clock.Frames(3);
    EXPECT_THAT(Order(),
                ::testing::ElementsAre("text:关卡 5", "text:经典模式 · 世界 2", "text:经典模式", "text:暂停", "text:提示"));
    EXPECT_EQ(level->renderCount(), 2);
    EXPECT_EQ(name->renderCount(), 1) << "a verbatim text is the same in every language";

    english["关卡 {}"] = "Level {} of {}";  // more placeholders than values: the original pattern is shown
    Text::SetTranslator(lookup);
    clock.Step();
    EXPECT_EQ(level->text(), "关卡 5");
}

// A text wider than its rectangle is set smaller until it fits, to its floor; one that fits keeps its size.
TEST_F(RenderTest, ATextTooWideForItsBoxIsSetSmallerDownToItsFloor) {
    struct Case {
        const char* text;
        float minShare;
        float lowest, highest;  // the drawn font size
    };
    // The fake measures half the pixel size per byte; the box is 400 wide, the font 40.
    const Case cases[] = {
        {"abcdefghij", 0.5f, 40, 40},                          // 200 wide: fits
        {"abcdefghijklmnopqrstuvwxyz", 0.5f, 28.9f, 30.77f},   // 520 at 40: fits at 30.77 or a step below
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 0.5f, 20, 20},  // the floor
        {"abcdefghijklmnopqrstuvwxyz", 1, 40, 40},            // fitting turned off
    };
    for (const Case& c : cases) {
        GameObject* o = engine.CreateObject("caption", canvasObject);
        o->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
        auto* text = o->AddComponent<Text>();
        text->SetText(c.text);
        text->SetFontSize(40);
        text->SetMinFitShare(c.minShare);
        clock.Frames(2);
        EXPECT_GE(text->drawnFontSize(), c.lowest - 1e-3f) << c.text;
        EXPECT_LE(text->drawnFontSize(), c.highest + 1e-3f) << c.text;
        EXPECT_NEAR(rec->lastStyle.pixelSize, text->drawnFontSize(), 1e-3f) << c.text;
        engine.Destroy(o);
        clock.Step();
    }
}

}  // namespace
}  // namespace uitest
