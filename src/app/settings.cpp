// The deployment settings files: read in order, checked whole, each overriding the one before.
#include "app/settings.h"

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

std::string ReadOne(const std::string& path, DeploymentSettings& settings) {
    // A FIFO would hold the start until something wrote to it; a device could be anything.
    std::error_code ec;
    if (std::filesystem::status(path, ec).type() != std::filesystem::file_type::regular && !ec)
        return path + ": is not a regular file (a folder, device, FIFO or socket); settings are a plain JSON file";
    std::ifstream in(path);
    if (!in) return path + ": cannot be read";
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return path + ": expected a JSON object of settings";
    for (const auto& [key, value] : doc.items()) {
        if (key == "reduceMotion") {
            if (!value.is_boolean()) return path + ": \"reduceMotion\" must be true or false";
            settings.reduceMotion = value.get<bool>();
            continue;
        }
        if (key != "storeAddress" && key != "remoteConfigUrl") return path + ": unknown setting \"" + key + "\"";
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
        DeploymentSettings next = result.settings;
        result.error = ReadOne(path, next);
        if (!result.ok()) return {DefaultSettings(), result.error};
        result.settings = next;
    }
    return result;
}

}  // namespace app
