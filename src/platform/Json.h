#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one way the game reads JSON (content, configuration, stored records). Every failure of the parser,
// bad syntax or a number beyond what a double holds alike, is an empty result with the parser's reason in
// error; nothing is thrown.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace engine
