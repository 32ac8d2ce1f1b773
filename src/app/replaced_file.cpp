// The output file's temporary twin and its rename into place.
#include "app/replaced_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace app {
namespace {
// Expects the mode from lstat; stat would follow a link and never report one.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}
}  // namespace

// After a successful Place temporary_ is empty and nothing is removed; on any other way out the
// unfinished file goes.
ReplacedFile::~ReplacedFile() {
    CloseDescriptor();
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

void ReplacedFile::CloseDescriptor() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::string ReplacedFile::TargetProblem(const std::string& option, const std::string& target) {
    if (target.empty()) return option + " needs a file name, not an empty text";
    struct stat st;
    // lstat looks at the name itself, so a link to a regular file is still refused as a link.
    if (lstat(target.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) return "";
        return option + " " + target + " is " + KindOf(st.st_mode) + "; only a regular file is replaced";
    }
    // Only ENOENT means that the name is free; other errors leave it unknown and are refused.
    if (errno != ENOENT) return option + " " + target + " cannot be looked at: " + std::strerror(errno);
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // A bare file name has no parent path and means the current folder.
    if (folder.empty()) folder = ".";
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return option + " " + target + " cannot be written: the folder " + folder.string() + " does not exist";
    return "";
}

std::string ReplacedFile::Prepare() {
    if (std::string problem = TargetProblem(option_, target_); !problem.empty()) return problem;
    const std::filesystem::path path(target_);
    std::filesystem::path folder = path.parent_path();
    // mkstemp opens with O_CREAT | O_EXCL: a link or anything else already there is never followed.
    std::string pattern = (folder.empty() ? std::string(".") : folder.string()) + "/." + path.filename().string() +
                          ".XXXXXX";
    // mkstemp writes the chosen name over the X's in pattern, which is why temporary_ is taken
    // from it afterwards, and only on success.
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0) return option_ + " " + target_ + ": cannot make a file beside it: " + std::strerror(errno);
    temporary_ = pattern;
    return "";
}

bool ReplacedFile::Write(const std::string& bytes) {
    if (fd_ < 0) return false;
    size_t done = 0;
    // write may take only part of the bytes, so the loop goes on from done; a call interrupted by
    // a signal is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string ReplacedFile::Place() {
    CloseDescriptor();
    struct stat st;
    // Prepare leaves an empty file, so size 0 means that no writer has filled it. Looking it up by
    // name covers writers that used the path as well as Write.
    if (temporary_.empty() || stat(temporary_.c_str(), &st) != 0 || st.st_size == 0)
        return "the file for " + option_ + " " + target_ + " was not written";
    // The target may have changed since the start: check it again just before the rename.
    if (std::string problem = TargetProblem(option_, target_); !problem.empty()) return problem;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return "the file for " + option_ + " could not be moved to " + target_ + ": " + std::strerror(errno);
    // Clearing the name keeps the destructor from unlinking, and makes a second Place report that
    // nothing was written.
    temporary_.clear();
    return "";
}

}  // namespace app
