// The remote configuration reader: takes links, ad ids and the version offer from the remote
// configuration service, keeps a stored copy of each value so the last known one survives restarts and
// works offline, and tells its listeners when a newer version is offered or the advertised link changes.
//
// Each value is bounded by what it is (see remote_value_bounds.h): one out of bounds is refused with a
// warning and the stored copy stays as it was.
//
// Stored keys (each names the remote value and its stored copy): "AndroidLinkShare", "IOSLinkShare",
// "AndroidLinkAds", "IOSLinkAds", "BannerAndroidID", "InterstitialAdAndroidID", "BannerIOSID",
// "InterstitialAdIOSID", "AdMobAndroidAppID", "AdMobIOSAppID", "AppID". "VersionAndroid" and
// "EnableUpdate" are read from the remote only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/singleton_component.h"

class GameRemoteSettings : public SingletonComponent<GameRemoteSettings> {
public:
    static const char* TypeName() { return "GameRemoteSettings"; }

    // A class-wide list of callbacks, each known by its owner so it detaches exactly what it attached;
    // raised in subscription order.
    template <class... Args>
    class Listeners {
    public:
        using Callback = std::function<void(Args...)>;
        struct Subscriber {
            const void* owner;
            Callback callback;
        };
        void Attach(const void* owner, Callback callback) { list_.push_back({owner, std::move(callback)}); }
        void Detach(const void* owner) {
            for (auto it = list_.begin(); it != list_.end(); ++it) {
                if (it->owner == owner) {
                    list_.erase(it);
                    return;
                }
            }
        }
        void Raise(Args... args) const {
            auto subscribers = list_;  // a subscriber may attach or detach while it is called
            for (auto& s : subscribers)
                if (s.callback) s.callback(args...);
        }
        size_t size() const { return list_.size(); }
        bool empty() const { return list_.empty(); }
        void clear() { list_.clear(); }

    private:
        std::vector<Subscriber> list_;
    };

    static constexpr const char* VersionAndroidKEY = "VersionAndroid";
    static constexpr const char* ANDROID_LINK_SHARE_KEY = "AndroidLinkShare";
    static constexpr const char* IOS_LINK_SHARE_KEY = "IOSLinkShare";
    static constexpr const char* ANDROID_LINK_ADS_KEY = "AndroidLinkAds";
    static constexpr const char* IOS_LINK_ADS_KEY = "IOSLinkAds";
    static constexpr const char* BannerAndroidID_KEY = "BannerAndroidID";
    static constexpr const char* InterstitialAdAndroidID_KEY = "InterstitialAdAndroidID";
    static constexpr const char* BannerIOSID_KEY = "BannerIOSID";
    static constexpr const char* InterstitialAdIOSID_KEY = "InterstitialAdIOSID";
    static constexpr const char* AdMobAndroidAppID_Key = "AdMobAndroidAppID";
    static constexpr const char* AdMobIOSAppID_KEY = "AdMobIOSAppID";
    static constexpr const char* AppIDIOSKEY = "AppID";
    static constexpr const char* EnableUpdateKEY = "EnableUpdate";

    // Both lists are process-wide and outlive a world: the pages and the update dialog attach to them,
    // the remote settings raise them; the headless world fixture empties them at its start.
    // (version, description): a version other than the running one is offered.
    static inline Listeners<const std::string&, const std::string&> UpdateVersionCallBack;
    // (the advertised link as it was before the change)
    static inline Listeners<const std::string&> UpdateLinkAdsCallBack;

    static void AttachUpdateVersion(const void* owner,
                                    std::function<void(const std::string&, const std::string&)> callback);
    static void DetachUpdateVersion(const void* owner);
    static void RaiseUpdateVersion(const std::string& version, const std::string& description);

    GameRemoteSettings();

    // Scene defaults, used while no value has been stored.
    std::string AndroidLinkShareDefault;
    std::string IOSLinkShareDeafault;
    std::string AndroidLinkAdsDeafault;
    std::string IOSLinkAdsDeafault;
    std::string BannerAndroidIDDefault;
    std::string InterstitialAdAndroidIDDefault;
    std::string BannerIOS_IDDefault;
    std::string InterstitialAdIOS_IDDefault;

    // The stored copies: a read takes the preference store's value or the default; nothing is cached.
    std::string AndroidLinkAds() const;
    void SetAndroidLinkAds(const std::string& value);
    std::string AndroidLinkShare() const;
    void SetAndroidLinkShare(const std::string& value);
    std::string IOSLinkAds() const;
    void SetIOSLinkAds(const std::string& value);
    std::string IOSLinkShare() const;
    void SetIOSLinkShare(const std::string& value);
    std::string BannerAndroidID() const;
    void SetBannerAndroidID(const std::string& value);
    std::string InterstitialAdAndroidID() const;
    void SetInterstitialAdAndroidID(const std::string& value);
    std::string BannerIOSID() const;
    void SetBannerIOSID(const std::string& value);
    std::string InterstitialAdIOSID() const;
    void SetInterstitialAdIOSID(const std::string& value);
    std::string AdMobAndroidAppID() const;
    void SetAdMobAndroidAppID(const std::string& value);
    std::string AdMobIOSAppID() const;
    void SetAdMobIOSAppID(const std::string& value);
    std::string IOSAppID() const;
    void SetIOSAppID(const std::string& value);

    // Applies the service's current values; the service calls it on each update.
    void HandleRemoteUpdate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Stores value under key when problem finds nothing wrong with it; else warns and keeps the stored one.
    static bool Store(const char* key, const std::string& value, std::string (*problem)(const std::string&));

    int subscription_ = 0;
};
