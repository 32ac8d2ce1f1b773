// The deployment settings files: read in order, checked whole, each overriding the one before.
#include "app/settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "services/store_page.h"

namespace app {
namespace {

bool IsWebAddress(const std::string& text) {
    std::string lower;
    for (char c : text.substr(0, 8)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// A text from the file as a message shows it: quoted, its control characters escaped, and cut short.
std::string Echo(const std::string& text) {
    constexpr size_t kShown = 40;  // bytes, then cut back to the start of a character
    size_t end = std::min(text.size(), kShown);
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    const std::string quoted =
        nlohmann::json(text.substr(0, end)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (end == text.size()) return quoted;
    return quoted.substr(0, quoted.size() - 1) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

std::string ReadOne(const std::string& path, DeploymentSettings& settings) {
    // A FIFO would hold the start until something wrote to it; a device could be anything.
    std::error_code ec;
    if (std::filesystem::status(path, ec).type() != std::filesystem::file_type::regular && !ec)
        return path + ": is not a regular file (a folder, device, FIFO or socket); settings are a plain JSON file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    // Read up to one byte past the cap, so a file that grows while it is read is refused all the same.
    std::string content(kSettingsFileCap + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<size_t>(in.gcount()));
    if (content.size() > kSettingsFileCap)
        return path + ": is larger than " + std::to_string(kSettingsFileCap / 1024) +
               " KiB; settings are a small JSON file";
    const nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return path + ": expected a JSON object of settings";
    for (const auto& [key, value] : doc.items()) {
        if (key == "reduceMotion") {
            if (!value.is_boolean()) return path + ": \"reduceMotion\" must be true or false";
            settings.reduceMotion = value.get<bool>();
            continue;
        }
        if (key != "storeAddress" && key != "remoteConfigUrl") return path + ": unknown setting " + Echo(key);
        if (!value.is_string()) return path + ": \"" + key + "\" must be a text";
        const std::string text = value.get<std::string>();
        if (key == "storeAddress") {
            if (!IsWebAddress(text) || text.back() != '/')
                return path + ": \"storeAddress\" must be an http or https address ending in /";
            settings.storeAddress = text;
        } else {
            if (!text.empty() && !IsWebAddress(text))
                return path + ": \"remoteConfigUrl\" must be empty or an http or https address";
            settings.remoteConfigUrl = text;
        }
    }
    return "";
}

}  // namespace

DeploymentSettings DefaultSettings() { return {StorePage::DefaultStoreAddress, "", false}; }

SettingsResult LoadSettings(const std::vector<std::string>& files) {
    SettingsResult result{DefaultSettings(), ""};
    for (const std::string& path : files) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        // Starting from the result so far lets keys this file leaves out keep their earlier
        // values.
        DeploymentSettings next = result.settings;
        result.error = ReadOne(path, next);
        // One bad file drops the values of the good ones before it too: the caller gets the
        // defaults and the error.
        if (!result.ok()) return {DefaultSettings(), result.error};
        result.settings = next;
    }
    return result;
}

}  // namespace app
