// The engine log: warning and error lines to stderr (information too when asked), every line to the
// installed sink (the desktop's log file), and a capture that tests read.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Where every line goes besides the console, whatever the echo level: a platform's log file.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, const std::string& text) = 0;
};

class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);
    // Lines below this level are not echoed to stderr (they are still captured and sunk). Warning by
    // default: the console shows what needs attention, the log file the whole story.
    static void SetEchoLevel(LogLevel level);
    static LogLevel echoLevel();
    // Installs the sink (none: nullptr) and returns the one it replaces.
    static LogSink* SetSink(LogSink* sink);
    static const char* LevelName(LogLevel level);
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
