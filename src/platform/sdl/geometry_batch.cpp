// Triangle batching for the scene renderer.
#include "platform/sdl/geometry_batch.h"

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.0f)); }
}  // namespace

SDL_Color GeometryBatch::ToSdlColor(const engine::Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

void GeometryBatch::UseTexture(SDL_Texture* texture) {
    if (texture != texture_) {
        Flush();
        texture_ = texture;
    }
}

void GeometryBatch::AddPolygon(const std::vector<engine::Vec2>& local, const engine::Affine2& toPixel, SDL_Color colour,
                               SDL_Texture* texture, const engine::Rect* uvRect, bool fanFromFirst) {
    if (local.size() < 3 || colour.a == 0) return;
    UseTexture(texture);
    const int first = static_cast<int>(vertices_.size());
    std::vector<SDL_FPoint> ring;
    ring.reserve(local.size());
    for (const auto& p : local) {
        engine::Vec2 px = toPixel.Apply(p);
        SDL_Vertex v{};
        v.position = {px.x, px.y};
        v.color = colour;
        if (texture && uvRect && uvRect->width != 0.0f && uvRect->height != 0.0f) {
            v.tex_coord = {(p.x - uvRect->x) / uvRect->width, 1.0f - (p.y - uvRect->y) / uvRect->height};
        }
        vertices_.push_back(v);
        ring.push_back(v.position);
    }
    const int n = static_cast<int>(local.size());
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(first);
        indices_.push_back(first + i);
        indices_.push_back(first + i + 1);
    }
    // Textures carry their own soft edges; a radial cut's centre point would fold the rim over itself.
    if (!texture && !fanFromFirst) AddFeather(ring, first, colour);
}

void GeometryBatch::AddFeather(const std::vector<SDL_FPoint>& ring, int firstIndex, SDL_Color colour) {
    const int n = static_cast<int>(ring.size());
    float cx = 0.0f, cy = 0.0f;
    for (const auto& p : ring) {
        cx += p.x;
        cy += p.y;
    }
    cx /= static_cast<float>(n);
    cy /= static_cast<float>(n);
    // Outward unit normal of each edge i -> i+1.
    std::vector<SDL_FPoint> normals(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        SDL_FPoint a = ring[static_cast<size_t>(i)];
        SDL_FPoint b = ring[static_cast<size_t>((i + 1) % n)];
        float ex = b.x - a.x, ey = b.y - a.y;
        float len = std::sqrt(ex * ex + ey * ey);
        SDL_FPoint nrm{0.0f, 0.0f};
        if (len > 1e-6f) {
            nrm = {ey / len, -ex / len};
            float mx = (a.x + b.x) * 0.5f - cx, my = (a.y + b.y) * 0.5f - cy;
            if (nrm.x * mx + nrm.y * my < 0.0f) nrm = {-nrm.x, -nrm.y};
        }
        normals[static_cast<size_t>(i)] = nrm;
    }
    SDL_Color clear = colour;
    clear.a = 0;
    const int outerFirst = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        SDL_FPoint n1 = normals[static_cast<size_t>((i + n - 1) % n)];
        SDL_FPoint n2 = normals[static_cast<size_t>(i)];
        float sx = n1.x + n2.x, sy = n1.y + n2.y;
        float dot = 1.0f + n1.x * n2.x + n1.y * n2.y;
        float ox = 0.0f, oy = 0.0f;
        if (dot > 0.2f) {  // a sharp corner would throw the rim far out; leave it without one
            ox = sx / dot;
            oy = sy / dot;
        }
        SDL_Vertex v{};
        v.position = {ring[static_cast<size_t>(i)].x + ox, ring[static_cast<size_t>(i)].y + oy};
        v.color = clear;
        vertices_.push_back(v);
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        int a = firstIndex + i, b = firstIndex + j, c = outerFirst + j, d = outerFirst + i;
        indices_.insert(indices_.end(), {a, b, c, a, c, d});
    }
}

void GeometryBatch::AddTexturedQuad(const engine::Vec2 corners[4], SDL_Texture* texture, SDL_Color colour) {
    if (!texture || colour.a == 0) return;
    UseTexture(texture);
    const int first = static_cast<int>(vertices_.size());
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        SDL_Vertex v{};
        v.position = {corners[i].x, corners[i].y};
        v.color = colour;
        v.tex_coord = uv[i];
        vertices_.push_back(v);
    }
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void GeometryBatch::Flush() {
    if (!indices_.empty()) {
        current_.runs.push_back(
            {texture_, current_.vertices.size(), vertices_.size(), current_.indices.size(), indices_.size()});
        current_.vertices.insert(current_.vertices.end(), vertices_.begin(), vertices_.end());
        current_.indices.insert(current_.indices.end(), indices_.begin(), indices_.end());
    }
    vertices_.clear();
    indices_.clear();
}

void GeometryBatch::BeginFrame() {
    Flush();
    current_.vertices.clear();
    current_.indices.clear();
    current_.runs.clear();
}

namespace {
// Two vertices a viewer cannot tell apart: the same colour, and places and texture coordinates that
// differ by rounding only (layout arithmetic redone each frame wobbles in the last bits of a float).
bool LooksSame(const SDL_Vertex& a, const SDL_Vertex& b) {
    constexpr float kPixel = 1.0f / 256.0f;  // far below what an edge's anti-aliasing can show
    constexpr float kTexel = 1.0e-5f;
    return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           std::fabs(a.position.x - b.position.x) <= kPixel && std::fabs(a.position.y - b.position.y) <= kPixel &&
           std::fabs(a.tex_coord.x - b.tex_coord.x) <= kTexel && std::fabs(a.tex_coord.y - b.tex_coord.y) <= kTexel;
}
}  // namespace

bool GeometryBatch::SameAsDrawn() const {
    const Frame& a = current_;
    const Frame& b = drawn_;
    if (a.runs != b.runs || a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (!LooksSame(a.vertices[i], b.vertices[i])) return false;
    return true;
}

void GeometryBatch::Draw() {
    for (const Run& run : current_.runs)
        SDL_RenderGeometry(renderer_, run.texture, current_.vertices.data() + run.firstVertex,
                           static_cast<int>(run.vertexCount), current_.indices.data() + run.firstIndex,
                           static_cast<int>(run.indexCount));
    drawn_ = current_;
}

}  // namespace sdl
