// Writing a captured picture as PNG without ever waiting on the file: a FIFO or a device under the
// picture's name (a demo shot, the share's screenshot) is refused, not opened for a blocking write.
#pragma once

#include <string>

struct SDL_Surface;

namespace sdl {

// Writes surface to path when path is a regular file or nothing yet; otherwise why says what stands there.
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& why);

}  // namespace sdl
