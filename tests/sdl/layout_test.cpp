/*
 * Checks the arithmetic that fits a 1920 x 1080 canvas into an output of another size, the parsing
 * of window sizes, and the splitting of tagged text into styled runs. No renderer or window is
 * created: each test calls the functions directly and compares the results. The letterbox cases go
 * from canvas to pixels and back, and the rich text tests look first at the text of the runs, then
 * at their styles.
 */
#include <gtest/gtest.h>

#include "platform/sdl/Layout.h"
#include "platform/sdl/RichText.h"

using namespace engine;
using namespace engine::sdl;

namespace {

TEST(Letterbox, FitsTheCanvasAndMapsPointersBack) {
    // The scale is the smaller of w / 1920 and h / 1080, and the space left over is split evenly.
    // For 1000 x 1000 the picture is 562.5 pixels high, leaving (1000 - 562.5) / 2 = 218.75 above
    // and below.
    struct Case {
        int w, h;
        float scale, offX, offY;
    } cases[] = {
        {1920, 1080, 1, 0, 0},
        {1280, 720, 2.0f / 3, 0, 0},
        {2340, 1080, 1, 210, 0},                   // wide phone: bars left and right
        {1000, 1000, 1000.0f / 1920, 0, 218.75f},  // square: bars above and below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Letterbox lb = Letterbox::Fit(c.w, c.h);
        EXPECT_NEAR(lb.scale, c.scale, 1e-5);
        EXPECT_NEAR(lb.offsetX, c.offX, 1e-3);
        EXPECT_NEAR(lb.offsetY, c.offY, 1e-3);
        // The top left output pixel of the canvas is the canvas's top left corner (y up).
        const Vec2 tl = lb.ToCanvas(c.offX, c.offY);
        EXPECT_NEAR(tl.x, 0, 1e-3);
        EXPECT_NEAR(tl.y, 1080, 1e-3);
        // Pixels count down from the top while the canvas counts up, so at 1280 x 720 this point
        // lands at x = 320, y = (1080 - 270) * 2 / 3 = 540.
        const Vec2 p = lb.ToPixels({480, 270});
        const Vec2 back = lb.ToCanvas(p.x, p.y);
        EXPECT_NEAR(back.x, 480, 1e-3);
        EXPECT_NEAR(back.y, 270, 1e-3);
    }
    // A click in a bar lands outside the canvas, where nothing receives it.
    EXPECT_LT(Letterbox::Fit(2340, 1080).ToCanvas(100, 500).x, 0);
}

TEST(ScreenOptions, SizeSafeAreaAndWindowFit) {
    EXPECT_EQ(ParseSize("2340x1080"), std::make_pair(2340, 1080));
    EXPECT_EQ(ParseSize("800X600"), std::make_pair(800, 600));
    for (const char* bad : {"", "1280", "x720", "1280x", "0x720", "-5x10", "12a0x720", "99999x100"})
        EXPECT_FALSE(ParseSize(bad)) << bad;

    // The inset is on the left only: 93.6 is 4 percent of 2340, and the right edge stays at the
    // full width. A 16:9 output gets none.
    const Rect wide = SimulatedSafeArea(2340, 1080);
    EXPECT_NEAR(wide.x, 93.6f, 1e-3);
    EXPECT_NEAR(wide.x + wide.w, 2340, 1e-3);
    EXPECT_EQ(wide.h, 1080);
    const Rect plain = SimulatedSafeArea(1920, 1080);
    EXPECT_EQ(plain.x, 0);
    EXPECT_EQ(plain.w, 1920);

    // A window that already fits is not enlarged. The second is limited by its width: 1080 * 1728
    // / 2340 is about 797.5, which is cut to 797.
    EXPECT_EQ(FitWindow(1280, 720, 1920, 1080), std::make_pair(1280, 720));
    EXPECT_EQ(FitWindow(2340, 1080, 1728, 972), std::make_pair(1728, 797));
}

TEST(RichText, RunsOfTheSubset) {
    const RunStyle base{false, false, Color::White(), 36};
    struct Case {
        const char* text;
        bool rich;
        std::vector<std::string> runs;
    } cases[] = {
        {"plain", true, {"plain"}},
        {"<b>Win</b> 5", true, {"Win", " 5"}},
        {"<color=#FF0000>red</color><size=50>big</size>", true, {"red", "big"}},
        {"<b>kept</b>", false, {"<b>kept</b>"}},
        {"a < b > c", true, {"a < b > c"}},  // not a tag of the subset
        {"<u>x</u>", true, {"<u>x</u>"}},
        {"</b>stray close", true, {"stray close"}},  // nothing to close: ignored
        {"<color=oops>x</color>", true, {"x"}},      // stripped like PlainText does
        {"<b>unclosed", true, {"unclosed"}},
        {"", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        // Only the text is compared here, so a run with the wrong style would still pass;
        // StylesNestAndCloseByKind covers styles.
        for (auto& r : ParseRichText(c.text, base, c.rich)) got.push_back(r.text);
        EXPECT_EQ(got, c.runs);
    }
}

TEST(RichText, StylesNestAndCloseByKind) {
    const RunStyle base{false, false, Color::White(), 36};
    // The bold tag closes while the italic one opened inside it is still open, so the last run
    // must lose bold and keep italic.
    const auto runs = ParseRichText("<b>B<i>BI<color=#00FF0080>G<size=72>S</size></color></b>I</i>", base, true);
    // Fatal, because the lines below index up to runs[4].
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_TRUE(runs[0].style.bold && !runs[0].style.italic);
    EXPECT_TRUE(runs[1].style.bold && runs[1].style.italic);
    EXPECT_EQ(runs[2].style.color, Color::FromHex(0x00FF0080));
    EXPECT_EQ(runs[3].style.size, 72);
    EXPECT_EQ(runs[3].style.color, Color::FromHex(0x00FF0080));
    EXPECT_EQ(runs[4].text, "I");
    EXPECT_TRUE(!runs[4].style.bold && runs[4].style.italic);
    EXPECT_EQ(runs[4].style.color, Color::White());
    EXPECT_EQ(runs[4].style.size, 36);
    // A bad value keeps the style it had.
    const auto bad = ParseRichText("<size=0>a</size><color=#12>b</color>", base, true);
    // Both tags are dropped without changing the style, so the two letters share one style and
    // join into a single run.
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].text, "ab");
    EXPECT_EQ(bad[0].style, base);
}

}  // namespace
