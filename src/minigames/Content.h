#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "minigames/Rewards.h"
#include "platform/Math.h"

namespace minigames {

// A game's content file under assets/ ("minigames/knife_hit"), parsed. A file
// that is missing or not JSON gives nullopt and the reason in error; the caller
// logs it and the game does not play.
std::optional<nlohmann::json> LoadContent(const std::string& path, std::string& error);

// The error line of a refused content file: "<game>: <what> "<path>" refused (<why>); <consequence>".
void LogRefusedContent(const std::string& game, const std::string& what, const std::string& path,
                       const std::string& why, const std::string& consequence);

// The content at path parsed by parse (a game's ParseContent); nothing, with the
// refusal logged, when the file is missing or refused.
template <class Parse>
auto ReadContent(const std::string& path, Parse parse, const std::string& game, const std::string& consequence,
                 const std::string& what = "reward table") {
    std::string error;
    const auto doc = LoadContent(path, error);
    auto content = doc ? parse(*doc, error) : decltype(parse(*doc, error)){};
    if (!content) LogRefusedContent(game, what, path, error, consequence);
    return content;
}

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

// The value of a game's RewardEnum, None (0) to last, whose category the string v
// names (by the game's toCategory); nothing for any other value.
template <class E, class ToCategory>
std::optional<E> ReadCategory(const nlohmann::json& v, E last, ToCategory toCategory) {
    if (!v.is_string()) return std::nullopt;
    const auto c = CategoryFromName(v.get<std::string>());
    if (!c) return std::nullopt;
    for (int r = 0; r <= static_cast<int>(last); ++r)
        if (toCategory(static_cast<E>(r)) == *c) return static_cast<E>(r);
    return std::nullopt;
}

// Reads the list `field` of exactly `count` prize entries: each must be an object,
// and read(item, where, entry, error) fills its entry, where being "<label> <i>: ".
// False, with the reason, when the list or an entry is refused.
template <class Entry, class Read>
bool ReadEntries(const nlohmann::json& doc, const char* field, std::size_t count, const std::string& countError,
                 const std::string& label, std::vector<Entry>& out, std::string& error, Read read) {
    const auto list = doc.find(field);
    if (list == doc.end() || !list->is_array() || list->size() != count) {
        error = countError;
        return false;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& item = (*list)[i];
        const std::string where = label + " " + std::to_string(i) + ": ";
        if (!item.is_object()) {
            error = where + "must be an object";
            return false;
        }
        Entry e;
        if (!read(item, where, e, error)) return false;
        out.push_back(std::move(e));
    }
    return true;
}

// The one of values whose name (by nameOf) the string field holds; false when it holds none.
template <class Values, class NameOf, class E>
bool ReadNamed(const nlohmann::json& item, const char* field, const Values& values, NameOf nameOf, E& out) {
    const auto v = item.find(field);
    if (v == item.end() || !v->is_string()) return false;
    for (E e : values)
        if (*v == nameOf(e)) {
            out = e;
            return true;
        }
    return false;
}

}  // namespace minigames
