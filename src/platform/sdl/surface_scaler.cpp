// Area-averaging resize.
#include "platform/sdl/surface_scaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sdl {

// Shrinks or enlarges a picture by laying each output pixel over the source as a rectangle and
// averaging the source pixels beneath it, weighted by how much of each is covered. Colours are
// also weighted by alpha, so transparent pixels do not tint the edges. The work is done on an
// ARGB8888 copy, which leaves the caller's surface as it was and must be freed on every way out
// once it exists.
SDL_Surface* ScaleSurfaceArea(SDL_Surface* source, int width, int height) {
    if (!source || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* src = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    const float sx = static_cast<float>(src->w) / static_cast<float>(width);
    const float sy = static_cast<float>(src->h) / static_cast<float>(height);
    auto pixel = [&](int x, int y) {
        // Rows are found through pitch, in bytes, since a row may be padded beyond its w * 4 bytes
        // of pixels.
        const auto* row = static_cast<const Uint8*>(src->pixels) + static_cast<ptrdiff_t>(y) * src->pitch;
        Uint32 v;
        SDL_memcpy(&v, row + static_cast<ptrdiff_t>(x) * 4, 4);
        return v;
    };
    for (int y = 0; y < height; ++y) {
        const float y0 = static_cast<float>(y) * sy, y1 = y0 + sy;
        for (int x = 0; x < width; ++x) {
            // Shrinking 3 pixels to 2 gives sx = 1.5: output pixel 0 spans 0 to 1.5, taking source
            // pixel 0 with weight 1 and pixel 1 with weight 0.5.
            const float x0 = static_cast<float>(x) * sx, x1 = x0 + sx;
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            // Float rounding can push y1 just past the last row, so the src->h test keeps the
            // reads inside the picture.
            for (int iy = static_cast<int>(y0); iy < static_cast<int>(std::ceil(y1)) && iy < src->h; ++iy) {
                float wy = std::min(y1, static_cast<float>(iy + 1)) - std::max(y0, static_cast<float>(iy));
                for (int ix = static_cast<int>(x0); ix < static_cast<int>(std::ceil(x1)) && ix < src->w; ++ix) {
                    float wx = std::min(x1, static_cast<float>(ix + 1)) - std::max(x0, static_cast<float>(ix));
                    double w = static_cast<double>(wx * wy);
                    Uint32 p = pixel(ix, iy);
                    double pa = static_cast<double>((p >> 24) & 0xFF) / 255.0;
                    a += w * pa;
                    r += w * pa * static_cast<double>((p >> 16) & 0xFF);
                    g += w * pa * static_cast<double>((p >> 8) & 0xFF);
                    b += w * pa * static_cast<double>(p & 0xFF);
                    area += w;
                }
            }
            Uint32 out = 0;
            // With no alpha gathered there is no colour to divide out, and the pixel stays fully
            // transparent.
            if (area > 0 && a > 0) {
                // Dividing by the summed alpha undoes the weighting: opaque red beside an equal
                // area of transparency gives red 255 and alpha 128, not a darkened red.
                auto chan = [&](double c) { return static_cast<Uint32>(std::clamp(std::lround(c / a), 0L, 255L)); };
                Uint32 oa = static_cast<Uint32>(std::clamp(std::lround(a / area * 255.0), 0L, 255L));
                out = (oa << 24) | (chan(r) << 16) | (chan(g) << 8) | chan(b);
            }
            auto* row = static_cast<Uint8*>(dst->pixels) + static_cast<ptrdiff_t>(y) * dst->pitch;
            SDL_memcpy(row + static_cast<ptrdiff_t>(x) * 4, &out, 4);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
    SDL_FreeSurface(src);
    return dst;
}

}  // namespace sdl
