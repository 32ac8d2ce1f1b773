// Non-blocking opens checked on the descriptor itself, so nothing can be swapped in between the check
// and the use.
#include "platform/desktop/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {

const char* FileKindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

int OpenRegularFile(const std::string& path, int flags, std::string& why, mode_t mode) {
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        const int error = errno;
        struct stat st;
        // ENXIO: a FIFO opened for writing that nobody reads; EISDIR: a folder opened for writing.
        if ((error == ENXIO || error == EISDIR) && stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            why = std::string("is ") + FileKindName(st.st_mode) + ", not a regular file";
        else
            why = std::string("cannot be opened: ") + std::strerror(error);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = std::string("is ") + FileKindName(st.st_mode) + ", not a regular file";
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::FILE* OpenRegularStream(const std::string& path, const char* mode, std::string& why) {
    int flags = O_RDONLY;
    if (mode[0] == 'a') flags = O_WRONLY | O_CREAT | O_APPEND;
    if (mode[0] == 'w') flags = O_WRONLY | O_CREAT;  // cut to nothing only once known to be a file
    const int fd = OpenRegularFile(path, flags, why);
    if (fd < 0) return nullptr;
    if (mode[0] == 'w' && ftruncate(fd, 0) != 0) {
        why = std::string("cannot be written: ") + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, mode);
    if (!stream) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        close(fd);
    }
    return stream;
}

}  // namespace desktop
