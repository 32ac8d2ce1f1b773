// The browser's share sheet, or the clipboard.
#include "platform/web/web_share_bridge.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <variant>

#include "engine/application.h"
#include "engine/log.h"

namespace web {
namespace {

constexpr const char* kFileScheme = "file://";

EM_JS(int, can_share_text, (), { return navigator.share ? 1 : 0; });
EM_JS(int, can_share_files, (), {
    try {
        var probe = new File([new Uint8Array(1)], "probe.png", {type: "image/png"});
        return navigator.share && navigator.canShare && navigator.canShare({files: [probe]}) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// A share the player cancels, or the browser refuses, is logged and nothing more.
EM_JS(void, share_text, (const char* text, const char* title), {
    navigator.share({text: UTF8ToString(text), title: UTF8ToString(title)}).catch(function(e) {
        console.log("[info] The share sheet closed: " + e.message);
    });
});
// Reads the whole picture into a File named after the last part of the path. FS.readFile throws on
// a missing file, so StartActivity checks the path first. An empty text is left out of the
// request.
EM_JS(void, share_file, (const char* path, const char* text, const char* title), {
    var bytes = FS.readFile(UTF8ToString(path));
    var name = UTF8ToString(path).split("/").pop();
    var data = {files: [new File([bytes], name, {type: "image/png"})], title: UTF8ToString(title)};
    var t = UTF8ToString(text);
    if (t) data.text = t;
    navigator.share(data).catch(function(e) { console.log("[info] The share sheet closed: " + e.message); });
});

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

WebShareBridge::WebShareBridge(std::string dataFolder, Notice notice)
    : dataFolder_(std::move(dataFolder)), notice_(std::move(notice)) {}

void WebShareBridge::Tell(const std::string& text) {
    engine::Log::Info(text);
    if (notice_) notice_(text);
}

bool WebShareBridge::InDataFolder(const std::string& path) const {
    // The page's file system has no links: a plain path under the folder, without "..", is inside it.
    const std::string folder = dataFolder_ + "/";
    // With the folder "/persistent", the added slash keeps out "/persistent-old/a.png", and the
    // size test keeps out the folder itself.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path.find("/../") == std::string::npos && path.find("/./") == std::string::npos;
}

void WebShareBridge::StartActivity(const engine::AndroidChooser& chooser) {
    const engine::AndroidIntent& intent = chooser.target;
    if (intent.action != engine::AndroidIntent::ACTION_SEND) {
        engine::Log::Warning("Nothing to share: the request is not a send");
        return;
    }
    const std::string text = intent.TextExtra(engine::AndroidIntent::EXTRA_TEXT);
    // A picture decides the whole request: every path in this branch returns, so a refused picture
    // never turns into a text share.
    if (const auto* stream = intent.FindExtra(engine::AndroidIntent::EXTRA_STREAM)) {
        const auto* uri = std::get_if<engine::AndroidUri>(stream);
        // A stream extra of another type gives an empty address, which the check below refuses.
        const std::string address = uri ? uri->address : "";
        const std::string path = address.rfind(kFileScheme, 0) == 0 ? address.substr(7) : "";
        if (path.empty() || !InDataFolder(path) || !IsRegularFile(path)) {
            engine::Log::Warning("Refused to share a picture that is not a file of the data folder: " + address);
            return;
        }
        if (can_share_files()) {
            // The call returns while the sheet may still be open; the strings are copied into
            // JavaScript before that, so these pointers need not outlive it.
            share_file(path.c_str(), text.c_str(), chooser.title.c_str());
            return;
        }
        // A picture without text leaves whatever the player had on the clipboard alone.
        if (!text.empty()) engine::Clipboard::SetText(text);
        Tell(std::string("This browser cannot share pictures") + (text.empty() ? "" : "; the text is on the clipboard"));
        return;
    }
    if (text.empty()) {
        engine::Log::Warning("Nothing to share: the request carries no text");
        return;
    }
    if (can_share_text()) {
        share_text(text.c_str(), chooser.title.c_str());
        return;
    }
    // Reached only without navigator.share; the notice matters here because no sheet opens to show
    // that anything happened.
    engine::Clipboard::SetText(text);
    Tell("Copied to the clipboard: paste it to share");
}

}  // namespace web
