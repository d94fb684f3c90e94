#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

// The rich-text subset of labels: <b>, <i>, <color=#RRGGBB[AA]>, <size=N> and
// their closing tags. No SDL here.
namespace engine::sdl {

struct RunStyle {
    bool bold = false;
    bool italic = false;
    Color color;      // alpha is the run's own; the label's alpha applies on top
    float size = 36;  // canvas units
    bool operator==(const RunStyle&) const = default;
};

struct TextRun {
    std::string text;
    RunStyle style;
};

// Splits text into runs of one style. With rich off the text is one run. The
// tags the engine's PlainText strips are consumed even when their value is
// malformed (the style then stays as it was), so what is drawn matches the
// plain text; anything else in angle brackets is drawn as written.
std::vector<TextRun> ParseRichText(const std::string& text, const RunStyle& base, bool rich);

}  // namespace engine::sdl
