/*
 * Turns an asset name into a file path by trying each search folder with each known extension, and
 * reads text files found that way. The folder list is one static shared by lookups and by the
 * calls that change it.
 */
#include "platform/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
namespace fs = std::filesystem;

std::vector<std::string>& Paths() {
    static std::vector<std::string> p = {AMBER_ASSETS_DIR, AMBER_GENERATED_ASSETS_DIR};
    return p;
}

// The empty extension comes first so a name given in full matches as it stands. Folders outrank
// extensions: a .txt in the first folder beats a .json in the second.
const char* const kExtensions[] = {"", ".json", ".txt", ".svg", ".png", ".wav", ".ogg"};

// Asset names come from content files as well as code: keep them inside the folders.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b" passes.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}
}  // namespace

std::string Assets::Resolve(const std::string& path) {
    if (!SafeRelative(path)) return {};
    for (const auto& dir : Paths())
        for (const char* ext : kExtensions) {
            fs::path p = fs::path(dir) / (path + ext);
            std::error_code ec;
            // The error_code form reports a file system error as a miss instead of throwing, and a
            // folder of that name does not count.
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    return {};
}

std::optional<std::string> Assets::LoadText(const std::string& path) {
    const std::string file = Resolve(path);
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Assets::AddSearchPath(const std::string& dir, bool front) {
    if (front)
        Paths().insert(Paths().begin(), dir);
    else
        Paths().push_back(dir);
}

void Assets::ResetSearchPaths() { Paths() = {AMBER_ASSETS_DIR, AMBER_GENERATED_ASSETS_DIR}; }
std::vector<std::string> Assets::SearchPaths() { return Paths(); }

}  // namespace engine
