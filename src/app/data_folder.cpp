#include "app/data_folder.h"

#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {
// The file that tells a data folder from any other.
constexpr const char* kMarker = "missions.json";
}  // namespace

std::vector<fs::path> DataFolderCandidates(const fs::path& executable) {
    std::vector<fs::path> out;
    if (!executable.empty()) out.push_back((executable.parent_path() / PAWLINKO_DATA_FROM_BINARY).lexically_normal());
    out.emplace_back(PAWLINKO_DATA_DIR);
    return out;
}

fs::path FindDataFolder(const std::vector<fs::path>& candidates) {
    for (const fs::path& folder : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(folder / kMarker, ec)) return folder;
    }
    return candidates.empty() ? fs::path() : candidates.front();
}

const fs::path& DataFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        // The link names the executable itself, with any symbolic link on the way to it resolved, so a
        // program started through a link in another bin/ still finds the data installed beside it.
        const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
        return FindDataFolder(DataFolderCandidates(ec ? fs::path() : executable));
    }();
    return folder;
}

}  // namespace app
