// The menu scenes' pictures start decoding as the scene is built, at the size its canvases show them,
// so the first frame waits only for what is not done yet.
#include "NavFixture.h"

#include "ui/widgets/SceneKit.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace navtest {
namespace {

// Records each picture asked for and the picture scale in force when it was.
class RecordingRenderer : public engine::Renderer {
public:
    // The scale is copied at the moment of the request, so a later SetPictureScale does not change
    // what was recorded.
    struct Load {
        std::string file;
        float scale;
    };
    explicit RecordingRenderer(Vec2 output) : output_(output) {}
    std::vector<Load> loads;
    int frames = 0;

    Vec2 OutputSize() const override { return output_; }
    // Answers with an 8 by 8 texture whatever the path. It is not null, so a sprite can resolve to
    // it, and its size differs from the real picture's, so a sprite reporting 1080 by 1920 did not
    // take that from the texture.
    std::shared_ptr<engine::Texture> LoadPicture(const std::string& filePath) override {
        loads.push_back({filePath, scale_});
        auto t = std::make_shared<engine::Texture>();
        t->width = t->height = 8;
        return t;
    }
    std::shared_ptr<engine::Texture> RenderText(std::string_view, const engine::TextStyle&, float) override { return nullptr; }
    Vec2 MeasureText(std::string_view, const engine::TextStyle&, float) override { return {}; }
    // Counts frames so a test can show that pictures were requested before the first one began.
    void BeginFrame(engine::Color) override { ++frames; }
    void Draw(const engine::Texture&, const engine::Rect&, const engine::Rect&, float, engine::Color) override {}
    void FillRect(const engine::Rect&, engine::Color) override {}
    void SetClip(const engine::Rect*) override {}
    void EndFrame() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    void SetPictureScale(float s) override { scale_ = s; }

private:
    Vec2 output_;
    float scale_ = 1;
};

class ScenePictures : public NavTest {
protected:
    // Sets the screen size, then hands a new recorder of the same size to Graphics. Graphics owns
    // it, so the returned reference is good only until the next call replaces the renderer. Each
    // call starts with an empty list of loads.
    RecordingRenderer& Draw(int width, int height) {
        engine.Service<engine::Screen>().Set(width, height, 96);
        auto r = std::make_unique<RecordingRenderer>(Vec2{static_cast<float>(width), static_cast<float>(height)});
        RecordingRenderer& raw = *r;
        engine.Service<engine::Graphics>().SetRenderer(std::move(r));
        return raw;
    }
    // Compares only the end of the path, so the folder the content is found in does not matter.
    static bool Asked(const RecordingRenderer& r, const std::string& tail) {
        for (const auto& l : r.loads)
            if (l.file.ends_with(tail)) return true;
        return false;
    }
};

// The expected scale is the shorter side over 1080 in these cases: 540 by 960 gives 540 / 1080 =
// 0.5, and 800 by 360 gives 360 / 1080 = 1/3. Turning 1080 by 1920 on its side leaves it at 1.
TEST_F(ScenePictures, APictureIsLoadedWhenTheSceneAsksAtTheCanvasScale) {
    const struct {
        int width, height;
        float scale;
    } cases[] = {{1080, 1920, 1}, {540, 960, 0.5f}, {1920, 1080, 1}, {800, 360, 1.f / 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        RecordingRenderer& r = Draw(c.width, c.height);
        // Built anew for each size, after the renderer is in place, so that Get has something to
        // load with and each case makes its own single request.
        content::scenekit::Pictures pics(engine);
        engine::SpriteRef sprite = pics.Get("screens/home_bg.png");
        ASSERT_EQ(r.loads.size(), 1u);
        EXPECT_TRUE(r.loads[0].file.ends_with("pictures/screens/home_bg.png")) << r.loads[0].file;
        EXPECT_FLOAT_EQ(r.loads[0].scale, c.scale);
        EXPECT_EQ(sprite->pixelSize, (Vec2{1080, 1920}));
        // Asked again or drawn, it is the same texture: nothing more is loaded.
        EXPECT_EQ(pics.Get("screens/home_bg.png"), sprite);
        // Resolving is what drawing does to obtain the texture. The load count must still be 1
        // afterwards, or the early request would have been wasted.
        EXPECT_NE(sprite->Resolve(r), nullptr);
        EXPECT_EQ(r.loads.size(), 1u);
    }
}

// With no renderer set, Get still returns a sprite that knows its size. A renderer arriving later
// is not asked for it at once; the load happens when Resolve is called with that renderer.
TEST_F(ScenePictures, WithoutARendererPicturesWaitForTheirFirstDraw) {
    content::scenekit::Pictures pics(engine);
    engine::SpriteRef sprite = pics.Get("screens/home_bg.png");
    EXPECT_EQ(sprite->pixelSize, (Vec2{1080, 1920}));
    RecordingRenderer& later = Draw(1080, 1920);
    EXPECT_TRUE(later.loads.empty());
    EXPECT_NE(sprite->Resolve(later), nullptr);
    EXPECT_EQ(later.loads.size(), 1u);
}

// The scene is loaded without a step, so the requests seen here were made while it was being
// built. The frame count of 0 confirms that drawing did not trigger them.
TEST_F(ScenePictures, TheHomeSceneAsksForItsBackgroundBeforeItsFirstFrame) {
    RecordingRenderer& r = Draw(1080, 1920);
    engine.LoadSceneImmediate(content::kHomeScene);
    EXPECT_EQ(r.frames, 0);
    EXPECT_TRUE(Asked(r, "pictures/screens/home_bg.png"));
    EXPECT_TRUE(Asked(r, "pictures/screens/title_plaque.png"));
}

}  // namespace
}  // namespace navtest
