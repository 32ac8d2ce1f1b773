// Fuzz target: the desktop preference store opened on a file of arbitrary bytes. Opening must never
// crash or hang; whatever the file held, the store then keeps a value written to it, and a store that
// uses a file still has the value after it is closed and opened again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "platform/desktop/sqlite_prefs.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pawlinko-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Empty(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A damaged file is reported at every open; above the error level nothing is echoed.
    engine::Log::SetEchoLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(Folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = Folder();
    Empty(folder);
    {
        std::ofstream file(folder / desktop::SqlitePrefs::kFileName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool persistent = false;
    {
        desktop::SqlitePrefs prefs(folder.string(), 50);
        for (const char* key : {"HintKEY", "SwapKEY", "goldKEY", "HighScoreKEY", "mission0level0"}) prefs.Get(key);
        prefs.Set("fuzzKEY", engine::PrefValue(41));
        prefs.Set("fuzzKEY", engine::PrefValue(42));
        const auto back = prefs.Get("fuzzKEY");
        if (!back || *back != engine::PrefValue(42)) std::abort();
        persistent = prefs.persistent();
    }
    if (persistent) {
        desktop::SqlitePrefs again(folder.string(), 50);
        const auto back = again.Get("fuzzKEY");
        if (!back || *back != engine::PrefValue(42)) std::abort();
    }
    return 0;
}
