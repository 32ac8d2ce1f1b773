// The remote configuration reader: the stored copies, the listener lists and the update in its fixed
// order (ad ids, app ids, links, the version offer, the advertised link last).
#include "services/game_remote_settings.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/remote_config.h"
#include "services/remote_value_bounds.h"
#include "services/store_page.h"

using engine::Prefs;
using engine::RemoteConfig;

// The owner pointer identifies the listener: pass the same one to DetachUpdateVersion to remove
// it. The callback receives the version and a description, in that order.
void GameRemoteSettings::AttachUpdateVersion(const void* owner,
                                             std::function<void(const std::string&, const std::string&)> callback) {
    UpdateVersionCallBack.Attach(owner, std::move(callback));
}

void GameRemoteSettings::DetachUpdateVersion(const void* owner) { UpdateVersionCallBack.Detach(owner); }

// Notifies the listeners directly, without the enable flag, the comparison with the running
// version or the bounds check that HandleRemoteUpdate applies first.
void GameRemoteSettings::RaiseUpdateVersion(const std::string& version, const std::string& description) {
    UpdateVersionCallBack.Raise(version, description);
}

bool GameRemoteSettings::Store(const char* key, const std::string& value, std::string (*problem)(const std::string&)) {
    // The problem function returns an empty text for an acceptable value and the reason for
    // refusal otherwise. A refused value never reaches the preference store, so the last good one
    // stays in use. The setters below ignore the returned flag, so a refusal shows only in the
    // log.
    if (const std::string why = problem(value); !why.empty()) {
        engine::Log::Warning(std::string("The setting \"") + key + "\" is refused (" + why +
                             "); the stored value is kept");
        return false;
    }
    Prefs::SetString(key, value);
    return true;
}

GameRemoteSettings::GameRemoteSettings()
    : AndroidLinkShareDefault(StorePage::OfThisGame()), AndroidLinkAdsDeafault(StorePage::OfThisGame()) {}

// This and the following getters read the preference store on each call and keep no copy, so a
// value written by a setter is seen at once. The default is returned while nothing is stored, and
// reading doesn't write it.
std::string GameRemoteSettings::AndroidLinkAds() const {
    return Prefs::GetString(ANDROID_LINK_ADS_KEY, AndroidLinkAdsDeafault);
}
void GameRemoteSettings::SetAndroidLinkAds(const std::string& value) {
    // Links are checked with LinkProblem, ad and app ids with IdProblem. A new setting should go
    // through Store with the matching check, not write to the preferences itself.
    Store(ANDROID_LINK_ADS_KEY, value, remote_values::LinkProblem);
}
std::string GameRemoteSettings::AndroidLinkShare() const {
    return Prefs::GetString(ANDROID_LINK_SHARE_KEY, AndroidLinkShareDefault);
}
void GameRemoteSettings::SetAndroidLinkShare(const std::string& value) {
    Store(ANDROID_LINK_SHARE_KEY, value, remote_values::LinkProblem);
}
std::string GameRemoteSettings::IOSLinkAds() const { return Prefs::GetString(IOS_LINK_ADS_KEY, IOSLinkAdsDeafault); }
void GameRemoteSettings::SetIOSLinkAds(const std::string& value) {
    Store(IOS_LINK_ADS_KEY, value, remote_values::LinkProblem);
}
std::string GameRemoteSettings::IOSLinkShare() const {
    return Prefs::GetString(IOS_LINK_SHARE_KEY, IOSLinkShareDeafault);
}
void GameRemoteSettings::SetIOSLinkShare(const std::string& value) {
    Store(IOS_LINK_SHARE_KEY, value, remote_values::LinkProblem);
}
std::string GameRemoteSettings::BannerAndroidID() const {
    return Prefs::GetString(BannerAndroidID_KEY, BannerAndroidIDDefault);
}
void GameRemoteSettings::SetBannerAndroidID(const std::string& value) {
    Store(BannerAndroidID_KEY, value, remote_values::IdProblem);
}
std::string GameRemoteSettings::InterstitialAdAndroidID() const {
    return Prefs::GetString(InterstitialAdAndroidID_KEY, InterstitialAdAndroidIDDefault);
}
void GameRemoteSettings::SetInterstitialAdAndroidID(const std::string& value) {
    Store(InterstitialAdAndroidID_KEY, value, remote_values::IdProblem);
}
std::string GameRemoteSettings::BannerIOSID() const { return Prefs::GetString(BannerIOSID_KEY, BannerIOS_IDDefault); }
void GameRemoteSettings::SetBannerIOSID(const std::string& value) {
    Store(BannerIOSID_KEY, value, remote_values::IdProblem);
}
std::string GameRemoteSettings::InterstitialAdIOSID() const {
    return Prefs::GetString(InterstitialAdIOSID_KEY, InterstitialAdIOS_IDDefault);
}
void GameRemoteSettings::SetInterstitialAdIOSID(const std::string& value) {
    Store(InterstitialAdIOSID_KEY, value, remote_values::IdProblem);
}
// The app ids have no built-in default, unlike the ad unit ids and links, so callers must expect
// an empty text until one has been stored.
std::string GameRemoteSettings::AdMobAndroidAppID() const { return Prefs::GetString(AdMobAndroidAppID_Key, ""); }
void GameRemoteSettings::SetAdMobAndroidAppID(const std::string& value) {
    Store(AdMobAndroidAppID_Key, value, remote_values::IdProblem);
}
std::string GameRemoteSettings::AdMobIOSAppID() const { return Prefs::GetString(AdMobIOSAppID_KEY, ""); }
void GameRemoteSettings::SetAdMobIOSAppID(const std::string& value) {
    Store(AdMobIOSAppID_KEY, value, remote_values::IdProblem);
}
std::string GameRemoteSettings::IOSAppID() const { return Prefs::GetString(AppIDIOSKEY, ""); }
void GameRemoteSettings::SetIOSAppID(const std::string& value) { Store(AppIDIOSKEY, value, remote_values::IdProblem); }

