#pragma once
// Hooks between the engine loop and its schedulers; not part of the game's API.
namespace engine::detail {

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
