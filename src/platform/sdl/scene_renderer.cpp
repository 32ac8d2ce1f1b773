// The scene renderer: a tree walk that turns widgets into triangles.
#include "platform/sdl/scene_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/widgets/cached_look.h"
#include "engine/widgets/image.h"
#include "engine/widgets/particle_effect.h"
#include "engine/widgets/polyline.h"
#include "engine/widgets/text.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/shape_geometry.h"

namespace sdl {
namespace {
// Turns the tree of scene objects into a batch of polygons each frame, then paints the areas that
// the batch reports as changed. Render walks the roots through DrawObject, whose helpers add
// polygons in drawing order; DrawRecorded then replays the batch, clipped to each area, either
// straight to the output or into a kept texture that is copied there. Flags shared by these calls
// tell whether a full repaint is due, whether a frame waits to be presented and whether the back
// buffer still holds it. Capture reads back the last painted picture and fails before the first
// one.
float PixelsPerUnit(const engine::Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

engine::Color Faded(engine::Color c, float alpha) {
    c.a *= alpha;
    return c;
}

SDL_Color ToColour(const engine::Color& c) { return GeometryBatch::ToSdlColor(c); }

void SetDrawColour(SDL_Renderer* r, const engine::Color& c) {
    SDL_Color s = ToColour(c);
    // Alpha is forced to 255 because drawing blends: a translucent background would let the
    // previous picture show through a repainted area.
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, 255);
}

// A sprite id that names a panel shape rather than a picture.
bool ShapeFromId(const std::string& id, engine::ImageShape* shape) {
    // For any other id the shape is left untouched, so in DrawImage it stays Sprite and the
    // picture is looked up.
    if (id == "shape:rect")
        *shape = engine::ImageShape::Rectangle;
    else if (id == "shape:rounded")
        *shape = engine::ImageShape::RoundedRectangle;
    else if (id == "shape:circle")
        *shape = engine::ImageShape::Circle;
    else
        return false;
    return true;
}

OutlineKind KindOf(engine::ImageShape shape) {
    switch (shape) {
        case engine::ImageShape::RoundedRectangle: return OutlineKind::RoundedRectangle;
        case engine::ImageShape::Circle: return OutlineKind::Ellipse;
        default: return OutlineKind::Rectangle;
    }
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SceneRendererOptions options)
    : renderer_(renderer),
      options_(std::move(options)),
      sprites_(renderer, options_.emojiFontPath),
      texts_(renderer, fonts_),
      batch_(renderer),
      lookBatch_(renderer),
      looks_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    sprites_.UseSharedPages(options_.sharedPages);
    viewport_ = viewport();
    // The figures script measures the old way beside the new in the same run.
    drawEveryFrame_ = SDL_getenv("PAWLINKO_DRAW_EVERY_FRAME") != nullptr;
    // SDL's software renderer draws into a surface that it shows as it is and never clears, so what it
    // drew stays there for the next frame. A GPU's back buffer holds nothing defined once presented.
    SDL_RendererInfo info{};
    outputKeepsPicture_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                          std::string(info.name) == "software";
    drawLooksAsPictures_ = options_.drawLooksAsPictures && SDL_getenv("PAWLINKO_FILL_EVERY_LOOK") == nullptr &&
                           SDL_RenderTargetSupported(renderer_);
}

SceneRenderer::~SceneRenderer() {
    // SDL_DestroyRenderer also frees a renderer's textures, so this object has to be destroyed
    // before the renderer is.
    if (frame_) SDL_DestroyTexture(frame_);
}

CanvasViewport SceneRenderer::viewport() const {
    int w = 0, h = 0;
    // When the size can't be read the last viewport stands, so Render sees no change of size and
    // keeps its layout.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return viewport_;
    return CanvasViewport(w, h, insets_);
}

// Takes effect at the next Render, which builds its viewport from these insets.
void SceneRenderer::SetSafeInsets(engine::ScreenInsets insets) { insets_ = insets; }

engine::Affine2 SceneRenderer::CanvasToPixel() const {
    engine::Vec2 origin = viewport_.CanvasToPixel({0.0f, 0.0f});
    const float s = viewport_.scale();
    // Canvas y grows upwards and pixel y downwards, hence the negative scale. With a scale of 2
    // and the origin at pixel (100, 400), canvas point (10, 5) lands on (120, 390).
    return {s, 0.0f, 0.0f, -s, origin.x, origin.y};
}

bool SceneRenderer::TakeFreshFrame() {
    // Reading the flag clears it, so a second call before another painted frame gives false. After
    // a true answer the caller has to present, because the back buffer is then counted as lost and
    // Capture acts on that.
    bool f = fresh_;
    fresh_ = false;
    if (f) backBufferCurrent_ = false;  // the loop presents it now
    return f;
}

void SceneRenderer::Invalidate() {
    redrawNext_ = true;
    // Among what invalidates are lost render targets (a GPU reset), which takes the pictures' contents.
    dropPictures_ = true;
}

void SceneRenderer::SetDrawLooksAsPictures(bool on) {
    drawLooksAsPictures_ = on && SDL_RenderTargetSupported(renderer_);
    redrawNext_ = true;
}

void SceneRenderer::SetOutputKeepsPicture() {
    outputKeepsPicture_ = true;
    if (frame_) SDL_DestroyTexture(frame_);
    // Capture reads from frame_ whenever it is set, and DrawRecorded stops updating it once the
    // output keeps its picture, so a leftover texture would give old screenshots.
    frame_ = nullptr;
    // Partial frames need a complete picture beneath them, so the first one drawn straight to the
    // output is whole.
    redrawNext_ = true;
}

void SceneRenderer::Render(const engine::Scene& scene) {
    const CanvasViewport before = viewport_;
    viewport_ = viewport();
    SDL_FPoint white{0.0f, 0.0f};
    SDL_Texture* solid = sprites_.Solid(&white);
    batch_.SetSolidTexture(solid, white);
    if (dropPictures_) looks_.Clear();  // before the walk, so no recorded frame still names one
    dropPictures_ = false;
    batch_.BeginFrame();
    base_ = CanvasToPixel();
    for (const engine::GameObject* root : scene.roots()) DrawObject(*root, engine::Affine2{}, 1.0f);
    batch_.Flush();
    // Only what differs from the last frame drawn is drawn again: the rest of the picture is kept. A
    // new size, a window shown again or the first frame draws everything.
    FrameChange change;
    change.whole = drawEveryFrame_ || redrawNext_ || !drawnAny_ || !(before == viewport_);
    if (!change.whole) change = batch_.ChangeSinceDrawn(kMostAreas);
    if (!change.none()) DrawRecorded(change);
    redrawNext_ = false;
    lastFrameComplete_ = !texts_.heldBack();
    looks_.EndFrame();
    texts_.EndFrame();
    sprites_.EndFrame();
}

bool SceneRenderer::KeepFrameTexture(int width, int height, bool* fresh) {
    *fresh = false;
    if (frame_) {
        int w = 0, h = 0;
        // A texture of the right size still holds the last picture, so fresh stays false and a
        // partial repaint is enough.
        if (SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) return true;
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    // One failed creation is remembered, so neither the attempt nor its warning comes back on each
    // frame.
    if (frameTextureFailed_ || !SDL_RenderTargetSupported(renderer_)) return false;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!frame_) {
        // Without a picture of its own the renderer draws every changed frame whole, straight to the output.
        engine::Log::Warning(std::string("Drawing whole frames: no frame texture (") + SDL_GetError() + ")");
        frameTextureFailed_ = true;
        return false;
    }
    // The copy must replace the output's pixels; blending would mix them with whatever the back
    // buffer holds.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    // Texture and output have the same size, so each texel goes to one pixel and filtering could
    // only blur.
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    *fresh = true;
    return true;
}

namespace {
// Adds the seconds from its making to its end to a sum.
class SpentSeconds {
public:
    explicit SpentSeconds(double& sum) : sum_(sum), start_(SDL_GetPerformanceCounter()) {}
    // Working in the destructor counts the time on every way out of the scope, early returns
    // included.
    ~SpentSeconds() {
        // Ticks divided by ticks per second: 5000 ticks at a frequency of 10,000,000 add 0.0005
        // seconds.
        sum_ += static_cast<double>(SDL_GetPerformanceCounter() - start_) /
                static_cast<double>(SDL_GetPerformanceFrequency());
    }
    // A copy would add the same stretch of time a second time when it was destroyed.
    SpentSeconds(const SpentSeconds&) = delete;
    SpentSeconds& operator=(const SpentSeconds&) = delete;

private:
    // Held by reference, so the sum must outlive this object.
    double& sum_;
    Uint64 start_;
};
}  // namespace

void SceneRenderer::DrawRecorded(FrameChange change) {
    const SpentSeconds drawing(drawingSeconds_);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    // Where the output does not keep its picture, partial frames draw into a texture that does; without
    // one there is no earlier picture to keep.
    bool freshTexture = false;
    const bool kept = !outputKeepsPicture_ && KeepFrameTexture(w, h, &freshTexture);
    if ((!outputKeepsPicture_ && !kept) || freshTexture || w != drawnWidth_ || h != drawnHeight_) change.whole = true;
    if (change.whole) change.areas = {SDL_Rect{0, 0, w, h}};
    drawnWidth_ = w;
    drawnHeight_ = h;
    if (kept) SDL_SetRenderTarget(renderer_, frame_);
    const SDL_Rect output{0, 0, w, h};
    std::vector<SDL_Rect> drawn;
    for (const SDL_Rect& area : change.areas) {
        SDL_Rect onOutput;  // a change can reach past the output's edge (a panel sliding in)
        if (!SDL_IntersectRect(&area, &output, &onOutput)) continue;
        DrawArea(onOutput);
        drawn.push_back(onOutput);
    }
    change.areas = std::move(drawn);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (kept) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        ++drawCalls_;
    }
    ++drawnFrames_;
    lastChange_ = std::move(change);
    batch_.KeepAsDrawn();
    looks_.MarkDrawn();
    drawnAny_ = true;
    fresh_ = true;
    backBufferCurrent_ = true;
}

