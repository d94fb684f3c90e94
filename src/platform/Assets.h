#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Assets by path under the assets folders ("Sounds/tap", "Paytable/jokerpoker_pt",
// the text "paytable"). A missing asset is an empty result, never a crash.
class Assets {
public:
    // Text resource: "paytable" finds paytable.json or paytable.txt.
    static std::optional<std::string> LoadText(const std::string& path);
    // File of a sprite, sound or other asset; the extension is found when omitted. Empty when missing.
    static std::string Resolve(const std::string& path);
    static bool Exists(const std::string& path) { return !Resolve(path).empty(); }
    // Search folders, first match wins; tests put their own in front.
    static void AddSearchPath(const std::string& dir, bool front = true);
    static void ResetSearchPaths();
    static std::vector<std::string> SearchPaths();
};

}  // namespace engine
