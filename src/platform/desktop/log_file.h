// The log file: every engine log line, information included, with the time, in pawlinko.log in the data
// folder. It stays bounded: when it passes its size limit (at start or while running) it is moved to
// pawlinko.log.1 (replacing the older one) and a fresh file starts, so at most two limits' worth is kept
// and the last run's lines survive a restart.
#pragma once

#include <cstdio>
#include <string>

#include "engine/log.h"

namespace desktop {

class LogFile : public engine::LogSink {
public:
    static constexpr const char* kFileName = "pawlinko.log";
    static constexpr long kDefaultLimitBytes = 512 * 1024;

    // Opens (appending) folder/pawlinko.log and installs itself as the log's sink until destroyed.
    explicit LogFile(const std::string& folder, long limitBytes = kDefaultLimitBytes);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False when the file could not be opened; error() says why (the game plays on without it).
    bool ok() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    void Write(engine::LogLevel level, const std::string& text) override;

private:
    bool Open();
    void Rotate();

    std::string path_;
    long limit_;
    long size_ = 0;
    std::FILE* file_ = nullptr;
    std::string error_;
    engine::LogSink* previous_ = nullptr;
    bool installed_ = false;
};

}  // namespace desktop
