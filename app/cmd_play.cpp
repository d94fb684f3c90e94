#include <future>
#include <iostream>

#include "Commands.h"
#include "GameScenes.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Layout.h"
#include "shell/PortraitNotice.h"

namespace app {

namespace {

// Shown when this build has no splash scene yet, so the window can be tried.
void PlaceholderScreen() {
    using namespace engine;
    auto* bg = GameObject::Create("placeholder");
    bg->transform.anchorMin = {0, 0};
    bg->transform.anchorMax = {1, 1};
    bg->transform.sizeDelta = {0, 0};
    bg->AddComponent<Image>()->color = Color::FromHex(0x1B3A2FFF);
    auto* title = GameObject::Create("titleText", bg, {0, 80}, {1600, 200});
    auto* t = title->AddComponent<Text>();
    t->text = "<b>Amber Draw</b>\n<size=40><color=#FFD27A>The splash screen is not in this build yet.</color></size>";
    t->fontSize = 110;
    auto* quit = GameObject::Create("homeButton", bg, {0, -220}, {360, 110});
    quit->AddComponent<Image>()->color = Color::FromHex(0xC9822BFF);
    quit->AddComponent<Button>()->onClick.AddListener([] { Engine::ApplicationQuit(); });
    auto* label = GameObject::Create("buttonText", quit);
    label->transform.anchorMin = {0, 0};
    label->transform.anchorMax = {1, 1};
    label->transform.sizeDelta = {0, 0};
    auto* lt = label->AddComponent<Text>();
    lt->text = "Quit";
    lt->fontSize = 48;
    lt->bold = true;
}

// A store the game cannot write would forget every win: the player is told where and why instead of playing.
void StoreRefusedScreen(const std::string& message) {
    using namespace engine;
    auto* bg = GameObject::Create("storeRefused");
    bg->transform.anchorMin = {0, 0};
    bg->transform.anchorMax = {1, 1};
    bg->transform.sizeDelta = {0, 0};
    bg->AddComponent<Image>()->color = Color::FromHex(0x1B3A2FFF);
    auto label = [bg](const char* name, Vec2 pos, Vec2 size, const std::string& text, int fontSize, Color color) {
        auto* t = GameObject::Create(name, bg, pos, size)->AddComponent<Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->color = color;
        return t;
    };
    label("titleText", {0, 300}, {1600, 110}, "The game cannot save your progress", 72, Color::FromHex(0xFFD27AFF))
        ->bold = true;
    label("messageText", {0, 90}, {1600, 260}, message, 44, Color::White());
    label("hintText", {0, -110}, {1600, 120},
          "Nothing won could be kept, so the game does not start. Make the file writable, close the program that "
          "holds it, or choose another folder with --data-dir, then start the game again.",
          34, Color{1, 1, 1, 0.8f});
    auto* quit = GameObject::Create("quitButton", bg, {0, -320}, {360, 110});
    quit->AddComponent<Image>()->color = Color::FromHex(0xC9822BFF);
    quit->AddComponent<Button>()->onClick.AddListener([] { Engine::ApplicationQuit(); });
    auto* caption = GameObject::Create("buttonText", quit);
    caption->transform.anchorMin = {0, 0};
    caption->transform.anchorMax = {1, 1};
    caption->transform.sizeDelta = {0, 0};
    auto* ct = caption->AddComponent<Text>();
    ct->text = "Quit";
    ct->fontSize = 48;
    ct->bold = true;
}

}  // namespace

int RunPlay(const PlayOptions& o) {
    engine::sdl::WindowOptions window;
    if (!o.size.empty()) {
        auto size = engine::sdl::ParseSize(o.size);
        if (!size) {
            std::cerr << "amberdraw play: --size wants WxH, such as 2340x1080 (got \"" << o.size << "\")\n";
            return 2;
        }
        window.width = size->first;
        window.height = size->second;
        window.simulateScreen = true;
    }
    // The store opens while SDL reaches the display: a fresh store waits on the
    // disk, the display on the X server. Nothing reads the store before boot.
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    constexpr auto kWhen = std::launch::deferred;  // no threads in the page: opened at boot
#else
    constexpr auto kWhen = std::launch::async;
#endif
    std::future<bool> opened = std::async(kWhen, [dataDir] { return engine::Settings::Open(dataDir); });
    if (o.seed) engine::Random::Seed(*o.seed);
    // A player answers the stand-ins: purchases ask Buy or Cancel, ads play out as overlays.
    engine::StandInControls::Get().interactive = true;
    app::RegisterGameScenes();
    bool refused = false;
    const int code = engine::sdl::RunWindow(window, [&] {
        if (!opened.get()) {
            const std::string message = engine::Settings::OpenError();
            std::cerr << "amberdraw play: " << message << "\n";
            refused = true;
            StoreRefusedScreen(message);
            return;
        }
        BuildPortraitNotice();
        if (engine::SceneManager::Has("Splash"))
            engine::Engine::LoadSceneNow("Splash");
        else
            PlaceholderScreen();
    });
    if (opened.valid()) {  // no window came up, so boot never ran
        if (!opened.get()) std::cerr << "amberdraw play: " << engine::Settings::OpenError() << "\n";
        return code != 0 ? code : 1;
    }
    if (refused) return 1;
    engine::Settings::Save();
    return code;
}

}  // namespace app
