#pragma once
#include <string>

#include "platform/GameObject.h"

namespace engine::sdl {

// The active object of that name that a press at its centre would reach
// (nothing covers it), with that centre; nullptr when there is none. The
// keyboard's shortcuts press controls through it, as a finger would.
GameObject* ReachableByName(const std::string& name, Vec2& centre);

}  // namespace engine::sdl
