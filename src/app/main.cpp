// The pawlinko executable: reads the command line, wires one backend to each engine interface,
// builds the game's scene and runs the frame loop.
#include <cstdio>
#include <string>

#include "app/options.h"
#include "engine/application.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"
#include "platform/desktop/desktop_device.h"
#include "platform/headless/recording_audio.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pawlinko: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("pawlinko %s\n", engine::Application::version().c_str());
        return 0;
    }
    if (options.seed) engine::Random::Seed(*options.seed);

    desktop::DesktopDevice device({options.dataDir, options.offline});
    engine::MemoryPrefs prefs;
    headless::RecordingAudio audio;
    engine::World world({nullptr, &audio, &device, &prefs});
    const int frames = options.frames < 0 ? 600 : options.frames;
    for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    std::printf("Ran %d frames headless.\n", frames);
    return 0;
}
