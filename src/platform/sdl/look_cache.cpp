// Pictures of recorded looks, drawn once into textures.
#include "platform/sdl/look_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

namespace sdl {
namespace {
// The hash only narrows the search: of each run it takes the texture alone, and Get compares the
// vertices, indices and whole runs before it reuses a picture. Two looks with equal hashes
// therefore cost an extra comparison but never share a wrong picture.
std::uint64_t HashOf(const GeometryBatch::Frame& look) {
    auto bytes = [](const void* data, size_t size) {
        return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
    };
    std::uint64_t h = bytes(look.vertices.data(), look.vertices.size() * sizeof(SDL_Vertex));
    h = h * 31 + bytes(look.indices.data(), look.indices.size() * sizeof(int));
    for (const GeometryBatch::Run& run : look.runs) h = h * 31 + std::hash<const void*>{}(run.texture);
    return h;
}

// Compares bytes rather than values, so 0.0 and -0.0 count as different; that costs at most a
// second picture of the same look.
bool SameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(SDL_Vertex)) == 0;
}
}  // namespace

// The cache owns its textures and must be destroyed before the renderer, because SDL frees a
// renderer's textures along with it.
LookCache::~LookCache() {
    for (auto& [hash, entry] : entries_)
        if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
}

LookCache::Picture LookCache::Get(const GeometryBatch::Frame& look) {
    // Build reads the first vertex unconditionally, so a look without runs must stop here.
    if (look.runs.empty()) return {};
    const std::uint64_t hash = HashOf(look);
    auto [first, last] = entries_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        Entry& e = it->second;
        if (e.runs == look.runs && e.indices == look.indices && SameVertices(e.vertices, look.vertices)) {
            // Stamping the current frame keeps the entry from being Droppable until a later frame
            // has been both begun and marked as drawn.
            e.lastUsed = frame_;
            return e.picture;
        }
    }
    Picture picture = Build(look);
    // A failure is not stored, so the next request for the same look tries again.
    if (!picture.texture) return {};
    Entry& e = entries_.emplace(hash, Entry{look.vertices, look.indices, look.runs, picture, frame_})->second;
    bytes_ += static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    return e.picture;
}

LookCache::Picture LookCache::Build(const GeometryBatch::Frame& look) {
    float left = look.vertices.front().position.x, right = left;
    float top = look.vertices.front().position.y, bottom = top;
    for (const SDL_Vertex& v : look.vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    Picture p;
    // A pixel of margin: edges round outward.
    p.x = static_cast<int>(std::floor(left)) - 1;
    p.y = static_cast<int>(std::floor(top)) - 1;
    // With left 2.3 and right 10.6, x is 1 and the width is 11 + 1 - 1 = 11, covering pixel
    // columns 1 to 11.
    p.width = static_cast<int>(std::ceil(right)) + 1 - p.x;
    p.height = static_cast<int>(std::ceil(bottom)) + 1 - p.y;
    if (p.width <= 0 || p.height <= 0 || p.width > kLargestSide || p.height > kLargestSide) return {};
    const Uint64 start = SDL_GetPerformanceCounter();
    // The destructor adds the elapsed time on every return below, failed builds included.
    struct Spent {  // SDL's drawing, not the game's own work
        double& sum;
        Uint64 start;
        ~Spent() {
            sum += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
        }
    } spent{drawingSeconds_, start};
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, p.width,
                                             p.height);
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Copied pixel for pixel, so nothing is filtered.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);

    // Get can be called while the renderer is set up for other work, so its target, colour and
    // blend mode are saved here and put back below whether or not drawing succeeds.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    bool ok = SDL_SetRenderTarget(renderer_, texture) == 0;
    if (ok) {
        // The picture starts clear but in the colour of the look's first shape: blending that shape's soft
        // rim onto it keeps the rim's colour and only its coverage in the alpha, so the rim comes out on
        // the screen as it would drawn straight there (clear black would darken every edge).
        const SDL_Color under = look.vertices.front().color;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, under.r, under.g, under.b, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // The look is const and Get stores its unshifted vertices as the key, so a copy is moved.
        // The shift is by whole pixels, which leaves edges at the same fraction of a pixel.
        shifted_ = look.vertices;
        for (SDL_Vertex& v : shifted_) {
            v.position.x -= static_cast<float>(p.x);
            v.position.y -= static_cast<float>(p.y);
        }
        for (const GeometryBatch::Run& run : look.runs) {
            // SDL applies this mode to untextured runs only; a textured run blends by its
            // texture's own mode.
            SDL_SetRenderDrawBlendMode(renderer_, run.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // Indices count from their run's first vertex, hence the offset vertex pointer. After
            // one failure the remaining runs are skipped.
            ok = ok && SDL_RenderGeometry(renderer_, run.texture, shifted_.data() + run.firstVertex,
                                          static_cast<int>(run.vertexCount), look.indices.data() + run.firstIndex,
                                          static_cast<int>(run.indexCount)) == 0;
        }
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    if (!ok) {
        SDL_DestroyTexture(texture);
        return {};
    }
    ++builds_;
    p.texture = texture;
    return p;
}

void LookCache::Drop(std::unordered_multimap<std::uint64_t, Entry>::iterator it) {
    const Picture& p = it->second.picture;
    // Subtracts exactly what Get added. The reference points into the entry, so erasing comes
    // last.
    bytes_ -= static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4;
    if (p.texture) SDL_DestroyTexture(p.texture);
    entries_.erase(it);
}

void LookCache::Clear() {
    for (auto& [hash, entry] : entries_)
        if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
    entries_.clear();
    bytes_ = 0;
}

void LookCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Drop erases the entry and invalidates its iterator, so the next one is taken first.
        auto next = std::next(it);
        // A picture last used in frame 10 goes at the end of frame 311 (311 - 10 = 301), provided
        // a frame after 10 has been drawn.
        if (Droppable(it->second) && frame_ - it->second.lastUsed > kIdleFrames) Drop(it);
        it = next;
    }
    // A picture of the largest size takes 1024 * 1024 * 4 bytes, or 4 MiB, so eight of them just
    // fit the 32 MiB budget.
    while (bytes_ > kBudgetBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (Droppable(it->second) && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == entries_.end()) break;  // all in use: the budget gives way
        Drop(oldest);
    }
    // Advancing last lets both passes above treat pictures used in the frame just recorded as
    // still in use.
    ++frame_;
}

}  // namespace sdl
