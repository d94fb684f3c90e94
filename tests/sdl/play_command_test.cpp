/*
 * Checks the play command from outside and the window code from inside. The command tests run the
 * built program through a shell and look at its exit status and error text. The window tests work
 * in the same process: one runs the frame loop until a component asks to quit, then reads the
 * screen values left behind, and the other looks up controls by name in a tree built by hand.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "SdlTestSupport.h"
#include "platform/Widgets.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Input.h"

using namespace engine;

namespace {

struct CommandResult {
    int status;
    std::string err;
};
CommandResult Amberdraw(const std::string& env, const std::string& args) {
    // The order of the redirections matters: stderr is pointed at the pipe first and only then is
    // stdout thrown away. Swapped, both would go to /dev/null and the error text would be empty.
    const std::string cmd = env + " " + AMBERDRAW_BIN + " " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 256> buf;
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    // pclose gives a wait status, not an exit code, so it is decoded below. A pipe that could not
    // be opened ends as status -1 with no text.
    const int st = p ? pclose(p) : -1;
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(PlayCommand, WithoutADisplayItSaysSoAndExits1) {
    const CommandResult r =
        Amberdraw("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 XDG_DATA_HOME=/tmp/amber_play_test", "play");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("amberdraw: no display available"), std::string::npos) << r.err;
}

TEST(PlayCommand, ABadSizeIsRefused) {
    const CommandResult r = Amberdraw("SDL_VIDEODRIVER=dummy XDG_DATA_HOME=/tmp/amber_play_test", "play --size big");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--size"), std::string::npos) << r.err;
}

// Quits after a few frames, noting what the window told the engine.
class Quitter : public Component {
public:
    int frames = 0;
    void Update() override {
        if (++frames == 3) Engine::ApplicationQuit();
    }
};

class WindowTest : public sdltest::EngineTest {};

TEST_F(WindowTest, RunsFramesUntilTheGameQuitsAndReportsTheScreen) {
    // The window may be made smaller to fit the (dummy) display; the screen
    // is then the window's, unless a phone is simulated.
    struct Case {
        sdl::WindowOptions options;
        int screenW, screenH;  // 0: the window's size, at most 1280x720 and 16:9
        float safeX;
    } cases[] = {
        {{}, 0, 0, 0}, {{2340, 1080, "Amber Draw", true}, 2340, 1080, 93.6f},  // a phone with a notch
    };
    for (const auto& c : cases) {
        Engine::Reset();
        Quitter* q = nullptr;
        const int code = sdl::RunWindow(c.options, [&] { q = GameObject::Create("q")->AddComponent<Quitter>(); });
        EXPECT_EQ(code, 0);
        // Shows that the setup callback ran; the pointer is only compared, never followed, after
        // the window has closed.
        EXPECT_NE(q, nullptr);
        if (c.screenW) {
            EXPECT_EQ(Screen::width, c.screenW);
            EXPECT_EQ(Screen::height, c.screenH);
        } else {
            EXPECT_LE(Screen::width, 1280);
            EXPECT_NEAR(Screen::width * 9.0 / 16, Screen::height, 2);
            EXPECT_EQ(Screen::safeArea.w, Screen::width);
        }
        EXPECT_NEAR(Screen::safeArea.x, c.safeX, 1e-3);
        EXPECT_EQ(Engine::renderer(), nullptr) << "the window's renderer is gone with it";
    }
}

TEST_F(WindowTest, KeysReachOnlyAnUncoveredActiveControl) {
    // Positions are from the canvas centre.
    auto* home = GameObject::Create("homeButton", nullptr, {200, 200}, {100, 100});
    home->AddComponent<Button>();
    Vec2 c;
    EXPECT_EQ(sdl::ReachableByName("homeButton", c), home);
    // The canvas is 1920 wide, so 200 right of its centre is 1160 from its left edge.
    EXPECT_NEAR(c.x, 960 + 200, 1e-3);
    EXPECT_EQ(sdl::ReachableByName("startButton", c), nullptr);

    // The popup spans 0 to 400 on both axes and the button 150 to 250, so the button is wholly
    // under it.
    auto* cover = GameObject::Create("popup", nullptr, {200, 200}, {400, 400});
    cover->AddComponent<Image>();
    EXPECT_EQ(sdl::ReachableByName("homeButton", c), nullptr) << "a popup covers it";
    cover->SetActive(false);
    EXPECT_EQ(sdl::ReachableByName("homeButton", c), home);
    // A second one on top of a hidden first is still found.
    home->SetActive(false);
    auto* other = GameObject::Create("homeButton", nullptr, {800, 200}, {100, 100});
    other->AddComponent<Button>();
    EXPECT_EQ(sdl::ReachableByName("homeButton", c), other);
}

}  // namespace
