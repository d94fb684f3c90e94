#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace engine {

// Frame time. deltaTime of the current frame, the running time, and the fixed
// physics step.
class Time {
public:
    static double deltaTime;
    static double time;            // seconds since the engine started
    static double fixedDeltaTime;  // 0.02
    static double fixedTime;
    static long long frameCount;
    static double timeScale;
    // The most fixed-step time one frame catches up (one step at least); a stall
    // beyond it is dropped. Reset puts the default back.
    static constexpr double kDefaultMaximumDeltaTime = 1.0 / 3.0;
    static double maximumDeltaTime;
};

// The screen the reference canvas is shown on, and the device safe area in
// screen pixels (y up, origin at the bottom left).
class Screen {
public:
    static int width;
    static int height;
    static Rect safeArea;
    static constexpr float kCanvasWidth = 1920;
    static constexpr float kCanvasHeight = 1080;
};

struct PointerEvent {
    Vec2 position;  // canvas units
    int pointerId = 0;
    GameObject* pressTarget = nullptr;  // the receiver of the press, on release
};

struct Scene {
    std::string name;
};

// What the game registers: one builder per scene name.
using SceneBuilder = std::function<void()>;

class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool Has(const std::string& name);
    // Replaces the current scene at the end of the frame; an unknown name is
    // logged and ignored.
    static void LoadScene(const std::string& name);
    static Scene GetActiveScene();
    static std::vector<std::string> Names();
};

// Hooks of a backend (the SDL renderer); headless has none.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Render() = 0;
    // Writes the last drawn frame as PNG; false when this backend cannot.
    virtual bool Screenshot(const std::string& /*pngPath*/) { return false; }
};

class Engine {
public:
    // Clears every object, scene, timer and tween; the headless start state.
    static void Reset();
    // Runs one frame of dt seconds: input, fixed steps, Start/Update,
    // sequences and delayed calls, tweens, LateUpdate, end-of-frame sequences,
    // drawing, then the destroy queue and a pending scene load.
    static void Step(double dt);
    // Loads a scene at once (outside a frame), for tests and boot.
    static void LoadSceneNow(const std::string& name);

    static void PointerDown(Vec2 canvasPos, int pointerId = 0);
    static void PointerUp(Vec2 canvasPos, int pointerId = 0);
    // The receiver a press at p would reach, or nullptr.
    static GameObject* Raycast(Vec2 canvasPos);
    // The topmost object at p that catches presses, whether or not anything
    // receives them there (a blocker image); nullptr when none.
    static GameObject* RaycastTop(Vec2 canvasPos);
    // The phone's back key: closes the topmost blocking panel through its close
    // control, or, with none open, calls the scene's back handler. False when
    // nothing took it.
    static bool Back();

    static void ApplicationPause(bool paused);
    static void ApplicationFocus(bool focused);
    static void ApplicationQuit();
    static bool quitRequested;

    static const std::vector<std::shared_ptr<GameObject>>& SceneRoots();
    static const std::vector<std::shared_ptr<GameObject>>& PersistentRoots();
    // Roots in drawing order: the scene's, then the persistent ones.
    static std::vector<GameObject*> AllRoots();
    static GameObject* Find(const std::string& path);

    static void SetRenderer(IRenderer* r);
    static IRenderer* renderer();

    // Batches lifecycle calls: components added while a batch is open get
    // Awake for all, then OnEnable for all, when the outermost batch closes.
    static void BeginBatch();
    static void EndBatch();
};

}  // namespace engine