// Only subscribes. Until the service reports an update, the getters go on serving the values
// stored in earlier sessions or the defaults.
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

// Runs on each update from the service. Every value passes through its own setter and check, so
// one refused id or link doesn't stop the ones after it. The same key names the setting in the
// remote configuration and in the preference store.
void GameRemoteSettings::HandleRemoteUpdate() {
    // When the remote lacks the key, the built-in default is stored over whatever was there, so
    // removing an ad id or a link from the remote takes the game back to its default.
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
    // The versions are compared as plain text: a game running "1.4" is offered "1.3" and also
    // "1.4.0", but not "1.4". The bounds check sits inside this branch, so a malformed version
    // gives no warning while updates are switched off.
    if (enableUpdate && engine::Application::version() != version) {
        if (const std::string why = remote_values::VersionProblem(version); !why.empty())
            engine::Log::Warning(std::string("The setting \"") + VersionAndroidKEY + "\" is refused (" + why +
                                 "); no update is offered");
        else
            UpdateVersionCallBack.Raise(version, "");
    }

    // Compared with the remote value read without a default, so a remote without the link fires too. A
    // link out of bounds changes nothing: the stored one stays, and so nothing is announced.
    const std::string remoteLink = RemoteConfig::GetString(ANDROID_LINK_ADS_KEY, "");
    if (const std::string why = remote_values::LinkProblem(remoteLink); !why.empty()) {
        // Called for its warning alone: Store repeats the check that has just failed and writes
        // nothing.
        SetAndroidLinkAds(remoteLink);  // refused, with its warning
        // Leaves the whole method, which is harmless only while the advertised link is the last
        // step. A setting added below would be skipped whenever this link is refused.
        return;
    }
    // Has to be read before the setter below runs, or the comparison would be made against the new
    // link and see no change.
    const std::string storedLink = AndroidLinkAds();
    // Raised before the new link is stored, so listeners are handed the earlier link, and
    // AndroidLinkAds() still returns that one while they run.
    if (storedLink != remoteLink) UpdateLinkAdsCallBack.Raise(storedLink);
    // Reads the remote again, now with a default, so that a remote without the key stores the
    // built-in link and not the empty text used for the comparison.
    SetAndroidLinkAds(RemoteConfig::GetString(ANDROID_LINK_ADS_KEY, AndroidLinkAdsDeafault));
}
