#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    void Update() override { transform().rotation += 1.0f; }
};

// One frame of a tree of 10,000 objects: 100 panels of 99 children, each with
// an image and a small per-frame component, some labels and a few tweens.
void BM_FrameOf10000Objects(benchmark::State& state) {
    Engine::Reset();
    for (int p = 0; p < 100; ++p) {
        auto* panel = GameObject::Create("panel", nullptr, {0, 0}, {1920, 1080});
        panel->AddComponent<Image>();
        for (int c = 0; c < 99; ++c) {
            auto* g = GameObject::Create("cell", panel, {static_cast<float>(c * 10), 0}, {20, 20});
            g->AddComponent<Image>();
            g->AddComponent<Spinner>();
            if (c % 10 == 0) g->AddComponent<Text>()->text = "42";
            if (c % 33 == 0) Tween::MoveAnchored(g, {500, 500}, 1e6f);
        }
    }
    Engine::Step(1.0 / 60);
    for (auto _ : state) Engine::Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
    Engine::Reset();
}
BENCHMARK(BM_FrameOf10000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
