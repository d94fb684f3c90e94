#pragma once
// Broken content files for a game's parser: a good file with one piece replaced,
// and each case refused with its reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace amber_test {

struct RefusedContent {
    std::string text, reason;
};

// text with its first `from` replaced by `to`; a `from` it lacks fails the test.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// parse(json, error) refuses each case's text with an error that names its reason.
template <class Parse>
void ExpectRefused(Parse parse, const std::vector<RefusedContent>& cases) {
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(nlohmann::json::parse(c.text, nullptr, false), error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace amber_test
