// The desktop share bridge: the clipboard for texts, the data folder for pictures, and the notice.
#include "platform/desktop/desktop_share_bridge.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <variant>

#include "engine/application.h"
#include "engine/log.h"

namespace desktop {
namespace {

constexpr const char* kFileScheme = "file://";

// The file's name under its folder's own name ("pawlinko/screenshot.png"), as a notice can show it.
std::string ShortName(const std::string& path) {
    const std::filesystem::path file(path);
    // A bare name such as "shot.png" has no parent folder, so the name comes back alone; so does a
    // file directly under the root, whose parent has no name of its own.
    const std::filesystem::path folder = file.parent_path().filename();
    return folder.empty() ? file.filename().string() : (folder / file.filename()).string();
}

}  // namespace

DesktopShareBridge::DesktopShareBridge(std::string dataFolder, Notice notice)
    : dataFolder_(std::move(dataFolder)), notice_(std::move(notice)) {}

void DesktopShareBridge::Tell(const std::string& text, bool logged) {
    if (logged) engine::Log::Info(text);
    // Calling an empty std::function throws, so a bridge built without a notice stops at the log.
    if (notice_) notice_(text);
}

// Both paths are made canonical first, so ".." and symbolic links are resolved before the
// comparison. An error in either step counts as outside.
bool DesktopShareBridge::InDataFolder(const std::string& path) const {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(dataFolder_, ec);
    if (ec) return false;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    // Compares whole path components, not characters: with the folder /data/game, /data/game/a.png
    // matches but /data/game2/a.png stops at "game2". The folder must be used up and something
    // must be left of the file, so the folder itself does not pass.
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end() && rest != file.end();
}

void DesktopShareBridge::StartActivity(const engine::AndroidChooser& chooser) {
    const engine::AndroidIntent& intent = chooser.target;
    if (intent.action != engine::AndroidIntent::ACTION_SEND) {
        engine::Log::Warning("Nothing to share: the request is not a send");
        return;
    }
    const std::string text = intent.TextExtra(engine::AndroidIntent::EXTRA_TEXT);
    if (const auto* stream = intent.FindExtra(engine::AndroidIntent::EXTRA_STREAM)) {
        // An extra of another type gives null here, which becomes an empty path and is refused
        // below.
        const auto* uri = std::get_if<engine::AndroidUri>(stream);
        const std::string address = uri ? uri->address : "";
        const std::string path = address.rfind(kFileScheme, 0) == 0 ? address.substr(7) : "";
        std::error_code ec;
        // The error_code overload reports a missing or unreadable file as false instead of
        // throwing.
        if (path.empty() || !InDataFolder(path) || !std::filesystem::is_regular_file(path, ec)) {
            engine::Log::Warning("Refused to share a picture that is not a file of the data folder: " + address);
            return;
        }
        // Set after the checks, so a refused picture leaves the player's clipboard as it was.
        if (!text.empty()) engine::Clipboard::SetText(text);
        const std::string clipboard = text.empty() ? "" : "; its text is on the clipboard";
        // The player reads where it went in a few words; the log keeps the whole path.
        engine::Log::Info("Screenshot saved to " + path);
        Tell("Screenshot saved to " + ShortName(path) + clipboard, false);
        return;
    }
    if (text.empty()) {
        engine::Log::Warning("Nothing to share: the request carries no text");
        return;
    }
    engine::Clipboard::SetText(text);
    Tell("Copied to the clipboard: paste it to share");
}

}  // namespace desktop
