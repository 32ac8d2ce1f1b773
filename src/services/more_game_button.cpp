// The other-games button: its link, its stored press and its attention animation.
#include "services/more_game_button.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "services/game_remote_settings.h"

int MoreGameButton::Clicked() { return engine::Prefs::GetInt(ClickedKey, 0); }
void MoreGameButton::SetClicked(int value) { engine::Prefs::SetInt(ClickedKey, value); }

void MoreGameButton::OnEnable() {
    GameRemoteSettings::UpdateLinkAdsCallBack.Attach(
        this, [self = engine::Ref<MoreGameButton>(this)](const std::string& link) {
            if (self) self->UpdateMoreGame(link);
        });
    if (anim) anim->SetActive(Clicked() != 1);
}

void MoreGameButton::OnDisable() { GameRemoteSettings::UpdateLinkAdsCallBack.Detach(this); }

void MoreGameButton::OnPressMoreGameButton() {
    const std::string link = GameRemoteSettings::Instance()->AndroidLinkAds();
    engine::Log::Info(link);
    // The link comes from the remote configuration: the engine opens it only when it is http or https.
    engine::Application::OpenURL(link);
    SetClicked(1);
    if (anim) anim->SetActive(false);
}

void MoreGameButton::UpdateMoreGame(const std::string& /*link*/) { SetClicked(0); }
