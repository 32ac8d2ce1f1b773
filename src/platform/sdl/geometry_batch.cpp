// Triangle batching for the scene renderer.
#include "platform/sdl/geometry_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/sdl/software_triangles.h"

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

void GeometryBatch::AddPolygon(std::span<const engine::Vec2> local, const engine::Affine2& toPixel, SDL_Color colour,
                               SDL_Texture* texture, const engine::Rect* uvRect, bool fanFromFirst) {
    if (local.size() < 3 || colour.a == 0) return;
    UseTexture(texture);
    const int first = static_cast<int>(vertices_.size());
    for (const auto& p : local) {
        engine::Vec2 px = toPixel.Apply(p);
        SDL_Vertex v{};
        v.position = {px.x, px.y};
        v.color = colour;
        if (texture && uvRect && uvRect->width != 0.0f && uvRect->height != 0.0f) {
            // A corner on the rectangle's edge can come out a rounding error beyond the texture, and SDL's
            // software renderer then drops the whole shape (a label goes blank at some window sizes).
            v.tex_coord = {std::clamp((p.x - uvRect->x) / uvRect->width, 0.0f, 1.0f),
                           std::clamp(1.0f - (p.y - uvRect->y) / uvRect->height, 0.0f, 1.0f)};
        }
        vertices_.push_back(v);
    }
    const int n = static_cast<int>(local.size());
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(first);
        indices_.push_back(first + i);
        indices_.push_back(first + i + 1);
    }
    // Textures carry their own soft edges; a radial cut's centre point would fold the rim over itself.
    if (!texture && !fanFromFirst) AddFeather(FeatherOffsets(local, toPixel), first, colour);
}

const std::vector<SDL_FPoint>& GeometryBatch::FeatherOffsets(std::span<const engine::Vec2> local,
                                                             const engine::Affine2& toPixel) {
    for (const Feather& f : feathers_) {
        if (f.a == toPixel.a && f.b == toPixel.b && f.c == toPixel.c && f.d == toPixel.d &&
            f.local.size() == local.size() &&
            std::memcmp(f.local.data(), local.data(), local.size() * sizeof(engine::Vec2)) == 0)
            return f.offsets;
    }
    Feather& f = feathers_[nextFeather_];
    nextFeather_ = (nextFeather_ + 1) % kFeathers;
    f.a = toPixel.a;
    f.b = toPixel.b;
    f.c = toPixel.c;
    f.d = toPixel.d;
    f.local.assign(local.begin(), local.end());
    // The rim depends on the shape's outline in pixels, not on where it stands: it is worked out on the
    // outline turned and scaled but not moved, the same for every tile of a board.
    const int n = static_cast<int>(local.size());
    std::vector<SDL_FPoint>& ring = ring_;
    ring.resize(local.size());
    float cx = 0.0f, cy = 0.0f;
    for (size_t i = 0; i < local.size(); ++i) {
        ring[i] = {toPixel.a * local[i].x + toPixel.c * local[i].y, toPixel.b * local[i].x + toPixel.d * local[i].y};
        cx += ring[i].x;
        cy += ring[i].y;
    }
    cx /= static_cast<float>(n);
    cy /= static_cast<float>(n);
    // Outward unit normal of each edge i -> i+1.
    std::vector<SDL_FPoint>& normals = normals_;
    normals.resize(static_cast<size_t>(n));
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
    f.offsets.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        SDL_FPoint n1 = normals[static_cast<size_t>((i + n - 1) % n)];
        SDL_FPoint n2 = normals[static_cast<size_t>(i)];
        float sx = n1.x + n2.x, sy = n1.y + n2.y;
        float dot = 1.0f + n1.x * n2.x + n1.y * n2.y;
        SDL_FPoint offset{0.0f, 0.0f};
        if (dot > 0.2f)
            offset = {sx / dot, sy / dot};  // a sharp corner would throw the rim far out; leave it without one
        f.offsets[static_cast<size_t>(i)] = offset;
    }
    return f.offsets;
}

void GeometryBatch::AddFeather(const std::vector<SDL_FPoint>& offsets, int firstIndex, SDL_Color colour) {
    const int n = static_cast<int>(offsets.size());
    SDL_Color clear = colour;
    clear.a = 0;
    const int outerFirst = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint inner = vertices_[static_cast<size_t>(firstIndex + i)].position;
        SDL_Vertex v{};
        v.position = {inner.x + offsets[static_cast<size_t>(i)].x, inner.y + offsets[static_cast<size_t>(i)].y};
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
        SDL_FRect box{vertices_[0].position.x, vertices_[0].position.y, 0.0f, 0.0f};
        float right = box.x, bottom = box.y;
        for (const SDL_Vertex& v : vertices_) {
            box.x = std::min(box.x, v.position.x);
            box.y = std::min(box.y, v.position.y);
            right = std::max(right, v.position.x);
            bottom = std::max(bottom, v.position.y);
        }
        box.w = right - box.x;
        box.h = bottom - box.y;
        current_.runBounds.push_back(box);
        current_.vertices.insert(current_.vertices.end(), vertices_.begin(), vertices_.end());
        current_.indices.insert(current_.indices.end(), indices_.begin(), indices_.end());
    }
    vertices_.clear();
    indices_.clear();
}

