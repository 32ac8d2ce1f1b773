#include <cstdio>
#include <string>

#include "engine/application.h"
#include "engine/world.h"

int main(int argc, char** argv) {
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--version") {
            std::printf("pawlinko %s\n", engine::Application::version().c_str());
            return 0;
        }
        if (arg == "--frames" && i + 1 < argc) frames = std::stoi(argv[++i]);
    }
    engine::World world{engine::WorldBackends{}};
    for (int i = 0; i < (frames < 0 ? 60 : frames); ++i) world.Frame(1.0 / 60.0);
    return 0;
}