void SceneRenderer::DrawArea(const SDL_Rect& area) {
    SDL_RenderSetClipRect(renderer_, &area);
    SetDrawColour(renderer_, options_.canvasColour);
    // Opaque, so written straight: SDL's software renderer would blend every pixel.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawCalls_ += 1 + static_cast<unsigned long long>(batch_.Draw(&area));
}

void SceneRenderer::DrawObject(const engine::GameObject& object, const engine::Affine2& parentCanvas,
                               float parentAlpha) {
    if (!object.activeSelf()) return;
    const engine::Affine2 canvas = parentCanvas * object.transform.LocalMatrix();
    const float alpha = parentAlpha * object.alpha;
    if (alpha > 0.0f && drawLooksAsPictures_ && out_ == &batch_) {
        const engine::CachedLook* cached = object.GetComponent<engine::CachedLook>();
        if (cached && cached->enabled() && DrawAsPicture(object, base_ * canvas, alpha)) return;
    }
    DrawWidgetsAndChildren(object, parentCanvas, canvas, alpha);
}

void SceneRenderer::DrawWidgetsAndChildren(const engine::GameObject& object, const engine::Affine2& parentCanvas,
                                           const engine::Affine2& canvas, float alpha) {
    const engine::Affine2 toPixel = base_ * canvas;
    if (alpha > 0.0f) {
        for (const auto& component : object.components()) {
            if (!component->enabled()) continue;
            const engine::Component* c = component.get();
            if (const auto* image = dynamic_cast<const engine::Image*>(c)) {
                DrawImage(*image, object.transform, toPixel, alpha);
            } else if (const auto* text = dynamic_cast<const engine::Text*>(c)) {
                DrawText(*text, object.transform, toPixel, alpha);
            } else if (const auto* line = dynamic_cast<const engine::Polyline*>(c)) {
                DrawPolyline(*line, base_ * parentCanvas, alpha);
            } else if (const auto* effect = dynamic_cast<const engine::ParticleEffect*>(c)) {
                DrawParticles(*effect, toPixel, alpha);
            }
        }
    }
    // Opacity multiplies down the tree, so a fully faded object hides everything under it.
    if (alpha <= 0.0f) return;
    for (const engine::GameObject* child : object.children()) DrawObject(*child, canvas, alpha);
}

