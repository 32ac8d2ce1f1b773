// Textured triangles that SDL's software renderer can map without overflowing.
//
// SDL 2.26's software renderer maps a picture onto a triangle with 32-bit sums: a texel coordinate times
// the triangle's doubled area in half pixels. Past 2^31 the sum wraps, the texel it reads lies outside the
// picture, and the program dies inside SDL_RenderFlush when the frame is presented. A triangle gets that
// big when a window is stretched to thousands of pixels (a label scaled up to 4,800 pixels wide is
// enough). Such a triangle is cut at its midpoints, again and again, until every piece is safe to map;
// the picture is the same, as each piece keeps its share of the texture. Pieces wholly off the output
// are dropped, as SDL would clip them anyway.
#pragma once

#include <SDL.h>

#include <vector>

namespace sdl {

// Whether SDL's software renderer maps a triangle of a texture of the given size without overflowing.
bool SoftwareMapsTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                          int textureHeight);

// The triangles of an indexed list, cut where needed so that every one is safe to map, and those wholly
// outside an output of the given size left out. False (and nothing written) when every triangle is safe
// already, so the common case copies nothing.
bool CutForSoftwareMapping(const SDL_Vertex* vertices, const int* indices, int indexCount, int textureWidth,
                           int textureHeight, int outputWidth, int outputHeight, std::vector<SDL_Vertex>& cutVertices);

// Whether SDL's software renderer is the one drawing (asked once for each renderer met in a row).
bool IsSoftware(SDL_Renderer* renderer);

// SDL_RenderGeometry, with textured triangles cut first where the software renderer draws them.
int RenderGeometryCut(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount);

}  // namespace sdl
