// A steady frame of a full scene allocates nothing: counted through a replaced global operator new.
#include "engine/core/Engine.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Input.h"

#include "NullRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Both globals are constant-initialized, so operator new can read them even when it is called
// during the static initialization of another file.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define GM_COUNT_ALLOCATIONS 0  // the sanitizer owns operator new
#else
#define GM_COUNT_ALLOCATIONS 1

// Replaces the global operator new for the whole program, so allocations made inside the engine
// and the standard library through it are counted too. Direct calls to malloc are not.
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // A request for zero bytes must still give a non-null pointer, and malloc(0) may return null,
    // so it asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The memory came from malloc, so both forms of delete have to hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

// Changes its rotation in every Update, so the measured frames do transform work and not just
// empty calls.
class Spinner : public engine::Component {
protected:
    void Update() override {
        auto* o = gameObject();
        o->SetLocalRotation(o->localRotation() + 1);
        ++frames;
    }

public:
    int frames = 0;
};

TEST(FrameAllocation, SteadyFrameWithTwoThousandObjectsAllocatesNothing) {
    // Without the replaced operator the counter would stay at 0 and the check would pass without
    // having measured anything.
    if (!GM_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off under the address sanitizer";
    engine::Engine engine;
    auto& input = engine.Service<engine::Input>();
    auto& graphics = engine.Service<engine::Graphics>();
    auto renderer = std::make_unique<coretest::NullRenderer>();
    // Kept for the final count, because ownership of the renderer moves to the graphics service on
    // the next line.
    coretest::NullRenderer* r = renderer.get();
    graphics.SetRenderer(std::move(renderer));
    graphics.AddDrawer(0, [](engine::Renderer& out) { out.FillRect({0, 0, 10, 10}, engine::Color::White()); });
    engine.AddPhaseHook(engine::Phase::Tweens, [] {});
    engine.sceneLoaded.Add([](int) {});
    // 500 branches of four: a root, a child and two grandchildren, each object spinning.
    Spinner* last = nullptr;
    for (int i = 0; i < 500; ++i) {
        engine::GameObject* root = engine.CreateObject("root");
        engine::GameObject* child = engine.CreateObject("child", root);
        for (engine::GameObject* o : {root, child, engine.CreateObject("leaf", child), engine.CreateObject("leaf", child)})
            last = o->AddComponent<Spinner>();
    }
    ASSERT_EQ(engine.ObjectCount(), 2000);
    // Starts run and the working lists reach their size, the key queue among them.
    for (int i = 0; i < 3; ++i) {
        input.PushKey(engine::KeyCode::Space, i % 2 == 0);
        engine.Step(1.0 / 60);
    }

    g_counting = true;
    for (int i = 0; i < 60; ++i) {
        input.PushKey(engine::KeyCode::Space, i % 2 == 0);
        engine.Step(1.0 / 60);
    }
    // Switched off before the checks, so that whatever the test framework allocates is not
    // counted.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // 3 warm-up frames plus 60 measured ones make 63 updates, and one rectangle drawn per frame
    // makes 63 as well.
    EXPECT_EQ(last->frames, 63);
    EXPECT_EQ(r->rects, 63);
}

}  // namespace
