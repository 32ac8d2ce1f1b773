// The screenshot's temporary file and its rename into place.
#include "app/screenshot_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace app {
namespace {
// Worded to follow "is" in the refusal message. Regular files are accepted before this is asked.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}
}  // namespace

// The name is set only between a successful Prepare and a successful Place, so every failure in
// between ends with the file removed here.
ScreenshotFile::~ScreenshotFile() {
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

std::string ScreenshotFile::TargetProblem(const std::string& target) {
    struct stat st;
    // lstat looks at the name itself, so a link is refused even when it points to a regular file.
    if (lstat(target.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) return "";
        return "--screenshot " + target + " is " + KindOf(st.st_mode) +
               "; only a regular file is replaced by the picture";
    }
    // ENOENT alone can mean a free name; any other error, such as denied access, is reported.
    if (errno != ENOENT) return "--screenshot " + target + " cannot be looked at: " + std::strerror(errno);
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // A bare "shot.png" has an empty parent path, which stands for the current folder.
    if (folder.empty()) folder = ".";
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "--screenshot " + target + " cannot be written: the folder " + folder.string() + " does not exist";
    return "";
}

std::string ScreenshotFile::Prepare() {
    if (std::string problem = TargetProblem(target_); !problem.empty()) return problem;
    const std::filesystem::path path(target_);
    std::filesystem::path folder = path.parent_path();
    // "out/shot.png" gives "out/.shot.png.XXXXXX". Staying in the target's folder keeps the later
    // rename within one file system, where it replaces the target in one step.
    std::string pattern = (folder.empty() ? std::string(".") : folder.string()) + "/." + path.filename().string() +
                          ".XXXXXX";
    // mkstemp creates the file and writes the chosen name into pattern. The descriptor is closed
    // because the picture is written by name.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return "--screenshot " + target_ + ": cannot make a file beside it: " + std::strerror(errno);
    close(fd);
    temporary_ = pattern;
    return "";
}

std::string ScreenshotFile::Place() {
    struct stat st;
    // mkstemp left the file empty, so a size of zero means no picture reached it.
    if (temporary_.empty() || stat(temporary_.c_str(), &st) != 0 || st.st_size == 0)
        return "the screenshot " + target_ + " was not written";
    // The target may have changed during the run: check it again just before the rename.
    if (std::string problem = TargetProblem(target_); !problem.empty()) return problem;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return "the screenshot could not be moved to " + target_ + ": " + std::strerror(errno);
    // The file now bears the target's name; forgetting the old one leaves the destructor nothing
    // to remove.
    temporary_.clear();
    return "";
}

}  // namespace app
