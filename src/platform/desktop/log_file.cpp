#include "platform/desktop/log_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/desktop/regular_file.h"

namespace desktop {

LogFile::LogFile(const std::string& folder, long limitBytes)
    : path_(folder + "/" + kFileName), limit_(limitBytes > 0 ? limitBytes : kDefaultLimitBytes) {
    if (Open() && size_ >= limit_) Rotate();
    if (file_) {
        previous_ = engine::Log::SetSink(this);
        installed_ = true;
    }
}

LogFile::~LogFile() {
    if (installed_) engine::Log::SetSink(previous_);
    if (file_) std::fclose(file_);
}

bool LogFile::Open() {
    std::string why;
    file_ = OpenRegularStream(path_, "a", why);
    if (!file_) {
        error_ = "cannot write the log file " + path_ + ": it " + why;
        return false;
    }
    std::fseek(file_, 0, SEEK_END);
    size_ = std::ftell(file_);
    if (size_ < 0) size_ = 0;
    return true;
}

void LogFile::Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    const std::string older = path_ + ".1";
    std::rename(path_.c_str(), older.c_str());
    // A file that cannot be moved aside is started afresh instead: the bound holds either way.
    std::string why;
    if (FILE* fresh = OpenRegularStream(path_, "w", why)) std::fclose(fresh);
    Open();
}

void LogFile::Write(engine::LogLevel level, const std::string& text) {
    if (!file_) return;
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    const std::string line = std::string(stamp) + " [" + engine::Log::LevelName(level) + "] " + text + "\n";
    // The file is moved aside before the line that would take it past its limit, so the newest line is
    // always in the current file.
    if (size_ > 0 && size_ + static_cast<long>(line.size()) > limit_) Rotate();
    if (!file_) return;
    if (std::fputs(line.c_str(), file_) >= 0) size_ += static_cast<long>(line.size());
    std::fflush(file_);  // a crash keeps every line before it
}

}  // namespace desktop