void GeometryBatch::BeginFrame() {
    Flush();
    recordedIsDrawn_ = false;
    current_.vertices.clear();
    current_.indices.clear();
    current_.runs.clear();
    current_.runBounds.clear();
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

// The changed areas of a frame as they are found: each new box joins any it touches, and when there
// are too many the two whose union wastes least are merged, so a few far-apart changes (the clock at
// the top, a tile at the bottom) stay apart without the list growing with every triangle. Boxes come
// in runs that touch (the triangles of one shape, a board sliding), one run where things are now and
// one where they were: each stream's run is gathered into one box before it joins the list, which it
// would have grown into anyway.
class AreaList {
public:
    enum Stream { kNow = 0, kWas = 1 };
    explicit AreaList(int maxAreas) : max_(std::max(1, maxAreas)) {}

    void Add(Stream stream, float left, float top, float right, float bottom) {
        // Two pixels of margin: soft edges and texture filtering reach just past a triangle's corners.
        SDL_Rect r{static_cast<int>(std::floor(left)) - 2, static_cast<int>(std::floor(top)) - 2, 0, 0};
        r.w = static_cast<int>(std::ceil(right)) + 2 - r.x;
        r.h = static_cast<int>(std::ceil(bottom)) + 2 - r.y;
        Gathered& g = gathered_[stream];
        if (g.any && Touch(g.box, r)) {
            g.box = Union(g.box, r);
            return;
        }
        if (g.any) Join(g.box);
        g = {r, true};
    }
    std::vector<SDL_Rect> Take() {
        for (Gathered& g : gathered_)
            if (g.any) Join(g.box);
        gathered_[kNow].any = gathered_[kWas].any = false;
        return std::move(areas_);
    }

private:
    void Join(SDL_Rect r) {
        for (;;) {  // a grown box may now touch others
            auto touching = std::find_if(areas_.begin(), areas_.end(), [&](const SDL_Rect& a) { return Touch(a, r); });
            if (touching == areas_.end()) break;
            r = Union(r, *touching);
            areas_.erase(touching);
        }
        areas_.push_back(r);
        while (static_cast<int>(areas_.size()) > max_) MergeCheapestPair();
    }

private:
    static bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
        return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
    }
    static SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
        SDL_Rect u;
        SDL_UnionRect(&a, &b, &u);
        return u;
    }
    static long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }
    void MergeCheapestPair() {
        size_t bestI = 0, bestJ = 1;
        long long bestWaste = -1;
        for (size_t i = 0; i < areas_.size(); ++i)
            for (size_t j = i + 1; j < areas_.size(); ++j) {
                const long long waste = Area(Union(areas_[i], areas_[j])) - Area(areas_[i]) - Area(areas_[j]);
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestI = i;
                    bestJ = j;
                }
            }
        const SDL_Rect merged = Union(areas_[bestI], areas_[bestJ]);
        areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(bestJ));
        areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(bestI));
        Join(merged);
    }

    struct Gathered {
        SDL_Rect box{0, 0, 0, 0};
        bool any = false;
    };
    int max_;
    std::vector<SDL_Rect> areas_;
    Gathered gathered_[2];
};

void AddBox(AreaList& areas, AreaList::Stream stream, const SDL_FRect& box) {
    areas.Add(stream, box.x, box.y, box.x + box.w, box.y + box.h);
}

void AddTriangle(AreaList& areas, AreaList::Stream stream, const SDL_Vertex& a, const SDL_Vertex& b,
                 const SDL_Vertex& c) {
    areas.Add(stream, std::min({a.position.x, b.position.x, c.position.x}),
              std::min({a.position.y, b.position.y, c.position.y}),
              std::max({a.position.x, b.position.x, c.position.x}),
              std::max({a.position.y, b.position.y, c.position.y}));
}
}  // namespace

