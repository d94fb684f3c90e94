#ifdef __EMSCRIPTEN__
#include "platform/sdl/Browser.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Engine.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"

namespace engine::sdl {

namespace {

std::function<bool()> gFrame;

void OneFrame() {
    if (!gFrame()) emscripten_cancel_main_loop();
}

void FlushStore() { EM_ASM(if (Module.amberFlushStore) Module.amberFlushStore();); }

}  // namespace

void RunInBrowser(std::function<bool()> frame) {
    Settings::OnCommit(FlushStore);
    FlushStore();  // what the start committed before this
    gFrame = std::move(frame);
    emscripten_set_main_loop(OneFrame, 0, 0);
}

}  // namespace engine::sdl

// The page's probe, for tests and tools: the active object at that path (as scripts name it), where it
// is on the reference canvas (y up), whether a press at its centre reaches it, and its text; "" when
// there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* amber_find(const char* path) {
    using namespace engine;
    static std::string out;
    GameObject* g = Engine::Find(path);
    if (!g || !g->activeInHierarchy()) return "";
    const Rect r = g->WorldRect();
    nlohmann::json j = {{"x", r.Center().x},
                        {"y", r.Center().y},
                        {"w", r.w},
                        {"h", r.h},
                        {"reachable", Engine::Raycast(r.Center()) == g},
                        {"canvasW", Screen::kCanvasWidth},
                        {"canvasH", Screen::kCanvasHeight}};
    if (auto* t = g->GetComponent<Text>()) j["text"] = t->text;
    if (auto* b = g->GetComponent<Button>()) j["interactable"] = b->interactable;
    out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}
#endif
