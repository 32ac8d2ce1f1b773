// The data folder lock: flock on a descriptor of the folder, closed on exec so no helper keeps it.
#include "platform/desktop/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace desktop {

DataFolderLock::DataFolderLock(const std::string& folder) : folder_(folder) {
    // A folder that cannot be opened is not in use by anyone; the store reports what is wrong with it.
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int rc;
    while ((rc = flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0 && errno == EWOULDBLOCK) inUse_ = true;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);
}

std::string DataFolderLock::Refusal() const {
    return "another copy of the game is playing from the data folder " + folder_ +
           "; close it first, or give this one a folder of its own with --data-dir";
}

}  // namespace desktop
