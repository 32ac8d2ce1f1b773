// The remote configuration reader: the stored copies, the listener lists and the update in its fixed
// order (ad ids, app ids, links, the version offer, the advertised link last).
#include "services/game_remote_settings.h"

#include "engine/application.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/remote_config.h"
#include "services/store_page.h"

using engine::Prefs;
using engine::RemoteConfig;

void GameRemoteSettings::AttachUpdateVersion(const void* owner,
                                             std::function<void(const std::string&, const std::string&)> callback) {
    UpdateVersionCallBack.Attach(owner, std::move(callback));
}

void GameRemoteSettings::DetachUpdateVersion(const void* owner) { UpdateVersionCallBack.Detach(owner); }

void GameRemoteSettings::RaiseUpdateVersion(const std::string& version, const std::string& description) {
    UpdateVersionCallBack.Raise(version, description);
}

GameRemoteSettings::GameRemoteSettings()
    : AndroidLinkShareDefault(StorePage::OfThisGame()), AndroidLinkAdsDeafault(StorePage::OfThisGame()) {}

std::string GameRemoteSettings::AndroidLinkAds() const {
    return Prefs::GetString(ANDROID_LINK_ADS_KEY, AndroidLinkAdsDeafault);
}
void GameRemoteSettings::SetAndroidLinkAds(const std::string& value) { Prefs::SetString(ANDROID_LINK_ADS_KEY, value); }
std::string GameRemoteSettings::AndroidLinkShare() const {
    return Prefs::GetString(ANDROID_LINK_SHARE_KEY, AndroidLinkShareDefault);
}
void GameRemoteSettings::SetAndroidLinkShare(const std::string& value) {
    Prefs::SetString(ANDROID_LINK_SHARE_KEY, value);
}
std::string GameRemoteSettings::IOSLinkAds() const { return Prefs::GetString(IOS_LINK_ADS_KEY, IOSLinkAdsDeafault); }
void GameRemoteSettings::SetIOSLinkAds(const std::string& value) { Prefs::SetString(IOS_LINK_ADS_KEY, value); }
std::string GameRemoteSettings::IOSLinkShare() const {
    return Prefs::GetString(IOS_LINK_SHARE_KEY, IOSLinkShareDeafault);
}
void GameRemoteSettings::SetIOSLinkShare(const std::string& value) { Prefs::SetString(IOS_LINK_SHARE_KEY, value); }
std::string GameRemoteSettings::BannerAndroidID() const {
    return Prefs::GetString(BannerAndroidID_KEY, BannerAndroidIDDefault);
}
void GameRemoteSettings::SetBannerAndroidID(const std::string& value) { Prefs::SetString(BannerAndroidID_KEY, value); }
std::string GameRemoteSettings::InterstitialAdAndroidID() const {
    return Prefs::GetString(InterstitialAdAndroidID_KEY, InterstitialAdAndroidIDDefault);
}
void GameRemoteSettings::SetInterstitialAdAndroidID(const std::string& value) {
    Prefs::SetString(InterstitialAdAndroidID_KEY, value);
}
std::string GameRemoteSettings::BannerIOSID() const { return Prefs::GetString(BannerIOSID_KEY, BannerIOS_IDDefault); }
void GameRemoteSettings::SetBannerIOSID(const std::string& value) { Prefs::SetString(BannerIOSID_KEY, value); }
std::string GameRemoteSettings::InterstitialAdIOSID() const {
    return Prefs::GetString(InterstitialAdIOSID_KEY, InterstitialAdIOS_IDDefault);
}
void GameRemoteSettings::SetInterstitialAdIOSID(const std::string& value) {
    Prefs::SetString(InterstitialAdIOSID_KEY, value);
}
std::string GameRemoteSettings::AdMobAndroidAppID() const { return Prefs::GetString(AdMobAndroidAppID_Key, ""); }
void GameRemoteSettings::SetAdMobAndroidAppID(const std::string& value) {
    Prefs::SetString(AdMobAndroidAppID_Key, value);
}
std::string GameRemoteSettings::AdMobIOSAppID() const { return Prefs::GetString(AdMobIOSAppID_KEY, ""); }
void GameRemoteSettings::SetAdMobIOSAppID(const std::string& value) { Prefs::SetString(AdMobIOSAppID_KEY, value); }
std::string GameRemoteSettings::IOSAppID() const { return Prefs::GetString(AppIDIOSKEY, ""); }
void GameRemoteSettings::SetIOSAppID(const std::string& value) { Prefs::SetString(AppIDIOSKEY, value); }

void GameRemoteSettings::Start() {
    // The handler holds a weak handle: the service outlives the scene, and a reader destroyed with its
    // scene must never be called. The subscription is dropped with the reader.
    subscription_ = RemoteConfig::Subscribe([self = engine::Ref<GameRemoteSettings>(this)] {
        if (self) self->HandleRemoteUpdate();
    });
}

void GameRemoteSettings::OnDestroy() {
    RemoteConfig::Unsubscribe(subscription_);
    subscription_ = 0;
}

void GameRemoteSettings::HandleRemoteUpdate() {
    SetBannerIOSID(RemoteConfig::GetString(BannerIOSID_KEY, BannerIOS_IDDefault));
    SetInterstitialAdIOSID(RemoteConfig::GetString(InterstitialAdIOSID_KEY, InterstitialAdIOS_IDDefault));
    SetBannerAndroidID(RemoteConfig::GetString(BannerAndroidID_KEY, BannerAndroidIDDefault));
    SetInterstitialAdAndroidID(RemoteConfig::GetString(InterstitialAdAndroidID_KEY, InterstitialAdAndroidIDDefault));
    // The app ids keep their stored value when the remote has none.
    SetAdMobAndroidAppID(RemoteConfig::GetString(AdMobAndroidAppID_Key, AdMobAndroidAppID()));
    SetAdMobIOSAppID(RemoteConfig::GetString(AdMobIOSAppID_KEY, AdMobIOSAppID()));
    SetIOSLinkAds(RemoteConfig::GetString(IOS_LINK_ADS_KEY, IOSLinkAdsDeafault));
    SetIOSLinkShare(RemoteConfig::GetString(IOS_LINK_SHARE_KEY, IOSLinkShareDeafault));
    SetAndroidLinkShare(RemoteConfig::GetString(ANDROID_LINK_SHARE_KEY, AndroidLinkShareDefault));
    SetIOSAppID(RemoteConfig::GetString(AppIDIOSKEY, ""));

    // Any difference from the running version is offered, an older remote version too.
    const bool enableUpdate = RemoteConfig::GetBool(EnableUpdateKEY, false);
    const std::string version = RemoteConfig::GetString(VersionAndroidKEY, "");
    if (enableUpdate && engine::Application::version() != version) UpdateVersionCallBack.Raise(version, "");

    // Compared with the remote value read without a default, so a remote without the link fires too.
    const std::string storedLink = AndroidLinkAds();
    if (storedLink != RemoteConfig::GetString(ANDROID_LINK_ADS_KEY, "")) UpdateLinkAdsCallBack.Raise(storedLink);
    SetAndroidLinkAds(RemoteConfig::GetString(ANDROID_LINK_ADS_KEY, AndroidLinkAdsDeafault));
}
