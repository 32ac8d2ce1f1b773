#include "app/game_app.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/data_folder.h"
#include "app/demo_bot.h"
#include "app/focus_pause.h"
#include "app/replaced_file.h"
#include "app/scene/ad_layout.h"
#include "app/scene/game_scene.h"
#include "app/scene/notice_toast.h"
#include "app/scene/tile_pictures.h"
#include "app/scene_trace.h"
#include "app/settings.h"
#include "app/stored_value_limits.h"
#include "engine/android_bridge.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/limited_prefs.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/remote_config.h"
#include "engine/world.h"
#include "platform/desktop/data_folder_lock.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/desktop_share_bridge.h"
#include "platform/desktop/house_ads.h"
#include "platform/desktop/http_remote_config.h"
#include "platform/desktop/log_file.h"
#include "platform/desktop/sqlite_prefs.h"
#include "platform/headless/recording_audio.h"
#include "progress/catalogue_loader.h"
#include "services/store_page.h"

#ifdef PAWLINKO_HAS_SDL
#include "platform/sdl/front_end.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/window_loop.h"
#endif

namespace app {
namespace {

// Names a file in DataFolder(), where the catalogue and the tile pictures are read from; what the
// player stores goes to RunGame's dataPath instead.
std::string DataFile(const std::string& name) { return (DataFolder() / name).string(); }

// Assigns setup only after both loads have succeeded, so on false it is as the caller passed it
// and the reason is already on stderr.
bool LoadSetup(const Options& options, scene::SceneSetup& setup) {
    // --catalogue replaces the missions only; the tile pictures come from the data folder either
    // way.
    const std::string cataloguePath = options.catalogue.empty() ? DataFile("missions.json") : options.catalogue;
    CatalogueResult catalogue = CatalogueLoader::Load(cataloguePath);
    if (!catalogue.ok()) {
        std::fprintf(stderr, "pawlinko: %s\n", catalogue.error.c_str());
        return false;
    }
    // Warnings are printed but do not stop the start; only catalogue.error does.
    for (const std::string& warning : catalogue.warnings)
        std::fprintf(stderr, "pawlinko: warning: %s\n", warning.c_str());
    scene::TilePictures pictures = scene::LoadTilePictures(DataFile("tile_pictures.json"));
    if (!pictures.error.empty()) {
        std::fprintf(stderr, "pawlinko: %s\n", pictures.error.c_str());
        return false;
    }
    setup.catalogue = std::move(catalogue.missions);
    setup.tilePictures = std::move(pictures.sprites);
    return true;
}

// The remote configuration and the share bridge serve the game for as long as this object lives.
class InstalledServices {
public:
    // Install hands back the service it displaces, and both are kept for the destructor to put
    // back.
    InstalledServices(engine::RemoteConfigService* remote, engine::AndroidBridge* bridge)
        : previousRemote_(engine::RemoteConfig::Install(remote)), previousBridge_(engine::Android::Install(bridge)) {}
    ~InstalledServices() {
        engine::RemoteConfig::Install(previousRemote_);
        engine::Android::Install(previousBridge_);
    }
    // Not copyable: a copy's destructor would put the previous services back while the first
    // object still counts on its own being installed.
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;

private:
    engine::RemoteConfigService* previousRemote_;
    engine::AndroidBridge* previousBridge_;
};
// The ads service the house provides, in the mode the command line asks for.
desktop::HouseAdsOptions AdsOptions(const Options& options) {
    // ParseOptions lets only house, off or fail through, so no other word has to be dealt with
    // here.
    desktop::HouseAdsOptions ads;
    desktop::HouseAds::ParseMode(options.ads, ads.mode);
    ads.bannerHeight = scene::kBannerHeight;
    return ads;
}

// Shared by the drawn and the headless run. Both make their World and HouseAds first; keep that
// order, since the Create calls here are not handed a world.
void Populate(const Options& options, const scene::SceneSetup& setup, const std::string& shotsFolder) {
    scene::BuildGameScene(setup);
    engine::GameObject::Create("FocusPause")->AddComponent<FocusPause>();
    if (options.demo) engine::GameObject::Create("DemoBot")->AddComponent<DemoBot>()->shotsFolder = shotsFolder;
    if (!options.trace.empty()) engine::GameObject::Create("SceneTrace")->AddComponent<SceneTrace>(options.trace);
}

// The demo's screenshot folder: the one asked for, or demo-shots in the data folder. The shots of an
// earlier run there are replaced, nothing else.
bool PrepareShotsFolder(const Options& options, const std::string& dataPath, std::string& folder) {
    // Emptied first, so true with an empty folder means that no screenshots are to be taken;
    // RunGame tests for that when it decides whether to draw.
    folder.clear();
#ifdef PAWLINKO_HAS_SDL
    const bool canDraw = true;
#else
    const bool canDraw = false;  // nothing draws: a demo here tells its levels only
#endif
    if (!options.demo || !canDraw) return true;
    folder = options.demoShots.empty() ? dataPath + "/demo-shots" : options.demoShots;
    std::error_code ec;
    // The error code is not looked at: the is_directory test below decides, which accepts a folder
    // that was already there and catches one that could not be made.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "pawlinko: cannot make the folder %s for the demo's screenshots\n", folder.c_str());
        return false;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Matches three digits, a dash, at least one more character and .png: 001-menu.png goes,
        // while 001-.png has exactly 8 characters and stays. The length test comes first because
        // the indexing and the substr after it rely on it.
        const bool ours = name.size() > 8 && std::isdigit(static_cast<unsigned char>(name[0])) &&
                          std::isdigit(static_cast<unsigned char>(name[1])) &&
                          std::isdigit(static_cast<unsigned char>(name[2])) && name[3] == '-' &&
                          name.substr(name.size() - 4) == ".png" && entry.is_regular_file(ec);
        if (ours) std::filesystem::remove(entry.path(), ec);
    }
    std::printf("Demo: a screenshot of each page goes to %s\n", folder.c_str());
    // Output to a pipe or a file is buffered, so without the flush this line could appear only
    // when the run is over.
    std::fflush(stdout);
    return true;
}

// Prints nothing when there is no active DemoBot, so both run paths can call it whether or not
// --demo was given.
void ReportDemo(engine::World& world) {
    if (DemoBot* bot = world.scene().FindFirstActive<DemoBot>()) {
        std::printf(
            "Demo: %d pairs tapped, %d levels won, %d lost, %d dialogs answered, %d ads watched, "
            "%zu screenshots, in %llu frames.\n",
            bot->pairsTapped(), bot->levelsWon(), bot->levelsLost(), bot->dialogsAnswered(), bot->adsClosed(),
            bot->shots().size(), world.frameCount());
        std::printf("Session: %zu objects, %zu pooled, %zu returning to the pool, %zu ticking.\n", world.objectCount(),
                    world.pool().FreeTotal(), world.pool().PendingCount(), world.tickingCount());
    }
}

// 60 * 90 = 5400 frames, used by both run paths when a headless demo has no --frames.
constexpr int kDemoFrames = 60 * 90;  // a minute and a half of play

// No window and no picture: null rendering, recorded (silent) audio, fixed 1/60 s frames. The remote
// settings are awaited before the first frame (as long as the fetch may take), so a run repeats exactly.
int RunHeadless(const Options& options, const scene::SceneSetup& setup, engine::Device& device,
                engine::PrefsStore& prefs, desktop::HttpRemoteConfig& remote, const std::string& shotsFolder,
                bool reduceMotion) {
    remote.WaitUntilFetched(std::chrono::milliseconds(remote.options().timeoutMs + 1000));
    headless::RecordingAudio audio;
    engine::World world({nullptr, &audio, &device, &prefs});
    world.reduceMotion = reduceMotion;
    desktop::HouseAds ads(AdsOptions(options));
    Populate(options, setup, shotsFolder);
    const int frames = options.frames >= 0 ? options.frames : (options.demo ? kDemoFrames : 600);
    int ran = 0;
    while (ran < frames && !world.quitRequested()) {
        world.Frame(1.0 / 60.0);
        ++ran;
    }
    ReportDemo(world);
    std::printf("Ran %d frames headless.\n", ran);
    return 0;
}

}  // namespace