namespace {
// Where a picture's origin goes within a pixel, to a quarter of one: a sliding tile keeps to a few
// pictures, and is drawn at most an eighth of a pixel from where it stands.
float QuarterPixel(float fraction) { return std::round(fraction * 4.0f) / 4.0f; }
}  // namespace

bool SceneRenderer::DrawAsPicture(const engine::GameObject& object, const engine::Affine2& toPixel, float alpha) {
    // A line on the object itself is placed in its parent's space, which a picture of its own does not have.
    if (object.GetComponent<engine::Polyline>()) return false;
    // A turned object is on its way back upright (a refused tile's wobble): a picture for each angle
    // would be drawn once and copied once.
    if (std::fabs(toPixel.b) > 1e-6f || std::fabs(toPixel.c) > 1e-6f) return false;
    // The look is recorded in a pixel space where only the origin's place within its pixel is left of
    // where the object stands, so the same look anywhere records the same triangles.
    const float wholeX = std::floor(toPixel.tx), wholeY = std::floor(toPixel.ty);
    const engine::Affine2 own{toPixel.a,
                              toPixel.b,
                              toPixel.c,
                              toPixel.d,
                              QuarterPixel(toPixel.tx - wholeX),
                              QuarterPixel(toPixel.ty - wholeY)};
    const engine::Affine2 base = base_;
    base_ = own;
    out_ = &lookBatch_;
    lookBatch_.BeginFrame();
    DrawWidgetsAndChildren(object, engine::Affine2{}, engine::Affine2{}, 1.0f);
    lookBatch_.Flush();
    base_ = base;
    out_ = &batch_;
    if (lookBatch_.recording().runs.empty()) return true;  // nothing to show
    const LookCache::Picture picture = looks_.Get(lookBatch_.recording());
    if (!picture.texture) return false;
    const float x = wholeX + static_cast<float>(picture.x), y = wholeY + static_cast<float>(picture.y);
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const engine::Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    batch_.AddTexturedQuad(corners, picture.texture, ToColour(engine::Color{1.0f, 1.0f, 1.0f, alpha}));
    return true;
}

