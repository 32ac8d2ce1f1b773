// Fuzz target: a real store of the game's, damaged where the input says: every three bytes name an
// offset in the file (two bytes) and a byte to flip there with (one). Opening must never crash or
// hang, and no value may read differently from what was stored without the log naming its key, or
// the file as damaged or unusable.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "platform/desktop/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::pair<std::string, engine::PrefValue>> kValues = {
    {"goldKEY", 950},     {"HintKEY", 3},
    {"SwapKEY", 2},       {"00", 4},
    {"mission0", 1},      {"Music Volume", 0.25f},
    {"SFX Volume", 1.0f}, {"AndroidLinkShare", std::string("https://example.org/pawlinko")}};

struct Setting {
    fs::path folder;
    std::string store;  // the sound store's bytes
};

const Setting& TheSetting() {
    static const Setting setting = [] {
        std::string pattern = (fs::temp_directory_path() / "pawlinko-fuzz-damage-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        Setting s{fs::path(pattern) / "data", ""};
        const fs::path original = fs::path(pattern) / "original";
        fs::create_directories(original);
        fs::create_directories(s.folder);
        {
            desktop::SqlitePrefs store(original.string());
            for (const auto& [key, value] : kValues) store.Set(key, value);
        }
        std::ifstream in(original / desktop::SqlitePrefs::kFileName, std::ios::binary);
        s.store.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (s.store.empty()) std::abort();
        return s;
    }();
    return setting;
}

bool Said(const engine::LogCapture& log, const std::string& key) {
    for (const auto& line : log.lines())
        if (line.text.find("'" + key + "'") != std::string::npos ||
            line.text.find(" is damaged (") != std::string::npos ||
            line.text.find(" cannot be used now: ") != std::string::npos)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
    TheSetting();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(TheSetting().folder.parent_path(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Setting& setting = TheSetting();
    std::string bytes = setting.store;
    for (std::size_t i = 0; i + 3 <= size; i += 3)
        bytes[(static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) % bytes.size()] ^= static_cast<char>(data[i + 2]);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(setting.folder, ec)) fs::remove_all(entry, ec);
    {
        std::ofstream file(setting.folder / desktop::SqlitePrefs::kFileName, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    engine::LogCapture log;
    desktop::SqlitePrefs store(setting.folder.string(), 50);
    for (const auto& [key, value] : kValues)
        if (store.Get(key) != std::optional<engine::PrefValue>(value) && !Said(log, key)) std::abort();
    return 0;
}