int RunGame(const Options& options) {
    if (options.seed) engine::Random::Seed(*options.seed);
    engine::Log::SetEchoLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    // Where the player's progress lives is settled first: without it nothing else is worth loading.
    if (options.dataDir.empty() && desktop::DesktopDevice::DefaultDataPath().empty()) {
        std::fprintf(stderr, "pawlinko: %s\n", desktop::DesktopDevice::NoDataPathReason().c_str());
        return 1;
    }
    // The trace replaces only a regular file; anything else under its name is refused before the run.
    if (!options.trace.empty()) {
        if (std::string problem = ReplacedFile::TargetProblem("--trace", options.trace); !problem.empty()) {
            std::fprintf(stderr, "pawlinko: %s\n", problem.c_str());
            return 1;
        }
    }
    scene::SceneSetup setup;
    if (!LoadSetup(options, setup)) return 1;

    desktop::DesktopDevice desktopDevice({options.dataDir, options.offline});
    const std::string dataPath = desktopDevice.PersistentDataPath();
    SettingsResult settings = LoadSettings({DataFile("settings.json"), dataPath + "/settings.json"});
    if (!settings.ok()) {
        std::fprintf(stderr, "pawlinko: %s\n", settings.error.c_str());
        return 1;
    }
    StorePage::storeAddress = settings.settings.storeAddress;
    desktop::DataFolderLock folderLock(dataPath);
    if (folderLock.inUse()) {
        std::fprintf(stderr, "pawlinko: %s\n", folderLock.Refusal().c_str());
        return 1;
    }
    // Opened once the folder is ours: a refused second copy must not move the playing copy's log aside.
    desktop::LogFile logFile(dataPath);
    if (!logFile.ok()) std::fprintf(stderr, "pawlinko: warning: %s\n", logFile.error().c_str());
    engine::Log::Info("Pawlinko " + engine::Application::version() + " started, data in " + dataPath);
    // Without a lock a second copy could be writing the same store: this one only reads it.
    std::string noWriteReason;
    if (!folderLock.held())
        noWriteReason = "the data folder cannot be locked against a second copy of the game (" + folderLock.problem() +
                        ")";
    else if (!folderLock.problem().empty())
        engine::Log::Warning(folderLock.problem() + "; the data folder itself is locked instead");
    desktop::SqlitePrefs store(dataPath, desktop::SqlitePrefs::kBusyTimeoutMs, noWriteReason);
    engine::LimitedPrefs prefs(store, StoredValueLimit);

    // No address, or no network: no remote settings, and the stored copies serve.
    const std::string remoteUrl = options.remoteConfig.empty() ? settings.settings.remoteConfigUrl
                                                               : options.remoteConfig;
    desktop::HttpRemoteConfig remote(options.offline ? std::string() : remoteUrl);
    desktop::DesktopShareBridge share(dataPath, [](const std::string& text) { scene::ShowNotice(text); });
    InstalledServices services(&remote, &share);
    remote.Start();
    std::string shotsFolder;
    if (!PrepareShotsFolder(options, dataPath, shotsFolder)) return 1;

#ifdef PAWLINKO_HAS_SDL
    // A headless run draws (offscreen, in software) when it has a picture to write.
    if (!options.headless || !options.screenshot.empty() || !shotsFolder.empty()) {
        if (options.headless) remote.WaitUntilFetched(std::chrono::milliseconds(remote.options().timeoutMs + 1000));
        sdl::WindowOptions window;
        window.headless = options.headless;
        window.fullscreen = options.fullscreen;
        window.width = options.width;
        window.height = options.height;
        window.frames = options.frames;
        if (options.headless && options.demo && options.frames < 0) window.frames = kDemoFrames;
        ReplacedFile shot("--screenshot", options.screenshot);
        if (!options.screenshot.empty()) {
            if (std::string problem = shot.Prepare(); !problem.empty()) {
                std::fprintf(stderr, "pawlinko: %s\n", problem.c_str());
                return 1;
            }
            window.screenshot = shot.temporary();
        }
        // A headless run draws only the frames it captures: a tile's picture would be drawn for one copy.
        sdl::SceneRendererOptions drawing;
        drawing.drawLooksAsPictures = !options.headless;
        sdl::FrontEnd front(window, drawing);
        if (!front.ok()) {
            std::fprintf(stderr, "pawlinko: %s\n", front.error().c_str());
            return 1;
        }
        sdl::SdlDevice device(desktopDevice);
        engine::World world({&front.renderer(), &front.audio(), &device, &prefs});
        world.renderOnlyCaptures = options.headless;
        world.reduceMotion = settings.settings.reduceMotion;  // the desktop's stand-in for the system's wish
        desktop::HouseAds ads(AdsOptions(options));
        Populate(options, setup, shotsFolder);
        int status = sdl::RunWindow(world, front);
        ReportDemo(world);
        if (status == 0 && !options.screenshot.empty()) {
            if (std::string problem = shot.Place(); !problem.empty()) {
                std::fprintf(stderr, "pawlinko: %s\n", problem.c_str());
                return 1;
            }
        }
        return status;
    }
#else
    if (!options.screenshot.empty() || !options.demoShots.empty()) {
        std::fprintf(stderr, "pawlinko: this build has no renderer, so --screenshot is not available\n");
        return 1;
    }
#endif
    return RunHeadless(options, setup, desktopDevice, prefs, remote, shotsFolder, settings.settings.reduceMotion);
}

}  // namespace app
