// The data folder lock: flock on the lock file (and on the folder, for older copies), each descriptor
// closed on exec so no helper keeps it.
#include "platform/desktop/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {
namespace {
// 0 when locked; otherwise the errno of the refusal (EWOULDBLOCK: someone else holds it).
int TryLock(int fd) {
    int rc;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return rc == 0 ? 0 : errno;
}
}  // namespace

DataFolderLock::DataFolderLock(const std::string& folder) : folder_(folder) {
    const std::string path = folder + "/" + kFileName;
    // Never blocks, never follows a link: a FIFO or a link planted here is refused, not waited on.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    fileFd_ = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A folder that takes no new file may still hold the lock file of an earlier run.
    if (fileFd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fileFd_ = open(path.c_str(), O_RDONLY | flags);
    struct stat st;
    if (fileFd_ < 0 && (errno == EISDIR || errno == ELOOP)) {
        problem_ = "the lock file " + path + " is not a regular file";
    } else if (fileFd_ < 0) {
        problem_ = "the lock file " + path + " cannot be made: " + std::strerror(errno);
    } else if (fstat(fileFd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem_ = "the lock file " + path + " is not a regular file";
    } else if (const int error = TryLock(fileFd_); error == EWOULDBLOCK) {
        inUse_ = true;
    } else if (error != 0) {
        problem_ = "the lock file " + path + " cannot be locked: " + std::strerror(error);
    } else {
        held_ = true;
    }
    // A folder that cannot be opened cannot be locked by an older copy either.
    folderFd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ >= 0) {
        const int error = TryLock(folderFd_);
        if (error == EWOULDBLOCK) inUse_ = true;
        if (error == 0 && !inUse_) held_ = true;
    }
    if (inUse_) held_ = false;
}

DataFolderLock::~DataFolderLock() {
    for (int fd : {fileFd_, folderFd_})
        if (fd >= 0) close(fd);
}

std::string DataFolderLock::Refusal() const {
    return "another copy of the game is playing from the data folder " + folder_ +
           "; close it first, or give this one a folder of its own with --data-dir";
}

}  // namespace desktop
