/*
 * Builds the canvas with the panels of all pages, then hands the UIManager a table that says which
 * panels belong to which page. The builders return their panels, the table refers to them by
 * pointer, and ToPage turns each row into the manager's own form. So a panel has to be built
 * before the table, and a new page needs both a builder call and a row.
 */
#include "app/scene/page_layout.h"

#include <string>

#include "app/scene/end_cards.h"
#include "app/scene/game_display_layout.h"
#include "app/scene/level_page.h"
#include "app/scene/mission_page.h"
#include "app/scene/first_level_guide_layout.h"
#include "app/scene/notice_toast.h"
#include "app/scene/pause_card.h"
#include "app/scene/result_layout.h"
#include "app/scene/shop_page.h"
#include "app/scene/start_page.h"
#include "app/scene/ui_kit.h"
#include "audio/music_tracks.h"
#include "engine/game_object.h"
#include "ui/panel_setup.h"
#include "ui/ui_manager.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vec2;

// The layout size that the canvas and the backdrop share; positions in the page builders are in
// these units.
constexpr Vec2 kCanvas{1080, 1920};

// One row of the page table.
struct PageRow {
    const char* name;
    std::vector<UIPanel*> panels;
    std::vector<UIPanel*> ignoring;  // left as they are: the board stays behind the cards over it
    const char* soundtrack;          // "-" keeps the music that plays
    bool showAds;
    bool isDefault;
    // When false, the page leaves the running time scale alone and timeScale has no effect, as in
    // the shop's row.
    bool setTimeScale;
    float timeScale;
};

// Copies a row field by field; a field added to PageRow must be carried over here too, or the
// manager does not get it.
UIManager::Page ToPage(const PageRow& row) {
    UIManager::Page page;
    page.name = row.name;
    for (UIPanel* p : row.panels) page.panels.emplace_back(p);
    for (UIPanel* p : row.ignoring) page.ignoring_panels.emplace_back(p);
    page.soundtrack = row.soundtrack;
    page.show_ads = row.showAds;
    page.default_page = row.isDefault;
    page.setTimeScale = row.setTimeScale;
    page.timeScale = row.timeScale;
    return page;
}

}  // namespace

void BuildPages(const BoardObjects& board, const std::vector<engine::SpriteRef>& tilePictures) {
    GameObject* canvas = MakeNode("Canvas", nullptr, {0, 0}, kCanvas);
    // Made first so that it lies behind the board and the panels, and it takes no taps.
    Anchored(MakePanel("Backdrop", canvas, {0, 0}, kCanvas, palette::kBackdrop, engine::ImageShape::Rectangle),
             engine::Anchor::FillScreen)
        ->raycastTarget = false;
    // The board was built elsewhere; it joins this canvas before the menus and cards so that they
    // lie over it.
    board.boardPanel->SetParent(canvas);
    UIPanel* boardPanel = panel_setup::AttachPanel(board.boardPanel, false);

    UIPanel* start = BuildStartPage(canvas);
    UIPanel* game = BuildGameDisplay(canvas);
    // The guide hangs under the game panel, so it is shown and hidden with that panel and needs no
    // row of its own.
    BuildFirstLevelGuide(game->gameObject());
    UIPanel* pause = BuildPauseCard(canvas);
    UIPanel* completed = BuildLevelCompletedCard(canvas);
    UIPanel* failed = BuildLevelFailedCard(canvas);
    UIPanel* over = BuildGameOverCard(canvas);
    UIPanel* win = BuildWinCard(canvas);
    // The mission tiles reuse the board's tile pictures.
    UIPanel* missions = BuildMissionPage(canvas, tilePictures);
    UIPanel* levels = BuildLevelPage(canvas);
    UIPanel* shop = BuildShopPage(canvas);

    const char* menu = MusicTracks::kMenu;
    const char* keep = "-";
    // A paused board stands still; the shop keeps whatever time runs (stopped when opened from the pause
    // card, running from the start page); the cards over a finished board run the clock for their stars.
    const std::vector<PageRow> table = {
        // name            panels               ignoring             music                ads    default setTS  scale
        {pages::kStart, {start}, {}, menu, true, true, true, 1.0f},
        {pages::kMission, {missions}, {}, menu, false, false, true, 1.0f},
        {pages::kLevel, {levels}, {}, menu, true, false, true, 1.0f},
        {pages::kGame, {boardPanel, game}, {}, MusicTracks::kGame, true, false, true, 1.0f},
        {pages::kPause, {pause}, {boardPanel, game}, keep, false, false, true, 0.0f},
        {pages::kShop, {shop}, {boardPanel, game}, keep, false, false, false, 1.0f},
        {pages::kCompleted, {completed}, {boardPanel, game}, menu, false, false, true, 1.0f},
        {pages::kFailed, {failed}, {boardPanel, game}, menu, false, false, true, 1.0f},
        {pages::kWin, {win}, {boardPanel, game}, menu, false, false, true, 1.0f},
        {pages::kGameOver, {over}, {boardPanel, game}, menu, false, false, true, 1.0f},
    };
    // The start page is the one row marked as default. Nothing here calls the manager before its
    // pages are filled in; the buttons look it up when they are pressed.
    auto* manager = canvas->AddComponent<UIManager>();
    for (const PageRow& row : table) manager->pages.push_back(ToPage(row));

    // Built last so that a notice lies above the pages; it belongs to no row, so a page change
    // leaves it alone.
    BuildNoticeToast(canvas);
}

}  // namespace scene
