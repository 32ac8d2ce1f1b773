// Helpers for tests of the preference store on real files: reading and writing raw bytes, running SQL
// as another program would, listing what a store left in its folder, and mounts that make a folder full
// or read-only (as root; a test that cannot make one skips and says why), and runs as an unprivileged user.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace store_fixture {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
inline void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The names in a folder with each regular file's bytes, to see that nothing was added, removed or changed.
inline std::vector<std::string> Snapshot(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string line = entry.path().filename().string();
        if (entry.symlink_status().type() == fs::file_type::regular) {
            const std::string bytes = ReadFile(entry.path());
            line += ": " + std::to_string(bytes.size()) + " bytes, hash " +
                    std::to_string(std::hash<std::string>{}(bytes));
        } else
            line += " (not a file)";
        out.insert(line);
    }
    return {out.begin(), out.end()};
}

inline std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos)
            out.push_back(entry.path());
    }
    return out;
}

// Runs code as the unprivileged user in a child process (as root every file can be read
// and written) and hands back its report; empty when this machine cannot become that user.
inline std::string ReportAsNobody(const std::function<std::string()>& run) {
    const uid_t nobody = 65534;
    if (getuid() != 0 && getuid() != nobody) return "";
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t child = fork();
    if (child < 0) return "";
    if (child == 0) {
        close(fds[0]);
        if (getuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
        const std::string report = run();
        if (write(fds[1], report.data(), report.size()) < 0) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 3) return "";
    return WEXITSTATUS(status) == 0 ? report : "the child failed: " + report;
}

// A mount over a folder for one test, undone when the test is over. ok() is false (and why() says why)
// when this process may not mount.
class ScopedMount {
public:
    // A tmpfs of the given size in bytes over dir.
    static ScopedMount Tmpfs(const fs::path& dir, long bytes) {
        ScopedMount m(dir);
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0)
            m.mounted_ = true;
        else
            m.why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        return m;
    }
    // dir, bound onto itself and made read-only.
    static ScopedMount ReadOnly(const fs::path& dir) {
        ScopedMount m(dir);
        if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m.why_ = std::string("cannot bind-mount a folder here: ") + std::strerror(errno);
            return m;
        }
        m.mounted_ = true;
        if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            m.why_ = std::string("cannot make a bind mount read-only here: ") + std::strerror(errno);
        return m;
    }
    ScopedMount(ScopedMount&& other) noexcept : dir_(other.dir_), mounted_(other.mounted_), why_(other.why_) {
        other.mounted_ = false;
    }
    ScopedMount& operator=(ScopedMount&&) = delete;
    ~ScopedMount() { Undo(); }
    void Undo() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
        mounted_ = false;
    }
    bool ok() const { return mounted_ && why_.empty(); }
    const std::string& why() const { return why_; }

private:
    explicit ScopedMount(fs::path dir) : dir_(std::move(dir)) {}
    fs::path dir_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace store_fixture
