// Draws the desktop icon: two white tiles showing the same animal on the game's orange, joined over the
// top by a line with two turns, as a pair is joined in play. The large picture is drawn at 512 pixels
// (every edge sampled 4 x 4 times a pixel) and averaged down to the smaller sizes.
//
// Use: pawlinko_icon OUTPUT_DIR [FONT]         writes OUTPUT_DIR/pawlinko-{48,128,256,512}.png (the desktop's)
//      pawlinko_icon --web OUTPUT_DIR [FONT]   writes the browser build's home-screen icons:
//          pawlinko-{192,512}.png, and pawlinko-maskable-512.png, whose orange fills the whole square
//          and whose art keeps inside the middle circle a phone's launcher may cut it to.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 512;
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kAnimal = "\xF0\x9F\x90\xBC";  // U+1F43C panda face: black and white reads at 48 px
constexpr int kDesktopSizes[] = {48, 128, 256, 512};
constexpr int kWebSizes[] = {192, 512};
// A launcher may cut a maskable icon to any shape holding the circle of 0.4 of its side about the middle:
// the art shrinks about the middle to keep inside it.
constexpr float kMaskableArtScale = 0.72f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) colour, 0..1
};

Rgba FromBytes(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// The game's palette.
const Rgba kAccent = FromBytes(255, 196, 61);
const Rgba kPrimary = FromBytes(255, 138, 76);
const Rgba kSecondary = FromBytes(86, 180, 170);
const Rgba kWhite = FromBytes(255, 255, 255);
const Rgba kShadow = FromBytes(92, 58, 40, 0.28f);

class Canvas {
public:
    explicit Canvas(int size) : size_(size), pixels_(static_cast<size_t>(size * size)) {}
    int size() const { return size_; }
    Rgba& at(int x, int y) { return pixels_[static_cast<size_t>(y * size_ + x)]; }
    const Rgba& at(int x, int y) const { return pixels_[static_cast<size_t>(y * size_ + x)]; }

    // Lays colour over the pixel with the given coverage (0..1).
    void Blend(int x, int y, Rgba c, float coverage) {
        if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
        const float a = c.a * coverage;
        if (a <= 0.0f) return;
        Rgba& d = at(x, y);
        const float out = a + d.a * (1.0f - a);
        d.r = (c.r * a + d.r * d.a * (1.0f - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1.0f - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1.0f - a)) / out;
        d.a = out;
    }

    // Fills the shape given by inside(x, y) in pixel coordinates, colour chosen per pixel.
    template <typename Inside, typename Colour>
    void Fill(int x0, int y0, int x1, int y1, Inside inside, Colour colour) {
        for (int y = std::max(0, y0); y < std::min(size_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(size_, x1); ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
                if (hits) Blend(x, y, colour(x, y), hits / 16.0f);
            }
    }

private:
    int size_;
    std::vector<Rgba> pixels_;
};

auto RoundedRect(float left, float top, float width, float height, float radius) {
    return [=](float x, float y) {
        const float cx = std::clamp(x, left + radius, left + width - radius);
        const float cy = std::clamp(y, top + radius, top + height - radius);
        const float dx = x - cx, dy = y - cy;
        return x >= left && x <= left + width && y >= top && y <= top + height && dx * dx + dy * dy <= radius * radius;
    };
}

// A straight stroke with round ends from (ax, ay) to (bx, by).
auto Stroke(float ax, float ay, float bx, float by, float width) {
    return [=](float x, float y) {
        const float vx = bx - ax, vy = by - ay;
        const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        const float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
        return dx * dx + dy * dy <= width * width / 4.0f;
    };
}

auto Solid(Rgba c) {
    return [c](int, int) { return c; };
}

// Draws the emoji scaled into the square at (left, top) with the given side, sampled bilinearly.
bool DrawEmoji(Canvas& canvas, TTF_Font* font, float left, float top, float side) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, kAnimal, SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return false;
    SDL_LockSurface(s);
    auto texel = [s](int x, int y) {
        x = std::clamp(x, 0, s->w - 1);
        y = std::clamp(y, 0, s->h - 1);
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<ptrdiff_t>(y) * s->pitch);
        const std::uint32_t p = row[x];
        const float a = ((p >> 24) & 0xFF) / 255.0f;
        // Premultiplied while filtering, so transparent texels lend no colour to the edge.
        return Rgba{((p >> 16) & 0xFF) / 255.0f * a, ((p >> 8) & 0xFF) / 255.0f * a, (p & 0xFF) / 255.0f * a, a};
    };
    const float scale = static_cast<float>(std::max(s->w, s->h)) / side;
    const float offsetX = (static_cast<float>(std::max(s->w, s->h)) - static_cast<float>(s->w)) / 2.0f;
    const float offsetY = (static_cast<float>(std::max(s->w, s->h)) - static_cast<float>(s->h)) / 2.0f;
    for (int y = static_cast<int>(top); y < static_cast<int>(top + side); ++y)
        for (int x = static_cast<int>(left); x < static_cast<int>(left + side); ++x) {
            const float u = (x + 0.5f - left) * scale - offsetX - 0.5f;
            const float v = (y + 0.5f - top) * scale - offsetY - 0.5f;
            const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            const float fu = u - iu, fv = v - iv;
            Rgba c{};
            const Rgba q[4] = {texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1), texel(iu + 1, iv + 1)};
            const float w[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
            for (int k = 0; k < 4; ++k) {
                c.r += q[k].r * w[k];
                c.g += q[k].g * w[k];
                c.b += q[k].b * w[k];
                c.a += q[k].a * w[k];
            }
            if (c.a <= 0.0f) continue;
            canvas.Blend(x, y, Rgba{c.r / c.a, c.g / c.a, c.b / c.a, 1.0f}, c.a);
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

// maskable: the backdrop fills the whole square and the art shrinks about the middle.
Canvas Draw(TTF_Font* font, bool maskable, bool& emojiDrawn) {
    Canvas c(kSize);
    // The backdrop: a rounded square shading from the accent yellow down to the primary orange.
    const float inset = maskable ? 0.0f : 16.0f;
    c.Fill(0, 0, kSize, kSize, RoundedRect(inset, inset, kSize - 2 * inset, kSize - 2 * inset, maskable ? 0 : 108),
           [inset](int, int y) {
               const float t = std::clamp((y - inset) / (kSize - 2 * inset), 0.0f, 1.0f);
               return Rgba{kAccent.r + (kPrimary.r - kAccent.r) * t, kAccent.g + (kPrimary.g - kAccent.g) * t,
                           kAccent.b + (kPrimary.b - kAccent.b) * t, 1.0f};
           });
    const float s = maskable ? kMaskableArtScale : 1.0f;
    auto at = [s](float v) { return kSize / 2.0f + (v - kSize / 2.0f) * s; };  // a position of the full-size art
    // Two tiles 0.825 as wide as tall, as on the board.
    const float tileW = 176 * s, tileH = 214 * s, tileTop = at(212), radius = 32 * s;
    const float lefts[2] = {at(52), at(284)};
    // The line: up from the first tile, across, down into the second, behind the tiles.
    const float lineY = at(118), lineW = 30 * s, lineEnd = tileTop + 20 * s;
    const float mid[2] = {lefts[0] + tileW / 2, lefts[1] + tileW / 2};
    c.Fill(0, 0, kSize, kSize, Stroke(mid[0], lineEnd, mid[0], lineY, lineW), Solid(kSecondary));
    c.Fill(0, 0, kSize, kSize, Stroke(mid[0], lineY, mid[1], lineY, lineW), Solid(kSecondary));
    c.Fill(0, 0, kSize, kSize, Stroke(mid[1], lineY, mid[1], lineEnd, lineW), Solid(kSecondary));
    emojiDrawn = true;
    for (float left : lefts) {
        c.Fill(0, 0, kSize, kSize, RoundedRect(left + 6 * s, tileTop + 12 * s, tileW, tileH, radius), Solid(kShadow));
        c.Fill(0, 0, kSize, kSize, RoundedRect(left, tileTop, tileW, tileH, radius), Solid(kWhite));
        const float side = 150 * s;
        emojiDrawn = DrawEmoji(c, font, left + (tileW - side) / 2, tileTop + (tileH - side) / 2, side) && emojiDrawn;
    }
    return c;
}

// Averages the large picture down to size x size (each small pixel the mean of the large ones it covers).
Canvas Shrink(const Canvas& big, int size) {
    Canvas small(size);
    const float step = static_cast<float>(big.size()) / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int by = static_cast<int>(y * step); by < static_cast<int>((y + 1) * step); ++by)
                for (int bx = static_cast<int>(x * step); bx < static_cast<int>((x + 1) * step); ++bx) {
                    const Rgba& p = big.at(bx, by);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                    n += 1;
                }
            small.at(x, y) = a > 0 ? Rgba{r / a, g / a, b / a, a / n} : Rgba{};
        }
    return small;
}

