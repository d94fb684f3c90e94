/*
 * Turns label markup into runs of one style in a single left-to-right scan. Plain characters
 * gather in a pending string, and a recognised tag first flushes it under the style in force, then
 * changes one of four stacks whose tops together make up that style. The two value parsers answer
 * nullopt for malformed input, and the scan then keeps the current value.
 */
#include "platform/sdl/RichText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace engine::sdl {
namespace {

std::optional<Color> ParseHexColor(std::string v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    std::uint32_t x = 0;
    // Parsing must reach the end of the string, so #12345g is refused rather than read as 12345.
    auto [p, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), x, 16);
    if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
    // Six digits get full alpha: #102030 becomes 0x102030ff.
    if (v.size() == 7) x = (x << 8) | 0xff;
    return Color::FromHex(x);
}

std::optional<float> ParseSize(const std::string& v) {
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || n < 1) return std::nullopt;
    // 900 is held to 500, while 0, -4 and 12px were refused above.
    return static_cast<float>(std::min(n, 500));
}

}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, const RunStyle& base, bool rich) {
    std::vector<TextRun> runs;
    if (!rich) {
        if (!text.empty()) runs.push_back({text, base});
        return runs;
    }
    // One stack per tag kind: a closing tag pops only its own kind.
    std::vector<bool> bolds{base.bold}, italics{base.italic};
    std::vector<Color> colors{base.color};
    std::vector<float> sizes{base.size};
    auto current = [&] { return RunStyle{bolds.back(), italics.back(), colors.back(), sizes.back()}; };
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        RunStyle s = current();
        // Equal neighbours merge: a<b></b>c gives the single run ac.
        if (!runs.empty() && runs.back().style == s)
            runs.back().text += pending;
        else
            runs.push_back({pending, s});
        pending.clear();
    };
    auto pop = [](auto& stack) {
        // The base entry stays, so a stray closing tag changes nothing and back() is always valid.
        if (stack.size() > 1) stack.pop_back();
    };

    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            pending += text[i];
            continue;
        }
        const size_t close = text.find('>', i);
        if (close == std::string::npos) {
            pending += text[i];
            continue;
        }
        const std::string tag = text.substr(i + 1, close - i - 1);
        const bool closing = !tag.empty() && tag[0] == '/';
        const std::string bare = closing ? tag.substr(1) : tag;
        const bool isColor = bare.rfind("color", 0) == 0, isSize = bare.rfind("size", 0) == 0;
        if (bare != "b" && bare != "i" && !isColor && !isSize) {
            // Only the bracket is taken as text, so a tag further on is still found: <x<b> yields
            // <x and then turns bold on.
            pending += text[i];
            continue;
        }
        flush();
        i = close;
        if (bare == "b") {
            if (closing)
                pop(bolds);
            else
                bolds.push_back(true);
        } else if (bare == "i") {
            if (closing)
                pop(italics);
            else
                italics.push_back(true);
        } else if (closing) {
            if (isColor)
                pop(colors);
            else
                pop(sizes);
        } else {
            const size_t eq = bare.find('=');
            const std::string value = eq == std::string::npos ? "" : bare.substr(eq + 1);
            // A bad value pushes the current one again, so that its closing tag has an entry of
            // its own to pop.
            if (isColor)
                colors.push_back(ParseHexColor(value).value_or(colors.back()));
            else
                sizes.push_back(ParseSize(value).value_or(sizes.back()));
        }
    }
    flush();
    return runs;
}

}  // namespace engine::sdl
