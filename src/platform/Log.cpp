/*
 * Sends each line to the capture list, to standard error through spdlog, or to both. Capturing and
 * quiet are separate switches, so a quiet log can still be captured. One mutex guards the list and
 * the changes to both switches.
 */
#include "platform/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace engine {
namespace {
std::mutex gMutex;
// Written under the mutex; atomic so Listening() can read them without it.
std::atomic<bool> gCapturing = false;
std::atomic<bool> gQuiet = false;
std::vector<LogLine> gLines;

spdlog::logger& Logger() {
    // The static is initialised once even when threads race, which matters because spdlog throws
    // if a logger name is registered twice.
    static auto logger = [] {
        auto l = spdlog::stderr_color_mt("amberdraw");
        l->set_pattern("[%l] %v");
        return l;
    }();
    return *logger;
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    // Copied under the lock so that the slower printing happens outside it.
    bool quiet;
    {
        std::lock_guard lock(gMutex);
        if (gCapturing) gLines.push_back({level, text});
        quiet = gQuiet;
    }
    if (quiet) return;
    switch (level) {
        case LogLevel::Info: Logger().info(text); break;
        case LogLevel::Warning: Logger().warn(text); break;
        case LogLevel::Error: Logger().error(text); break;
    }
}

void Log::StartCapture() {
    std::lock_guard lock(gMutex);
    gCapturing = true;
    gLines.clear();
}

// The captured lines stay readable until the next StartCapture.
void Log::StopCapture() {
    std::lock_guard lock(gMutex);
    gCapturing = false;
}

std::vector<LogLine> Log::Captured() {
    std::lock_guard lock(gMutex);
    return gLines;
}

// Matches a whole line, not a part of one.
bool Log::Contains(const std::string& text) {
    std::lock_guard lock(gMutex);
    for (const auto& l : gLines)
        if (l.text == text) return true;
    return false;
}

// Relaxed reads may lag a moment behind a switch, which is enough for a hint.
bool Log::Listening() { return gCapturing.load(std::memory_order_relaxed) || !gQuiet.load(std::memory_order_relaxed); }

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(gMutex);
    gQuiet = quiet;
}

}  // namespace engine
