#include "app/scene/mission_page.h"

#include <string>

#include "app/scene/page_frame.h"
#include "app/scene/page_layout.h"
#include "app/scene/ui_kit.h"
#include "progress/mission_item.h"
#include "progress/mission_manager.h"
#include "services/iap_shop.h"
#include "ui/ui_manager.h"

namespace scene {
namespace {

constexpr float kTileTop = 560.0f;
constexpr float kTileStep = 145.0f;

void MissionTile(engine::GameObject* parent, int missionId, const std::vector<engine::SpriteRef>& pictures) {
    const float y = kTileTop - kTileStep * static_cast<float>(missionId);
    engine::Button* button = MakeButton("MissionTile" + std::to_string(missionId), parent, {0, y}, {900, 130}, "",
                                        palette::kCard, nullptr);
    engine::GameObject* tile = button->gameObject();
    auto* item = tile->AddComponent<MissionItem>();
    item->MissionID = missionId;
    button->onClick.AddListener(OnPage(pages::kMission, [item = engine::Ref<MissionItem>(item)] {
        if (item) item->OnPressMissionItem();
    }));
    MakeLabel("Name", tile, {-120, 0}, {420, 100}, "Mission " + std::to_string(missionId + 1), 56, palette::kInk,
              engine::TextAlign::Left);
    if (!pictures.empty()) {
        engine::Image* animal = MakePanel("Animal", tile, {-370, 0}, {110, 110}, palette::kWhite, engine::ImageShape::Sprite);
        animal->sprite = pictures[static_cast<size_t>(missionId) % pictures.size()];
        animal->preserveAspect = true;
        animal->raycastTarget = false;
        item->animalObject = animal->gameObject();
    }
    engine::Image* star = MakePanel("Star", tile, {200, 0}, {70, 70}, palette::kWhite, engine::ImageShape::Sprite);
    star->sprite = engine::Sprite::Make("emoji:2B50", 136, 128);
    star->raycastTarget = false;
    item->starText = MakeLabel("Stars", tile, {330, 0}, {180, 90}, "", 48, palette::kPrimary);
    engine::Image* lock = MakePanel("Lock", tile, {-370, 0}, {100, 100}, palette::kWhite, engine::ImageShape::Sprite);
    lock->sprite = engine::Sprite::Make("emoji:1F512", 136, 128);
    lock->raycastTarget = false;
    item->lockObject = lock->gameObject();
    item->lockText = MakeLabel("LockText", tile, {80, -40}, {240, 50}, "Locked", 34, palette::kSecondary);
}

}  // namespace

UIPanel* BuildMissionPage(engine::GameObject* canvas, const std::vector<engine::SpriteRef>& pictures) {
    UIPanel* panel = MenuPanel("MissionPanel", canvas, "Missions");
    engine::GameObject* root = panel->gameObject();
    BackControl("MissionBackButton", root, pages::kMission, [] { UIManager::Instance()->ShowPage("StartPage"); });
    MakeButton("MissionShopButton", root, {400, 820}, {220, 130}, "Shop", palette::kPrimary,
               OnPage(pages::kMission, [] { UIManager::Instance()->ShowPage(pages::kShop); }), 52);
    MakeLabel("BestLabel", root, {-170, 700}, {320, 80}, "Best score", 44, palette::kInk, engine::TextAlign::Right);
    engine::Text* best = MakeLabel("BestScore", root, {180, 700}, {300, 80}, "0", 52, palette::kPrimary,
                                   engine::TextAlign::Left);
    if (IAPShop::Instance) IAPShop::Instance->scoreText = best;

    const int count = static_cast<int>(MissionManager::Instance()->Missions.size());
    for (int m = 0; m < count; ++m) MissionTile(root, m, pictures);
    return panel;
}

}  // namespace scene
