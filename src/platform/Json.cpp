/*
 * Turns the exceptions of the nlohmann parser into an empty result, with a reason if the caller
 * passed a string.
 */
#include "platform/Json.h"

#include <exception>

namespace engine {

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    } catch (...) {
        if (error) *error = "unreadable";
    }
    return std::nullopt;
}

}  // namespace engine