void SceneRenderer::DrawImage(const engine::Image& image, const engine::RectTransform& t,
                              const engine::Affine2& toPixel, float alpha) {
    const SDL_Color colour = ToColour(Faded(image.color, alpha));
    if (colour.a == 0) return;
    engine::Rect rect = t.rect();
    const float ppu = PixelsPerUnit(toPixel);
    engine::ImageShape shape = image.shape;
    SpriteTexture picture;
    if (shape == engine::ImageShape::Sprite) {
        const engine::SpriteRef& sprite = image.activeSprite();
        if (!sprite || ShapeFromId(sprite->id, &shape)) {
            if (!sprite) shape = engine::ImageShape::Rectangle;  // an image without a picture is a plain panel
        } else {
            picture = sprites_.Get(sprite->id, std::max(rect.width, rect.height) * ppu);
            if (!picture.texture) shape = engine::ImageShape::Rectangle;
        }
    }
    if (picture.texture && image.preserveAspect && picture.width > 0 && picture.height > 0) {
        const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
        const engine::Vec2 c = rect.center();
        if (rect.width / rect.height > aspect)
            rect.width = rect.height * aspect;
        else
            rect.height = rect.width / aspect;
        rect.x = c.x - rect.width * 0.5f;
        rect.y = c.y - rect.height * 0.5f;
    }
    if (shape == engine::ImageShape::Tile && !picture.texture) {
        DrawTile(rect, image.cornerRadius, toPixel, colour);
        return;
    }
    const OutlineKind kind = picture.texture ? OutlineKind::Rectangle : KindOf(shape);
    const std::vector<engine::Vec2>& outline = outlines_.Get(kind, rect, image.cornerRadius, ppu);
    if (image.fillMethod == engine::FillMethod::None || image.fillAmount() >= 1.0f) {
        out_->AddPolygon(outline, toPixel, colour, picture.texture, &rect, false, &picture.region);
        return;
    }
    bool fromCentre = false;
    const std::vector<engine::Vec2> visible = ApplyFill(outline, rect, image.fillMethod, image.fillAmount(),
                                                        &fromCentre);
    out_->AddPolygon(visible, toPixel, colour, picture.texture, &rect, fromCentre, &picture.region);
}

