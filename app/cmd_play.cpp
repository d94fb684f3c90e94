#include <iostream>

#include "Commands.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Layout.h"
#include "shell/GameScenes.h"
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
    engine::Settings::Open(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
    if (o.seed) engine::Random::Seed(*o.seed);
    // A player answers the stand-ins: purchases ask Buy or Cancel, ads play out as overlays.
    engine::StandInControls::Get().interactive = true;
    shell::RegisterGameScenes();
    const int code = engine::sdl::RunWindow(window, [] {
        BuildPortraitNotice();
        if (engine::SceneManager::Has("Splash"))
            engine::Engine::LoadSceneNow("Splash");
        else
            PlaceholderScreen();
    });
    engine::Settings::Save();
    return code;
}

}  // namespace app
