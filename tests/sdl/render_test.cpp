/*
 * Draws small scenes off screen and checks the pixels, the texture counts or the frame signature
 * that result. A test makes a renderer through the fixture, builds objects with the helpers, steps
 * the engine and, where pixels matter, reads a screenshot back from a file. Sprites and
 * screenshots share the fixture's asset directory. Scene positions are canvas units with y up,
 * while image rows run down, so the helpers convert between them. Tests that count textures
 * compare running totals between steps, so the order of their steps is part of what they check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "SdlTestSupport.h"
#include "platform/Widgets.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Renderer.h"

using namespace engine;
using engine::sdl::RgbaImage;

namespace {

// Left half white, right half blue: shows tint and that the sprite is not mirrored.
const char* kHalfSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<rect width="32" height="64" fill="#ffffff"/><rect x="32" width="32" height="64" fill="#0000ff"/></svg>)";

// The colour expected wherever nothing is drawn, and the one that translucent shapes are blended
// over to get their expected colours.
const Color kBackground = Color::FromHex(0x12161CFF);

// The position is the box's centre unless a test changes the pivot: {300, 300} with size {200,
// 200} covers 200 to 400 on both axes. With a parent, it is measured from the parent's bottom left
// corner.
GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, Color c, GameObject* parent = nullptr) {
    auto* g = GameObject::Create(name, parent, pos, size);
    g->transform.anchorMin = g->transform.anchorMax = {0, 0};  // positions from the bottom left
    g->AddComponent<Image>()->color = c;
    return g;
}

Text* Label(const std::string& name, Vec2 pos, Vec2 size, const std::string& text, Color c,
            TextAnchor a = TextAnchor::MiddleCenter) {
    auto* g = GameObject::Create(name, nullptr, pos, size);
    g->transform.anchorMin = g->transform.anchorMax = {0, 0};
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->color = c;
    t->fontSize = 100;
    t->bold = true;
    t->alignment = a;
    return t;
}

::testing::AssertionResult Near(Color got, Color want, float tol = 0.04f) {
    // Alpha is not compared. The default tolerance is about 10 steps of 255 in each channel, which
    // leaves room for rounding in blending and rasterising.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.ToHex() << ", want " << want.ToHex();
}

// Blends onto an opaque colour, so the result is opaque too. Half-transparent white over a red
// channel of 0x12 (0.07) gives 0.5 + 0.035, about 0.535.
Color Over(Color top, Color under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

// Bright pixels (some channel above 0.8) inside a canvas rect of a 1920x1080 shot.
struct Ink {
    int count = 0, reddish = 0, greenish = 0, other = 0;
    // The limits start inside out, so a region without ink keeps minX at 1e9 and maxX at -1e9, and
    // a check such as maxX > 1800 fails instead of passing on a blank label.
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    // Sums of pixel columns; divided by the matching count they give the mean column of that
    // colour.
    double redX = 0, greenX = 0;
};
// The rect has y up and its origin at the bottom left, so its top edge becomes the first row. {60,
// 880, 1800, 140} reads rows 60 to 199 and columns 60 to 1859. The rect must lie within the shot,
// as nothing here clips it.
Ink InkIn(const RgbaImage& img, Rect r) {
    Ink ink;
    for (int y = static_cast<int>(1080 - r.y - r.h); static_cast<float>(y) < 1080 - r.y; ++y)
        for (int x = static_cast<int>(r.x); static_cast<float>(x) < r.x + r.w; ++x) {
            const Color c = img.At(x, y);
            if (std::max({c.r, c.g, c.b}) < 0.8f) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, float(x)), ink.maxX = std::max(ink.maxX, float(x));
            ink.minY = std::min(ink.minY, float(y)), ink.maxY = std::max(ink.maxY, float(y));
            // Only red and green are weighed, so blue does not affect the class. White, yellow and
            // bright edge pixels that fit neither colour count as other.
            if (c.r > 0.8f && c.g < 0.3f)
                ++ink.reddish, ink.redX += x;
            else if (c.g > 0.8f && c.r < 0.3f)
                ++ink.greenish, ink.greenX += x;
            else
                ++ink.other;
        }
    return ink;
}

class RenderTest : public sdltest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_ = std::make_unique<sdltest::AssetDir>();
        assets_->Write("Sprites/half.svg", kHalfSvg);
    }
    // Undoes SetUp in reverse: the renderer goes while the asset directory and the base fixture's
    // state still stand.
    void TearDown() override {
        renderer_.reset();
        assets_.reset();
        EngineTest::TearDown();
    }
    // The fixture owns the renderer and the engine gets a plain pointer to it. A test must call
    // this before Shot or Engine::Step if it wants anything drawn. The factory returns a more
    // general type, so it is cast to reach Screenshot, Stats and Signature.
    sdl::CanvasRenderer& Renderer(int w = 1920, int h = 1080) {
        auto r = sdl::CreateOffscreenRenderer(w, h);
        EXPECT_TRUE(r) << "no off-screen renderer";
        renderer_.reset(dynamic_cast<sdl::CanvasRenderer*>(r.release()));
        Engine::SetRenderer(renderer_.get());
        return *renderer_;
    }
    // One frame through the engine, then the screenshot read back.
    RgbaImage Shot(const std::string& rel = "shots/deep/frame.png") {
        // Each shot advances the engine by a frame, so a test that steps first and then takes a
        // shot has drawn two.
        Engine::Step(1.0 / 60);
        const std::string path = assets_->Path(rel);
        EXPECT_TRUE(renderer_->Screenshot(path));
        auto img = sdl::ReadImage(path);
        EXPECT_TRUE(img) << "cannot read " << path;
        return img.value_or(RgbaImage{});
    }
    // Canvas coordinates (y up) to the pixel of a 1920x1080 shot.
    static Color At(const RgbaImage& img, float x, float y) { return img.At(int(x), int(1080 - y)); }

    // Holds the sprite files that the tests write as well as the screenshots they read back.
    std::unique_ptr<sdltest::AssetDir> assets_;
    std::unique_ptr<sdl::CanvasRenderer> renderer_;
};

TEST_F(RenderTest, DrawsRectanglesSpritesRotationFillAndStateTint) {
    Renderer();
    Box("red", {300, 300}, {200, 200}, {1, 0, 0, 1});
    Box("halfAlpha", {300, 700}, {200, 200}, {1, 1, 1, 0.5f});
    auto* sprite = Box("sprite", {1000, 300}, {200, 200}, {1, 1, 0, 1});
    // Sprites are named without their extension; this one is the half.svg written in SetUp.
    sprite->GetComponent<Image>()->sprite = "Sprites/half";
    // A bar turned a quarter counter-clockwise about its left end points up.
    auto* bar = Box("bar", {1500, 400}, {400, 40}, {0, 1, 0, 1});
    // With the pivot at the middle of the left end, {1500, 400} is the point the bar turns about.
    // Unturned it would cover x 1500 to 1900; turned, it covers y 400 to 800. That is why (1500,
    // 550) must be green and (1650, 400) must be background.
    bar->transform.pivot = {0, 0.5f};
    bar->transform.rotation = 90;
    auto* fill = Box("fill", {1000, 900}, {400, 100}, {1, 1, 1, 1});
    // The box spans x 800 to 1200, so a quarter ends at 900: the sample at 850 is filled and the
    // one at 1100 is not.
    fill->GetComponent<Image>()->fillAmount = 0.25f;
    auto* disabled = Box("disabled", {300, 950}, {100, 100}, Color::White());
    disabled->AddComponent<Button>()->interactable = false;
    Box("hidden", {1000, 600}, {200, 200}, {1, 0, 0, 1})->SetActive(false);
    // A child is placed in its parent's frame and drawn on top of it.
    auto* parent = Box("parent", {1700, 900}, {200, 200}, {0, 0, 1, 1});
    // The parent's bottom left corner is at (1600, 800), which puts the child's centre at (1650,
    // 850).
    Box("child", {50, 50}, {60, 60}, {1, 1, 1, 1}, parent);

    const RgbaImage img = Shot();
    ASSERT_EQ(img.width, 1920);
    EXPECT_TRUE(Near(At(img, 300, 300), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(img, 300, 700), Over({1, 1, 1, 0.5f}, kBackground)));
    EXPECT_TRUE(Near(At(img, 950, 300), {1, 1, 0, 1})) << "white half, tinted yellow";
    EXPECT_TRUE(Near(At(img, 1050, 300), {0, 0, 0, 1})) << "blue half times yellow";
    EXPECT_TRUE(Near(At(img, 1500, 550), {0, 1, 0, 1})) << "the turned bar points up";
    EXPECT_TRUE(Near(At(img, 1650, 400), kBackground)) << "where the unturned bar would be";
    EXPECT_TRUE(Near(At(img, 1500, 250), kBackground));
    EXPECT_TRUE(Near(At(img, 850, 900), Color::White())) << "first quarter filled";
    EXPECT_TRUE(Near(At(img, 1100, 900), kBackground)) << "the rest empty";
    // The tint scales alpha as well as colour, so a white button becomes 0.6 grey at 0.6 opacity
    // and shows as 0.36 plus 0.4 of the background.
    const Color dis{0.6f, 0.6f, 0.6f, 0.6f};
    EXPECT_TRUE(Near(At(img, 300, 950), Over(dis, kBackground))) << "disabled button tint";
    EXPECT_TRUE(Near(At(img, 1000, 600), kBackground)) << "inactive objects are not drawn";
    EXPECT_TRUE(Near(At(img, 1650, 850), Color::White())) << "50,50 from the parent's bottom left";
    EXPECT_TRUE(Near(At(img, 1750, 950), {0, 0, 1, 1}));
}

// A sprite file may declare any size; it is drawn at the size it is shown at, and
// only its aspect is read from it.
TEST_F(RenderTest, AnSvgDeclaringAHugeSizeIsDrawnAtItsShownSize) {
    // At its declared size this would be 1.8 billion pixels, over 7 GB at four bytes each, while
    // the box below shows it at 400 by 200.
    assets_->Write("Sprites/huge.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='60000' height='30000' viewBox='0 0 2 1'>"
                   "<rect x='0' y='0' width='1' height='1' fill='#ff0000'/><rect x='1' y='0' width='1' height='1' "
                   "fill='#00ff00'/></svg>");
    assets_->Write("Sprites/tall.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='400000' viewBox='0 0 1 4000'>"
                   "<rect x='0' y='0' width='1' height='4000' fill='#0000ff'/></svg>");
    Renderer();
    Box("huge", {500, 500}, {400, 200}, Color::White())->GetComponent<Image>()->sprite = "Sprites/huge";
    // The file's aspect is 1 to 4000 but the box's is 1 to 40; the centre must still come out
    // blue.
    Box("tall", {1500, 500}, {10, 400}, Color::White())->GetComponent<Image>()->sprite = "Sprites/tall";
    const RgbaImage img = Shot();
    EXPECT_TRUE(Near(At(img, 400, 500), {1, 0, 0, 1})) << "left half";
    EXPECT_TRUE(Near(At(img, 600, 500), {0, 1, 0, 1})) << "right half";
    EXPECT_TRUE(Near(At(img, 1500, 500), {0, 0, 1, 1}));
}

// Large pictures are made together, each in bands of rows on several threads:
// each shows whole, in its place, from its own file, and each is made once.
TEST_F(RenderTest, LargePicturesMadeInBandsShowEachRowInPlace) {
    // Stripes whose edges fall anywhere, not on a band's.
    const int edges[] = {0, 150, 310, 497, 620, 803, 950, 1080};
    // Neighbouring stripes differ in colour, so a row that lands in the wrong stripe shows up.
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1},
                             {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    std::string stripes =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="960" height="1080" viewBox="0 0 960 1080">)";
    // Stripe i runs from edges[i] to edges[i + 1], so seven colours need eight edges: stripe 1
    // starts at row 150 and is 160 high. Cutting the hex text to seven characters keeps the # and
    // the RGB digits and drops alpha.
    for (int i = 0; i < 7; ++i)
        stripes += "<rect y='" + std::to_string(edges[i]) + "' width='960' height='" +
                   std::to_string(edges[i + 1] - edges[i]) + "' fill='" + colours[i].ToHex().substr(0, 7) + "'/>";
    assets_->Write("Sprites/stripes.svg", stripes + "</svg>");
    auto solid = [&](const char* name, const char* fill) {
        assets_->Write(
            std::string("Sprites/") + name + ".svg",
            std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="960" height="540" viewBox="0 0 960 540">)") +
                "<rect width='960' height='540' fill='" + fill + "'/></svg>");
    };
    solid("top", "#ff8000");
    solid("bottom", "#8000ff");
    auto& r = Renderer();
    // The stripes fill the left half of the canvas at one picture unit per pixel, so a row of the
    // shot is the same row of the file. The other two pictures share the right half.
    Box("stripes", {480, 540}, {960, 1080}, Color::White())->GetComponent<Image>()->sprite = "Sprites/stripes";
    Box("top", {1440, 810}, {960, 540}, Color::White())->GetComponent<Image>()->sprite = "Sprites/top";
    Box("bottom", {1440, 270}, {960, 540}, Color::White())->GetComponent<Image>()->sprite = "Sprites/bottom";
    const RgbaImage img = Shot();
    // The count is per picture, however many bands each was made in.
    EXPECT_EQ(r.Stats().texturesCreated, 3);
    // The first and last row of each stripe are left out, as an edge may blend there: stripe 0 is
    // checked from row 1 to row 148.
    for (int i = 0; i < 7; ++i)
        for (int y = edges[i] + 1; y < edges[i + 1] - 1; ++y)  // rows from the top
            ASSERT_TRUE(Near(img.At(480, y), colours[i])) << "stripe " << i << ", row " << y;
    EXPECT_TRUE(Near(At(img, 1440, 810), Color::FromHex(0xFF8000FF)));
    EXPECT_TRUE(Near(At(img, 1440, 270), Color::FromHex(0x8000FFFF)));
}

TEST_F(RenderTest, LetterboxesTheCanvasIntoOtherShapes) {
    Renderer(1000, 1000);
    // Anchors at opposite corners stretch the box over the whole canvas, and the zero size then
    // adds nothing to that span.
    auto* full = Box("full", {0, 0}, {0, 0}, Color::White());
    full->transform.anchorMin = {0, 0};
    full->transform.anchorMax = {1, 1};
    Box("corner", {50, 50}, {100, 100}, {1, 0, 0, 1});  // bottom left of the canvas
    Engine::Step(1.0 / 60);
    const std::string path = assets_->Path("box.png");
    ASSERT_TRUE(renderer_->Screenshot(path));
    const auto img = sdl::ReadImage(path);
    ASSERT_TRUE(img);
    // 1000 / 1920 scale: the canvas is 562.5 pixels high, bars of 218.75 above and below.
    EXPECT_TRUE(Near(img->At(500, 100), Color::Black())) << "bar";
    EXPECT_TRUE(Near(img->At(500, 900), Color::Black())) << "bar";
    EXPECT_TRUE(Near(img->At(500, 500), Color::White()));
    // The red corner box shrinks to about 52 pixels a side and ends at row 781, above the lower
    // bar. Pixel (20, 770) is about (38, 22) on the canvas, inside the box.
    EXPECT_TRUE(Near(img->At(20, 770), {1, 0, 0, 1})) << "bottom left of the canvas";
}

TEST_F(RenderTest, TextIsDrawnInItsColourAlignmentAndRichColours) {
    Renderer();
    Label("left", {960, 950}, {1800, 140}, "Keno", {0, 1, 0, 1}, TextAnchor::MiddleLeft);
    Label("right", {960, 750}, {1800, 140}, "Keno", {0, 1, 0, 1}, TextAnchor::MiddleRight);
    // The green run takes the label's own colour, since no tag sets one for it; the italic tag
    // must not show as text or change the colour.
    Label("rich", {960, 500}, {1800, 140}, "<color=#FF0000>RED</color> <i>GREEN</i>", {0, 1, 0, 1});
    auto* wrapped = Label("wrapped", {960, 200}, {500, 300}, "one two three four five", {0, 1, 0, 1});
    wrapped->fontSize = 60;
    Label("faded", {1700, 200}, {300, 140}, "X", {0, 1, 0, 0});
    Label("long", {1600, 400}, {500, 100}, "UNDERWATER", {0, 1, 0, 1});  // too wide at 100: shrinks

    const RgbaImage img = Shot("text.png");
    // This is the label's own rect: its centre (960, 950) less half of 1800 by 140 gives the
    // corner (60, 880).
    const Ink left = InkIn(img, {60, 880, 1800, 140});
    const Ink right = InkIn(img, {60, 680, 1800, 140});
    ASSERT_GT(left.count, 500) << "the label is not blank";
    // Fewer than one bright pixel in a hundred may be of another colour, which leaves room for
    // blended edges.
    EXPECT_LT(left.other + left.reddish, left.count / 100) << "the bright pixels are the label's green";
    EXPECT_LT(left.minX, 120);
    EXPECT_LT(left.maxX, 960);
    EXPECT_GT(right.minX, 960);
    EXPECT_GT(right.maxX, 1800);

    const Ink rich = InkIn(img, {60, 430, 1800, 140});
    ASSERT_GT(rich.reddish, 200);
    ASSERT_GT(rich.greenish, 200);
    // Compares the mean columns of the two runs, so single stray pixels hardly matter.
    EXPECT_LT(rich.redX / rich.reddish, rich.greenX / rich.greenish) << "the red run comes first";

    const Ink wrap = InkIn(img, {710, 50, 500, 300});
    EXPECT_GT(wrap.maxY - wrap.minY, 100) << "wrapped: more than one line of 60";
    EXPECT_GE(wrap.minX, 710);
    EXPECT_LE(wrap.maxX, 1210);
    EXPECT_EQ(InkIn(img, {1550, 130, 300, 140}).count, 0) << "a transparent label leaves no ink";
    // The region reaches beyond the label's rect, which spans x 1350 to 1850, so that ink spilling
    // out on either side would be seen.
    const Ink shrunk = InkIn(img, {1290, 340, 630, 120});
    EXPECT_GT(shrunk.count, 300);
    EXPECT_GE(shrunk.minX, 1350) << "the long word is kept inside its rect";
    EXPECT_LE(shrunk.maxX, 1850);
}

TEST_F(RenderTest, AnUnchangedTreeMakesNoNewTextures) {
    auto& r = Renderer(1280, 720);
    auto* sprite = Box("sprite", {300, 300}, {200, 200}, Color::White());
    sprite->GetComponent<Image>()->sprite = "Sprites/half";
    Text* t = Label("label", {960, 540}, {800, 200}, "Credits 100", Color::White());
    Engine::Step(1.0 / 60);
    const long long first = r.Stats().texturesCreated;
    // One texture for the sprite and one for the label.
    EXPECT_EQ(first, 2);
    for (int i = 0; i < 5; ++i) Engine::Step(1.0 / 60);
    EXPECT_EQ(r.Stats().texturesCreated, first) << "nothing re-rasterised";

    sprite->transform.anchoredPosition = {600, 400};
    t->color.a = 0.5f;  // fading is a draw-time change
    Engine::Step(1.0 / 60);
    EXPECT_EQ(r.Stats().texturesCreated, first) << "moving and fading reuse the textures";

    t->text = "Credits 200";
    // At 1280 pixels for 1920 units the sprite takes about 133 pixels a side; doubled it needs
    // about 267, more than the raster it has.
    sprite->transform.localScale = {2, 2};
    Engine::Step(1.0 / 60);
    EXPECT_EQ(r.Stats().texturesCreated, first + 2) << "new text and a bigger raster";
    // Unused textures are dropped after a while.
    for (int i = 0; i < 200; ++i) Engine::Step(1.0 / 60);
    // texturesCreated is a running total and stands at four by now, while texturesCached counts
    // those still held: the current sprite and the current label.
    EXPECT_EQ(r.Stats().texturesCached, 2);
}

// The table's navy backdrop lies under the theme's opaque picture: a tinted
// raster of the canvas's size, never seen.
TEST_F(RenderTest, NothingIsRasterisedForWhatAnOpaquePictureOverTheCanvasHides) {
    auto& r = Renderer(1280, 720);
    assets_->Write("Sprites/opaque.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9" viewBox="0 0 16 9">)"
                   R"(<rect width="16" height="9" fill="#2040a0"/></svg>)");
    auto* under = Box("backdrop", {960, 540}, {1920, 1080}, Color::FromHex(0x0D1438FF));
    under->GetComponent<Image>()->sprite = "Sprites/half";
    // Made after the backdrop, so it is drawn over it, and it covers the full canvas with no
    // transparency in its file.
    Box("theme", {960, 540}, {1920, 1080}, Color::White())->GetComponent<Image>()->sprite = "Sprites/opaque";
    for (int i = 0; i < 5; ++i) Engine::Step(1.0 / 60);
    EXPECT_EQ(r.Stats().texturesCached, 1) << "only the picture on top";
    // Reads the pixel directly, because the fixture's own At assumes a shot 1080 rows high and
    // this one has 720.
    EXPECT_TRUE(Near(Shot().At(100, 100), Color::FromHex(0x2040A0FF)));
}

// A breath (a slow scale to and fro) would make a raster of the picture and of
// the label at nearly every size it passes; a few larger ones drawn smaller
// serve instead, and once the scale holds each is made exactly once more.
TEST_F(RenderTest, ABreathingPictureAndLabelMakeAFewRasters) {
    auto& r = Renderer(1280, 720);
    auto* sprite = Box("sprite", {500, 500}, {400, 300}, Color::White());
    sprite->GetComponent<Image>()->sprite = "Sprites/half";
    Text* t = Label("label", {1200, 500}, {600, 200}, "PLAY", Color::White());
    Engine::Step(1.0 / 60);
    // The baseline: the textures made for the picture and the label at scale 1.
    const long long still = r.Stats().texturesCreated;
    for (int f = 0; f < 240; ++f) {  // two breaths
        // The scale swings between 0.94 and 1.06 and repeats every 120 frames: it peaks at frame
        // 30 and is back at 1 by frame 60.
        const float s = 1.0f + 0.06f * std::sin(static_cast<float>(f) * 2 * 3.14159265f / 120);
        sprite->transform.localScale = t->gameObject()->transform.localScale = {s, s};
        Engine::Step(1.0 / 60);
    }
    const long long breathing = r.Stats().texturesCreated - still;
    // Two items over 240 frames may cost six rasters in all, where one for each new size would
    // cost hundreds.
    EXPECT_LE(breathing, 6) << "rasters made over two breaths: " << breathing;
    for (int f = 0; f < 30; ++f) {
        // The scale holds; something small elsewhere still changes, so frames are drawn.
        sprite->transform.localScale = t->gameObject()->transform.localScale = {1.03f, 1.03f};
        // A fresh box is added each frame, one unit further right. It has no sprite, so it changes
        // the picture without adding to the texture count.
        Box("blink", {50.0f + static_cast<float>(f), 50}, {10, 10}, Color::White());
        Engine::Step(1.0 / 60);
    }
    EXPECT_EQ(r.Stats().texturesCreated - still - breathing, 2) << "the exact picture and label, once";
}

TEST_F(RenderTest, AMissingSpriteDrawsAPlaceholderAndIsLoggedOnce) {
    Renderer();
    auto* g = Box("missing", {500, 500}, {200, 200}, Color::White());
    g->GetComponent<Image>()->sprite = "Sprites/noSuchSprite";
    // This step and the one inside Shot draw the missing sprite twice, so a message logged on
    // every frame would be counted twice below.
    Engine::Step(1.0 / 60);
    const RgbaImage img = Shot();
    const Color c = At(img, 500, 500);
    EXPECT_FALSE(Near(c, kBackground)) << "something is drawn";
    EXPECT_NEAR(c.r, c.b, 0.05) << "a neutral grey";
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts the lines whose whole text matches.
    for (auto& l : Log::Captured()) lines += l.text == "Renderer: sprite not found: Sprites/noSuchSprite";
    EXPECT_EQ(lines, 1);
}

TEST_F(RenderTest, EverySpriteOfTheGameLoads) {
    const std::filesystem::path dir = std::filesystem::path(AMBER_TESTS_DIR) / ".." / "assets" / "Sprites";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no sprites yet";
    Renderer(1280, 720);
    int n = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.path().extension() != ".svg") continue;
        // The path below the sprite folder is kept and the extension dropped: a file a/b.svg there
        // becomes Sprites/a/b.
        const std::string name = "Sprites/" + std::filesystem::relative(e.path(), dir).replace_extension().string();
        // Lays the sprites out in 12 columns and 7 rows: number 13 goes to (230, 220). From number
        // 84 on the grid starts again from the first cell, so sprites may overlap, and the test
        // looks at the log and the texture count, not at pixels.
        auto* g = Box(name, {float(80 + (n % 12) * 150), float(80 + (n / 12) % 7 * 140)}, {128, 128}, Color::White());
        g->GetComponent<Image>()->sprite = name;
        ++n;
    }
    Engine::Step(1.0 / 60);
    // rfind with position 0 can match only at the start of the line, so the renderer's name later
    // in a message does not count.
    for (auto& l : Log::Captured()) EXPECT_EQ(l.text.rfind("Renderer:", 0), std::string::npos) << l.text;
    EXPECT_EQ(renderer_->Stats().texturesCreated, n);
}

}  // namespace

// The window skips frames whose signature it has shown; every change that the
// picture shows must change it, and a frame with no change must keep it.
TEST_F(RenderTest, TheSignatureFollowsWhatThePictureShows) {
    auto& r = Renderer(640, 360);
    auto* box = Box("box", {300, 300}, {200, 200}, Color::White());
    auto* image = box->GetComponent<Image>();
    Text* label = Label("label", {960, 540}, {800, 200}, "Credits 100", Color::White());
    // Starts inactive so that a later case can show it, and its text is set beforehand so that
    // only its becoming active changes the picture.
    auto* hidden = GameObject::Create("hidden", nullptr, {0, 0}, {10, 10});
    hidden->AddComponent<Text>()->text = "now";
    hidden->SetActive(false);
    auto* button = box->AddComponent<Button>();

    // The cases build on one another and are never undone, so their order matters. The tint and
    // text changes marked as not showing depend on the case just before each, which hides the
    // object they touch.
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool shows;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a text", [&] { label->text = "Credits 200"; }, true},
        {"a text colour", [&] { label->color.a = 0.5f; }, true},
        {"a tint", [&] { image->color = Color::FromHex(0xFF0000FF); }, true},
        {"a sprite", [&] { image->sprite = "Sprites/half"; }, true},
        {"a fill", [&] { image->fillAmount = 0.5f; }, true},
        {"a move",
         [&] {
             box->transform.anchoredPosition = {320, 300};
         },
         true},
        {"a turn", [&] { box->transform.rotation = 10; }, true},
        {"a parent's scale",
         [&] {
             label->gameObject()->transform.localScale = {1.1f, 1.1f};
         },
         true},
        {"a button going grey", [&] { button->interactable = false; }, true},
        {"an object shown", [&] { hidden->SetActive(true); }, true},
        {"an object hidden", [&] { box->SetActive(false); }, true},
        {"a hidden object's tint", [&] { image->color = Color::White(); }, false},
        {"a label hidden", [&] { label->gameObject()->SetActive(false); }, true},
        {"a hidden label's text", [&] { label->text = "y"; }, false},
    };
    Engine::Step(1.0 / 60);
    std::uint64_t before = r.Signature();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        // No step is taken between the change and this call, so the signature has to reflect the
        // objects as they stand now, not the last frame drawn.
        const std::uint64_t now = r.Signature();
        EXPECT_EQ(now != before, c.shows);
        // Each case is compared with the one before it, not with the first frame, so an earlier
        // change cannot hide one that fails to register.
        before = now;
    }
}

TEST_F(RenderTest, APictureOfOneColourIsBlank) {
    RgbaImage img;
    img.width = 100, img.height = 100;
    // Pixels are packed as RGBA with red in the highest byte, and 100 by 100 makes 10000 of them.
    img.pixels.assign(10000, 0x12161CFF);
    EXPECT_TRUE(sdl::LooksBlank(img));
    // 200 pixels are two full rows, 2 percent of the picture, which still counts as blank; the 20
    // percent filled next does not.
    std::fill(img.pixels.begin(), img.pixels.begin() + 200, 0xFFFFFFFF);  // a thin line
    EXPECT_TRUE(sdl::LooksBlank(img));
    std::fill(img.pixels.begin(), img.pixels.begin() + 2000, 0xFFFFFFFF);  // a fifth of it
    EXPECT_FALSE(sdl::LooksBlank(img));
    EXPECT_TRUE(sdl::LooksBlank(RgbaImage{})) << "an empty picture";

    Renderer();
    EXPECT_TRUE(sdl::LooksBlank(Shot())) << "an empty scene";
    // The box covers 400000 of the shot's 2073600 pixels, about 19 percent, close to the share
    // that passes in the handmade picture above.
    Box("box", {400, 300}, {800, 500}, Color::White());
    EXPECT_FALSE(sdl::LooksBlank(Shot()));
}
