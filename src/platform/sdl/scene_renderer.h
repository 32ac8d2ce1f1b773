// Draws the scene into an SDL renderer: the layout canvas fitted to the whole output, objects in
// drawing order (parents before children, siblings in order), inactive objects and disabled widgets
// skipped, each object's opacity multiplied down the tree. Draws images (sprites, tint, fill amount,
// panel shapes), texts, polylines and particle bursts. Sprite ids: "emoji:<hex>" (tile pictures),
// "file:<path>" (a PNG), "shape:rect", "shape:rounded", "shape:circle"; an image without a sprite is a
// plain rectangle. Polyline points are in the line's parent's space. Rendering does not present: the
// window loop presents after the frame, so a capture at the end of the frame reads exactly what is shown.
// A frame that looks exactly like the one before is recorded but not drawn, and nothing is presented:
// a page where nothing moves costs its scene walk and no filling of pixels. With the environment variable
// PAWLINKO_DRAW_EVERY_FRAME set, every frame is drawn (the baseline scripts/bench measures beside it).
// An object marked with a CachedLook (a tile) is drawn as one copy of a picture of its whole look, made
// once for each look it shows; its opacity fades the picture as a whole. PAWLINKO_FILL_EVERY_LOOK set
// fills its shapes every time instead, as the figures script measures beside it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backends.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "platform/sdl/canvas_viewport.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/look_cache.h"
#include "platform/sdl/shape_geometry.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_textures.h"

namespace engine {
class Image;
class Text;
class Polyline;
class ParticleEffect;
}  // namespace engine

namespace sdl {

struct SceneRendererOptions {
    std::string emojiFontPath = EmojiPictures::kDefaultFontPath;
    engine::Color canvasColour = engine::Color::FromBytes(24, 24, 32);  // behind everything the scene draws
    // Pictures and plain shapes on shared textures (SpriteTextures::UseSharedPages), so a GPU draws a
    // board in one call. For GPU renderers: SDL's software renderer fills an untextured shape faster.
    bool sharedPages = false;
    // Objects marked with a CachedLook are drawn once into a picture and copied (false: their shapes are
    // filled every time, the way to compare the two).
    bool drawLooksAsPictures = true;
};

class SceneRenderer : public engine::Renderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer, SceneRendererOptions options = {});
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Render(const engine::Scene& scene) override;
    bool Capture(const std::string& path) override;

    // The placement of the canvas in the output as of the last frame (or the output's current size).
    CanvasViewport viewport() const;
    // What the screen keeps clear at each edge (a phone's notch and home bar), in output pixels.
    void SetSafeInsets(engine::ScreenInsets insets);
    FontLibrary& fonts() { return fonts_; }
    SpriteTextures& sprites() { return sprites_; }
    TextTextures& texts() { return texts_; }
    const LookCache& looks() const { return looks_; }
    // Whether marked objects are drawn as copies of their pictures (where the renderer can make them).
    void SetDrawLooksAsPictures(bool on);
    // True once a frame has been drawn since the last call (the loop presents only then).
    bool TakeFreshFrame();
    // False when the last frame left out a text held back by TextTextures::LimitBuildsPerFrame.
    bool lastFrameComplete() const { return lastFrameComplete_; }
    // The next frame is drawn whole even if it looks like the last (the window was exposed, resized, shown).
    void Invalidate();
    // The output keeps what was drawn on it until it is drawn over (as a browser canvas told to keep its
    // drawing buffer does): changed parts are then drawn straight onto it. SDL's software renderer is
    // known to keep its picture without being told.
    void SetOutputKeepsPicture();
    // What the last drawn frame drew again: everything, or these output rectangles (on the output).
    const FrameChange& lastChange() const { return lastChange_; }
    // Seconds spent so far handing frames and pictures of looks to SDL to draw (its renderer, the GL
    // driver or its rasterizer, which may draw right away or when presenting) and reading frames back for
    // screenshots, apart from the game's own work of walking the scene, laying out texts and batching and
    // comparing triangles.
    double drawingSeconds() const { return drawingSeconds_ + looks_.drawingSeconds(); }
    // Draw calls handed to SDL so far (batches of triangles, the fills behind them, copies of the kept
    // picture), and the frames that drew anything: the bench prints them a frame.
    unsigned long long drawCalls() const { return drawCalls_; }
    unsigned long long drawnFrames() const { return drawnFrames_; }
    // A frame redraws at most this many separate rectangles; more are merged.
    static constexpr int kMostAreas = 6;

private:
    void DrawObject(const engine::GameObject& object, const engine::Affine2& parentCanvas, float parentAlpha);
    void DrawWidgetsAndChildren(const engine::GameObject& object, const engine::Affine2& parentCanvas,
                                const engine::Affine2& canvas, float alpha);
    // Draws an object marked with a CachedLook as one copy of its picture; false when it cannot be.
    bool DrawAsPicture(const engine::GameObject& object, const engine::Affine2& toPixel, float alpha);
    void DrawImage(const engine::Image& image, const engine::RectTransform& t, const engine::Affine2& toPixel,
                   float alpha);
    void DrawTile(const engine::Rect& rect, float radius, const engine::Affine2& toPixel, SDL_Color colour);
    void DrawText(const engine::Text& text, const engine::RectTransform& t, const engine::Affine2& toPixel,
                  float alpha);
    void DrawPolyline(const engine::Polyline& line, const engine::Affine2& parentToPixel, float alpha);
    void DrawParticles(const engine::ParticleEffect& effect, const engine::Affine2& toPixel, float alpha);
    void DrawDisc(engine::Vec2 centrePixel, float radiusPixels, SDL_Color colour);
    engine::Affine2 CanvasToPixel() const;
    void DrawRecorded(FrameChange change);
    void DrawArea(const SDL_Rect& area);
    // The picture that partial frames draw into and the output copies: kept while the output keeps its
    // size. False when the renderer cannot have one; fresh when it was just made.
    bool KeepFrameTexture(int width, int height, bool* fresh);

    SDL_Renderer* renderer_;
    SceneRendererOptions options_;
    FontLibrary fonts_;
    SpriteTextures sprites_;
    TextTextures texts_;
    GeometryBatch batch_;
    GeometryBatch lookBatch_;       // the look of one object being recorded for its picture
    GeometryBatch* out_ = &batch_;  // where shapes go: the frame, or a look
    engine::Affine2 base_;          // the canvas (or a look's own space) to output pixels
    LookCache looks_;
    bool drawLooksAsPictures_ = false;
    bool dropPictures_ = false;  // the next frame makes its pictures afresh
    OutlineCache outlines_;
    CanvasViewport viewport_;
    engine::ScreenInsets insets_;
    bool drawnAny_ = false;
    bool lastFrameComplete_ = true;
    bool fresh_ = false;
    bool redrawNext_ = true;
    bool drawEveryFrame_ = false;
    bool backBufferCurrent_ = false;   // the back buffer holds the recorded frame, not yet presented
    bool outputKeepsPicture_ = false;  // the output holds the last frame drawn until drawn over
    SDL_Texture* frame_ = nullptr;     // otherwise partial frames draw here, and it is copied out
    int drawnWidth_ = 0, drawnHeight_ = 0;
    bool frameTextureFailed_ = false;
    FrameChange lastChange_;
    double drawingSeconds_ = 0.0;
    unsigned long long drawCalls_ = 0;
    unsigned long long drawnFrames_ = 0;
};

}  // namespace sdl
