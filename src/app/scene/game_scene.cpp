/*
 * Assembles the whole scene from the builders of its parts, and picks the level that play starts
 * with. Managers come first, then the board, whose panel is handed to the pages, then the dialog
 * and the fader, so that each is drawn above what came before. The level choice reads the
 * MissionManager made here, so the scene has to be built before it.
 */
#include "app/scene/game_scene.h"

#include "app/scene/board_layout.h"
#include "app/scene/dialog_layout.h"
#include "app/scene/fader_layout.h"
#include "app/scene/narrator.h"
#include "app/scene/page_layout.h"
#include "app/scene/service_pump.h"
#include "audio/audio_manager.h"
#include "audio/game_audio.h"
#include "engine/game_object.h"
#include "engine/widgets/audio_source.h"
#include "progress/level_state.h"
#include "progress/mission_manager.h"
#include "progress/mission_state.h"
#include "services/ad_assistant.h"
#include "services/game_remote_settings.h"
#include "services/iap_shop.h"
#include "ui/ui_manager.h"

namespace scene {
namespace {

void BuildManagers(const SceneSetup& setup) {
    engine::GameObject* audio = engine::GameObject::Create("AudioManager");
    audio->SetActive(false);  // the manager reads its sources and tables when it wakes
    audio->AddComponent<engine::AudioSource>();
    audio->AddComponent<engine::AudioSource>();
    AudioManager* manager = audio->AddComponent<AudioManager>();
    GameAudio::Fill(*manager);
    audio->SetActive(true);

    engine::GameObject* progress = engine::GameObject::Create("MissionManager");
    progress->AddComponent<MissionManager>()->SetCatalogue(setup.catalogue);

    // The game display gives its hint and swap texts to the shop only if IAPShop::Instance is
    // already set, so the shop has to exist before that display is built.
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<AdAssistant>();
    services->AddComponent<IAPShop>();
    services->AddComponent<GameRemoteSettings>();
}

}  // namespace

void BuildGameScene(const SceneSetup& setup) {
    engine::GameObject::Create("ServicePump")->AddComponent<ServicePump>();  // first: it runs before the game
    BuildManagers(setup);
    BuildPages(BuildBoard(setup.tilePictures), setup.tilePictures);
    BuildDialog();
    BuildFader();
    AddNarrator();
}

// With mission 0 completed and mission 1 open at its third level, this sets MissionCurrentID to 1
// and LevelCurrentID to 2. When no level is open, both keep their earlier values.
void ChooseLevelToPlay() {
    MissionManager* progress = MissionManager::Instance();
    const auto& missions = progress->Missions;
    for (int m = 0; m < static_cast<int>(missions.size()); ++m) {
        // The first locked mission ends the search, so later missions are not looked at.
        if (progress->GetMissionState(m) == MissionState::IsLock) break;
        const auto& levels = missions[static_cast<size_t>(m)].levels;
        for (int l = 0; l < static_cast<int>(levels.size()); ++l) {
            if (progress->GetLevelState(l, m) == LevelState::IsOpen) {
                progress->MissionCurrentID = m;
                progress->LevelCurrentID = l;
                return;
            }
        }
    }
}

}  // namespace scene
