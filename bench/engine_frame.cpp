// Frame cost: one Engine::Step at 60 Hz with 2,000 active objects stepping a small component and 200
// tweens kept running (each restarts from its completion), plus the two loads apart for comparison.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweening.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int kParents = 20;
constexpr int kChildrenPerParent = 100;  // 2,000 stepped objects
constexpr int kTweens = 200;
constexpr double kFrame = 1.0 / 60.0;

// Trivial per-frame work, the size of a tile checking its drag state.
class Spinner : public engine::Component {
public:
    float angle = 0;

protected:
    void Update() override {
        angle += 1.5f;
        if (angle >= 360) angle -= 360;
    }
};

// Keeps one tween running on `object`: moves, scales and Catmull-Rom paths in turn, each with its own
// length so that completions spread over frames as in play.
void KeepTweening(GameObject* object, int round) {
    const double seconds = 0.2 + 0.05 * (round % 13);
    engine::Tween* t = nullptr;
    switch (round % 4) {
        case 0:
        case 1: t = &engine::tween::MoveLocal(object, {float(round % 7) * 10, float(round % 5) * 10, 0}, seconds); break;
        case 2: t = &engine::tween::ScaleTo(object, {1 + float(round % 3) * 0.1f, 1, 1}, seconds); break;
        case 3:
            t = &engine::tween::MoveLocalPath(object, {object->localPosition(), {30, 10, 0}, {40, 40, 0}, {0, 20, 0}}, 0)
                     .SetSpeed(200)
                     .SetEase(engine::ease::Linear);
            break;
    }
    t->OnComplete([object, round] { KeepTweening(object, round + 1); });
}

struct Scene {
    engine::Engine engine;
    std::vector<GameObject*> objects;

    Scene(bool withComponents, int tweens) {
        for (int p = 0; p < kParents; ++p) {
            GameObject* parent = engine.CreateObject("Row" + std::to_string(p));
            for (int c = 0; c < kChildrenPerParent; ++c) {
                GameObject* o = engine.CreateObject("Cell" + std::to_string(c), parent);
                if (withComponents) o->AddComponent<Spinner>();
                objects.push_back(o);
            }
        }
        for (int i = 0; i < tweens; ++i) KeepTweening(objects[static_cast<size_t>(i) * objects.size() / kTweens], i);
        // Past the first frame's start steps and into a steady state of restarting tweens.
        for (int i = 0; i < 120; ++i) engine.Step(kFrame);
    }
};

void RunFrames(benchmark::State& state, Scene& scene, int tweens) {
    for (auto _ : state) scene.engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations());
    state.counters["tweens"] = static_cast<double>(scene.engine.Service<engine::TweenService>().RunningCount());
    if (tweens > 0 && scene.engine.Service<engine::TweenService>().RunningCount() != tweens)
        state.SkipWithError("tweens did not stay running");
}

void BM_Frame2000Objects200Tweens(benchmark::State& state) {
    Scene scene(true, kTweens);
    RunFrames(state, scene, kTweens);
}
BENCHMARK(BM_Frame2000Objects200Tweens)->Unit(benchmark::kMicrosecond);

void BM_Frame2000ObjectsOnly(benchmark::State& state) {
    Scene scene(true, 0);
    RunFrames(state, scene, 0);
}
BENCHMARK(BM_Frame2000ObjectsOnly)->Unit(benchmark::kMicrosecond);

void BM_Frame200TweensOnly(benchmark::State& state) {
    Scene scene(false, kTweens);
    RunFrames(state, scene, kTweens);
}
BENCHMARK(BM_Frame200TweensOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