// The face covers all but a sliver along the right and bottom, where the darker edge shows; the tint
// colours both, so a selected tile keeps its depth.
void SceneRenderer::DrawTile(const engine::Rect& rect, float radius, const engine::Affine2& toPixel, SDL_Color colour) {
    const float ppu = PixelsPerUnit(toPixel);
    const float edge = rect.width * 6.0f / 146.0f;
    SDL_Color dark = colour;
    dark.r = static_cast<Uint8>(colour.r * 0.78f);
    dark.g = static_cast<Uint8>(colour.g * 0.74f);
    dark.b = static_cast<Uint8>(colour.b * 0.66f);
    engine::Rect inner{rect.x + edge * 0.5f, rect.y + edge * 0.5f, rect.width - edge, rect.height - edge};
    out_->AddPolygon(outlines_.Get(OutlineKind::RoundedRectangle, inner, radius, ppu), toPixel, dark, nullptr, &inner,
                     false);
    engine::Rect face{inner.x, inner.y + edge, inner.width - edge, inner.height - edge};
    out_->AddPolygon(outlines_.Get(OutlineKind::RoundedRectangle, face, radius, ppu), toPixel, colour, nullptr, &face,
                     false);
}

void SceneRenderer::DrawText(const engine::Text& text, const engine::RectTransform& t, const engine::Affine2& toPixel,
                             float alpha) {
    if (text.text.empty()) return;
    const SDL_Color colour = ToColour(Faded(text.color, alpha));
    if (colour.a == 0) return;
    const float scale = viewport_.scale();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    const engine::Rect rect = t.rect();
    const int wrap = rect.width > 0.0f ? static_cast<int>(std::lround(rect.width * scale)) : 0;
    const int boxHeight = rect.height > 0.0f ? static_cast<int>(std::lround(rect.height * scale)) : 0;
    const TextTexture made = texts_.Get(text.text, text.font, pixelSize, text.bold, wrap, text.alignment, boxHeight);
    if (!made.texture) return;
    const float w = static_cast<float>(made.width) / scale;
    const float h = static_cast<float>(made.height) / scale;
    float x = rect.center().x - w * 0.5f;
    if (text.alignment == engine::TextAlign::Left) x = rect.x;
    if (text.alignment == engine::TextAlign::Right) x = rect.x + rect.width - w;
    float y = rect.center().y - h * 0.5f;
    const bool upright = std::fabs(toPixel.b) < 1e-6f && std::fabs(toPixel.c) < 1e-6f;
    // Kept on the screen by where it is drawn on it, so not inside an object pictured on its own.
    if (text.keepOnScreen && upright && toPixel.a > 0.0f && out_ == &batch_) {
        const PixelRect screen = viewport_.rect();
        const float margin = 16.0f * scale;
        const float left = toPixel.Apply({x, y}).x;
        const float right = toPixel.Apply({x + w, y}).x;
        if (right - left <= static_cast<float>(screen.w) - 2.0f * margin) {
            if (left < static_cast<float>(screen.x) + margin)
                x += (static_cast<float>(screen.x) + margin - left) / toPixel.a;
            if (right > static_cast<float>(screen.x + screen.w) - margin)
                x -= (right - static_cast<float>(screen.x + screen.w) + margin) / toPixel.a;
        }
    }
    // Upright at the size it was rasterised for, the text's top-left corner goes on a whole pixel, so each
    // texel lands on one pixel: half a pixel off, a filtering renderer smears every stem over two.
    if (upright && std::fabs(toPixel.a - scale) < scale * 1e-3f && std::fabs(toPixel.d + scale) < scale * 1e-3f) {
        const engine::Vec2 corner = toPixel.Apply({x, y + h});
        x += (std::round(corner.x) - corner.x) / toPixel.a;
        y += (std::round(corner.y) - corner.y) / toPixel.d;
    }
    // The texture is white and tinted, so an outline is the same texture drawn around it first.
    const bool outlined = text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f;
    // fade multiplies the text colour's own opacity, which the outline takes too.
    auto emit = [&](GeometryBatch& into, const engine::Affine2& m, engine::Vec2 at, engine::Color fill, float fade) {
        if (outlined) {
            const SDL_Color ring = ToColour(Faded(text.outlineColor, fade * fill.a));
            const float d = text.outlineWidth;
            const engine::Vec2 offsets[8] = {{d, 0},
                                             {-d, 0},
                                             {0, d},
                                             {0, -d},
                                             {d * 0.7f, d * 0.7f},
                                             {-d * 0.7f, d * 0.7f},
                                             {d * 0.7f, -d * 0.7f},
                                             {-d * 0.7f, -d * 0.7f}};
            for (const engine::Vec2& o : offsets) {
                const engine::Rect around{at.x + o.x, at.y + o.y, w, h};
                const engine::Vec2 ringCorners[4] = {{around.x, around.y},
                                                     {around.x + w, around.y},
                                                     {around.x + w, around.y + h},
                                                     {around.x, around.y + h}};
                into.AddPolygon(ringCorners, m, ring, made.texture, &around, false);
            }
        }
        const engine::Rect quad{at.x, at.y, w, h};
        const engine::Vec2 corners[4] = {{at.x, at.y}, {at.x + w, at.y}, {at.x + w, at.y + h}, {at.x, at.y + h}};
        into.AddPolygon(corners, m, ToColour(Faded(fill, fade)), made.texture, &quad, false);
    };
    // An outlined text is nine copies of its letters: drawn once into a picture (in the place within a
    // pixel where it stands, to a quarter of one), it is then one copy, faded as a whole by its opacity
    // and its colour's, so a text fading out keeps its one picture.
    // Only at the size it was laid out for: a text scaled is on its way there (a score's pop).
    const bool laidOutSize = std::fabs(toPixel.a - scale) < scale * 1e-3f &&
                             std::fabs(toPixel.d + scale) < scale * 1e-3f;
    if (outlined && upright && laidOutSize && drawLooksAsPictures_ && out_ == &batch_) {
        const engine::Vec2 origin = toPixel.Apply({x, y});
        const float wholeX = std::floor(origin.x), wholeY = std::floor(origin.y);
        const engine::Affine2 own{toPixel.a,
                                  toPixel.b,
                                  toPixel.c,
                                  toPixel.d,
                                  QuarterPixel(origin.x - wholeX),
                                  QuarterPixel(origin.y - wholeY)};
        lookBatch_.BeginFrame();
        engine::Color opaque = text.color;
        opaque.a = 1.0f;
        emit(lookBatch_, own, {0.0f, 0.0f}, opaque, 1.0f);
        lookBatch_.Flush();
        const LookCache::Picture picture = looks_.Get(lookBatch_.recording());
        if (picture.texture) {
            const float px = wholeX + static_cast<float>(picture.x), py = wholeY + static_cast<float>(picture.y);
            const float pw = static_cast<float>(picture.width), ph = static_cast<float>(picture.height);
            const engine::Vec2 quad[4] = {{px, py}, {px + pw, py}, {px + pw, py + ph}, {px, py + ph}};
            batch_.AddTexturedQuad(quad, picture.texture,
                                   ToColour(engine::Color{1.0f, 1.0f, 1.0f, alpha * text.color.a}));
            return;
        }
    }
    emit(*out_, toPixel, {x, y}, text.color, alpha);
}

