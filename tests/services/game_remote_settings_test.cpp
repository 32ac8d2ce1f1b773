// The remote configuration reader: defaults before any update, the stored copies, the update's version
// offer and advertised-link check, and its subscription to the service.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "services/remote_fixture.h"
#include "services/store_page.h"

using engine::Prefs;
using engine::RemoteValues;

namespace {

// The link both Android getters are expected to give when nothing is stored. The tests compare it
// whole, so a change to the store address or to the package id in the query breaks them.
const std::string kStorePage = "https://play.google.com/store/apps/details?id=io.vexmoor.pawlinko";

// Tests push values in through remote and read the outcome in three places: the getters of
// settings, the entries in Prefs, and the two lists filled by the static callbacks.
class RemoteSettingsTest : public ::testing::Test, protected RemoteFixture {
protected:
    // The callbacks are static members, shared by every reader, so each recorder is attached under
    // an owner key, here the fixture itself. The tests depend on MakeSettings handing back a
    // reader that has already subscribed.
    void SetUp() override {
        settings = MakeSettings();
        // Both arguments are joined into one string so that a single comparison checks them
        // together. An offer of 9.9.9 with an empty second argument is recorded as "9.9.9|".
        GameRemoteSettings::UpdateVersionCallBack.Attach(
            this, [this](const std::string& v, const std::string& d) { versions.push_back(v + "|" + d); });
        // The argument is the link as it was before the change; the new one has to be read from
        // settings.
        GameRemoteSettings::UpdateLinkAdsCallBack.Attach(this,
                                                         [this](const std::string& link) { links.push_back(link); });
    }

