// The pawlinko executable: the command line, then the game.
#include <cstdio>

#include "app/game_app.h"
#include "app/options.h"
#include "app/out_of_memory.h"
#include "engine/application.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    // Errors come before help and version, so --help followed by an unknown option still ends with
    // status 2, which sets a command line mistake apart from the status 1 of a failed start.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pawlinko: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("pawlinko %s\n", engine::Application::version().c_str());
        return 0;
    }
    return app::RunReportingOutOfMemory([&] { return app::RunGame(parsed.options); });
}
