#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCounts {
    int passed = 0;
    int failed = 0;
    ScriptCounts& operator+=(const ScriptCounts& o) {
        passed += o.passed;
        failed += o.failed;
        return *this;
    }
};

// Runs automation scripts on the headless engine in virtual time.
//
// A file is checked line by line before anything runs; a bad line fails there and
// the file does not run. Each file then runs on a fresh engine with its own
// temporary data directory (or options.dataDir, shared by every file), the clock
// virtual and the seed applied.
//
// Every command that can fail counts once: expect, until, tap, press, release,
// boot, load, dump SEL and screenshot; a bad line counts as a failure.
// Failure lines ("FILE:LINE: expected ..., found ...") go to `failures`; echo,
// dump and the closing "N passed, M failed" go to `out`.
//
// Choices where the language leaves room:
// - tap sends pointer down and up with no frame between them.
// - text reads the Text on the object, else the first one below it in tree order
//   (inactive ones included), and compares the raw text, rich-text tags and all.
// - a missing object fails every property, `active false` included.
// - `load` starts the game as `boot` does: before-boot commands after either are refused.
// - `until` takes any expectation of `expect`, not only object properties.
// - `#` starts a comment at the start of a line, or as a word of its own
//   ("wait 1 # settle"); "#FF0000FF" stays a word.
// - screenshot paths are relative to the current directory; missing folders are made.
// - `dump` with no selector prints {"scene": NAME, "children": [roots]}, the scene's
//   roots followed by the persistent ones.
// The language, for `script --help`: every command's forms, from the runner's own table.
std::string ScriptLanguage();

class ScriptRunner {
public:
    struct Options {
        std::string dataDir;  // empty: a fresh temporary directory per file
        std::optional<std::uint64_t> seed;
        double dt = 1.0 / 60.0;  // > 0
        bool render = false;
    };

    ScriptRunner(Options options, std::ostream& out, std::ostream& failures);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    ScriptCounts RunFile(const std::string& path);
    // name stands for the file in failure lines.
    ScriptCounts RunSource(const std::string& name, const std::string& source);
    // Runs the files in order and prints "N passed, M failed" last.
    ScriptCounts RunAll(const std::vector<std::string>& paths);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
