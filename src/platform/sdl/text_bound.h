// Bounds the work of drawing any string: the part of a text that can show in at most a given number of
// lines of a given width, cut with an ellipsis where the rest is left out. A text that fits comes back
// unchanged. Each line is measured on a piece no longer than could possibly fit, so a string of any
// length (a 200,000-letter word) costs no more than a screenful of letters.
#pragma once

#include <SDL_ttf.h>

#include <string>

namespace sdl {

// lineWidth and maxLines at least 1. Lines break at the text's newlines and wherever a line is full.
std::string BoundText(TTF_Font* font, const std::string& text, int lineWidth, int maxLines);

}  // namespace sdl
