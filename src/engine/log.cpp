// The engine log: level-tagged lines to stderr and the sink, and the nested captures tests read.
#include "engine/log.h"

#include <cstdio>

namespace engine {
namespace {
// Process-wide: the capture a test or the headless world reads the log from, the level from which lines
// are echoed to stderr, and the sink the front end writes the log file through.
LogCapture* g_capture = nullptr;
LogLevel g_echo = LogLevel::Warning;
// Borrowed: nothing here deletes a sink, so it has to outlive the time it is installed.
LogSink* g_sink = nullptr;
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }
void Log::SetEchoLevel(LogLevel level) { g_echo = level; }
LogLevel Log::echoLevel() { return g_echo; }

LogSink* Log::SetSink(LogSink* sink) {
    LogSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

void Log::Write(LogLevel level, const std::string& text) {
    if (g_capture) g_capture->lines_.push_back({level, text});
    if (g_sink) g_sink->Write(level, text);
    // Levels compare by number: with the echo at Warning (1), an Error (2) prints and an Info (0)
    // does not.
    if (static_cast<int>(level) >= static_cast<int>(g_echo)) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    }
}

LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }
// Captures must end in reverse order of their making. Were the outer one destroyed first, the end
// of the inner one would set g_capture back to a dead object.
LogCapture::~LogCapture() { g_capture = outer_; }

// Compares the whole text, so a fragment of a line does not match.
bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text == text) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level) ++n;
    return n;
}

}  // namespace engine
