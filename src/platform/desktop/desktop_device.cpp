// The desktop device: data folder, routing-table reachability and xdg-open.
#include "platform/desktop/desktop_device.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/log.h"

extern char** environ;

namespace desktop {

DesktopDevice::DesktopDevice(DesktopOptions options)
    : dataPath_(options.dataDir.empty() ? DefaultDataPath() : options.dataDir), offline_(options.offline) {
    if (dataPath_.empty()) {
        engine::Log::Error(NoDataPathReason());
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataPath_, ec);
    if (ec) engine::Log::Warning("Could not create the data folder " + dataPath_ + ": " + ec.message());
}

namespace {
// Set, not empty and absolute: the base-directory rules ignore a relative value.
const char* AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}
}  // namespace

std::string DesktopDevice::DefaultDataPath() {
    if (const char* xdg = AbsoluteEnv("XDG_DATA_HOME")) return std::string(xdg) + "/pawlinko";
    std::string home;
    if (const char* fromEnv = AbsoluteEnv("HOME")) {
        home = fromEnv;
    } else {
        // No usable HOME: the home folder the system keeps for this user.
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty()) return "";
    return home + "/.local/share/pawlinko";
}

std::string DesktopDevice::NoDataPathReason() {
    return "No data folder is known: XDG_DATA_HOME and HOME name no absolute folder and this user has no home "
           "folder; choose one with --data-dir";
}

bool DesktopDevice::HasDefaultRoute(const std::string& routeTable) {
    std::ifstream in(routeTable);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination;
        if (fields >> iface >> destination && destination == "00000000") return true;
    }
    return false;
}

engine::NetworkReachability DesktopDevice::Reachability() {
    if (offline_ || !HasDefaultRoute()) return engine::NetworkReachability::NotReachable;
    return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool DesktopDevice::OpenURL(const std::string& url) {
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::Log::Warning("Could not open " + url + ": xdg-open is not available");
        return false;
    }
    // The handler may stay open with the browser: reap it from a thread of its own, never blocking the game,
    // so no finished handler lingers as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace desktop