bool Save(const Canvas& c, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.size(), c.size(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_LockSurface(s);
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < c.size(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < c.size(); ++x) {
            const Rgba& p = c.at(x, y);
            row[x] = (byte(p.a) << 24) | (byte(p.r) << 16) | (byte(p.g) << 8) | byte(p.b);
        }
    }
    SDL_UnlockSurface(s);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool SaveSized(const Canvas& big, int size, const std::string& path) {
    if (!Save(size == kSize ? big : Shrink(big, size), path)) {
        std::fprintf(stderr, "pawlinko_icon: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool web = argc > 1 && std::string(argv[1]) == "--web";
    const int first = web ? 2 : 1;
    if (argc < first + 1 || argc > first + 2) {
        std::fprintf(stderr, "usage: pawlinko_icon [--web] OUTPUT_DIR [FONT]\n");
        return 2;
    }
    const std::string dir = argv[first];
    const char* fontPath = argc == first + 2 ? argv[first + 1] : kDefaultFont;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "pawlinko_icon: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(fontPath, 109);  // the font's one bitmap size
    if (!font) {
        std::fprintf(stderr, "pawlinko_icon: cannot open the emoji font %s: %s\n", fontPath, TTF_GetError());
        TTF_Quit();
        return 1;
    }
    bool emojiDrawn = false, maskableDrawn = true;
    const Canvas big = Draw(font, false, emojiDrawn);
    const Canvas maskable = web ? Draw(font, true, maskableDrawn) : Canvas(1);
    TTF_CloseFont(font);
    TTF_Quit();
    if (!emojiDrawn || !maskableDrawn) {
        std::fprintf(stderr, "pawlinko_icon: the emoji font drew no animal\n");
        return 1;
    }
    if (!web) {
        for (int size : kDesktopSizes)
            if (!SaveSized(big, size, dir + "/pawlinko-" + std::to_string(size) + ".png")) return 1;
        return 0;
    }
    for (int size : kWebSizes)
        if (!SaveSized(big, size, dir + "/pawlinko-" + std::to_string(size) + ".png")) return 1;
    return SaveSized(maskable, kSize, dir + "/pawlinko-maskable-512.png") ? 0 : 1;
}
