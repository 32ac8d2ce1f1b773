#include "app/scene/level_page.h"

#include <string>
#include <vector>

#include "app/scene/page_frame.h"
#include "app/scene/page_layout.h"
#include "app/scene/tile_grid.h"
#include "app/scene/ui_kit.h"
#include "common/icon_pictures.h"
#include "engine/widgets/scroll_picker.h"
#include "play/level_banner.h"
#include "progress/level_item.h"
#include "progress/level_panel.h"
#include "progress/level_state.h"
#include "progress/mission_manager.h"
#include "ui/refusal_wobble.h"
#include "ui/ui_manager.h"

namespace scene {
namespace {

constexpr engine::Vec2 kPickerSize{1080, 1300};
constexpr engine::Vec2 kTileSize{250, 250};
constexpr engine::Color kTileFace = engine::Color::FromBytes(58, 104, 118);

// A small padlock on a level tile while its level is locked, so a locked level reads as one at a glance.
class LockBadge : public engine::Component {
public:
    engine::Ref<LevelItem> item;
    engine::Ref<engine::GameObject> badge;

protected:
    void Update() override {
        if (!item || !badge) return;
        const bool locked = item->levelState == LevelState::IsLock;
        if (badge->activeSelf() != locked) badge->SetActive(locked);
    }
};

// "Swipe for more levels" while there are more levels to the right: not on the grid's last page.
class SwipeHint : public engine::Component {
public:
    engine::Ref<engine::ScrollPicker> picker;
    engine::Ref<engine::GameObject> hint;

protected:
    void Update() override {
        if (!picker || !hint) return;
        const int pages = static_cast<int>(picker->Items().size());
        const bool more = picker->currentItem() < pages - 1;
        if (hint->activeSelf() != more) hint->SetActive(more);
    }
};

// One dot for each page of the grid, the current one filled, on every page: where the player is among
// the mission's levels, also once the swipe hint has gone on the last page.
class PageDots : public engine::Component {
public:
    engine::Ref<engine::ScrollPicker> picker;
    static constexpr float kDot = 26.0f;
    static constexpr float kGap = 22.0f;

protected:
    void Update() override {
        if (!picker) return;
        const int pages = static_cast<int>(picker->Items().size());
        std::vector<engine::GameObject*> dots(gameObject()->children());
        if (static_cast<int>(dots.size()) != pages) {
            for (engine::GameObject* dot : dots) engine::Destroy(dot);
            dots.clear();
            const float start = -(kDot + kGap) * static_cast<float>(pages - 1) * 0.5f;
            for (int i = 0; i < pages; ++i) {
                engine::Image* dot = MakePanel("PageDot" + std::to_string(i), gameObject(),
                                               {start + (kDot + kGap) * static_cast<float>(i), 0}, {kDot, kDot},
                                               palette::kInk, engine::ImageShape::Circle);
                dot->raycastTarget = false;
                dots.push_back(dot->gameObject());
            }
        }
        // A single page needs no dots.
        const int current = picker->currentItem();
        for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
            dots[static_cast<size_t>(i)]->SetActive(pages > 1);
            if (auto* image = dots[static_cast<size_t>(i)]->GetComponent<engine::Image>())
                image->color = i == current ? palette::kPrimary : palette::kDim;
        }
    }
};

// The page's title names the mission whose levels it shows, each time the page comes up.
class MissionTitle : public engine::Component {
public:
    engine::Ref<engine::Text> title;

protected:
    void OnEnable() override {
        if (title) title->text = LevelBanner::MissionName(MissionManager::Instance()->MissionCurrentID);
    }
};

}  // namespace

std::shared_ptr<engine::Prefab> LevelPagePrefab() {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "LevelGridPage";
    prefab->build = [](engine::GameObject& root) {
        root.transform.sizeDelta = kPickerSize;
        root.AddComponent<engine::ScrollPickerItem>();
        auto* grid = root.AddComponent<TileGrid>();
        grid->columns = 3;
        grid->rows = 4;
        grid->cell = {300, 300};
    };
    return prefab;
}

