#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameScenes.h"
#include "SdlTestSupport.h"
#include "core/GameStateManager.h"
#include "keno/KenoGameManager.h"
#include "platform/Clock.h"
#include "platform/Widgets.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Layout.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SvgSize.h"
#include "table/ButtonManager.h"

// The raster pipeline and the renderer's choice: what an SVG declares, which
// renderer a window asks for, and cached layers that draw what direct drawing does.
using namespace engine;
using namespace engine::sdl;

namespace {

TEST(DeclaredSvgSize, ReadsWidthAndHeightElseTheViewBox) {
    struct Case {
        const char* svg;
        double w, h;  // 0: nothing usable
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="680" viewBox="0 0 520 680">)", 520, 680},
        {R"(<svg width='64px' height='32px'>)", 64, 32},
        {R"(<?xml version="1.0"?><svg viewBox="0 0 2 1">)", 2, 1},
        {R"(<svg viewBox="-5,-5 , 10 40">)", 10, 40},
        {R"(<svg width="100%" height="100%" viewBox="0 0 30 10">)", 30, 10},  // relative sizes: the box
        {R"(<svg stroke-width="3" viewBox="0 0 30 10">)", 30, 10},            // not the width attribute
        {R"(<svg width="0" height="10">)", 0, 0},
        {R"(<svg viewBox="0 0 10">)", 0, 0},
        {R"(<svg viewBox="0 0 -4 4">)", 0, 0},
        {R"(<svg width="1e999" height="4">)", 0, 0},
        {R"(<svg width="10" height="10")", 0, 0},  // the tag never closes
        {"not an svg at all", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        const auto size = DeclaredSvgSize(c.svg);
        if (c.w == 0) {
            EXPECT_FALSE(size);
            continue;
        }
        ASSERT_TRUE(size);
        EXPECT_DOUBLE_EQ(size->width, c.w);
        EXPECT_DOUBLE_EQ(size->height, c.h);
    }
}

// A band is the same picture's rows: only the root's height and view box say
// which, so every shape and gradient keeps its own coordinates.
TEST(SvgBand, CutsAPlainRootToItsRowsAndLeavesOthersWhole) {
    const std::string body = R"(<rect width="40" height="30" fill="#fff"/></svg>)";
    const auto band = SvgBand(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">)" + body, 7.5, 10);
    ASSERT_TRUE(band);
    EXPECT_EQ(*band, R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10" viewBox="0 7.5 40 10">)" + body);
    const auto px = SvgBand(R"(<svg height='30px' width='40px' viewBox='0 0 40 30'>)", 0, 15);
    ASSERT_TRUE(px);
    EXPECT_EQ(*px, R"(<svg height='15' width='40px' viewBox='0 0 40 15'>)");
    for (const char* whole : {R"(<svg width="40" height="30" viewBox="0 5 40 30">)",  // the box starts elsewhere
                              R"(<svg width="80" height="60" viewBox="0 0 40 30">)",  // scaled
                              R"(<svg width="40" height="30">)",                      // no box
                              R"(<svg viewBox="0 0 40 30">)",                         // no size
                              R"(<svg width="40" height="30" viewBox="0 0 40 30")",   // never closes
                              "not an svg"}) {
        SCOPED_TRACE(whole);
        EXPECT_FALSE(SvgBand(whole, 0, 10));
    }
    EXPECT_FALSE(SvgBand(R"(<svg width="40" height="30" viewBox="0 0 40 30">)", 0, 0)) << "an empty band";
}

TEST(RendererChoice, AGpuOnlyWhereThereMayBeOne) {
    struct Case {
        const char* forced;
        const char* glSoftware;
        bool renderNode;
        bool tryGpu;
    } cases[] = {
        {nullptr, nullptr, true, true},     {nullptr, nullptr, false, false},  // no GPU: OpenGL would be llvmpipe
        {nullptr, "1", true, false},        {nullptr, "0", true, true},
        {"software", nullptr, true, false}, {"opengl", nullptr, false, true},  // the player's own choice stands
        {"", nullptr, true, true},
    };
    for (const auto& c : cases) {
        const RendererPlan plan = PlanRenderer(c.forced, c.glSoftware, c.renderNode);
        EXPECT_EQ(plan.tryGpu, c.tryGpu) << (c.forced ? c.forced : "-") << " " << (c.glSoftware ? c.glSoftware : "-");
        EXPECT_EQ(plan.reason.empty(), c.tryGpu);
    }
    for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa X11 swrast"})
        EXPECT_TRUE(IsSoftwareOpenGl(soft)) << soft;
    for (const char* gpu : {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", "Mesa Intel(R) UHD Graphics 620", ""})
        EXPECT_FALSE(IsSoftwareOpenGl(gpu)) << gpu;
}

// Half-transparent panels over each other and over a picture, a label, a fill:
// drawn once with every object still (cached in layers), once directly, the
// two pictures agree; a change shows at once, layers or not.
class LayersTest : public sdltest::EngineTest {
protected:
    RgbaImage Shot(IRenderer& r, const std::string& name) {
        const std::string path = assets_.Path(name);
        EXPECT_TRUE(r.Screenshot(path));
        return ReadImage(path).value_or(RgbaImage{});
    }
    static int Worst(const RgbaImage& a, const RgbaImage& b, int* over = nullptr) {
        int worst = 0, n = 0;
        for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
            for (int s = 8; s < 32; s += 8) {
                const int d =
                    std::abs(static_cast<int>((a.pixels[i] >> s) & 0xff) - static_cast<int>((b.pixels[i] >> s) & 0xff));
                worst = std::max(worst, d);
                n += d > 3;
            }
        if (over) *over = n;
        return worst;
    }
    // The worst channel apart between what two renderers last drew.
    int Apart(IRenderer& a, IRenderer& b, int* over = nullptr) {
        const std::string n = std::to_string(shots_++);
        return Worst(Shot(a, n + "a.png"), Shot(b, n + "b.png"), over);
    }
    static void RenderBoth(IRenderer& a, IRenderer& b) {
        a.Render();
        b.Render();
    }
    int shots_ = 0;
    sdltest::AssetDir assets_;
};

TEST_F(LayersTest, CachedLayersDrawWhatDirectDrawingDraws) {
    assets_.Write("Sprites/disc.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
                  "<circle cx='50' cy='50' r='45' fill='#e0a020' fill-opacity='0.7'/></svg>");
    auto layered = CreateOffscreenRenderer(640, 360);
    auto direct = CreateOffscreenRenderer(640, 360, false);
    ASSERT_TRUE(layered && direct);
    auto add = [](const char* name, Vec2 at, Vec2 size, Color c, const char* sprite = "") {
        auto* g = GameObject::Create(name, nullptr, at, size);
        auto* img = g->AddComponent<Image>();
        img->color = c;
        img->sprite = sprite;
        return g;
    };
    // Changing every frame, the back stays out of the layers: they blend over it.
    Image* back = add("back", {0, 0}, {1920, 1080}, Color::FromHex(0x2060A0FF))->GetComponent<Image>();
    for (int i = 0; i < 8; ++i) {
        const float k = static_cast<float>(i);
        add("panel", {-600.0f + k * 150, -100.0f + k * 20}, {300, 240},
            {0.9f, 0.3f + k * 0.05f, 0.2f, 0.35f + k * 0.05f});
    }
    auto* disc = add("disc", {200, 150}, {400, 400}, Color::White(), "Sprites/disc");
    auto* label = GameObject::Create("label", nullptr, {0, -300}, {900, 160})->AddComponent<Text>();
    label->text = "CREDITS 100";
    label->fontSize = 90;
    label->color = {1, 1, 1, 0.8f};
    for (int i = 0; i < 40; ++i) {  // long enough for everything to count as still
        back->color.g = 0.3f + 0.01f * static_cast<float>(i % 2);
        Engine::Step(1.0 / 60);
        RenderBoth(*layered, *direct);
    }
    label->text = "CREDITS 200";  // the rest is drawn from layers
    back->color.g = 0.5f;
    Engine::Step(1.0 / 60);
    RenderBoth(*layered, *direct);
    auto* stats = dynamic_cast<CanvasRenderer*>(layered.get());
    ASSERT_TRUE(stats);
    EXPECT_GT(stats->Stats().layersBuilt, 0) << "the still objects went into a layer";
    int over = 0;
    EXPECT_LE(Apart(*layered, *direct, &over), 12);
    EXPECT_LT(over, 400) << "only anti-aliased edges may differ, by rounding";

    // A change is drawn on the next frame, and the layer follows it.
    disc->transform.anchoredPosition = {-300, 150};
    label->text = "CREDITS 300";
    back->color.g = 0.4f;
    Engine::Step(1.0 / 60);
    RenderBoth(*layered, *direct);
    EXPECT_LE(Apart(*layered, *direct, &over), 12);
    EXPECT_LT(over, 400);
}

// Half-transparent pictures still over an opaque picture of the whole canvas
// make a layer that lets nothing through: it is copied, not blended (SDL's
// blending there leaves the alpha a level or two short of opaque).
TEST_F(LayersTest, ALayerOverAnOpaqueCanvasPictureIsOpaque) {
    assets_.Write("Sprites/back.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='192' height='108' viewBox='0 0 192 108'>"
                  "<rect width='192' height='108' fill='#603020'/></svg>");
    assets_.Write("Sprites/shade.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
                  "<circle cx='50' cy='50' r='45' fill='#000000' fill-opacity='0.4'/></svg>");
    auto layered = CreateOffscreenRenderer(640, 360);
    auto direct = CreateOffscreenRenderer(640, 360, false);
    ASSERT_TRUE(layered && direct);
    GameObject::Create("back", nullptr, {0, 0}, {1920, 1080})->AddComponent<Image>()->sprite = "Sprites/back";
    GameObject::Create("shade", nullptr, {-300, 0}, {500, 500})->AddComponent<Image>()->sprite = "Sprites/shade";
    GameObject::Create("shade", nullptr, {300, 0}, {500, 500})->AddComponent<Image>()->sprite = "Sprites/shade";
    Image* blink = GameObject::Create("blink", nullptr, {0, 0}, {60, 60})->AddComponent<Image>();
    for (int f = 0; f < 40; ++f) {
        blink->color.g = static_cast<float>(f % 2);
        Engine::Step(1.0 / 60);
        RenderBoth(*layered, *direct);
    }
    auto* stats = dynamic_cast<CanvasRenderer*>(layered.get());
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->Stats().layersHeld, 1);
    EXPECT_EQ(stats->Stats().layersOpaque, 1);
    EXPECT_LE(Apart(*layered, *direct), 1);
}

// The software renderer draws again only the parts that changed: after each
// kind of change the picture is the one drawn whole (by a renderer that keeps
// neither layers nor tinted rasters). A label far wider than
// its rect, an object that goes, one that moves, two that trade places.
TEST_F(LayersTest, DrawingOnlyWhatChangedGivesTheWholePicture) {
    auto partial = CreateOffscreenRenderer(640, 360);
    auto whole = CreateOffscreenRenderer(640, 360, false);
    ASSERT_TRUE(partial && whole);
    auto add = [](const char* name, Vec2 at, Vec2 size, Color c, GameObject* parent = nullptr) {
        auto* g = GameObject::Create(name, parent, at, size);
        g->AddComponent<Image>()->color = c;
        return g;
    };
    add("back", {0, 0}, {1920, 1080}, Color::FromHex(0x2060A0FF));
    auto* stack = GameObject::Create("stack", nullptr, {0, 0}, {1920, 1080});
    auto* red = add("red", {-400, 200}, {300, 300}, {0.9f, 0.2f, 0.2f, 0.8f}, stack);
    auto* green = add("green", {-300, 250}, {300, 300}, {0.2f, 0.9f, 0.2f, 0.8f}, stack);
    auto* gone = add("gone", {500, -300}, {200, 120}, {1, 1, 0.3f, 1});
    auto* label = GameObject::Create("label", nullptr, {-600, -200}, {40, 80})->AddComponent<Text>();
    label->text = "A LABEL FAR WIDER THAN ITS RECT";
    label->fontSize = 60;
    label->alignment = TextAnchor::MiddleLeft;
    assets_.Write("Sprites/disc.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
                  "<circle cx='50' cy='50' r='45' fill='#e0a020'/></svg>");
    // Tinted: with the software renderer its raster takes the tint in once it holds.
    GameObject* discObject = add("disc", {600, 300}, {100, 100}, {0.3f, 0.8f, 0.5f, 0.7f});
    discObject->GetComponent<Image>()->sprite = "Sprites/disc";
    RectTransform& disc = discObject->transform;
    // Each change is made on the first of 25 frames, enough for still objects to go into layers.
    const std::vector<std::pair<const char*, std::function<void(int)>>> changes = {
        {"nothing", [](int) {}},
        {"the label's text",
         [&](int f) {
             if (f == 0) label->text = "ANOTHER LABEL, WIDER STILL THAN ITS RECT";
         }},
        {"the label moved",
         [&](int f) {
             if (f == 0) label->gameObject()->transform.anchoredPosition = {-600, 100};
         }},
        {"an object gone",
         [&](int f) {
             if (f == 0) gone->SetActive(false);
         }},
        {"an object moved",
         [&](int f) {
             if (f == 0) red->transform.anchoredPosition = {300, 0};
         }},
        {"two objects traded places",
         [&](int f) {
             if (f > 0) return;
             red->transform.anchoredPosition = {-400, 200};
             red->SetAsLastSibling();
         }},
        {"the order back",
         [&](int f) {
             if (f == 0) green->SetAsLastSibling();
         }},
        // Its raster is made exact once it stops growing: the same object, a new picture.
        {"a picture grown frame by frame",
         [&](int f) {
             if (f < 6) disc.localScale = {1.2f + 0.1f * static_cast<float>(f), 1.2f + 0.1f * static_cast<float>(f)};
         }},
    };
    // Something small always moves, so no frame is skipped whole.
    Image* blink = add("blink", {850, -450}, {60, 60}, Color::White())->GetComponent<Image>();
    int n = 0;
    for (const auto& [what, change] : changes) {
        for (int f = 0; f < 25; ++f) {
            change(f);
            blink->color.g = static_cast<float>(f % 2);
            Engine::Step(1.0 / 60);
            RenderBoth(*partial, *whole);
        }
        int over = 0;
        const std::string a = "p" + std::to_string(n) + ".png", b = "w" + std::to_string(n++) + ".png";
        EXPECT_LE(Worst(Shot(*partial, a), Shot(*whole, b), &over), 12) << what;
        EXPECT_LT(over, 400) << what;
    }
}

// Still pictures turned on their side (the ball tray) go into a layer whose
// own coordinates put their unturned corner left of and above its origin: in
// the layer they land where they land drawn straight onto the canvas.
TEST_F(LayersTest, TurnedPicturesLandWhereTheyAreDrawnDirectly) {
    assets_.Write("Sprites/bar.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='80' viewBox='0 0 400 80'>"
                  "<rect x='4' y='4' width='392' height='72' fill='#e0c060' stroke='#402010' stroke-width='6'/></svg>");
    auto layered = CreateOffscreenRenderer(640, 360);
    auto direct = CreateOffscreenRenderer(640, 360, false);
    ASSERT_TRUE(layered && direct);
    // Changing every frame, so every frame is drawn.
    Image* back = GameObject::Create("back", nullptr, {0, 0}, {1920, 1080})->AddComponent<Image>();
    back->color = Color::FromHex(0x204060FF);
    for (int i = 0; i < 6; ++i) {
        auto* bar = GameObject::Create("bar", nullptr, {-800 + 310.3f * static_cast<float>(i), 20.7f}, {853, 197});
        bar->transform.rotation = 90;
        bar->transform.localScale = {0.82f, 0.82f};
        bar->AddComponent<Image>()->sprite = "Sprites/bar";
    }
    for (int f = 0; f < 40; ++f) {
        back->color.g = 0.25f + 0.01f * static_cast<float>(f % 2);
        Engine::Step(1.0 / 60);
        RenderBoth(*layered, *direct);
    }
    auto* stats = dynamic_cast<CanvasRenderer*>(layered.get());
    ASSERT_TRUE(stats);
    EXPECT_GT(stats->Stats().layersBuilt, 0) << "the bars went into a layer";
    int over = 0;
    EXPECT_LE(Apart(*layered, *direct, &over), 12);
    EXPECT_LT(over, 400) << "only anti-aliased edges may differ, by rounding";
}

// A theme background's front layer, clear but for two bands of rows, moving
// over its back: held as those bands, it draws what the two pictures draw one
// over the other, and its moving parts redrawn alone give the whole picture.
TEST_F(LayersTest, AThemeFrontIsHeldOnlyWhereItIsNotClear) {
    assets_.Write("Sprites/striped_back.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='1920' height='1080' viewBox='0 0 1920 1080'>"
                  "<rect width='1920' height='1080' fill='#203050'/><rect x='300' width='200' height='1080' "
                  "fill='#c04020'/><rect y='500' width='1920' height='90' fill='#20a040'/></svg>");
    assets_.Write("Sprites/striped_front.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='1920' height='1080' viewBox='0 0 1920 1080'>"
                  "<ellipse cx='400' cy='120' rx='300' ry='60' fill='#ffffff' opacity='0.7'/>"
                  "<ellipse cx='1500' cy='150' rx='250' ry='50' fill='#ffffff' opacity='0.5'/>"
                  "<rect y='860' width='1920' height='40' fill='#e0f0ff' opacity='0.6'/></svg>");
    auto layered = CreateOffscreenRenderer(640, 360);
    auto direct = CreateOffscreenRenderer(640, 360, false);
    ASSERT_TRUE(layered && direct);
    auto* theme = GameObject::Create("theme", nullptr, {0, 0}, {1920, 1080});
    auto* video = theme->AddComponent<VideoPlayer>();
    video->clip = "striped";
    video->Play();
    for (int f = 0; f < 50; ++f) {
        Engine::Step(1.0 / 60);
        RenderBoth(*layered, *direct);
    }
    int over = 0;
    EXPECT_LE(Apart(*layered, *direct, &over), 12);
    EXPECT_LT(over, 400);
    auto* stats = dynamic_cast<CanvasRenderer*>(layered.get());
    ASSERT_TRUE(stats);
    const std::size_t back = 640 * 360 * 4;
    EXPECT_LT(stats->Stats().textureBytes, back + back / 2) << "the front's clear rows are held too";

    // At its start the front's copy lies over the back exactly.
    video->Stop();
    Engine::Step(1.0 / 60);
    direct->Render();
    const RgbaImage asVideo = Shot(*direct, "video.png");
    theme->SetActive(false);
    for (const char* part : {"Sprites/striped_back", "Sprites/striped_front"})
        GameObject::Create("picture", nullptr, {0, 0}, {1920, 1080})->AddComponent<Image>()->sprite = part;
    Engine::Step(1.0 / 60);
    direct->Render();
    EXPECT_LE(Worst(asVideo, Shot(*direct, "pictures.png")), 1);
}

// A run of still objects in two groups far apart, one changed now and then:
// held as a texture for each group, the space between them takes no memory,
// and each change drawn into its group gives what direct drawing gives.
TEST_F(LayersTest, ALayerHoldsOnlyItsGroupsOfObjects) {
    auto layered = CreateOffscreenRenderer(640, 360);
    auto direct = CreateOffscreenRenderer(640, 360, false);
    ASSERT_TRUE(layered && direct);
    // Changing every frame, the back stays out of the layers.
    Image* back = GameObject::Create("back", nullptr, {0, 0}, {1920, 1080})->AddComponent<Image>();
    back->color = Color::FromHex(0x203050FF);
    std::vector<Image*> tiles;
    for (const Vec2 corner : {Vec2{-800, 400}, Vec2{600, -350}})
        for (int i = 0; i < 8; ++i) {
            const float k = static_cast<float>(i);
            auto* g = GameObject::Create("tile", nullptr, {corner.x + (k - 4) * 30, corner.y + k * 12}, {150, 90});
            auto* img = g->AddComponent<Image>();
            img->color = {0.9f, 0.2f + k * 0.08f, 0.3f, 0.6f};
            tiles.push_back(img);
        }
    auto* label = GameObject::Create("label", nullptr, {-700, 420}, {300, 80})->AddComponent<Text>();
    label->text = "7";
    label->fontSize = 60;
    auto frames = [&](int n) {
        for (int f = 0; f < n; ++f) {
            back->color.g = 0.3f + 0.01f * static_cast<float>(f % 2);
            Engine::Step(1.0 / 60);
            RenderBoth(*layered, *direct);
        }
    };
    frames(40);  // long enough for everything to count as still
    auto* stats = dynamic_cast<CanvasRenderer*>(layered.get());
    ASSERT_TRUE(stats);
    ASSERT_GE(stats->Stats().layersHeld, 1);
    // The groups' boxes are about 150 x 60 and 120 x 60 pixels; their union, 590 x 310.
    EXPECT_LT(stats->Stats().layerBytes, std::size_t{590 * 310}) << "the layer spans the space between";
    int over = 0;
    EXPECT_LE(Apart(*layered, *direct, &over), 12);
    EXPECT_LT(over, 400);
    for (int change = 0; change < 3; ++change) {  // a tile now and then: its group is redrawn, in part
        tiles[static_cast<std::size_t>(3 + change * 5)]->color.b = 0.9f;
        label->text = std::to_string(8 + change);
        frames(1);
        EXPECT_LE(Apart(*layered, *direct, &over), 12) << change;
        EXPECT_LT(over, 400) << change;
    }
}

// A table in a draw: its theme background moving under the cached layers
// (the beach's sideways, the sea's up and swaying), balls falling, the board
// marked. Drawn only where it changed, each frame is the frame drawn whole.
TEST_F(LayersTest, ATableInADrawIsTheFrameDrawnWhole) {
    app::RegisterGameScenes();
    for (const CurrentThemeType theme : {CurrentThemeType::kBeach, CurrentThemeType::kAqua}) {
        SCOPED_TRACE(static_cast<int>(theme));
        auto partial = CreateOffscreenRenderer(640, 360);
        auto whole = CreateOffscreenRenderer(640, 360, false);
        ASSERT_TRUE(partial && whole);
        Engine::LoadSceneNow("keno");
        ASSERT_NE(GameStateManager::Instance(), nullptr);
        GameStateManager::Instance()->currentTheme = theme;
        Engine::LoadSceneNow("keno");
        auto frames = [&](int n) {
            for (int f = 0; f < n; ++f) {
                engine::Clock::Advance(1.0 / 60);
                Engine::Step(1.0 / 60);
                RenderBoth(*partial, *whole);
            }
        };
        frames(120);  // past the loading panel
        auto* table = KenoGameManager::SharedInstance();
        ASSERT_NE(table, nullptr);
        table->gameObject()->GetComponent<ButtonManager>()->OnDealPressed(false);
        for (int shot = 0; shot < 10; ++shot) {
            frames(37);  // not a multiple of the background's steps
            int over = 0;
            const std::string a = "t" + std::to_string(shot) + "p.png", b = "t" + std::to_string(shot) + "w.png";
            EXPECT_LE(Worst(Shot(*partial, a), Shot(*whole, b), &over), 12) << "frame " << (shot + 1) * 37;
            EXPECT_LT(over, 400) << "frame " << (shot + 1) * 37;
        }
    }
}

// A wheel of eight pieces, icons and labels turning under a still ring: drawn
// from one raster of the wheel turned each frame, it shows what the pieces
// turned one by one show, and the raster is made once while it turns, not each
// frame. Stopped, it stays as it was drawn turning.
TEST_F(LayersTest, ATurningWheelIsOneRasterTurned) {
    assets_.Write("Sprites/wedge.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='80' viewBox='0 0 100 80'>"
                  "<polygon points='100,40 0,0 0,80' fill='#ffffff'/></svg>");
    assets_.Write("Sprites/ring.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
                  "<circle cx='50' cy='50' r='46' fill='none' stroke='#c08030' stroke-width='6'/></svg>");
    auto turned = CreateOffscreenRenderer(640, 360);
    auto whole = CreateOffscreenRenderer(640, 360, false);
    ASSERT_TRUE(turned && whole);
    GameObject::Create("back", nullptr, {0, 0}, {1920, 1080})->AddComponent<Image>()->color =
        Color::FromHex(0x30203AFF);
    auto* wheel = GameObject::Create("wheel", nullptr, {-200, 0}, {600, 600});
    for (int i = 0; i < 8; ++i) {
        auto* piece = GameObject::Create("piece", wheel, {0, 0}, {600, 600});
        piece->transform.rotation = 45.0f * static_cast<float>(i);
        auto* wedge = GameObject::Create("wedge", piece, {-150, 0}, {300, 240})->AddComponent<Image>();
        wedge->sprite = "Sprites/wedge";
        wedge->color = Color::FromHex(i % 2 ? 0xE04040FF : 0x40A0E0FF);
        wedge->color.g = 0.1f * static_cast<float>(i);
        wedge->gameObject()->transform.rotation = 180;
        auto* label = GameObject::Create("amount", piece, {-200, 0}, {120, 60})->AddComponent<Text>();
        label->text = std::to_string(100 * (i + 1));
        label->fontSize = 40;
        label->gameObject()->transform.rotation = 90;
    }
    auto* ring = GameObject::Create("ring", nullptr, {-200, 0}, {620, 620});
    ring->AddComponent<Image>()->sprite = "Sprites/ring";
    // Still over the wheel and far past it: within the wheel's square it goes
    // over the wheel in the same copy, outside it is drawn as it is.
    GameObject::Create("banner", nullptr, {-200, 110}, {1400, 80})->AddComponent<Image>()->color = {0.9f, 0.8f, 0.2f,
                                                                                                    0.6f};
    auto* stats = dynamic_cast<CanvasRenderer*>(turned.get());
    ASSERT_TRUE(stats);
    auto turn = [&](int frames, float step) {
        for (int f = 0; f < frames; ++f) {
            wheel->transform.rotation += step;
            Engine::Step(1.0 / 60);
            RenderBoth(*turned, *whole);
        }
    };
    turn(30, 2.7f);
    const long long built = stats->Stats().layersBuilt;
    turn(40, 2.7f);
    EXPECT_LE(stats->Stats().layersBuilt - built, 1) << "the wheel's raster is made once, not each frame";
    // Its edges are smoothed where the pieces' own turning is not, so edge
    // pixels differ, and each way of turning places a copy to within a pixel:
    // 16x16 blocks of them do not, unless a wedge is out of place.
    const auto blocks = [](const RgbaImage& a, const RgbaImage& b) {
        int off = 0;
        for (int by = 0; by + 16 <= a.height && by + 16 <= b.height; by += 16)
            for (int bx = 0; bx + 16 <= a.width && bx + 16 <= b.width; bx += 16)
                for (int s = 8; s < 32; s += 8) {
                    int sum = 0;
                    for (int y = by; y < by + 16; ++y)
                        for (int x = bx; x < bx + 16; ++x) {
                            const std::size_t i = static_cast<std::size_t>(y) * a.width + x;
                            sum += static_cast<int>((a.pixels[i] >> s) & 0xff) -
                                   static_cast<int>((b.pixels[i] >> s) & 0xff);
                        }
                    if (std::abs(sum) > 256 * 16) {
                        ++off;
                        break;
                    }
                }
        return off;
    };
    for (float step : {2.7f, 0.0f}) {
        turn(3, step);
        EXPECT_LE(blocks(Shot(*turned, "a.png"), Shot(*whole, "b.png")), 20) << (step ? "turning" : "stopped");
    }
    // Where something over it came and went (across the edge of its square),
    // the part drawn again is what was there.
    const RgbaImage before = Shot(*turned, "c.png");
    auto* marker = GameObject::Create("marker", nullptr, {-500, 110}, {120, 70});
    marker->AddComponent<Image>()->color = Color::White();
    turn(1, 0);
    marker->SetActive(false);
    turn(1, 0);
    EXPECT_EQ(Worst(before, Shot(*turned, "d.png")), 0);
    // What lay still over it and moves off is not left behind in its square.
    for (int f = 0; f < 3; ++f) {
        ring->transform.anchoredPosition.x += 200;
        turn(1, 2.7f);
    }
    EXPECT_LE(blocks(Shot(*turned, "e.png"), Shot(*whole, "f.png")), 20) << "the ring moved off";
}

}  // namespace
