// Where the remote settings come from: the settings files (shipped, then the player's data folder) and
// --remote-config; and a whole run of the game that fetches them from a local server and stores them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/settings.h"
#include "desktop/remote_http_server.h"
#include "platform/desktop/sqlite_prefs.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

using app::LoadSettings;
using testing_support::LoopbackHttpServer;

namespace {

// Checks settings at three levels: the file loader called directly, the command line parser, and
// the built game run as a separate process. Write puts settings files into a temporary folder, and
// the loader tests compare either the merged values or the exact error text. The process tests
// pass that kind of folder as the data folder, let a loopback server count the requests, and read
// the stored values back through Stored once the game has exited.
std::string Write(const testing_support::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = (dir.path() / name).string();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before its path is handed out. Opening truncates, so loops can reuse one file name for
    // every case.
    std::ofstream(path) << text;
    return path;
}

TEST(SettingsFile, MissingFilesLeaveTheDefaultsAndLaterFilesOverrideKeyByKey) {
    testing_support::TempDir dir;
    // A file that does not exist is no error: the result is ok and holds the defaults.
    auto none = LoadSettings({(dir.path() / "absent.json").string()});
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.settings.storeAddress, "https://play.google.com/store/apps/");
    EXPECT_EQ(none.settings.remoteConfigUrl, "");
    EXPECT_FALSE(none.settings.reduceMotion);

