/*
 * Lays out the mission list once, from the number of entries MissionManager holds at that moment,
 * so the manager must be filled before BuildMissionPage runs. MissionTile makes a button per
 * mission, adds a MissionItem to it and stores in that item the objects it built: picture, star
 * text, lock and lock text. A press passes the OnPage gate and then reaches that item. Spacing
 * depends on the mission count alone, so the tiles of one page are equally high.
 */
#include "app/scene/mission_page.h"

#include <algorithm>
#include <string>

#include "app/scene/page_frame.h"
#include "app/scene/page_layout.h"
#include "app/scene/ui_kit.h"
#include "common/icon_pictures.h"
#include "play/level_banner.h"
#include "progress/mission_item.h"
#include "progress/mission_manager.h"
#include "services/iap_shop.h"
#include "ui/refusal_wobble.h"
#include "ui/ui_manager.h"

namespace scene {
namespace {

constexpr float kTileTop = 540.0f;
constexpr float kColumnHeight = 1400.0f;  // from the first tile down to above the bottom edge

// Few missions get tall tiles; up to ten still fit the page, each at least a thumb high.
float TileStep(int count) { return std::min(190.0f, kColumnHeight / static_cast<float>(std::max(count, 1))); }

void MissionTile(engine::GameObject* parent, int missionId, int count, const std::vector<engine::SpriteRef>& pictures) {
    // Up to seven missions keep the full step of 190, since 1400 / 7 = 200 is capped. Ten give
    // 140, which puts the last one, id 9, at 540 - 9 * 140 = -720.
    const float step = TileStep(count);
    const float y = kTileTop - step * static_cast<float>(missionId);
    // The height leaves at least 15 between neighbours: a step of 140 gives a tile 125 high, a
    // step of 190 one of 170. No action is passed yet, because it needs the MissionItem added
    // below.
    engine::Button* button = MakeButton("MissionTile" + std::to_string(missionId), parent, {0, y},
                                        {900, std::min(170.0f, step - 15.0f)}, "", palette::kCard, nullptr);
    engine::GameObject* tile = Anchored(button->gameObject(), engine::Anchor::Top);  // the list hangs from the title
    auto* item = tile->AddComponent<MissionItem>();
    tile->AddComponent<RefusalWobble>();  // a locked mission says no
    item->MissionID = missionId;
    button->onClick.AddListener(OnPage(pages::kMission, [item = engine::Ref<MissionItem>(item)] {
        if (item) item->OnPressMissionItem();
    }));
    // The mission by the name the level page and the game's bar give it, its number beneath.
    MakeLabel("Name", tile, {-90, 22}, {400, 70}, LevelBanner::MissionName(missionId), 50, palette::kInk,
              engine::TextAlign::Left);
    // Ids count from 0 and the label from 1, so id 0 reads "Mission 1". Its left edge, -190 - 100
    // = -290, lines up with the name's, -90 - 200.
    MakeLabel("Number", tile, {-190, -34}, {200, 40}, "Mission " + std::to_string(missionId + 1), 30, palette::kInk,
              engine::TextAlign::Left);
    // Pictures repeat when there are fewer of them than missions: with four, mission 5 takes
    // picture 1. The check keeps the modulo from dividing by zero; without pictures the item's
    // animalObject is not set here.
    if (!pictures.empty()) {
        engine::Image* animal = MakePanel("Animal", tile, {-370, 0}, {110, 110}, palette::kWhite,
                                          engine::ImageShape::Sprite);
        animal->sprite = pictures[static_cast<size_t>(missionId) % pictures.size()];
        animal->preserveAspect = true;
        animal->raycastTarget = false;
        item->animalObject = animal->gameObject();
    }
    engine::Image* star = MakePanel("Star", tile, {200, 0}, {70, 70}, palette::kWhite, engine::ImageShape::Sprite);
    star->sprite = engine::Sprite::Make(IconSprite(Icon::Star), 136, 128);
    star->raycastTarget = false;
    item->starText = MakeLabel("Stars", tile, {330, 0}, {180, 90}, "", 48, palette::kPrimary);
    // The lock is centred on the same spot as the picture, x = -370, so the two overlap if both
    // are active.
    engine::Image* lock = MakePanel("Lock", tile, {-370, 0}, {100, 100}, palette::kWhite, engine::ImageShape::Sprite);
    lock->sprite = engine::Sprite::Make(IconSprite(Icon::Lock), 136, 128);
    lock->raycastTarget = false;
    item->lockObject = lock->gameObject();
    item->lockText = MakeLabel("LockText", tile, {-10, -34}, {200, 40}, "Locked", 30, palette::kSecondary,
                               engine::TextAlign::Left);
}

}  // namespace

UIPanel* BuildMissionPage(engine::GameObject* canvas, const std::vector<engine::SpriteRef>& pictures) {
    UIPanel* panel = MenuPanel("MissionPanel", canvas, "Missions");
    engine::GameObject* root = panel->gameObject();
    BackControl("MissionBackButton", root, pages::kMission, [] { UIManager::Instance()->ShowPage(pages::kStart); });
    Anchored(MakeButton("MissionShopButton", root, {400, 820}, {220, 130}, "Shop", palette::kPrimary,
                        OnPage(pages::kMission, [] { UIManager::Instance()->ShowPage(pages::kShop); }), 52),
             engine::Anchor::Top);
    Anchored(
        MakeLabel("BestLabel", root, {-170, 700}, {320, 80}, "Best score", 44, palette::kInk, engine::TextAlign::Right),
        engine::Anchor::Top);
    engine::Text* best = Anchored(
        MakeLabel("BestScore", root, {180, 700}, {300, 80}, "0", 52, palette::kPrimary, engine::TextAlign::Left),
        engine::Anchor::Top);
    // The score label is handed over only if the shop instance is already set when the page is
    // built; otherwise nothing here changes its "0".
    if (IAPShop::Instance) IAPShop::Instance->scoreText = best;

    const int count = static_cast<int>(MissionManager::Instance()->Missions.size());
    for (int m = 0; m < count; ++m) MissionTile(root, m, count, pictures);
    return panel;
}

}  // namespace scene
