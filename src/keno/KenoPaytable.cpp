/*
 * Reads the paytable's JSON text into one entry per mark count and looks pays up in it. Parse
 * checks the outer shape, then each entry goes through ReadEntry, ReadList and ReadItem, which
 * return nothing on success or a message that Parse completes with the entry's index and marks.
 * The first fault ends the reading, so a half-filled table never reaches the caller. Lookups rely
 * on the entries standing in order of marks.
 */
#include "keno/KenoPaytable.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Json.h"

namespace {

using Json = nlohmann::json;

// Keeps empty items, so "3,,5" gives three items and ReadItem can refuse the middle one instead of
// the lists silently closing up.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

// Settlement finds a hit count by its decimal text, so only the plain form is
// accepted: digits, no sign, no spaces, no leading zero.
std::optional<std::string> ReadItem(const std::string& item, const char* field, std::int32_t& value) {
    const std::string quoted = "\"" + item + "\"";
    if (item.empty()) return std::string("\"") + field + "\" has an empty item";
    // The sign is set aside first so that "-5" is reported as negative, while "-x" is reported as
    // not a whole number.
    const bool negative = item[0] == '-';
    const std::string digits = negative ? item.substr(1) : item;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::string("\"") + field + "\" item " + quoted + " is not a whole number";
    if (negative) return std::string("\"") + field + "\" item " + quoted + " is negative";
    if (digits.size() > 1 && digits[0] == '0')
        return std::string("\"") + field + "\" item " + quoted + " has a leading zero";
    // The length test comes first because stoll throws on a number too long for it. It turns away
    // no valid pay, as kMaxPay itself has nine digits.
    if (digits.size() > 9 || std::stoll(digits) > KenoPaytable::kMaxPay)
        return std::string("\"") + field + "\" item " + quoted + " is too large (at most " +
               std::to_string(KenoPaytable::kMaxPay) + ")";
    value = static_cast<std::int32_t>(std::stoll(digits));
    return std::nullopt;
}

std::optional<std::string> ReadList(const Json& entry, const char* field, std::vector<std::int32_t>& out) {
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_string()) return std::string("\"") + field + "\" is missing or not a string";
    for (const std::string& item : SplitAtCommas(it->get<std::string>())) {
        std::int32_t value = 0;
        if (auto why = ReadItem(item, field, value)) return why;
        out.push_back(value);
    }
    return std::nullopt;
}

std::optional<std::string> ReadEntry(const Json& json, int marks, KenoPaytable::Entry& entry) {
    if (!json.is_object()) return std::string("is not an object with \"hits\" and \"win\"");
    if (auto why = ReadList(json, "hits", entry.hits)) return why;
    if (auto why = ReadList(json, "win", entry.wins)) return why;
    // The lists are paired by position: settlement finds a hit count in one and uses its index in
    // the other, so a shorter "win" list would be read past its end.
    if (entry.hits.size() != entry.wins.size())
        return "\"hits\" has " + std::to_string(entry.hits.size()) + " items but \"win\" has " +
               std::to_string(entry.wins.size());
    for (const std::int32_t h : entry.hits)
        if (h < 1 || h > marks) return "hit count " + std::to_string(h) + " is outside 1 to " + std::to_string(marks);
    return std::nullopt;
}

KenoPaytableLoad Refuse(std::string why) { return {std::nullopt, "paytable refused: " + why}; }

}  // namespace

KenoPaytableLoad KenoPaytable::Parse(std::string_view text) {
    std::string error;
    auto parsed = engine::ParseJson(text, &error);
    if (!parsed) return Refuse("not JSON (" + error + ")");
    const Json root = std::move(*parsed);
    if (!root.is_object() || !root.contains("data") || !root["data"].is_array())
        return Refuse("no \"data\" array at the top level");
    const Json& data = root["data"];
    // An entry's position alone says which mark count it serves, from index 0 for 2 marks to index
    // 8 for 10, so the count has to be exact.
    if (data.size() != static_cast<std::size_t>(kEntryCount))
        return Refuse("\"data\" has " + std::to_string(data.size()) + " entries, " + std::to_string(kEntryCount) +
                      " are needed (2 to 10 marks)");

    KenoPaytable table;
    table.entries_.resize(kEntryCount);
    for (int i = 0; i < kEntryCount; ++i) {
        const int marks = i + kMinMarks;
        if (auto why = ReadEntry(data[static_cast<std::size_t>(i)], marks, table.entries_[static_cast<std::size_t>(i)]))
            return Refuse("entry " + std::to_string(i) + " (" + std::to_string(marks) + " marks): " + *why);
    }
    return {std::move(table), {}};
}

KenoPaytableLoad KenoPaytable::ParseFile(const std::string& path) {
    std::error_code ec;
    // Opening a directory as a stream can succeed on some platforms and fail only on reading,
    // which would be reported as bad JSON. With the error code the check does not throw, and a
    // path it cannot examine goes on to the open below.
    if (std::filesystem::is_directory(path, ec)) return {std::nullopt, "paytable refused: " + path + " is a directory"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "paytable refused: cannot read " + path};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

int KenoPaytable::GetReqdIndexForSelectedCount(int count) {
    // Gives a valid index for every int: 7 marks give 5, while 2, 0 and 11 all give 0.
    return count >= 3 && count <= kMaxMarks ? count - kMinMarks : 0;
}

std::optional<std::int32_t> KenoPaytable::Pay(int marks, int hits) const {
    // Tested before ForMarks, which would otherwise answer for 1 or 11 marks with the two-mark
    // entry.
    if (marks < kMinMarks || marks > kMaxMarks) return std::nullopt;
    const Entry& e = ForMarks(marks);
    for (std::size_t i = 0; i < e.hits.size(); ++i)
        if (e.hits[i] == hits) return e.wins[i];
    return std::nullopt;
}
