// The deployment settings: the store's web address the game's page lives under, and where the remote
// configuration is fetched from. The shipped data/settings.json holds the deployment's values; a
// settings.json in the player's data folder, when there is one, overrides them key by key; the command
// line's --remote-config overrides both.
//
//   { "storeAddress": "https://play.google.com/store/apps/", "remoteConfigUrl": "", "reduceMotion": false }
//
// storeAddress must be an http or https address ending in "/"; remoteConfigUrl is empty (no remote
// configuration) or an http or https address; reduceMotion (true or false) asks for less motion, as a
// browser's prefers-reduced-motion does: decorative motion stops or becomes a fade. A file that breaks a
// rule is refused, naming the file and the setting; so is a file over 64 KiB. Texts from a file that a
// message repeats are cut short.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

struct DeploymentSettings {
    std::string storeAddress;
    std::string remoteConfigUrl;
    bool reduceMotion = false;
};

struct SettingsResult {
    DeploymentSettings settings;
    std::string error;  // empty when every file was good
    bool ok() const { return error.empty(); }
};

// A settings file larger than this is refused unread, as the remote answer is.
inline constexpr size_t kSettingsFileCap = 64 * 1024;

DeploymentSettings DefaultSettings();
// Reads the files in order, each overriding the one before; a file that does not exist is skipped.
SettingsResult LoadSettings(const std::vector<std::string>& files);

}  // namespace app