    const std::string shipped = Write(dir, "a.json",
                                      R"({"storeAddress": "https://store.test/apps/", "remoteConfigUrl": ""})");
    // Leaves out storeAddress, so the shipped value has to survive, while its remoteConfigUrl
    // replaces the shipped empty one. This tells merging by key from replacing the whole set.
    const std::string player =
        Write(dir, "b.json", R"({"remoteConfigUrl": "https://config.test/pawlinko.json", "reduceMotion": true})");
    auto both = LoadSettings({shipped, player});
    ASSERT_TRUE(both.ok()) << both.error;
    EXPECT_EQ(both.settings.storeAddress, "https://store.test/apps/");
    EXPECT_EQ(both.settings.remoteConfigUrl, "https://config.test/pawlinko.json");
    EXPECT_TRUE(both.settings.reduceMotion);
}

TEST(SettingsFile, ABadFileIsRefusedNamingTheFileAndTheSetting) {
    testing_support::TempDir dir;
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is the text after the file's path and ": ". The third case differs from the real
    // key only in the case of its last letters, so keys must match exactly.
    const Case cases[] = {
        {"[1]", "expected a JSON object of settings"},
        {"{", "expected a JSON object of settings"},
        {R"({"remoteConfigURL": "https://x.test/"})", "unknown setting \"remoteConfigURL\""},
        {R"({"storeAddress": 5})", "\"storeAddress\" must be a text"},
        {R"({"storeAddress": "https://store.test/apps"})",
         "\"storeAddress\" must be an http or https address ending in /"},
        {R"({"storeAddress": "market://details/"})", "\"storeAddress\" must be an http or https address ending in /"},
        {R"({"remoteConfigUrl": "file:///etc/passwd"})",
         "\"remoteConfigUrl\" must be empty or an http or https address"},
        {R"({"reduceMotion": "yes"})", "\"reduceMotion\" must be true or false"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(dir, "settings.json", c.text);
        auto result = LoadSettings({path});
        EXPECT_EQ(result.error, path + ": " + c.error) << c.text;
        // A refused file leaves the default in place, even where the bad value was for this very
        // setting.
        EXPECT_EQ(result.settings.storeAddress, "https://play.google.com/store/apps/");
    }
}

// A settings file is small: one over 64 KiB is refused unread (five million brackets once took
// hundreds of megabytes to be refused), and a message repeats only the start of a text from the file,
// with its control characters escaped rather than sent to the terminal.
TEST(SettingsFile, AHugeFileIsRefusedAndEchoedTextsAreCutShort) {
    testing_support::TempDir dir;
    const std::string fits = R"({"remoteConfigUrl": ""})";
    // Pads the 23 bytes of JSON with trailing spaces, which JSON allows, to land exactly on the
    // cap: the limit itself is still accepted.
    const std::string atCap = Write(dir, "at-cap.json", fits + std::string(app::kSettingsFileCap - fits.size(), ' '));
    EXPECT_TRUE(LoadSettings({atCap}).ok()) << LoadSettings({atCap}).error;
    // One byte over the cap, and not valid JSON either. Getting the size message rather than the
    // one about a JSON object shows that the size is checked first.
    const std::string over = Write(dir, "over.json", std::string(app::kSettingsFileCap + 1, '['));
    EXPECT_EQ(LoadSettings({over}).error, over + ": is larger than 64 KiB; settings are a small JSON file");

    struct Case {
        std::string key;
        std::string echoed;
    };
    // The number in brackets is the length of the whole text, not of the part kept: 39 + 2 + 4 =
    // 45 bytes in the second case. The last text is short, so it is escaped but gets neither dots
    // nor a count.
    const Case cases[] = {
        {std::string(3000, 'k'), "\"" + std::string(40, 'k') + "...\" (3000 bytes)"},
        // Cut before a character, not inside one: the 40th byte starts a two-byte letter.
        {std::string(39, 'k') + "\xc3\xa9" + "tail", "\"" + std::string(39, 'k') + "...\" (45 bytes)"},
        {"red\x1b[31m", "\"red\\u001b[31m\""},
    };
    for (const Case& c : cases) {
        // dump() quotes and escapes the key, so the control character reaches the loader in valid
        // JSON. Written raw, it would fail as a syntax error before the key was looked at.
        const std::string path = Write(dir, "settings.json", "{" + nlohmann::json(c.key).dump() + ": \"\"}");
        EXPECT_EQ(LoadSettings({path}).error, path + ": unknown setting " + c.echoed);
    }
}

TEST(RemoteConfigOption, TakesAWebAddressOnly) {
    const char* good[] = {"pawlinko", "--remote-config", "https://config.test/p.json"};
    auto parsed = app::ParseOptions(3, good);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.remoteConfig, "https://config.test/p.json");
    const char* bad[] = {"pawlinko", "--remote-config", "file:///etc/passwd"};
    EXPECT_EQ(app::ParseOptions(3, bad).error,
              "--remote-config takes an http or https address, not 'file:///etc/passwd'");
    // The option comes last with nothing after it, so the parser has to notice the end of the
    // arguments instead of reading past them.
    const char* missing[] = {"pawlinko", "--remote-config"};
    EXPECT_EQ(app::ParseOptions(2, missing).error, "--remote-config needs a value");
}

int RunGame(const std::string& args, std::string* output = nullptr) {
    testing_support::ProgramRun run = testing_support::RunBinary(args);
    if (output) *output = run.output;
    return run.exitCode;
}

// Opens the preferences in the game's data folder directly, so call it after the run has ended. A
// value that is not text also reads as "<absent>", not just a missing key.
std::string Stored(const testing_support::TempDir& dir, const std::string& key) {
    desktop::SqlitePrefs prefs(dir.path().string());
    auto value = prefs.Get(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : "<absent>";
}

TEST(RemoteSettingsRun, TheGameFetchesTheRemoteSettingsAndStoresThem) {
    LoopbackHttpServer server(LoopbackHttpServer::Reply(
        200, R"({"AndroidLinkShare": "https://share.test/p", "AndroidLinkAds": "https://games.test/more"})"));
    // Port 0 means the server has no port to be reached on, so the run would prove nothing.
    ASSERT_NE(server.port(), 0);
    testing_support::TempDir data;
    std::string output;
    ASSERT_EQ(RunGame("--headless --frames 3 --data-dir " + data.path().string() + " --remote-config " + server.Url(),
                      &output),
              0)
        << output;
    // Exactly one request: the settings are fetched once per run, not once per frame.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(Stored(data, "AndroidLinkShare"), "https://share.test/p");
    EXPECT_EQ(Stored(data, "AndroidLinkAds"), "https://games.test/more");
}

TEST(RemoteSettingsRun, ThePlayersSettingsFileNamesTheAddressAndOfflineFetchesNothing) {
    LoopbackHttpServer server(LoopbackHttpServer::Reply(200, R"({"AppID": "42"})"));
    testing_support::TempDir data;
    Write(data, "settings.json", "{\"remoteConfigUrl\": \"" + server.Url() + "\"}");
    // The offline run has to come first. Both runs share the server and the data folder, so after
    // an online run the request list and AppID would already be filled, and the checks for nothing
    // fetched could not hold.
    ASSERT_EQ(RunGame("--headless --frames 3 --offline --data-dir " + data.path().string()), 0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(Stored(data, "AppID"), "<absent>");
    // The same command without --offline. The address comes only from the settings file in the
    // data folder, since --remote-config is not given.
    ASSERT_EQ(RunGame("--headless --frames 3 --data-dir " + data.path().string()), 0);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(Stored(data, "AppID"), "42");
}

TEST(RemoteSettingsRun, ABadSettingsFileStopsTheGameWithAMessage) {
    testing_support::TempDir data;
    // The address does end in a slash, so its scheme alone is what gets it refused.
    const std::string path = Write(data, "settings.json", R"({"storeAddress": "ftp://x/"})");
    std::string output;
    EXPECT_EQ(RunGame("--headless --frames 1 --data-dir " + data.path().string(), &output), 1);
    // Searched for rather than compared whole, so other output from the run does not matter.
    EXPECT_NE(output.find("pawlinko: " + path + ": \"storeAddress\" must be an http or https address ending in /"),
              std::string::npos)
        << output;
}

}  // namespace
