// The browser build's entry: the game's scene over the web backends (the SDL renderer and audio on
// emscripten's SDL2, preferences in local storage, the browser's device, fetch for the remote settings,
// the browser's share sheet, the house ads), driven by the page's animation frames. Scene data and the
// built assets (emoji atlas, UI fonts) come packed with the page.
#include <emscripten.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/focus_pause.h"
#include "app/scene/ad_layout.h"
#include "app/scene/game_scene.h"
#include "app/scene/notice_toast.h"
#include "app/scene/tile_pictures.h"
#include "app/settings.h"
#include "app/stored_value_limits.h"
#include "app/web/layout_probe.h"
#include "app/web/page_probe.h"
#include "common/icon_pictures.h"
#include "engine/android_bridge.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/held_audio_starts.h"
#include "engine/limited_prefs.h"
#include "engine/remote_config.h"
#include "engine/world.h"
#include "platform/desktop/house_ads.h"
#include "platform/sdl/emoji_pictures.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/front_end.h"
#include "platform/web/fetch_remote_config.h"
#include "platform/web/local_storage_prefs.h"
#include "platform/web/web_device.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_share_bridge.h"
#include "progress/catalogue_loader.h"
#include "services/store_page.h"
#include "ui/ui_manager.h"

namespace {

// Built by scripts/web next to the page's data: the pictures the tiles use, and the UI font.
constexpr const char* kEmojiAtlas = "/assets/emoji_atlas.png";
constexpr const char* kFontRegular = "/assets/ui-regular.ttf";
constexpr const char* kFontBold = "/assets/ui-bold.ttf";
constexpr int kLabelsAFrameAtStart = 4;

EM_JS(int, page_css_width, (), { return Math.max(1, Math.floor(window.innerWidth)); });
// A start that fails says so on the page, not only in the console.
EM_JS(void, show_failure, (const char* text), { Module.showMessage("Pawlinko could not start: " + UTF8ToString(text)); });
EM_JS(int, page_css_height, (), { return Math.max(1, Math.floor(window.innerHeight)); });
// SDL falls back to drawing in software when the browser gives it no WebGL context; at a phone's pixel
// density that cannot keep up, so the page says what the browser lacks instead.
EM_JS(int, canvas_has_webgl, (), { return typeof GLctx !== "undefined" && GLctx ? 1 : 0; });
EM_JS(void, show_needs_webgl, (), { Module.needsWebGL(); });
// The page around the game learns each page the game opens: it offers a waiting update on the start page
// only, and asks the browser to keep the stored progress once a level is won.
EM_JS(void, tell_page_shown, (const char* name), { Module.onPageShown(UTF8ToString(name)); });

struct Page {
    std::unique_ptr<sdl::FrontEnd> front;
    // The pages' music is made once the first frame is on screen, a few notes a frame.
    std::unique_ptr<engine::HeldAudioStarts> audio;
    web::WebDevice device;
    web::LocalStoragePrefs store;
    engine::LimitedPrefs prefs{store, app::StoredValueLimit};  // impossible stored numbers never reach the game
    std::unique_ptr<web::FetchRemoteConfig> remote;
    std::unique_ptr<web::WebShareBridge> share;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<desktop::HouseAds> ads;
    scene::SceneSetup setup;  // read before the start-up's steps, used by the last
    std::vector<engine::SpriteRef> tilePictures;
    std::string probe;
};
Page* g_page = nullptr;  // lives as long as the page

int Fail(const std::string& text) {
    std::fprintf(stderr, "[error] %s\n", text.c_str());
    show_failure(text.c_str());
    return 1;
}

bool LoadSetup(scene::SceneSetup& setup) {
    CatalogueResult catalogue = CatalogueLoader::Load("/data/missions.json");
    if (!catalogue.ok()) {
        Fail(catalogue.error);
        return false;
    }
    for (const std::string& warning : catalogue.warnings) std::fprintf(stderr, "[warning] %s\n", warning.c_str());
    scene::TilePictures pictures = scene::LoadTilePictures("/data/tile_pictures.json");
    if (!pictures.error.empty()) {
        Fail(pictures.error);
        return false;
    }
    setup.catalogue = std::move(catalogue.missions);
    setup.tilePictures = std::move(pictures.sprites);
    return true;
}

}  // namespace

