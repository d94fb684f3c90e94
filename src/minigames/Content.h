#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace minigames {

// A game's content file under assets/ ("minigames/knife_hit"), parsed. A file
// that is missing or not JSON gives nullopt and the reason in error; the caller
// logs it and the game does not play.
std::optional<nlohmann::json> LoadContent(const std::string& path, std::string& error);

// Reads a whole number field; false (and the reason) when it is absent, not an
// integer, or outside [lo, hi].
bool ReadInt(const nlohmann::json& j, const char* field, long long lo, long long hi, int& out, std::string& error);

}  // namespace minigames
