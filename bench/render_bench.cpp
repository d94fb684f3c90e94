// One frame of a busy table drawn by the software renderer at 1280x720: a
// stand-in for the keno table during a draw (80 cells with their numbers,
// marks and checks, 20 falling balls, the paytable, the control bar).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/sdl/Backend.h"

using namespace engine;

namespace {

GameObject* Img(GameObject* parent, const std::string& sprite, Vec2 pos, Vec2 size, Color c = Color::White()) {
    auto* g = GameObject::Create("img", parent, pos, size);
    auto* i = g->AddComponent<Image>();
    i->sprite = sprite;
    i->color = c;
    return g;
}

Text* Label(GameObject* parent, const std::string& text, Vec2 pos, Vec2 size, int fontSize) {
    auto* g = GameObject::Create("numberText", parent, pos, size);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    return t;
}

struct Table {
    std::vector<GameObject*> balls;
    int images = 0, labels = 0;
};

Table BuildTable() {
    Table t;
    auto* root = GameObject::Create("table");
    root->transform.anchorMin = {0, 0};
    root->transform.anchorMax = {1, 1};
    root->transform.sizeDelta = {0, 0};
    auto* video = GameObject::Create("bgVideoPlayer", root);
    video->transform.anchorMin = {0, 0};
    video->transform.anchorMax = {1, 1};
    video->transform.sizeDelta = {0, 0};
    video->AddComponent<VideoPlayer>()->clip = "beachTheme";
    Img(root, "Sprites/boardBg", {-420, 180}, {1000, 420}, {0.2f, 0.5f, 0.3f, 1});
    Img(root, "Sprites/boardBg", {-420, -260}, {1000, 420}, {0.2f, 0.5f, 0.3f, 1});
    t.images += 2;
    for (int n = 1; n <= 80; ++n) {
        const int block = (n - 1) / 40, i = (n - 1) % 40;
        const Vec2 pos{-870.0f + (i % 10) * 100, 330.0f - (i / 10) * 84 - block * 440};
        auto* cell = Img(root, "Sprites/cell", pos, {96, 80}, n % 7 == 0 ? Color{1, 0.3f, 0.3f, 1} : Color::White());
        Img(cell, "Sprites/bubble", {0, 0}, {72, 72});
        Img(cell, "Sprites/checkMark", {24, 20}, {40, 40})->SetActive(n % 3 == 0);
        Label(cell, std::to_string(n), {0, 0}, {96, 80}, 40);
        t.images += 3;
        ++t.labels;
    }
    Img(root, "Sprites/ballTray", {500, 380}, {1040, 240});
    ++t.images;
    for (int b = 0; b < 20; ++b) {
        auto* ball = Img(root, "Sprites/ball", {80.0f + (b % 10) * 100, 430.0f - (b / 10) * 106}, {95, 95});
        Label(ball, std::to_string(1 + b * 4), {0, 0}, {95, 95}, 40);
        t.balls.push_back(ball);
        ++t.images;
        ++t.labels;
    }
    auto* pay = Img(root, "Sprites/panelPaytable", {700, -200}, {480, 640});
    ++t.images;
    for (int r = 0; r < 10; ++r) {
        Img(pay, "Sprites/rowHighlight", {0, 230.0f - r * 52}, {440, 52})->SetActive(r == 3);
        Label(pay, std::to_string(10 - r), {-150, 230.0f - r * 52}, {100, 52}, 30);
        Label(pay, std::to_string((10 - r) * 125), {120, 230.0f - r * 52}, {200, 52}, 30);
        ++t.images;
        t.labels += 2;
    }
    const char* controls[] = {"Sprites/iconHome", "Sprites/iconQuickPick", "Sprites/iconErase", "Sprites/iconSwitch",
                              "Sprites/buttonGold", "Sprites/buttonGreen", "Sprites/cardTabA", "Sprites/cardTabB",
                              "Sprites/cardTabC", "Sprites/cardTabD"};
    for (int c = 0; t.images < 300; ++c) {
        auto* g = Img(root, controls[c % 10], {-900.0f + (c % 16) * 120, -480.0f + (c / 16) * 6}, {110, 90});
        g->AddComponent<Button>();
        ++t.images;
        if (t.labels < 150) {
            Label(g, c % 2 ? "BET 1" : "HOLD FOR AUTO", {0, 0}, {110, 90}, 22);
            ++t.labels;
        }
    }
    for (int l = 0; t.labels < 150; ++l, ++t.labels) Label(root, "Credits " + std::to_string(1000 + l), {-600.0f + l * 5, -380}, {300, 60}, 34);
    return t;
}

void BM_RenderKenoTableFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Log::SetQuiet(true);
    Engine::Reset();
    auto renderer = sdl::CreateOffscreenRenderer(1280, 720);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    Table table = BuildTable();
    renderer->Render();  // rasterise once: the frames below are the steady state
    double fall = 0;
    for (auto _ : state) {
        fall += 1.0 / 60;
        for (size_t b = 0; b < table.balls.size(); ++b) {
            auto& p = table.balls[b]->transform.anchoredPosition;
            p.y = 430.0f - (b / 10) * 106 + 40 * static_cast<float>(std::abs(std::sin(fall * 3 + b)));
        }
        renderer->Render();
    }
    state.counters["images"] = table.images;
    state.counters["labels"] = table.labels;
    Engine::Reset();
}
BENCHMARK(BM_RenderKenoTableFrame)->Unit(benchmark::kMillisecond);

}  // namespace