void SceneRenderer::DrawDisc(engine::Vec2 centre, float radius, SDL_Color colour) {
    const engine::Rect box{centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f};
    out_->AddPolygon(outlines_.Get(OutlineKind::Ellipse, box, 0.0f, 1.0f), engine::Affine2{}, colour, nullptr, nullptr,
                     false);
}

void SceneRenderer::DrawPolyline(const engine::Polyline& line, const engine::Affine2& parentToPixel, float alpha) {
    if (line.points.size() < 2) return;
    const SDL_Color colour = ToColour(Faded(line.color, alpha));
    if (colour.a == 0) return;
    const float half = line.lineWidth * PixelsPerUnit(parentToPixel) * 0.5f;
    if (half <= 0.0f) return;
    std::vector<engine::Vec2> px;
    for (const auto& p : line.points) px.push_back(parentToPixel.Apply(p));
    for (size_t i = 0; i + 1 < px.size(); ++i) {
        engine::Vec2 a = px[i], b = px[i + 1];
        engine::Vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len < 1e-4f) continue;
        engine::Vec2 n{-d.y / len * half, d.x / len * half};
        const engine::Vec2 band[4] = {a + n, b + n, b - n, a - n};
        out_->AddPolygon(band, engine::Affine2{}, colour, nullptr, nullptr, false);
    }
    // Round joints and ends, so the corners of a two-turn line look whole.
    for (const auto& p : px) DrawDisc(p, half, colour);
}

