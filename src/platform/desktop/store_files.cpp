// What stands at the store's names, and where a damaged copy goes.
#include "platform/desktop/store_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ctime>

namespace desktop::store_files {

namespace {
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}
}  // namespace

// lstat looks at the name itself, so a link to nothing still counts as existing.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsRegular(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Follows links, unlike the two checks above. A missing file gives -1 and an empty one 0, so
// callers test for <= 0 to cover both.
long long SizeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The stem must be free with each journal suffix too, since a rename would replace a file already
// there. A second call within the same second finds the first name taken and gets "-2".
std::string AsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + Timestamp();
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (!Exists(candidate) && !Exists(candidate + "-wal") && !Exists(candidate + "-shm") &&
            !Exists(candidate + "-journal"))
            return candidate;
    }
}

std::string FileUri(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned, so bytes above 127 stay valid for isalnum and as indexes into hex. A '?' (0x3F)
    // becomes %3F and cannot start the query part.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

bool SyncPath(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

}  // namespace desktop::store_files