    // Not owned here: the component goes away with its game object, so a test that destroys that
    // object must not use this pointer afterwards.
    GameRemoteSettings* settings = nullptr;
    std::vector<std::string> versions;
    std::vector<std::string> links;
};

// Only the two Android links have a built-in default. The other values come out empty because this
// fixture sets no scene defaults.
TEST_F(RemoteSettingsTest, WithoutAnyUpdateTheLinksAreTheStorePageAndTheRestIsEmpty) {
    EXPECT_EQ(settings->AndroidLinkAds(), kStorePage);
    EXPECT_EQ(settings->AndroidLinkShare(), kStorePage);
    for (const std::string& value :
         {settings->IOSLinkAds(), settings->IOSLinkShare(), settings->BannerAndroidID(),
          settings->InterstitialAdAndroidID(), settings->BannerIOSID(), settings->InterstitialAdIOSID(),
          settings->AdMobAndroidAppID(), settings->AdMobIOSAppID(), settings->IOSAppID()})
        EXPECT_EQ(value, "");
    EXPECT_FALSE(Prefs::HasKey("AndroidLinkAds"));  // reading writes nothing
    EXPECT_TRUE(versions.empty());
    EXPECT_TRUE(links.empty());
}

// A getter prefers the stored copy and turns to the scene field when there is none. The field is
// read at the time of the call, so setting it on a running component takes effect at once.
TEST_F(RemoteSettingsTest, SceneDefaultsStandInForAbsentValues) {
    settings->BannerIOS_IDDefault = "banner-ios";
    settings->IOSLinkShareDeafault = "https://example.test/ios";
    EXPECT_EQ(settings->BannerIOSID(), "banner-ios");
    EXPECT_EQ(settings->IOSLinkShare(), "https://example.test/ios");
    // The setter writes straight to Prefs under the key that an update uses, so from here on the
    // stored value hides the scene default.
    settings->SetBannerIOSID("stored");
    EXPECT_EQ(settings->BannerIOSID(), "stored");
    EXPECT_EQ(Prefs::GetString("BannerIOSID"), "stored");
}

TEST_F(RemoteSettingsTest, AnUpdateStoresEveryValueUnderItsKey) {
    remote.Deliver({{"BannerIOSID", std::string("b-ios")},
                    {"InterstitialAdIOSID", std::string("i-ios")},
                    {"BannerAndroidID", std::string("b-and")},
                    {"InterstitialAdAndroidID", std::string("i-and")},
                    {"AdMobAndroidAppID", std::string("app-and")},
                    {"AdMobIOSAppID", std::string("app-ios")},
                    {"IOSLinkAds", std::string("https://ads.test/ios")},
                    {"IOSLinkShare", std::string("https://share.test/ios")},
                    {"AndroidLinkShare", std::string("https://share.test/and")},
                    {"AppID", std::string("123")},
                    {"AndroidLinkAds", std::string("https://ads.test/and")}});
    // IOSAppID is the one value whose key differs from its getter's name: it is stored under
    // "AppID".
    const std::vector<std::pair<const char*, const char*>> stored = {{"BannerIOSID", "b-ios"},
                                                                     {"InterstitialAdIOSID", "i-ios"},
                                                                     {"BannerAndroidID", "b-and"},
                                                                     {"InterstitialAdAndroidID", "i-and"},
                                                                     {"AdMobAndroidAppID", "app-and"},
                                                                     {"AdMobIOSAppID", "app-ios"},
                                                                     {"IOSLinkAds", "https://ads.test/ios"},
                                                                     {"IOSLinkShare", "https://share.test/ios"},
                                                                     {"AndroidLinkShare", "https://share.test/and"},
                                                                     {"AppID", "123"},
                                                                     {"AndroidLinkAds", "https://ads.test/and"}};
    // The fallback "absent" equals none of the expected values, so a key that was never written
    // cannot pass as a stored one.
    for (const auto& [key, value] : stored) EXPECT_EQ(Prefs::GetString(key, "absent"), value) << key;
    EXPECT_EQ(settings->IOSAppID(), "123");
    // The delivery holds neither of these keys, and the reader must not create them by storing a
    // default, as it does for a missing link.
    EXPECT_FALSE(Prefs::HasKey("VersionAndroid"));
    EXPECT_FALSE(Prefs::HasKey("EnableUpdate"));
}

// An empty delivery is still an update. A missing banner id or app id overwrites the stored copy
// with its default, so "old-banner" becomes "scene-banner" and "old-app" becomes empty, while the
// two AdMob app ids keep what was stored.
TEST_F(RemoteSettingsTest, AbsentRemoteValuesFallBackToDefaultsButTheAppIdsKeepTheirStoredValue) {
    settings->SetAdMobAndroidAppID("kept-and");
    settings->SetAdMobIOSAppID("kept-ios");
    settings->SetBannerAndroidID("old-banner");
    settings->SetIOSAppID("old-app");
    settings->BannerAndroidIDDefault = "scene-banner";
    remote.Deliver({});
    EXPECT_EQ(settings->AdMobAndroidAppID(), "kept-and");
    EXPECT_EQ(settings->AdMobIOSAppID(), "kept-ios");
    EXPECT_EQ(settings->BannerAndroidID(), "scene-banner");
    EXPECT_EQ(settings->IOSAppID(), "");
    EXPECT_EQ(settings->AndroidLinkShare(), kStorePage);
    EXPECT_EQ(Prefs::GetString("AndroidLinkShare", "absent"), kStorePage);  // the default is stored
}

// The offer depends on inequality, not on order, so 0.0.1 is offered just as 9.9.9 is. With the
// flag false, absent or not a boolean there is no offer at all.
TEST_F(RemoteSettingsTest, TheVersionOfferFollowsEnableUpdateAndAnyDifferenceInVersion) {
    // Taken from the application rather than written out, so the same-version case holds whatever
    // version the build carries.
    const std::string running = engine::Application::version();
    struct Case {
        const char* name;
        RemoteValues values;
        std::vector<std::string> offered;
    };
    // A missing version reads as an empty string, which differs from the running one and is
    // therefore offered as "|". A flag sent as the text "true" counts as off.
    const std::vector<Case> cases = {
        {"disabled", {{"EnableUpdate", false}, {"VersionAndroid", std::string("9.9.9")}}, {}},
        {"absent flag", {{"VersionAndroid", std::string("9.9.9")}}, {}},
        {"same version", {{"EnableUpdate", true}, {"VersionAndroid", running}}, {}},
        {"newer", {{"EnableUpdate", true}, {"VersionAndroid", std::string("9.9.9")}}, {"9.9.9|"}},
        {"older", {{"EnableUpdate", true}, {"VersionAndroid", std::string("0.0.1")}}, {"0.0.1|"}},
        {"case differs", {{"EnableUpdate", true}, {"VersionAndroid", running + "-RC"}}, {running + "-RC|"}},
        {"no version", {{"EnableUpdate", true}}, {"|"}},
        {"flag given as text", {{"EnableUpdate", std::string("true")}, {"VersionAndroid", std::string("9")}}, {}},
    };
    for (const Case& c : cases) {
        versions.clear();
        // Each delivery replaces the whole earlier set instead of merging into it: the "no
        // version" case follows one that had a version and still yields an empty one.
        remote.Deliver(c.values);
        EXPECT_EQ(versions, c.offered) << c.name;
    }
}

// A value out of its bound is refused with a warning that does not echo it, and the stored copy stays.
TEST_F(RemoteSettingsTest, AValueOutOfItsBoundIsRefusedAndTheStoredCopyStays) {
    // Holds each key that the cases below replace, since good.at would throw for a missing one. It
    // also shows that plain http is accepted for a link, not only https.
    const RemoteValues good = {{"AndroidLinkAds", std::string("https://games.test/a")},
                               {"AndroidLinkShare", std::string("https://share.test/a")},
                               {"IOSLinkAds", std::string("http://ads.test/ios")},
                               {"BannerAndroidID", std::string("ca-app-pub-1/2")},
                               {"AppID", std::string("123")}};
    struct Case {
        const char* key;
        std::string value;
    };
    // Made of digits alone, which an id may contain, so its length is what gets it refused.
    const std::string huge(60000, '9');
    // The long link has 19 characters up to the slash plus 2030, which makes 2049, one over the
    // limit of 2048. The others fail on their scheme, written in either case, on a missing host,
    // or on a space or line break.
    const Case cases[] = {
        {"AndroidLinkAds", "file:///etc/passwd"},
        {"AndroidLinkAds", "javascript:alert(1)"},
        {"AndroidLinkAds", "https://games.test/" + std::string(2030, 'x')},
        {"AndroidLinkShare", "JavaScript:void(0)"},
        {"AndroidLinkShare", "https://share.test/a b"},
        {"AndroidLinkShare", "https://"},
        {"IOSLinkAds", "ftp://ads.test/"},
        {"BannerAndroidID", huge},
        {"BannerAndroidID", "id with spaces"},
        {"AppID", std::string("12\n3")},
    };
    for (const Case& c : cases) {
        remote.Deliver(good);
        // In the first round the good delivery itself changes the link from the store page and so
        // fires the listener. That entry has to go before the refused value is sent.
        links.clear();
        RemoteValues hostile = good;
        // Just one value is spoiled, so exactly one more warning is expected and the other values
        // must pass without any.
        hostile[c.key] = c.value;
        const int warnings = w.log().Count(engine::LogLevel::Warning);
        remote.Deliver(hostile);
        // Cut to 24 characters, as one of the values is 60000 long and would flood a failure
        // message.
        const std::string what = std::string(c.key) + " = " + c.value.substr(0, 24);
        EXPECT_EQ(Prefs::GetString(c.key), std::get<std::string>(good.at(c.key))) << what;
        EXPECT_EQ(w.log().Count(engine::LogLevel::Warning), warnings + 1) << what;
        // Takes the last line of the log, so the reader must write nothing after the refusal
        // during this delivery.
        const std::string warning = w.log().lines().back().text;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(warning.rfind(std::string("The setting \"") + c.key + "\" is refused (", 0), 0u) << warning;
        EXPECT_LT(warning.size(), 200u) << "the value is not echoed";
        EXPECT_TRUE(links.empty()) << what << ": a refused link is no change";
    }
    // Right at the bound a link is still taken.
    const std::string longest = "https://games.test/" + std::string(2048 - 19, 'x');
    // The fixed part has 19 characters and 2029 follow, which makes exactly 2048.
    remote.Deliver({{"AndroidLinkAds", longest}});
    EXPECT_EQ(settings->AndroidLinkAds(), longest);
}

// Groups of digits parted by single dots are taken, with an optional suffix after a hyphen:
// "10.0.1-rc1" passes, while "1.0-" with nothing after the hyphen does not. The accepted samples
// must differ from the running version, or they would bring no offer.
TEST_F(RemoteSettingsTest, OnlyAShortDottedVersionIsOffered) {
    const struct {
        std::string version;
        bool offered;
    } cases[] = {
        {"9.9.9", true},   {"10.0.1-rc1", true}, {"2", true},     {std::string(60000, '9'), false},
        {"9.9.9.", false}, {"1..2", false},      {"v1.0", false}, {"1.0 <b>new</b>", false},
        {"1.0-", false},   {"1.2\n3", false},
    };
    for (const auto& c : cases) {
        versions.clear();
        const int warnings = w.log().Count(engine::LogLevel::Warning);
        remote.Deliver({{"EnableUpdate", true}, {"VersionAndroid", c.version}});
        EXPECT_EQ(versions.size(), c.offered ? 1u : 0u) << c.version.substr(0, 20);
        // A refused version leaves one warning and an accepted one leaves none, so a version is
        // not dropped silently.
        EXPECT_EQ(w.log().Count(engine::LogLevel::Warning), warnings + (c.offered ? 0 : 1)) << c.version.substr(0, 20);
    }
}

// The new link is compared with the current one. The first delivery replaces the default, so the
// listener is handed the store page even though that was never stored.
TEST_F(RemoteSettingsTest, AChangedLinkReachesTheListenersWithTheOldLinkOnce) {
    remote.Deliver({{"AndroidLinkAds", std::string("https://games.test/a")}});
    EXPECT_EQ(links, std::vector<std::string>{kStorePage});
    EXPECT_EQ(settings->AndroidLinkAds(), "https://games.test/a");

    remote.Deliver({{"AndroidLinkAds", std::string("https://games.test/a")}});
    EXPECT_EQ(links.size(), 1u);  // the same link again: no change

    remote.Deliver({{"AndroidLinkAds", std::string("https://games.test/b")}});
    EXPECT_EQ(links, (std::vector<std::string>{kStorePage, "https://games.test/a"}));
}

// A missing link counts as a change each time, even when the store page is already in place. The
// first delivery reports the old link and the second reports the store page, unlike a repeated
// explicit link, which stays quiet.
TEST_F(RemoteSettingsTest, ARemoteWithoutTheLinkFiresOnEveryUpdateAndStoresTheDefault) {
    // Setting the link directly does not call the listeners; the two entries checked below come
    // from the two deliveries.
    settings->SetAndroidLinkAds("https://games.test/old");
    remote.Deliver({});
    remote.Deliver({});
    EXPECT_EQ(links, (std::vector<std::string>{"https://games.test/old", kStorePage}));
    EXPECT_EQ(settings->AndroidLinkAds(), kStorePage);
}

TEST_F(RemoteSettingsTest, ListenersRunInSubscriptionOrderAndDetachExactlyTheirOwn) {
    std::vector<std::string> order;
    // Only the addresses of these two matter, as distinct owner keys for attaching and detaching;
    // their values are not read.
    int first = 0, second = 0;
    GameRemoteSettings::UpdateVersionCallBack.clear();
    GameRemoteSettings::AttachUpdateVersion(&first,
                                            [&](const std::string&, const std::string&) { order.push_back("first"); });
    GameRemoteSettings::AttachUpdateVersion(&second,
                                            [&](const std::string&, const std::string&) { order.push_back("second"); });
    remote.Deliver({{"EnableUpdate", true}, {"VersionAndroid", std::string("9")}});
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    GameRemoteSettings::DetachUpdateVersion(&first);
    order.clear();
    // The same version is offered again, because the reader does not remember what it has already
    // offered.
    remote.Deliver({{"EnableUpdate", true}, {"VersionAndroid", std::string("9")}});
    EXPECT_EQ(order, std::vector<std::string>{"second"});
}

TEST_F(RemoteSettingsTest, StoredValuesOutliveTheReaderAndADestroyedReaderIsNotCalled) {
    remote.Deliver({{"AndroidLinkShare", std::string("https://share.test/x")}});
    engine::Destroy(settings->gameObject());
    // The destruction needs a frame to finish, and only then is the subscription expected to be
    // gone.
    w.Step(1);
    EXPECT_EQ(remote.subscriberCount(), 0);
    remote.Deliver({{"AndroidLinkShare", std::string("https://share.test/y")}});  // nobody listens
    EXPECT_EQ(Prefs::GetString("AndroidLinkShare"), "https://share.test/x");
    // A reader of a later scene reads the stored copy and subscribes anew.
    GameRemoteSettings* next = MakeSettings();
    // The service was last given ".../y", yet the new reader returns ".../x": starting does not
    // take over values delivered earlier, only a new delivery does.
    EXPECT_EQ(next->AndroidLinkShare(), "https://share.test/x");
    EXPECT_EQ(remote.subscriberCount(), 1);
}

TEST_F(RemoteSettingsTest, TheReaderSubscribesOnceWhenItStarts) {
    EXPECT_EQ(remote.subscriberCount(), 1);
    w.Step(5);
    EXPECT_EQ(remote.subscriberCount(), 1);
    // Staging only queues the values; Poll, called by hand below in place of a frame, makes them
    // current and notifies the reader.
    remote.Stage({{"AppID", std::string("777")}});
    EXPECT_EQ(settings->IOSAppID(), "");  // staged values wait for the frame boundary
    engine::RemoteConfig::Poll();
    EXPECT_EQ(settings->IOSAppID(), "777");
}

TEST(RemoteSettingsStorePage, TheDefaultLinksFollowTheDeploymentsStoreAddress) {
    testing_support::HeadlessWorld w;
    // The address is set before the component exists. No frame and no update follow, so the links
    // must be built from the address alone: "details?id=" and the package id are appended to it.
    StorePage::storeAddress = "https://store.example.test/apps/";
    auto* settings = engine::GameObject::Create("Services")->AddComponent<GameRemoteSettings>();
    EXPECT_EQ(settings->AndroidLinkAds(), "https://store.example.test/apps/details?id=io.vexmoor.pawlinko");
    EXPECT_EQ(settings->AndroidLinkShare(), "https://store.example.test/apps/details?id=io.vexmoor.pawlinko");
}

TEST(RemoteConfigFacade, WithoutAServiceEveryReadIsItsDefaultAndNothingSubscribes) {
    // Install returns the service that was in place, which is put back at the end so that later
    // tests find it again.
    engine::RemoteConfigService* previous = engine::RemoteConfig::Install(nullptr);
    EXPECT_EQ(engine::RemoteConfig::GetString("AndroidLinkAds", "d"), "d");
    EXPECT_FALSE(engine::RemoteConfig::GetBool("EnableUpdate"));
    EXPECT_TRUE(engine::RemoteConfig::GetBool("EnableUpdate", true));
    // A result of 0 means that no subscription was made.
    EXPECT_EQ(engine::RemoteConfig::Subscribe([] {}), 0);
    engine::RemoteConfig::Poll();
    engine::RemoteConfig::Install(previous);
}

}  // namespace
