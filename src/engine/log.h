// The engine log: information, warning and error lines to stderr, and a capture that tests read.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);
    // Lines below this level are not echoed to stderr (they are still captured).
    static void SetEchoLevel(LogLevel level);
};

// While alive, every log line is also recorded here. Captures nest; the innermost records.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(LogLevel level, const std::string& text) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* outer_ = nullptr;
};

}  // namespace engine
