#include "minigames/Content.h"

#include "platform/Assets.h"

namespace minigames {

std::optional<nlohmann::json> LoadContent(const std::string& path, std::string& error) {
    const auto text = engine::Assets::LoadText(path);
    if (!text) {
        error = "file not found";
        return std::nullopt;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return j;
}

bool ReadInt(const nlohmann::json& j, const char* field, long long lo, long long hi, int& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_number_integer()) {
        error = std::string("\"") + field + "\" is not a whole number";
        return false;
    }
    const long long v = it->get<long long>();
    if (v < lo || v > hi) {
        error = std::string("\"") + field + "\" is " + std::to_string(v) + ", outside " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace minigames
