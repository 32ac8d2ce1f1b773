// The game's executable where another user can run it. Tests that run the game as an unprivileged user
// need every folder on the way to the executable, and to its designer data, to let others through; a
// build under a home folder of mode 700 does not. Then the executable and its data are copied into the
// installed layout (bin/pawlinko beside share/pawlinko) in a folder of the test's own, which any user
// can reach.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "support/temp_dir.h"

namespace testing_support {

// Whether a user who is neither the owner nor in the group may pass through every folder on the way
// to path and open path itself for what it needs (reading, and running a program or listing a folder).
inline bool OthersReach(const std::filesystem::path& path) {
    struct stat st;
    std::filesystem::path walked;
    for (const auto& part : std::filesystem::absolute(path).parent_path()) {
        walked /= part;
        if (stat(walked.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
    }
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IROTH) && (st.st_mode & S_IXOTH);
}

#if defined(PAWLINKO_BINARY) && defined(PAWLINKO_BINARY_DATA)
class ReachableGame {
    static constexpr const char* kData = PAWLINKO_SOURCE_DIR "/data";

public:
    ReachableGame() {
        if (OthersReach(PAWLINKO_BINARY) && OthersReach(kData)) {
            path_ = PAWLINKO_BINARY;
            return;
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        if (copy_.path().empty()) {
            why_ = "no folder could be made for a copy of the game that another user can run";
            return;
        }
        const fs::path bin = copy_.path() / "bin";
        const fs::path data = (bin / PAWLINKO_BINARY_DATA).lexically_normal();
        fs::create_directories(bin, ec);
        fs::create_directories(data.parent_path(), ec);
        if (!ec) fs::copy_file(PAWLINKO_BINARY, bin / "pawlinko", ec);
        if (!ec) fs::copy(kData, data, fs::copy_options::recursive, ec);
        if (ec) {
            why_ = "the game could not be copied where another user can run it: " + ec.message();
            return;
        }
        // Folders others may pass through and read; files others may read (and run, for the program).
        for (auto it = fs::recursive_directory_iterator(copy_.path()); it != fs::recursive_directory_iterator(); ++it)
            chmod(it->path().c_str(), it->is_directory() || it->path() == bin / "pawlinko" ? 0755 : 0644);
        chmod(copy_.path().c_str(), 0755);
        path_ = (bin / "pawlinko").string();
    }

    // The executable to run; empty when there is none another user can run (why() says why).
    const std::string& path() const { return path_; }
    const std::string& why() const { return why_; }

private:
    TempDir copy_{"pawlinko-game"};
    std::string path_;
    std::string why_;
};
#endif

}  // namespace testing_support