// For the browser test: the probe as JSON, and the frame figures.
namespace {
// A layout point to CSS pixels on the canvas.
engine::Vec2 CanvasToCss(sdl::FrontEnd& front, engine::Vec2 canvas) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    front.video().Sizes(&ww, &wh, &ow, &oh);
    const engine::Vec2 px = front.renderer().viewport().CanvasToPixel(canvas);
    return engine::Vec2{px.x * static_cast<float>(ww) / static_cast<float>(ow ? ow : 1),
                        px.y * static_cast<float>(wh) / static_cast<float>(oh ? oh : 1)};
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* pawlinko_probe() {
    if (!g_page || !g_page->world) return "{}";
    sdl::FrontEnd& front = *g_page->front;
    g_page->probe = app::ProbeJson([&front](engine::Vec2 canvas) { return CanvasToCss(front, canvas); });
    return g_page->probe.c_str();
}

// For the browser test of the layout: the screen's areas, the tap targets and the texts, in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawlinko_layout() {
    if (!g_page || !g_page->world) return "{}";
    sdl::FrontEnd& front = *g_page->front;
    g_page->probe = app::LayoutJson([&front](engine::Vec2 canvas) { return CanvasToCss(front, canvas); });
    return g_page->probe.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double pawlinko_first_frame_ms() { return web::Figures().firstFrameMs; }
extern "C" EMSCRIPTEN_KEEPALIVE double pawlinko_frame_cost_ms() {
    const web::FrameFigures& f = web::Figures();
    return f.frames ? f.workMs / static_cast<double>(f.frames) : 0.0;
}
// The game's own work a frame (scene update, the renderer's walk, diff and batching, text layout) and
// SDL's drawing (its GL renderer and WebGL, presenting included), since the last reset.
extern "C" EMSCRIPTEN_KEEPALIVE double pawlinko_own_frame_cost_ms() { return web::Figures().cost.ownMsPerFrame(); }
extern "C" EMSCRIPTEN_KEEPALIVE double pawlinko_drawing_frame_cost_ms() {
    return web::Figures().cost.drawingMsPerFrame();
}
// Draw calls a frame that drew anything, and the share of frames that did, since the last reset.
extern "C" EMSCRIPTEN_KEEPALIVE double pawlinko_draw_calls_per_drawn_frame() {
    const web::FrameFigures& f = web::Figures();
    return f.drawnFrames ? static_cast<double>(f.drawCalls) / static_cast<double>(f.drawnFrames) : 0.0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double pawlinko_drawn_frame_share() {
    const web::FrameFigures& f = web::Figures();
    return f.frames ? static_cast<double>(f.drawnFrames) / static_cast<double>(f.frames) : 0.0;
}
// For the browser test: how many voices the mixer is sounding (the start page's music is one).
extern "C" EMSCRIPTEN_KEEPALIVE double pawlinko_sounding_voices() {
    return g_page && g_page->front ? g_page->front->audio().BusyChannels() : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double pawlinko_frames() { return static_cast<double>(web::Figures().frames); }
extern "C" EMSCRIPTEN_KEEPALIVE void pawlinko_reset_frame_cost() { web::ResetFrameCost(); }
extern "C" EMSCRIPTEN_KEEPALIVE double pawlinko_canvas_keeps_picture() { return web::CanvasKeepsPicture() ? 1 : 0; }
// For the browser test: the next frame is drawn whole, to compare with what partial frames left.
extern "C" EMSCRIPTEN_KEEPALIVE void pawlinko_redraw_whole() {
    if (g_page && g_page->front) g_page->front->renderer().Invalidate();
}

// For the browser test: the pictures the game draws (every tile picture and every icon) that the emoji
// atlas lacks, which the renderer would draw as lettered stand-ins, as a JSON list of sprite ids.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawlinko_missing_pictures() {
    static std::string missing;
    nlohmann::json out = nlohmann::json::array();
    if (g_page && g_page->front) {
        std::vector<std::string> ids;
        for (const engine::SpriteRef& tile : g_page->tilePictures) ids.push_back(tile->id);
        for (const IconPicture& icon : kIconPictures) ids.push_back(IconSprite(icon.icon));
        sdl::EmojiPictures& emoji = g_page->front->renderer().sprites().emoji();
        for (const std::string& id : ids) {
            const auto codepoints = sdl::ParseEmojiId(id);
            if (!codepoints || !emoji.HasPicture(*codepoints)) out.push_back(id);
        }
    }
    missing = out.dump();
    return missing.c_str();
}

// For the browser test of the remote settings: fetch them now from this address (the page's own script
// can do anything a test hook can), and read one value as the game would.
extern "C" EMSCRIPTEN_KEEPALIVE void pawlinko_test_remote_config(const char* url) {
    if (!g_page || !g_page->remote) return;
    g_page->remote->SetUrl(url);
    g_page->remote->Start();
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawlinko_remote_string(const char* key) {
    static std::string value;
    value = engine::RemoteConfig::GetString(key, "(none)");
    return value.c_str();
}

namespace {

// The start-up, a step an animation frame (web::RunSteps): the loading screen paints between them, and
// none holds a phone's page for long. The sound device opens, and the music is made, after the first frame.
bool OpenCanvas() {
    sdl::WindowOptions window;
    window.width = page_css_width();
    window.height = page_css_height();
    window.audio = false;  // opened once the first frame is shown
    sdl::SceneRendererOptions rendererOptions;
    rendererOptions.emojiFontPath = kEmojiAtlas;
    rendererOptions.sharedPages = true;  // WebGL draws a board of tiles in one call
    // WebGL fills shapes at no cost worth saving, and a picture's drawing switches the render target,
    // which the browser checks at length: the page draws its tiles as they are.
    rendererOptions.drawLooksAsPictures = false;
    web::KeepCanvasPicture();
    g_page->front = std::make_unique<sdl::FrontEnd>(window, rendererOptions);
    if (!g_page->front->ok()) {
        Fail(g_page->front->error());
        return false;
    }
    if (!canvas_has_webgl()) {
        std::fprintf(stderr, "[error] The browser gave no WebGL context\n");
        show_needs_webgl();
        return false;
    }
    if (web::CanvasKeepsPicture()) g_page->front->renderer().SetOutputKeepsPicture();
    g_page->front->renderer().fonts().SetFontFiles("ui", {kFontRegular, kFontBold});
    return true;
}

// The atlas of pictures is decoded, and the texture the pictures are drawn from made, in a step of
// their own rather than in the first frame's drawing.
bool DecodeAtlas() {
    sdl::SpriteTextures& sprites = g_page->front->renderer().sprites();
    if (!g_page->tilePictures.empty())
        if (const auto codepoints = sdl::ParseEmojiId(g_page->tilePictures.front()->id))
            sprites.emoji().HasPicture(*codepoints);
    SDL_FPoint white;
    sprites.Solid(&white);
    return true;
}

bool BuildScene() {
    g_page->audio = std::make_unique<engine::HeldAudioStarts>(g_page->front->audio());
    g_page->world = std::make_unique<engine::World>(
        engine::WorldBackends{&g_page->front->renderer(), g_page->audio.get(), &g_page->device, &g_page->prefs});
    desktop::HouseAdsOptions ads;
    ads.bannerHeight = scene::kBannerHeight;
    g_page->ads = std::make_unique<desktop::HouseAds>(ads);
    UIManager::onShowPage = [told = UIManager::onShowPage](const std::string& name) {
        told(name);
        tell_page_shown(name.c_str());
    };
    engine::Application::SetCanQuit(false);  // a page cannot close its own tab
    scene::BuildGameScene(g_page->setup);
    // The start page's labels are made a few a frame under the loading screen, which goes once all show.
    g_page->front->renderer().texts().LimitBuildsPerFrame(kLabelsAFrameAtStart);
    engine::GameObject::Create("FocusPause")->AddComponent<FocusPause>();  // a hidden page pauses the level
    web::RunPage(*g_page->world, *g_page->front, [] {
        if (g_page->audio->holding()) {
            g_page->front->audio().Open();  // a turn of its own, the one after the first frame
            g_page->audio->StopHolding();
            return;
        }
        g_page->audio->MakeSome();
    });
    return true;
}

}  // namespace

int main() {
    g_page = new Page();
    if (!LoadSetup(g_page->setup)) return 1;
    app::SettingsResult settings = app::LoadSettings({"/data/settings.json"});
    if (!settings.ok()) return Fail(settings.error);
    StorePage::storeAddress = settings.settings.storeAddress;
    g_page->tilePictures = g_page->setup.tilePictures;
    const std::string dataPath = g_page->device.PersistentDataPath();
    mkdir(dataPath.c_str(), 0700);  // screenshots to share are written here, in the page's memory
    g_page->remote = std::make_unique<web::FetchRemoteConfig>(settings.settings.remoteConfigUrl);
    g_page->share = std::make_unique<web::WebShareBridge>(dataPath, [](const std::string& text) { scene::ShowNotice(text); });
    engine::RemoteConfig::Install(g_page->remote.get());
    engine::Android::Install(g_page->share.get());
    g_page->remote->Start();
    web::RunSteps({OpenCanvas, DecodeAtlas, BuildScene});
    return 0;
}