void SceneRenderer::DrawParticles(const engine::ParticleEffect& effect, const engine::Affine2& toPixel, float alpha) {
    const std::string* spriteId = effect.sprite ? &effect.sprite->id : nullptr;
    for (const auto& p : effect.particles()) {
        const float life = p.life > 0.0f ? p.life : 1.0f;
        const float fade = 1.0f - std::clamp(p.age / life, 0.0f, 1.0f);
        const SDL_Color colour = ToColour(Faded(p.color, alpha * fade));
        if (colour.a == 0 || p.scale <= 0.0f) continue;
        const engine::Affine2 m = toPixel * engine::Affine2::Compose(p.position, p.rotation, {1.0f, 1.0f});
        const float half = p.scale * 0.5f;
        const engine::Rect box{-half, -half, p.scale, p.scale};
        SpriteTexture picture;
        if (spriteId) picture = sprites_.Get(*spriteId, p.scale * PixelsPerUnit(m));
        if (picture.texture) {
            out_->AddPolygon(outlines_.Get(OutlineKind::Rectangle, box, 0.0f, 1.0f), m, colour, picture.texture, &box,
                             false, &picture.region);
        } else {
            out_->AddPolygon(outlines_.Get(OutlineKind::Ellipse, box, 0.0f, PixelsPerUnit(m)), m, colour, nullptr,
                             nullptr, false);
        }
    }
}

bool SceneRenderer::Capture(const std::string& path) {
    if (!drawnAny_) return false;
    const SpentSeconds reading(drawingSeconds_);
    // A presented back buffer holds nothing defined: the picture is read from the frame texture, or
    // without one the frame is drawn again first.
    if (!outputKeepsPicture_ && !frame_ && !backBufferCurrent_) DrawRecorded(FrameChange{true, {}});
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // Read in the byte order PNG stores, so saving needs no converted copy of the whole picture.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    // Reading takes the current render target, so the texture is selected for the read and the
    // output restored straight after, on failure too.
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    if (ok) {
        // A screenshot is opaque whatever the back buffer keeps in its alpha channel.
        const Uint32 opaque = shot->format->Amask;
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, in bytes, since a surface's row may be longer than its
            // pixels.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) +
                                                  static_cast<ptrdiff_t>(y) * shot->pitch);
            for (int x = 0; x < w; ++x) row[x] |= opaque;
        }
        std::string why;
        ok = SavePngFile(shot, path, why);
        if (!ok) engine::Log::Warning("Screen capture to " + path + " was not written: " + why);
    } else {
        engine::Log::Warning(std::string("Screen capture failed: ") + SDL_GetError());
    }
    // Reached whether reading or saving failed or not; SavePngFile leaves the surface to its
    // caller.
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace sdl
