// Good-quality shrinking of a picture (area averaging with premultiplied alpha), used to make the smaller
// copies of emoji and picture files that are drawn on screen without shimmering.
#pragma once

#include <SDL.h>

namespace sdl {

// A new ARGB8888 surface of the given size (the caller frees it), or nullptr on failure.
SDL_Surface* ScaleSurfaceArea(SDL_Surface* source, int width, int height);

}  // namespace sdl
