// The checks of a remote-settings answer and of its address, apart from the curl exchange so the
// browser build (which fetches with the browser) applies exactly the same rules.
#include <nlohmann/json.hpp>

#include "platform/desktop/http_remote_config.h"

namespace desktop {

bool HttpRemoteConfig::IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

HttpRemoteConfig::Answer HttpRemoteConfig::ParseAnswer(const std::string& body) {
    const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return {std::nullopt, "the answer is not a JSON object"};
    engine::RemoteValues values;
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            values[key] = value.get<bool>();
        } else {
            return {std::nullopt, "the value of \"" + key + "\" is neither a string nor a boolean"};
        }
    }
    return {std::move(values), ""};
}

}  // namespace desktop
