// The file is opened non-blocking and checked on its descriptor, then cut to nothing and written.
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sdl {

bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& why) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    struct stat st;
    if (fd < 0) {
        const int error = errno;
        // ENXIO: a FIFO nobody reads; EISDIR: a folder.
        why = (error == ENXIO || error == EISDIR) && stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)
                  ? "it is not a regular file"
                  : std::string("it cannot be opened: ") + std::strerror(error);
        return false;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        why = "it is not a regular file";
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ftruncate(fd, 0) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        why = std::string("it cannot be written: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);  // closes the file with itself
    if (!out) {
        std::fclose(file);
        why = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG_RW(surface, out, 1) != 0) {
        why = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace sdl