// The three backgrounds differ in outline: a square for a locked level, a disc for the one open to
// play, a rounded square for a completed one.
std::shared_ptr<engine::Prefab> LevelTilePrefab() {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "LevelTile";
    prefab->build = [](engine::GameObject& root) {
        root.transform.sizeDelta = kTileSize;
        auto* face = root.AddComponent<engine::Image>();
        face->shape = engine::ImageShape::Sprite;
        face->color = kTileFace;
        face->sprite = engine::Sprite::Make("shape:rounded");
        face->cornerRadius = 40.0f;
        auto* button = root.AddComponent<engine::Button>();
        auto* item = root.AddComponent<LevelItem>();
        root.AddComponent<RefusalWobble>();  // a locked level says no
        item->imageBG = face;
        item->lockImage = engine::Sprite::Make("shape:rect");
        item->currentImage = engine::Sprite::Make("shape:circle");
        item->passImage = engine::Sprite::Make("shape:rounded");
        item->levelText = MakeLabel("Number", &root, {0, 20}, {230, 130}, "", 96, palette::kWhite);
        engine::Ref<engine::GameObject>* stars[] = {&item->start1, &item->start2, &item->start3};
        for (int s = 0; s < 3; ++s) {
            engine::Image* star = MakePanel("Star" + std::to_string(s + 1), &root, {-66.0f + 66.0f * s, -78}, {60, 60},
                                            palette::kWhite, engine::ImageShape::Sprite);
            star->sprite = engine::Sprite::Named(IconSprite(Icon::Star), 136, 128, "star");  // read out per star won
            star->raycastTarget = false;
            *stars[s] = star->gameObject();
        }
        engine::Image* lock = MakePanel("Lock", &root, {88, 88}, {76, 76}, palette::kWhite, engine::ImageShape::Sprite);
        lock->sprite = engine::Sprite::Named(IconSprite(Icon::Lock), 136, 128, "locked");
        lock->preserveAspect = true;
        lock->raycastTarget = false;
        auto* badge = root.AddComponent<LockBadge>();
        badge->item = item;
        badge->badge = lock->gameObject();
        item->lockColor = engine::Color::FromBytes(150, 178, 184);  // the number greys out too
        button->onClick.AddListener(OnPage(pages::kLevel, [item = engine::Ref<LevelItem>(item)] {
            if (item) item->OnClick();
        }));
    };
    return prefab;
}

UIPanel* BuildLevelPage(engine::GameObject* canvas) {
    UIPanel* panel = MenuPanel("LevelPanel", canvas, "Levels");
    engine::GameObject* root = panel->gameObject();
    for (engine::GameObject* child : root->children()) {
        if (child->name != "Title") continue;
        child->transform.sizeDelta.x = 760.0f;  // room for the longest mission name beside the back control
        auto* text = child->GetComponent<engine::Text>();
        if (text) text->fontSize = 72;
        root->AddComponent<MissionTitle>()->title = text;
        break;
    }
    BackControl("LevelBackButton", root, pages::kLevel, [] { UIManager::Instance()->ShowPage(pages::kMission); });
    engine::Text* swipe = Anchored(
        MakeLabel("SwipeHint", root, {0, -730}, {900, 70}, "Swipe for more levels", 40, palette::kInk),
        engine::Anchor::Bottom);

    // As wide as the screen: on a landscape screen the neighbouring pages stay beyond its edges.
    engine::GameObject* view = Anchored(MakeNode("LevelPicker", root, {0, -20}, kPickerSize),
                                        engine::Anchor::ScreenWidth);
    auto* catcher = view->AddComponent<engine::Image>();  // catches drags between the tiles
    catcher->shape = engine::ImageShape::Rectangle;
    catcher->color = engine::Color::FromBytes(0, 0, 0, 0);
    auto* picker = view->AddComponent<engine::ScrollPicker>();
    picker->inertia = false;
    picker->content = MakeNode("Content", view, {0, 0}, {kPickerSize.x, kPickerSize.y});

    auto* grid = root->AddComponent<LevelPanel>();
    grid->picker = picker;
    grid->pageLevel = LevelPagePrefab();
    grid->levelItem = LevelTilePrefab();
    auto* hint = root->AddComponent<SwipeHint>();
    hint->picker = picker;
    hint->hint = swipe->gameObject();
    engine::GameObject* dots = Anchored(MakeNode("PageDots", root, {0, -795}, {900, 40}), engine::Anchor::Bottom);
    dots->AddComponent<PageDots>()->picker = picker;
    return panel;
}

}  // namespace scene
