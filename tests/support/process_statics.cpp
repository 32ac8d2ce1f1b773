// Puts every process-wide static of the game back to the value it has when the program starts.
#include "support/process_statics.h"

#include "audio/audio_manager.h"
#include "services/ad_assistant.h"
#include "services/game_remote_settings.h"
#include "services/iap_shop.h"
#include "services/store_page.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace testing_support {

void ResetProcessStatics() {
    EventDispatcher::ClearAllListener();
    GameRemoteSettings::UpdateVersionCallBack.clear();
    GameRemoteSettings::UpdateLinkAdsCallBack.clear();
    UIManager::onShowPage = [](const std::string&) {};
    IAPShop::Instance = nullptr;
    AdAssistant::Instance = nullptr;
    AudioManager::mixBuffer.clear();
    AudioManager::mixBufferClearDelay = AudioManager::DefaultMixBufferClearDelay;
    StorePage::storeAddress = StorePage::DefaultStoreAddress;
}

}  // namespace testing_support
