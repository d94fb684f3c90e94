#pragma once
// What the context holds, for the platform's own files; the game sees only Context.h.
#include <coroutine>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Engine.h"

namespace engine {
class Tween;
}

namespace engine::detail {

struct TreeState {
    std::vector<std::shared_ptr<GameObject>> sceneRoots;
    std::vector<std::shared_ptr<GameObject>> persistentRoots;
    std::string sceneName;
    std::optional<std::string> pendingScene;
    std::map<std::string, SceneBuilder> builders;
    int batchDepth = 0;
    std::vector<std::weak_ptr<Component>> batch;
    std::vector<std::weak_ptr<GameObject>> destroyObjects;
    std::vector<std::weak_ptr<Component>> destroyComponents;
    double fixedAccumulator = 0;
    IRenderer* renderer = nullptr;
    std::map<int, std::weak_ptr<GameObject>> pressTargets;
    // The active components in tree order, kept between passes and frames until the tree's
    // shape changes: an object made, freed, activated, moved or reordered, a component
    // added or removed. `structure` counts those changes; `passStructure` is the count the
    // list was made at.
    std::vector<Component*> pass;
    std::uint64_t structure = 1;
    std::uint64_t passStructure = 0;
    std::uint64_t passList = 0;  // the list's number, which the objects it took carry
    // Objects turned on that the list lacks, added at their places before its next use.
    std::vector<GameObject*> passLacks;
};

enum class Wait { Running, Seconds, NextFrame, EndOfFrame, Fixed };

struct Sequence {
    CoroutineId id = 0;
    std::weak_ptr<Component> owner;
    const void* ownerRaw = nullptr;
    // Frames from the root sequence to the innermost awaited child.
    std::vector<std::coroutine_handle<>> frames;
    Wait wait = Wait::Running;
    double wakeTime = 0;
    long long waitFrame = 0;
    bool cancelled = false;
    bool finished = false;
};

struct SequenceState {
    std::map<CoroutineId, std::unique_ptr<Sequence>> entries;
    CoroutineId nextId = 1;
    Sequence* current = nullptr;
};

struct Invocation {
    std::weak_ptr<Component> owner;
    const void* ownerRaw;
    std::string name;
    std::function<void()> fn;
    double due;
    double period;  // 0: once
    bool cancelled = false;
};

struct TweenState {
    std::vector<std::shared_ptr<Tween>> live;
    std::vector<std::shared_ptr<Tween>> added;  // started in the next pass
};

struct ContextState {
    TreeState tree;
    std::list<Invocation> invokes;
    TweenState tweens;
    SequenceState sequences;
    std::optional<double> virtualClock;
    std::mt19937_64 generator{std::random_device{}()};
    // Set when the game runs from a seed: the secrets it makes then come from here (Crypto).
    std::optional<std::mt19937_64> secretStream;
    std::vector<std::function<void()>> resets;  // from the layers above
};

// The one context; its parts are reset in place, so a reference to one stays good.
ContextState& Current();

}  // namespace engine::detail
