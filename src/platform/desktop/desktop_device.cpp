// The desktop device: data folder, routing-table reachability and xdg-open.
#include "platform/desktop/desktop_device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace desktop {

DesktopDevice::DesktopDevice(DesktopOptions options)
    : dataPath_(options.dataDir.empty() ? DefaultDataPath() : options.dataDir), offline_(options.offline) {
    std::error_code ec;
    std::filesystem::create_directories(dataPath_, ec);
    if (ec) engine::Log::Warning("Could not create the data folder " + dataPath_ + ": " + ec.message());
}

std::string DesktopDevice::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pawlinko";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pawlinko";
    return "./pawlinko-data";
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
