// Collects a frame's triangles in drawing order, as runs of triangles that share a texture, and sends
// them with one SDL_RenderGeometry call per run. The frame is recorded first and drawn on request, so
// the renderer can tell which parts of the output differ from the last frame drawn and redraw only
// those (or nothing, when the frame looks exactly like the one before).
// Untextured shapes get a one-pixel soft edge so curves look smooth. The inside of an opaque shape is
// written without blending, apart from its soft edge: SDL's software renderer blends a triangle through a
// scratch picture of its whole bounding box, which for the long thin triangles of a large panel is most
// of the panel, again for each triangle. A textured or see-through quad is cut along the diagonal from
// its top-left corner on the output, which that renderer recognises as a rectangle and copies or fills
// as one.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "engine/math.h"

namespace sdl {

// Where a recorded frame differs from the last one drawn, in output pixels.
struct FrameChange {
    bool whole = false;           // nothing can be kept: draw everything
    std::vector<SDL_Rect> areas;  // otherwise only these (none at all: the frames look the same)
    bool none() const { return !whole && areas.empty(); }
};

class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}
    GeometryBatch(const GeometryBatch&) = delete;
    GeometryBatch& operator=(const GeometryBatch&) = delete;

    // localPolygon is convex (or star-shaped around its first point when fanFromFirst). toPixel maps local
    // units to output pixels. With a texture, uvRect is the local rectangle the whole texture covers, or
    // with a region, that part of the texture (in texture coordinates).
    void AddPolygon(std::span<const engine::Vec2> localPolygon, const engine::Affine2& toPixel, SDL_Color colour,
                    SDL_Texture* texture, const engine::Rect* uvRect, bool fanFromFirst,
                    const SDL_FRect* region = nullptr);
    // Plain shapes up to the size of a tile or a button drawn with a texture's white texel rather than
    // untextured: with the pictures on the same texture, a board of tiles is one draw call. nullptr draws
    // them untextured.
    void SetSolidTexture(SDL_Texture* texture, SDL_FPoint whiteTexel) {
        solid_ = texture;
        whiteTexel_ = whiteTexel;
    }
    // A textured quad given by its four corners in pixels (top-left, top-right, bottom-right, bottom-left).
    void AddTexturedQuad(const engine::Vec2 corners[4], SDL_Texture* texture, SDL_Color colour);
    // Ends the current run of triangles (the next shape starts a new one).
    void Flush();

    // Starts recording a new frame.
    void BeginFrame();
    // The pixels that must be drawn again to turn the last frame drawn into the recorded one: those under
    // every triangle that moved, changed colour or texture, came or went, where it was and where it is.
    // Runs of triangles that came or went in the middle of the frame are matched by what stays before
    // and after them. At most maxAreas rectangles; more are merged. Places that differ by float rounding
    // only do not count; the comparison is with the last frame drawn, not the last recorded, so a slow
    // drift adds up until it shows and is drawn.
    FrameChange ChangeSinceDrawn(int maxAreas) const;
    // Draws the frame recorded since BeginFrame: every run, or only those that reach area (the caller
    // clips to it). Drawing does not change what counts as drawn; KeepAsDrawn does. Returns the number of
    // batches handed to SDL (each is one draw call of a GPU renderer).
    int Draw(const SDL_Rect* area = nullptr);
    // The recorded frame is now the one on screen (it can still be drawn again until the next BeginFrame).
    void KeepAsDrawn();

    static SDL_Color ToSdlColor(const engine::Color& c);

    struct Run {
        SDL_Texture* texture;
        bool opaque;  // untextured and written without blending
        size_t firstVertex, vertexCount, firstIndex, indexCount;
        size_t firstShape = 0, shapeCount = 0;  // in Frame::shapes
        friend bool operator==(const Run&, const Run&) = default;
    };
    // Where each shape (one polygon with its rim, or a quad) ends in its run: a run of many shapes (a
    // board on one texture) is compared shape by shape when some came or went.
    struct ShapeEnd {
        size_t vertex, index;
    };
    struct Frame {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;  // relative to their run's first vertex
        std::vector<Run> runs;
        std::vector<SDL_FRect> runBounds;  // the box around each run's vertices
        std::vector<ShapeEnd> shapes;
        // The box around each stretch of a run's triangles, worked out on the first partial draw of the
        // frame (a frame draws up to a few areas, each over the same runs).
        std::vector<SDL_FRect> stretchBounds;
        std::vector<size_t> firstStretch;  // each run's first, in stretchBounds
        bool stretchesMade = false;
    };
    static constexpr size_t kStretch = 24 * 3;  // indices
    static void MakeStretches(Frame& frame);
    // The frame recorded since BeginFrame (after Flush), for drawing it somewhere else.
    const Frame& recording() const { return recorded(); }

private:
    void UseTexture(SDL_Texture* texture, bool opaque = false);
    static constexpr float kLargestSolidShape = 256.0f * 256.0f;  // pixels of its box
    static bool SmallEnoughForSolid(std::span<const engine::Vec2> local, const engine::Affine2& toPixel);
    // The triangles of the convex polygon whose n corners are the vertices from first on, in bands.
    void AddStrip(int first, int n);
    // The soft rim's offset at each corner of a polygon drawn through toPixel (in pixels), kept for the
    // last few shapes: a board draws many of the same.
    const std::vector<SDL_FPoint>& FeatherOffsets(std::span<const engine::Vec2> local, const engine::Affine2& toPixel);
    // The rim around the polygon whose corners are the vertices from firstIndex on.
    void AddFeather(const std::vector<SDL_FPoint>& offsets, int firstIndex, SDL_Color colour);
    const Frame& recorded() const { return recordedIsDrawn_ ? drawn_ : current_; }
    Frame& recorded() { return recordedIsDrawn_ ? drawn_ : current_; }

    SDL_Renderer* renderer_;
    SDL_Texture* solid_ = nullptr;
    SDL_FPoint whiteTexel_{0.0f, 0.0f};
    SDL_Texture* texture_ = nullptr;
    bool opaque_ = false;
    std::vector<SDL_Vertex> vertices_;  // the run being built
    std::vector<int> indices_;
    std::vector<ShapeEnd> shapes_;  // of the run being built
    Frame current_;
    Frame drawn_;
    bool recordedIsDrawn_ = false;  // KeepAsDrawn swapped the recorded frame into drawn_
    struct Feather {
        float a = 0, b = 0, c = 0, d = 0;  // the turn and scale it was worked out for
        std::vector<engine::Vec2> local;
        std::vector<SDL_FPoint> offsets;
    };
    static constexpr size_t kFeathers = 4;
    Feather feathers_[kFeathers];
    size_t nextFeather_ = 0;
    std::vector<int> reaching_;     // scratch space of Draw: the indices of a run that reach an area
    std::vector<SDL_FPoint> ring_;  // scratch space of FeatherOffsets, kept to spare allocations
    std::vector<SDL_FPoint> normals_;
};

}  // namespace sdl