FrameChange GeometryBatch::ChangeSinceDrawn(int maxAreas) const {
    const Frame& now = current_;
    const Frame& was = drawn_;
    AreaList areas(maxAreas);
    // Two runs can be compared triangle by triangle when they are made of the same triangles.
    auto comparable = [&](size_t i, size_t j) {
        const Run& a = now.runs[i];
        const Run& b = was.runs[j];
        return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
               std::equal(now.indices.begin() + static_cast<std::ptrdiff_t>(a.firstIndex),
                          now.indices.begin() + static_cast<std::ptrdiff_t>(a.firstIndex + a.indexCount),
                          was.indices.begin() + static_cast<std::ptrdiff_t>(b.firstIndex));
    };
    auto compare = [&](size_t i, size_t j) {
        const Run& a = now.runs[i];
        const Run& b = was.runs[j];
        if (a.texture != b.texture) {
            AddBox(areas, AreaList::kNow, now.runBounds[i]);
            AddBox(areas, AreaList::kWas, was.runBounds[j]);
            return;
        }
        const SDL_Vertex* va = now.vertices.data() + a.firstVertex;
        const SDL_Vertex* vb = was.vertices.data() + b.firstVertex;
        // Most of a frame is exactly as it was: that is found with one pass over the bytes.
        if (std::memcmp(va, vb, a.vertexCount * sizeof(SDL_Vertex)) == 0) return;
        const int* index = now.indices.data() + a.firstIndex;
        for (size_t t = 0; t + 2 < a.indexCount; t += 3) {
            const int i0 = index[t], i1 = index[t + 1], i2 = index[t + 2];
            if (LooksSame(va[i0], vb[i0]) && LooksSame(va[i1], vb[i1]) && LooksSame(va[i2], vb[i2])) continue;
            AddTriangle(areas, AreaList::kNow, va[i0], va[i1], va[i2]);
            AddTriangle(areas, AreaList::kWas, vb[i0], vb[i1], vb[i2]);
        }
    };
    const size_t n = now.runs.size(), m = was.runs.size();
    size_t head = 0;
    while (head < n && head < m && comparable(head, head)) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && comparable(n - 1 - tail, m - 1 - tail)) ++tail;
    for (size_t i = 0; i < head; ++i) compare(i, i);
    for (size_t k = 0; k < tail; ++k) compare(n - 1 - k, m - 1 - k);
    for (size_t i = head; i < n - tail; ++i) AddBox(areas, AreaList::kNow, now.runBounds[i]);
    for (size_t j = head; j < m - tail; ++j) AddBox(areas, AreaList::kWas, was.runBounds[j]);
    FrameChange change;
    change.areas = areas.Take();
    return change;
}

namespace {
// Whether a box (with a pixel of margin, for edges that round outward) reaches an area.
bool Reaches(float left, float top, float right, float bottom, const SDL_Rect& area) {
    return left - 1.0f <= static_cast<float>(area.x + area.w) && right + 1.0f >= static_cast<float>(area.x) &&
           top - 1.0f <= static_cast<float>(area.y + area.h) && bottom + 1.0f >= static_cast<float>(area.y);
}
}  // namespace

void GeometryBatch::Draw(const SDL_Rect* area) {
    const Frame& frame = recorded();
    for (size_t i = 0; i < frame.runs.size(); ++i) {
        const Run& run = frame.runs[i];
        const SDL_Vertex* vertices = frame.vertices.data() + run.firstVertex;
        const int* indices = frame.indices.data() + run.firstIndex;
        if (!area) {
            RenderGeometryCut(renderer_, run.texture, vertices, static_cast<int>(run.vertexCount), indices,
                               static_cast<int>(run.indexCount));
            continue;
        }
        const SDL_FRect& b = frame.runBounds[i];
        if (!Reaches(b.x, b.y, b.x + b.w, b.y + b.h, *area)) continue;
        // A run can spread over the whole output (all the untextured shapes between two pictures): only
        // its stretches of triangles that reach the area are handed over, in their order, so a small area
        // costs the drawing of what is in it. Pixels outside the area are clipped away in any case.
        constexpr size_t kStretch = 24 * 3;  // indices
        size_t from = 0, to = 0;             // the stretch being gathered
        auto send = [&] {
            if (to > from)
                RenderGeometryCut(renderer_, run.texture, vertices, static_cast<int>(run.vertexCount), indices + from,
                                   static_cast<int>(to - from));
        };
        for (size_t start = 0; start < run.indexCount; start += kStretch) {
            const size_t end = std::min(run.indexCount, start + kStretch);
            float left = vertices[indices[start]].position.x, right = left;
            float top = vertices[indices[start]].position.y, bottom = top;
            for (size_t k = start + 1; k < end; ++k) {
                const SDL_FPoint& p = vertices[indices[k]].position;
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            if (!Reaches(left, top, right, bottom, *area)) continue;
            if (start != to) {
                send();
                from = start;
            }
            to = end;
        }
        send();
    }
}

// A swap, not a copy: the frame before is of no more use, and its buffers serve the next frame.
void GeometryBatch::KeepAsDrawn() {
    if (recordedIsDrawn_) return;
    std::swap(drawn_, current_);
    recordedIsDrawn_ = true;
}

}  // namespace sdl
