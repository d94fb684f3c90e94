#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The diagnostic log: plain lines to standard error. Tests and the automation
// runner turn on the capture and assert on the exact texts the game writes.
class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    static void StartCapture();  // clears what was captured before
    static void StopCapture();
    static std::vector<LogLine> Captured();
    static bool Contains(const std::string& text);
    static void SetQuiet(bool quiet);  // keeps standard error clean in tests
    // False while lines go nowhere (quiet and not captured): a hot loop may then
    // skip building lines no one reads.
    static bool Listening();
};

}  // namespace engine
