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

// A software rasterizer (WebGL without a GPU) fills a textured shape several times slower than a plain
// one: a large shape (a backdrop, a panel) stays plain, a run of its own, and small ones (the tiles of a
// board, a button) join the pictures' run.
bool GeometryBatch::SmallEnoughForSolid(std::span<const engine::Vec2> local, const engine::Affine2& toPixel) {
    engine::Vec2 p = toPixel.Apply(local[0]);
    float left = p.x, right = p.x, top = p.y, bottom = p.y;
    for (const engine::Vec2& corner : local) {
        p = toPixel.Apply(corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return (right - left) * (bottom - top) <= kLargestSolidShape;
}

void GeometryBatch::UseTexture(SDL_Texture* texture, bool opaque) {
    if (texture != texture_ || opaque != opaque_) {
        Flush();
        texture_ = texture;
        opaque_ = opaque;
    }
}

void GeometryBatch::AddPolygon(std::span<const engine::Vec2> local, const engine::Affine2& toPixel, SDL_Color colour,
                               SDL_Texture* texture, const engine::Rect* uvRect, bool fanFromFirst,
                               const SDL_FRect* region) {
    if (local.size() < 3 || colour.a == 0) return;
    const bool plain = !texture;
    SDL_Texture* used = plain && solid_ && SmallEnoughForSolid(local, toPixel) ? solid_ : texture;
    // Written without blending: an untextured shape that hides what is under it (its rim is blended apart).
    // That saves SDL's software renderer its blending; a GPU (drawing with the solid texture) blends for
    // nothing, and would only pay a batch more for the rim.
    const bool opaque = !used && !solid_ && colour.a == 255;
    UseTexture(used, opaque);
    const int first = static_cast<int>(vertices_.size());
    for (const auto& p : local) {
        engine::Vec2 px = toPixel.Apply(p);
        SDL_Vertex v{};
        v.position = {px.x, px.y};
        v.color = colour;
        if (plain) {
            v.tex_coord = whiteTexel_;  // read only when drawn with the solid texture
        } else if (uvRect && uvRect->width != 0.0f && uvRect->height != 0.0f) {
            // A corner on the rectangle's edge can come out a rounding error beyond the texture, and SDL's
            // software renderer then drops the whole shape (a label goes blank at some window sizes).
            v.tex_coord = {std::clamp((p.x - uvRect->x) / uvRect->width, 0.0f, 1.0f),
                           std::clamp(1.0f - (p.y - uvRect->y) / uvRect->height, 0.0f, 1.0f)};
            if (region)
                v.tex_coord = {region->x + v.tex_coord.x * region->w, region->y + v.tex_coord.y * region->h};
        }
        vertices_.push_back(v);
    }
    const int n = static_cast<int>(local.size());
    // SDL's software renderer takes a quad cut from its top-left corner for a rectangle, which it fills
    // blended whatever the blend mode: an opaque one is cut from its top-right corner instead, and written
    // straight.
    int pivot = 0;
    if (n == 4 && !fanFromFirst) {
        auto rank = [&](int i) {
            const SDL_FPoint& p = vertices_[static_cast<size_t>(first + i)].position;
            return opaque ? p.y - p.x : p.x + p.y;
        };
        for (int i = 1; i < 4; ++i)
            if (rank(i) < rank(pivot)) pivot = i;
    }
    if (n > 4 && !texture && !fanFromFirst) {
        AddStrip(first, n);
    } else {
        for (int i = 1; i + 1 < n; ++i) {
            indices_.push_back(first + pivot);
            indices_.push_back(first + (pivot + i) % n);
            indices_.push_back(first + (pivot + i + 1) % n);
        }
    }
    // Textures carry their own soft edges; a radial cut's centre point would fold the rim over itself.
    if (!plain || fanFromFirst) {
        shapes_.push_back({vertices_.size(), indices_.size()});
        return;
    }
    const std::vector<SDL_FPoint>& offsets = FeatherOffsets(local, toPixel);
    if (!opaque) {
        AddFeather(offsets, first, colour);
        shapes_.push_back({vertices_.size(), indices_.size()});
        return;
    }
    // The rim is blended, so it goes in a run of its own, around its own copy of the outline; the inside
    // ends its run's shape here.
    shapes_.push_back({vertices_.size(), indices_.size()});
    UseTexture(nullptr, false);
    const int rimFirst = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        SDL_Vertex v{};
        const engine::Vec2 px = toPixel.Apply(local[static_cast<size_t>(i)]);
        v.position = {px.x, px.y};
        v.color = colour;
        vertices_.push_back(v);
    }
    AddFeather(offsets, rimFirst, colour);
    shapes_.push_back({vertices_.size(), indices_.size()});
}

// A fan from one corner of a large rounded panel is many long triangles that each reach across most of
// it, and SDL's software renderer visits every pixel of each one's bounding box. Cut in bands from its
// topmost corner down, taking the higher of the next corners down its two sides each time, the panel
// costs about twice its own area. Each triangle gets corners of its own: SDL's software renderer takes
// two triangles that share two corners for halves of a rectangle when their corners line up, and a
// band's triangles can line up without making one.
void GeometryBatch::AddStrip(int first, int n) {
    int top = 0;
    for (int i = 1; i < n; ++i)
        if (vertices_[static_cast<size_t>(first + i)].position.y <
            vertices_[static_cast<size_t>(first + top)].position.y)
            top = i;
    auto at = [&](int k) { return first + ((top + k) % n + n) % n; };
    auto y = [&](int index) { return vertices_[static_cast<size_t>(index)].position.y; };
    auto corner = [&](int index) {
        const SDL_Vertex v = vertices_[static_cast<size_t>(index)];
        vertices_.push_back(v);
        indices_.push_back(static_cast<int>(vertices_.size()) - 1);
    };
    int left = 1, right = -1;  // the next corner down each side, as steps from the top one
    int a = at(0), b = at(left);
    for (int made = 0; made < n - 2; ++made) {
        const bool takeLeft = y(at(left + 1)) < y(at(right));
        const int c = takeLeft ? at(++left) : at(right--);
        corner(a);
        corner(b);
        corner(c);
        if (takeLeft)
            b = c;
        else
            a = c;
    }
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
        v.tex_coord = whiteTexel_;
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
    UseTexture(texture, false);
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
    shapes_.push_back({vertices_.size(), indices_.size()});
}

void GeometryBatch::Flush() {
    if (!indices_.empty()) {
        current_.runs.push_back({texture_, opaque_, current_.vertices.size(), vertices_.size(), current_.indices.size(),
                                 indices_.size(), current_.shapes.size(), shapes_.size()});
        current_.shapes.insert(current_.shapes.end(), shapes_.begin(), shapes_.end());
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
    shapes_.clear();
}

void GeometryBatch::BeginFrame() {
    Flush();
    recordedIsDrawn_ = false;
    current_.vertices.clear();
    current_.indices.clear();
    current_.runs.clear();
    current_.runBounds.clear();
    current_.shapes.clear();
    current_.stretchesMade = false;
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
    // Two runs on the same texture whose shapes came, went or changed their make-up: shapes are matched
    // by their make-up and where they start, from both ends, and those that match are compared vertex by
    // vertex; those that came or went are drawn again where they are or were.
    auto shapeBox = [](const SDL_Vertex* v, size_t count) {
        float left = v[0].position.x, right = left, top = v[0].position.y, bottom = top;
        for (size_t k = 1; k < count; ++k) {
            left = std::min(left, v[k].position.x);
            right = std::max(right, v[k].position.x);
            top = std::min(top, v[k].position.y);
            bottom = std::max(bottom, v[k].position.y);
        }
        return SDL_FRect{left, top, right - left, bottom - top};
    };
    auto compareShapes = [&](size_t i, size_t j) {
        const Run& a = now.runs[i];
        const Run& b = was.runs[j];
        const ShapeEnd* sa = now.shapes.data() + a.firstShape;
        const ShapeEnd* sb = was.shapes.data() + b.firstShape;
        const SDL_Vertex* va = now.vertices.data() + a.firstVertex;
        const SDL_Vertex* vb = was.vertices.data() + b.firstVertex;
        // The vertex and index span of shape k of a run.
        auto span = [](const ShapeEnd* ends, size_t k) {
            const ShapeEnd start = k ? ends[k - 1] : ShapeEnd{0, 0};
            return std::pair<ShapeEnd, ShapeEnd>{start, ends[k]};
        };
        auto sameMakeUp = [&](size_t ka, size_t kb) {
            const auto [fa, ea] = span(sa, ka);
            const auto [fb, eb] = span(sb, kb);
            return ea.vertex - fa.vertex == eb.vertex - fb.vertex && ea.index - fa.index == eb.index - fb.index;
        };
        auto compareShape = [&](size_t ka, size_t kb) {
            const auto [fa, ea] = span(sa, ka);
            const auto [fb, eb] = span(sb, kb);
            const size_t count = ea.vertex - fa.vertex;
            if (std::memcmp(va + fa.vertex, vb + fb.vertex, count * sizeof(SDL_Vertex)) == 0) return;
            for (size_t v = 0; v < count; ++v) {
                if (LooksSame(va[fa.vertex + v], vb[fb.vertex + v])) continue;
                AddBox(areas, AreaList::kNow, shapeBox(va + fa.vertex, count));
                AddBox(areas, AreaList::kWas, shapeBox(vb + fb.vertex, count));
                return;
            }
        };
        auto looksAlike = [&](size_t ka, size_t kb) {
            return sameMakeUp(ka, kb) && LooksSame(va[span(sa, ka).first.vertex], vb[span(sb, kb).first.vertex]);
        };
        const size_t ns = a.shapeCount, ms = b.shapeCount;
        size_t first = 0;
        while (first < ns && first < ms && looksAlike(first, first)) ++first;
        size_t last = 0;
        while (last < ns - first && last < ms - first && looksAlike(ns - 1 - last, ms - 1 - last)) ++last;
        for (size_t k = 0; k < first; ++k) compareShape(k, k);
        for (size_t k = 0; k < last; ++k) compareShape(ns - 1 - k, ms - 1 - k);
        // Between them, the side with more shapes left skips those that do not look like the other's
        // next (a pair of tiles gone), and the rest are compared in order.
        auto boxNow = [&](size_t k) {
            const auto [f, e] = span(sa, k);
            AddBox(areas, AreaList::kNow, shapeBox(va + f.vertex, e.vertex - f.vertex));
        };
        auto boxWas = [&](size_t k) {
            const auto [f, e] = span(sb, k);
            AddBox(areas, AreaList::kWas, shapeBox(vb + f.vertex, e.vertex - f.vertex));
        };
        size_t ka = first, kb = first;
        const size_t endA = ns - last, endB = ms - last;
        while (ka < endA || kb < endB) {
            const size_t leftA = endA - ka, leftB = endB - kb;
            if (leftA && leftB && (leftA == leftB || looksAlike(ka, kb))) {
                if (sameMakeUp(ka, kb)) {
                    compareShape(ka, kb);
                } else {
                    boxNow(ka);
                    boxWas(kb);
                }
                ++ka;
                ++kb;
            } else if (leftB > leftA) {
                boxWas(kb++);
            } else {
                boxNow(ka++);
            }
        }
    };
    const size_t n = now.runs.size(), m = was.runs.size();
    size_t head = 0;
    while (head < n && head < m && comparable(head, head)) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && comparable(n - 1 - tail, m - 1 - tail)) ++tail;
    for (size_t i = 0; i < head; ++i) compare(i, i);
    for (size_t k = 0; k < tail; ++k) compare(n - 1 - k, m - 1 - k);
    // The runs between that differ in their make-up: paired in order when there are as many on each
    // side, on the same texture, they are compared shape by shape (a pair of tiles gone from a board
    // drawn as one run redraws where the pair was, not the board); otherwise each is drawn again whole.
    const bool paired = n - tail - head == m - tail - head;
    for (size_t k = 0; head + k < n - tail || head + k < m - tail; ++k) {
        const size_t i = head + k, j = head + k;
        if (paired && now.runs[i].texture == was.runs[j].texture) {
            compareShapes(i, j);
            continue;
        }
        if (i < n - tail) AddBox(areas, AreaList::kNow, now.runBounds[i]);
        if (j < m - tail) AddBox(areas, AreaList::kWas, was.runBounds[j]);
    }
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

void GeometryBatch::MakeStretches(Frame& frame) {
    frame.stretchBounds.clear();
    frame.firstStretch.clear();
    for (const Run& run : frame.runs) {
        frame.firstStretch.push_back(frame.stretchBounds.size());
        const SDL_Vertex* vertices = frame.vertices.data() + run.firstVertex;
        const int* indices = frame.indices.data() + run.firstIndex;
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
            frame.stretchBounds.push_back({left, top, right - left, bottom - top});
        }
    }
    frame.stretchesMade = true;
}

int GeometryBatch::Draw(const SDL_Rect* area) {
    Frame& frame = recorded();
    int calls = 0;
    if (area && !frame.stretchesMade) MakeStretches(frame);
    bool blending = true;
    for (size_t i = 0; i < frame.runs.size(); ++i) {
        const Run& run = frame.runs[i];
        if (run.opaque == blending) {
            blending = !run.opaque;
            SDL_SetRenderDrawBlendMode(renderer_, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        const SDL_Vertex* vertices = frame.vertices.data() + run.firstVertex;
        const int* indices = frame.indices.data() + run.firstIndex;
        if (!area) {
            RenderGeometryCut(renderer_, run.texture, vertices, static_cast<int>(run.vertexCount), indices,
                               static_cast<int>(run.indexCount));
            ++calls;
            continue;
        }
        const SDL_FRect& b = frame.runBounds[i];
        if (!Reaches(b.x, b.y, b.x + b.w, b.y + b.h, *area)) continue;
        // A run can spread over the whole output (a board and the shapes around it): only its stretches of
        // triangles that reach the area are handed over, in their order and in one call, so a small area
        // costs the drawing of what is in it. Pixels outside the area are clipped away in any case.
        reaching_.clear();
        const SDL_FRect* stretch = frame.stretchBounds.data() + frame.firstStretch[i];
        for (size_t start = 0; start < run.indexCount; start += kStretch, ++stretch) {
            if (!Reaches(stretch->x, stretch->y, stretch->x + stretch->w, stretch->y + stretch->h, *area)) continue;
            const size_t end = std::min(run.indexCount, start + kStretch);
            reaching_.insert(reaching_.end(), indices + start, indices + end);
        }
        if (reaching_.empty()) continue;
        const bool all = reaching_.size() == run.indexCount;
        RenderGeometryCut(renderer_, run.texture, vertices, static_cast<int>(run.vertexCount),
                           all ? indices : reaching_.data(), static_cast<int>(reaching_.size()));
        ++calls;
    }
    if (!blending) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return calls;
}

// A swap, not a copy: the frame before is of no more use, and its buffers serve the next frame.
void GeometryBatch::KeepAsDrawn() {
    if (recordedIsDrawn_) return;
    std::swap(drawn_, current_);
    recordedIsDrawn_ = true;
}

}  // namespace sdl
