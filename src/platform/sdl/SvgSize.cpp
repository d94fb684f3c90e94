/*
 * Reads and rewrites the size in an SVG's root tag by scanning its text, without an XML parser.
 * RootTag narrows the source to the root's opening tag, Attribute finds a quoted value in it, and
 * Numbers turns that value into finite doubles. DeclaredSvgSize and SvgBand both take this path
 * and give nullopt when they cannot use what they find. The views handed along point into the
 * caller's text, which SvgBand relies on to turn them back into offsets.
 */
#include "platform/sdl/SvgSize.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::sdl {

namespace {

// The value of attribute `name` in the tag text, or nullopt.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A match counts only after whitespace and before '=', so "width" is not taken from
        // "stroke-width"; the search moves on instead.
        const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (!startsWord || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// Numbers separated by spaces or commas; false when anything else is there.
bool Numbers(std::string_view text, double* out, int count, bool allowPx) {
    // strtod needs a terminated string, which a view does not promise, hence the copy.
    std::string s(text);
    const char* p = s.c_str();
    for (int k = 0; k < count; ++k) {
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        char* end = nullptr;
        out[k] = std::strtod(p, &end);
        if (end == p || !std::isfinite(out[k])) return false;
        p = end;
        if (allowPx && p[0] == 'p' && p[1] == 'x') p += 2;
    }
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // Leftover text fails the whole value: "100%" stops at '%', so a relative width is not read as
    // 100.
    return *p == '\0';
}

// The root element's text, from "<svg" up to its '>'.
std::optional<std::string_view> RootTag(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    return svg.substr(open, close - open);
}

std::string Number(double v) {
    char text[32];
    // 17 significant digits bring a double back unchanged, and 512 still prints as "512".
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

std::optional<SvgSize> DeclaredSvgSize(std::string_view svg) {
    const auto root = RootTag(svg);
    if (!root) return std::nullopt;
    const std::string_view tag = *root;
    double w = 0, h = 0;
    const auto width = Attribute(tag, "width"), height = Attribute(tag, "height");
    if (width && height && Numbers(*width, &w, 1, true) && Numbers(*height, &h, 1, true) && w > 0 && h > 0)
        return SvgSize{w, h};
    // A width of "100%" with a view box of "0 0 24 16" ends here as 24 x 16.
    if (const auto box = Attribute(tag, "viewBox")) {
        double v[4];
        if (Numbers(*box, v, 4, false) && v[2] > 0 && v[3] > 0) return SvgSize{v[2], v[3]};
    }
    return std::nullopt;
}

std::optional<std::string> SvgBand(std::string_view svg, double top, double height) {
    const auto root = RootTag(svg);
    // Written as negations so that NaN is turned away too.
    if (!root || !(height > 0) || !(top >= 0)) return std::nullopt;
    const std::string_view tag = *root;
    const auto width = Attribute(tag, "width"), tall = Attribute(tag, "height"), box = Attribute(tag, "viewBox");
    double w = 0, h = 0, v[4];
    if (!width || !tall || !box || !Numbers(*width, &w, 1, true) || !Numbers(*tall, &h, 1, true) ||
        !Numbers(*box, v, 4, false) || v[0] != 0 || v[1] != 0 || v[2] != w || v[3] != h)
        return std::nullopt;
    // Replaced from the last to the first, so the earlier offsets hold.
    struct Edit {
        std::size_t at, size;
        std::string text;
    };
    // Works only because `tag` and the attribute values are views into `svg`; a copied string
    // would make these differences meaningless.
    const std::size_t base = static_cast<std::size_t>(tag.data() - svg.data());
    // For a 512 x 512 root, top 100 and height 50 give a height of "50" and a view box of "0 100
    // 512 50"; the width stays, and so does the scale.
    Edit edits[2] = {{base + static_cast<std::size_t>(tall->data() - tag.data()), tall->size(), Number(height)},
                     {base + static_cast<std::size_t>(box->data() - tag.data()), box->size(),
                      "0 " + Number(top) + " " + Number(w) + " " + Number(height)}};
    if (edits[0].at < edits[1].at) std::swap(edits[0], edits[1]);
    std::string out(svg);
    for (const Edit& e : edits) out.replace(e.at, e.size, e.text);
    return out;
}

}  // namespace engine::sdl
