#pragma once
// Hooks between the engine loop, the object tree and its schedulers; not part of the game's API.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::detail {

// The object tree's lifecycle, for GameObject and Component.
struct Tree {
    static void AddRoot(std::shared_ptr<GameObject> obj);
    static std::shared_ptr<GameObject> TakeRoot(GameObject* obj);
    static void ComponentAdded(Component* c);
    static void ActivationChanged(GameObject* obj, bool nowActive);
    static void ComponentEnabledChanged(Component* c);
    static void QueueDestroy(GameObject* obj);
    static void QueueDestroy(Component* c);
    static void MakePersistent(GameObject* obj);
    static void ForEachComponent(const std::function<void(Component*)>& fn);
    // The tree's shape changed: the kept list of active components is made again before its next use.
    static void StructureChanged();
    // The object was turned on; offAncestor is its nearest ancestor that is off, if any.
    static void TurnedOn(GameObject* obj, GameObject* offAncestor);
    static void CollectActive(GameObject* g, std::vector<Component*>& out, std::uint64_t list);
    static bool Listed(const GameObject* g);
    static bool CollectUnlisted(GameObject* g, std::vector<Component*>& out);
    // Adds to the kept list what it lacks of the objects turned on since; false when it is to be made again.
    static bool AddLacking();

    static void LcAwake(Component* c);
    static void LcEnable(Component* c);
    static void LcDisable(Component* c);
    static void LcStart(Component* c);
    static void LcDestroy(Component* c);
    static bool Eligible(const Component* c);
    static void FlushDestroyQueue();
    static void SwitchScene();
    static void DestroyTree(GameObject* g);
};

void CoroutinesAfterFixed();
void CoroutinesAfterUpdate();
void CoroutinesEndOfFrame();
void CoroutinesStopOwner(const void* owner);
void CoroutinesClear();

void InvokesRun();
void InvokesCancelOwner(const void* owner);
void InvokesClear();

void AudioReset();

void PhysicsStep(double dt);
void PhysicsClear();
void ServicesPump();

}  // namespace engine::detail
