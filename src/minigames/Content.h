#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace minigames {

// A game's content file under assets/ ("minigames/knife_hit"), parsed. A file
// that is missing or not JSON gives nullopt and the reason in error; the caller
// logs it and the game does not play.
std::optional<nlohmann::json> LoadContent(const std::string& path, std::string& error);

// Reads a whole number field; false (and the reason) when it is absent, not an
// integer, or outside [lo, hi].
bool ReadInt(const nlohmann::json& j, const char* field, long long lo, long long hi, int& out, std::string& error);

bool ReadBool(const nlohmann::json& j, const char* field, bool& out, std::string& error);
bool ReadFloat(const nlohmann::json& j, const char* field, float lo, float hi, float& out, std::string& error);
// A list of exactly `count` picture paths.
bool ReadPictures(const nlohmann::json& j, const char* field, size_t count, std::vector<std::string>& out,
                  std::string& error);
// "#RRGGBB" or "#RRGGBBAA"; nullopt otherwise.
std::optional<engine::Color> ReadColour(const nlohmann::json& v);
bool IsPicture(const nlohmann::json& v);

}  // namespace minigames
