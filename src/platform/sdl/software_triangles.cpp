#include "platform/sdl/software_triangles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl {
namespace {
// SDL works in half pixels. Its products must stay under 2^31; these bounds keep them under 2^30, so
// the rounding of positions to whole pixels never tips one over.
constexpr double kProductLimit = 1073741824.0;  // 2^30
constexpr double kCoordinateLimit = 268435456.0;  // 2^28 pixels: a position SDL can still double
constexpr int kMostCuts = 40;  // halvings of a side; a piece still unsafe after so many is not drawn
// Pieces looked at for one list: a texture far too big for any piece to be safe ends the cutting there.
constexpr int kMostPieces = 1 << 18;

struct Box {
    float left, top, right, bottom;
};

Box BoxOf(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return {std::min({a.position.x, b.position.x, c.position.x}), std::min({a.position.y, b.position.y, c.position.y}),
            std::max({a.position.x, b.position.x, c.position.x}), std::max({a.position.y, b.position.y, c.position.y})};
}

SDL_Vertex Middle(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    m.color = {static_cast<Uint8>((a.color.r + b.color.r + 1) / 2), static_cast<Uint8>((a.color.g + b.color.g + 1) / 2),
               static_cast<Uint8>((a.color.b + b.color.b + 1) / 2), static_cast<Uint8>((a.color.a + b.color.a + 1) / 2)};
    return m;
}

bool Finite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.tex_coord.x) &&
           std::isfinite(v.tex_coord.y);
}

void Cut(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth, int textureHeight,
         int outputWidth, int outputHeight, int depth, int& budget, std::vector<SDL_Vertex>& out) {
    if (--budget < 0 || !Finite(a) || !Finite(b) || !Finite(c)) return;
    const Box box = BoxOf(a, b, c);
    if (box.right < 0.0f || box.bottom < 0.0f || box.left > static_cast<float>(outputWidth) ||
        box.top > static_cast<float>(outputHeight))
        return;
    if (SoftwareMapsTriangle(a, b, c, textureWidth, textureHeight)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (depth >= kMostCuts) return;
    const SDL_Vertex ab = Middle(a, b), bc = Middle(b, c), ca = Middle(c, a);
    Cut(a, ab, ca, textureWidth, textureHeight, outputWidth, outputHeight, depth + 1, budget, out);
    Cut(ab, b, bc, textureWidth, textureHeight, outputWidth, outputHeight, depth + 1, budget, out);
    Cut(ca, bc, c, textureWidth, textureHeight, outputWidth, outputHeight, depth + 1, budget, out);
    Cut(ab, bc, ca, textureWidth, textureHeight, outputWidth, outputHeight, depth + 1, budget, out);
}
}  // namespace

bool SoftwareMapsTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                          int textureHeight) {
    const Box box = BoxOf(a, b, c);
    if (!(std::fabs(box.left) < kCoordinateLimit && std::fabs(box.right) < kCoordinateLimit &&
          std::fabs(box.top) < kCoordinateLimit && std::fabs(box.bottom) < kCoordinateLimit))
        return false;  // NaN lands here too
    // Edge functions: differences of up to a box side, in half pixels, times each other.
    const double width = 2.0 * (static_cast<double>(box.right) - box.left + 2.0);
    const double height = 2.0 * (static_cast<double>(box.bottom) - box.top + 2.0);
    if (2.0 * width * height >= kProductLimit) return false;
    // The doubled area in half pixels times the largest texel coordinate.
    const double cross = std::fabs((static_cast<double>(b.position.x) - a.position.x) * (c.position.y - a.position.y) -
                                   (static_cast<double>(b.position.y) - a.position.y) * (c.position.x - a.position.x));
    const double area = 4.0 * (cross + width + height);  // the rounding to whole pixels can only grow it so much
    const double texel =
        std::max({std::fabs(a.tex_coord.x), std::fabs(b.tex_coord.x), std::fabs(c.tex_coord.x)}) * textureWidth +
        std::max({std::fabs(a.tex_coord.y), std::fabs(b.tex_coord.y), std::fabs(c.tex_coord.y)}) * textureHeight + 1.0;
    return area * texel < kProductLimit;
}

bool CutForSoftwareMapping(const SDL_Vertex* vertices, const int* indices, int indexCount, int textureWidth,
                           int textureHeight, int outputWidth, int outputHeight, std::vector<SDL_Vertex>& cutVertices) {
    auto at = [&](int i) -> const SDL_Vertex& { return vertices[indices ? indices[i] : i]; };
    int t = 0;
    while (t + 2 < indexCount && SoftwareMapsTriangle(at(t), at(t + 1), at(t + 2), textureWidth, textureHeight)) t += 3;
    if (t + 2 >= indexCount) return false;
    cutVertices.clear();
    for (int k = 0; k < t; ++k) cutVertices.push_back(at(k));
    int budget = kMostPieces;
    for (; t + 2 < indexCount; t += 3)
        Cut(at(t), at(t + 1), at(t + 2), textureWidth, textureHeight, outputWidth, outputHeight, 0, budget,
            cutVertices);
    return true;
}

bool IsSoftware(SDL_Renderer* renderer) {
    static thread_local SDL_Renderer* asked = nullptr;
    static thread_local bool software = false;
    if (renderer != asked) {
        SDL_RendererInfo info;
        software = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
        asked = renderer;
    }
    return software;
}

int RenderGeometryCut(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount) {
    const bool software = texture && IsSoftware(renderer);
    int textureWidth = 0, textureHeight = 0, outputWidth = 0, outputHeight = 0;
    if (software && texture && SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) == 0 &&
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) == 0) {
        static thread_local std::vector<SDL_Vertex> cut;
        const int count = indices ? indexCount : vertexCount;
        if (CutForSoftwareMapping(vertices, indices, count, textureWidth, textureHeight, outputWidth, outputHeight,
                                  cut)) {
            if (cut.empty()) return 0;
            // Each piece with indices of its own: given none, SDL looks for vertices shared with the piece
            // before, takes two pieces for a rectangle and copies it, reading the pieces' texels wrongly.
            static thread_local std::vector<int> order;
            order.resize(cut.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
            return SDL_RenderGeometry(renderer, texture, cut.data(), static_cast<int>(cut.size()), order.data(),
                                      static_cast<int>(order.size()));
        }
    }
    return SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
}

}  // namespace sdl
