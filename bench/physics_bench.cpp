#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"

using namespace engine;

// One world step of a bin holding 200 dynamic bodies, most of them touching.
static void BM_PhysicsStep200Bodies(benchmark::State& state) {
    Engine::Reset();
    Random::Seed(7);
    GameObject::Create("floor", nullptr, {0, -500}, {1800, 40})->AddComponent<Collider2D>();
    for (float x : {-900.0f, 900.0f})
        GameObject::Create("wall", nullptr, {x, 0}, {40, 1080})->AddComponent<Collider2D>();
    for (int i = 0; i < 200; ++i) {
        auto* g = GameObject::Create("item" + std::to_string(i), nullptr,
                                     {Random::Range(-800.0f, 800.0f), Random::Range(-400.0f, 500.0f)}, {60, 60});
        g->AddComponent<Rigidbody2D>();
        auto* c = g->AddComponent<Collider2D>();
        if (i % 2) c->shape = Collider2D::Shape::Circle;
    }
    // Let the pile fall and settle into contact first.
    for (int i = 0; i < 150; ++i) Physics2D::Step(0.02f);
    for (auto _ : state) Physics2D::Step(0.02f);
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStep200Bodies);
