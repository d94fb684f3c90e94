/*
 * Loads a minigame's content file and reads its fields with strict checks, so a bad file is
 * refused with a reason instead of being played with made-up values. LoadContent yields the parsed
 * object, and a game's parser then calls the Read functions on it field by field. Each reports
 * failure by its return value; those that take an error string also put the reason there, which
 * ends up in the line LogRefusedContent writes.
 */
#include "minigames/Content.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace minigames {

std::optional<nlohmann::json> LoadContent(const std::string& path, std::string& error) {
    const auto text = engine::Assets::LoadText(path);
    if (!text) {
        error = "file not found";
        return std::nullopt;
    }
    // Text that does not parse becomes a null value, so it fails the object test below with the
    // same message as a valid file whose top level is a list.
    auto j = engine::ParseJson(*text).value_or(nlohmann::json());
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return j;
}

void LogRefusedContent(const std::string& game, const std::string& what, const std::string& path,
                       const std::string& why, const std::string& consequence) {
    engine::Log::Error(game + ": " + what + " \"" + path + "\" refused (" + why + "); " + consequence);
}

// The output is written only on success, so a caller's earlier value survives a refusal. ReadBool
// and ReadFloat keep the same rule.
bool ReadInt(const nlohmann::json& j, const char* field, long long lo, long long hi, int& out, std::string& error) {
    auto it = j.find(field);
    // A number written as 3.0 is stored as floating point and is refused, even though its value is
    // whole.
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
    // The range was tested in the wider type first; lo and hi must themselves fit an int for this
    // cast to keep the value.
    out = static_cast<int>(v);
    return true;
}

bool ReadBool(const nlohmann::json& j, const char* field, bool& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_boolean()) {
        error = std::string("\"") + field + "\" is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadFloat(const nlohmann::json& j, const char* field, float lo, float hi, float& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_number()) {
        error = std::string("\"") + field + "\" is not a number";
        return false;
    }
    const double v = it->get<double>();
    // Written as a negated "inside" test because every comparison with NaN is false: NaN is
    // refused here, while "v < lo || v > hi" would let it through.
    if (!(v >= lo && v <= hi)) {
        error = std::string("\"") + field + "\" is outside " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool IsPicture(const nlohmann::json& v) { return v.is_string() && !v.get<std::string>().empty(); }

bool ReadPictures(const nlohmann::json& j, const char* field, size_t count, std::vector<std::string>& out,
                  std::string& error) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_array() || it->size() != count) {
        error = std::string("\"") + field + "\" must list exactly " + std::to_string(count) + " pictures";
        return false;
    }
    // From here the old contents are gone: a bad entry in the middle leaves out holding the
    // pictures before it, so callers must not use it after false.
    out.clear();
    for (const auto& p : *it) {
        if (!IsPicture(p)) {
            error = std::string("\"") + field + "\" holds something that is not a picture";
            return false;
        }
        out.push_back(p.get<std::string>());
    }
    return true;
}

std::optional<engine::Color> ReadColour(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string s = v.get<std::string>();
    // The length is tested first, so s[0] exists when it is read.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    // strtoul alone would accept a sign or stop quietly at a bad character, so every digit is
    // checked. The cast to unsigned char is needed because isxdigit is undefined for negative
    // values.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    auto rgba = static_cast<std::uint32_t>(std::strtoul(s.c_str() + 1, nullptr, 16));
    // Six digits carry no alpha, so they move up one byte and get full opacity: "#FF8000" reads as
    // 0x00FF8000 and becomes 0xFF8000FF.
    if (s.size() == 7) rgba = (rgba << 8) | 0xFF;
    return engine::Color::FromHex(rgba);
}

}  // namespace minigames
