// Collects triangles for SDL_RenderGeometry and sends them in drawing order, one call per run of
// triangles that share a texture. Untextured shapes get a one-pixel soft edge so curves look smooth.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math.h"

namespace sdl {

class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}
    GeometryBatch(const GeometryBatch&) = delete;
    GeometryBatch& operator=(const GeometryBatch&) = delete;

    // localPolygon is convex (or star-shaped around its first point when fanFromFirst). toPixel maps local
    // units to output pixels. With a texture, uvRect is the local rectangle the whole texture covers.
    void AddPolygon(const std::vector<engine::Vec2>& localPolygon, const engine::Affine2& toPixel, SDL_Color colour,
                    SDL_Texture* texture, const engine::Rect* uvRect, bool fanFromFirst);
    // A textured quad given by its four corners in pixels (top-left, top-right, bottom-right, bottom-left).
    void AddTexturedQuad(const engine::Vec2 corners[4], SDL_Texture* texture, SDL_Color colour);
    void Flush();

    static SDL_Color ToSdlColor(const engine::Color& c);

private:
    void UseTexture(SDL_Texture* texture);
    void AddFeather(const std::vector<SDL_FPoint>& ring, int firstIndex, SDL_Color colour);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace sdl
