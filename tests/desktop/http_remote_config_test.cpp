// The desktop remote configuration against a real HTTP server on 127.0.0.1: a good answer is applied whole
// at the next Poll and raises the update once; bad JSON, wrong types, a too large answer, an HTTP error,
// a server that never answers and a server that is down are each dropped with a warning.
#include "platform/desktop/http_remote_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "desktop/remote_http_server.h"
#include "engine/log.h"
#include "engine/remote_config.h"

using desktop::HttpRemoteConfig;
using testing_support::LoopbackHttpServer;

namespace {

// It also has to exceed the timeouts the tests set, 300 and 1000 ms, so that a fetch ends by its
// own timeout before the wait gives up.
constexpr std::chrono::milliseconds kPatience{5000};  // far above any fetch the tests make

// Fetches from url, waits for the worker, and reports how many updates a Poll raised.
struct FetchRun {
    // The callback holds this, so a FetchRun must not be copied or moved. Subscribing here, before
    // any Start, means no update can be missed.
    explicit FetchRun(const std::string& url, desktop::RemoteFetchOptions options = {}) : config(url, options) {
        config.Subscribe([this] { ++updates; });
    }
    // Returns whether the fetch ended in time, not whether its answer was good: a refused answer
    // gives true and leaves updates as it was. It can be called again on the same object to fetch
    // once more.
    bool FetchAndPoll() {
        config.Start();
        const bool ended = config.WaitUntilFetched(kPatience);
        config.Poll();
        return ended;
    }
    HttpRemoteConfig config;
    int updates = 0;
};

TEST(HttpRemoteConfig, AGoodAnswerIsAppliedWholeAtTheNextPoll) {
    LoopbackHttpServer server(LoopbackHttpServer::Reply(
        200, R"({"AndroidLinkAds": "https://games.test/more", "EnableUpdate": true, "VersionAndroid": "2.0"})"));
    ASSERT_NE(server.port(), 0);
    engine::LogCapture log;
    FetchRun run(server.Url());
    run.config.Start();
    ASSERT_TRUE(run.config.WaitUntilFetched(kPatience));
    // Arrived but not handed over: the main thread takes it between frames.
    EXPECT_EQ(run.updates, 0);
    // Before the Poll a value reads as absent, even though the answer has already arrived.
    EXPECT_FALSE(run.config.String("AndroidLinkAds"));
    run.config.Poll();
    EXPECT_EQ(run.updates, 1);
    EXPECT_EQ(run.config.String("AndroidLinkAds"), "https://games.test/more");
    EXPECT_EQ(run.config.Bool("EnableUpdate"), true);
    EXPECT_EQ(run.config.String("VersionAndroid"), "2.0");
    EXPECT_FALSE(run.config.Bool("VersionAndroid"));  // another type reads as absent
    run.config.Poll();
    EXPECT_EQ(run.updates, 1);  // one answer, one update
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    ASSERT_EQ(server.requests().size(), 1u);
    // A prefix check on the request line; the headers after it are left to the HTTP library.
    EXPECT_EQ(server.requests()[0].rfind("GET /settings.json HTTP/1.1\r\n", 0), 0u);
}

TEST(HttpRemoteConfig, BadAnswersAreDroppedWithAWarningAndNothingOfThemIsApplied) {
    struct Case {
        const char* name;
        std::string reply;
        std::string warning;
    };
    // 70 * 1024 is 71680 bytes, above the limit of 65536. Spaces before the closing brace are
    // valid JSON, so the size alone is the reason to refuse that answer.
    const std::string big(70 * 1024, ' ');
    // Several rows carry a good "AppID" next to the fault, such as the number row, where only
    // "EnableUpdate" is wrong, and the 404, whose body is valid. As "AppID" must read as absent
    // afterwards, they show that nothing is taken from a refused answer.
    const Case cases[] = {
        {"not JSON", LoopbackHttpServer::Reply(200, R"({"AndroidLinkAds": "https://x.test")"),
         "Remote settings ignored: the answer is not a JSON object"},
        {"an array", LoopbackHttpServer::Reply(200, R"(["AndroidLinkAds"])"),
         "Remote settings ignored: the answer is not a JSON object"},
        {"a number", LoopbackHttpServer::Reply(200, R"({"AppID": "7", "EnableUpdate": 1})"),
         "Remote settings ignored: the value of \"EnableUpdate\" is neither a string nor a boolean"},
        {"a nested object", LoopbackHttpServer::Reply(200, R"({"AppID": {"v": "7"}})"),
         "Remote settings ignored: the value of \"AppID\" is neither a string nor a boolean"},
        {"a null", LoopbackHttpServer::Reply(200, R"({"AppID": null})"),
         "Remote settings ignored: the value of \"AppID\" is neither a string nor a boolean"},
        {"too large", LoopbackHttpServer::Reply(200, "{\"AppID\": \"7\"" + big + "}"),
         "Remote settings ignored: the answer is larger than 65536 bytes"},
        {"an HTTP error", LoopbackHttpServer::Reply(404, R"({"AppID": "7"})"),
         "Remote settings ignored: the server answered HTTP 404"},
        {"empty", LoopbackHttpServer::Reply(200, ""), "Remote settings ignored: the answer is not a JSON object"},
    };
    for (const Case& c : cases) {
        // Server, log and configuration are new for each case, so a warning or value from an
        // earlier one cannot make a later one pass.
        LoopbackHttpServer server(c.reply);
        ASSERT_NE(server.port(), 0);
        engine::LogCapture log;
        FetchRun run(server.Url());
        ASSERT_TRUE(run.FetchAndPoll()) << c.name;
        EXPECT_EQ(run.updates, 0) << c.name;
        EXPECT_FALSE(run.config.String("AppID")) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << c.name;
    }
}

TEST(HttpRemoteConfig, ABadLaterAnswerKeepsTheValuesOfTheLastGoodOne) {
    engine::LogCapture log;
    LoopbackHttpServer server(LoopbackHttpServer::Reply(200, R"({"AppID": "7"})"));
    FetchRun run(server.Url());
    ASSERT_TRUE(run.FetchAndPoll());
    ASSERT_EQ(run.updates, 1);
    // "AppID" is valid here, but the number beside it spoils the whole answer, so the value must
    // stay "7" and not become "8".
    server.SetReply(LoopbackHttpServer::Reply(200, R"({"AppID": "8", "EnableUpdate": 1})"));
    ASSERT_TRUE(run.FetchAndPoll());
    EXPECT_EQ(run.updates, 1);
    EXPECT_EQ(run.config.String("AppID"), "7");
    server.SetReply(LoopbackHttpServer::Reply(200, R"({"EnableUpdate": false})"));
    ASSERT_TRUE(run.FetchAndPoll());
    EXPECT_EQ(run.updates, 2);
    EXPECT_FALSE(run.config.String("AppID"));  // a new answer replaces the whole set
    EXPECT_EQ(run.config.Bool("EnableUpdate"), false);
}

TEST(HttpRemoteConfig, ARedirectIsFollowedToItsAnswer) {
    LoopbackHttpServer target(LoopbackHttpServer::Reply(200, R"({"AppID": "9"})"));
    // Written out by hand because it needs a Location header. The zero length and the closing
    // connection tell the client that no body follows.
    LoopbackHttpServer moved("HTTP/1.1 302 Found\r\nLocation: " + target.Url() +
                             "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    FetchRun run(moved.Url());
    ASSERT_TRUE(run.FetchAndPoll());
    EXPECT_EQ(run.updates, 1);
    EXPECT_EQ(run.config.String("AppID"), "9");
}

TEST(HttpRemoteConfig, AServerThatNeverAnswersTimesOut) {
    // The server holds the connection without a reply, so only the 300 ms timeout set below can
    // end the fetch.
    LoopbackHttpServer server("", /*hold=*/true);
    ASSERT_NE(server.port(), 0);
    engine::LogCapture log;
    desktop::RemoteFetchOptions options;
    options.timeoutMs = 300;
    FetchRun run(server.Url(), options);
    // Running into the timeout still counts as an ended fetch, hence true.
    ASSERT_TRUE(run.FetchAndPoll());
    EXPECT_EQ(run.updates, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Remote settings ignored: no answer within 300 ms"));
}

TEST(HttpRemoteConfig, AServerThatIsDownIsReportedAndNothingChanges) {
    int port = 0;
    {
        // Borrowing the port of a server that has just closed gives a number on which nothing
        // should be listening, without fixing one in the test.
        LoopbackHttpServer gone("");
        port = gone.port();
    }  // closed: nothing listens on the port any more
    ASSERT_NE(port, 0);
    engine::LogCapture log;
    FetchRun run("http://127.0.0.1:" + std::to_string(port) + "/settings.json");
    ASSERT_TRUE(run.FetchAndPoll());
    EXPECT_EQ(run.updates, 0);
    bool warned = false;
    // Only the beginning is compared, as the rest is the reason given for the failed connection.
    for (const auto& line : log.lines())
        warned = warned || line.text.rfind("Remote settings ignored: the fetch failed: ", 0) == 0;
    EXPECT_TRUE(warned);
}

TEST(HttpRemoteConfig, HttpsToAServerThatSpeaksNoTlsIsDropped) {
    // The reply would be accepted over plain HTTP, so it can only be the missing TLS that gets it
    // dropped.
    LoopbackHttpServer server(LoopbackHttpServer::Reply(200, R"({"AppID": "7"})"));
    engine::LogCapture log;
    desktop::RemoteFetchOptions options;
    options.timeoutMs = 1000;
    FetchRun run("https://127.0.0.1:" + std::to_string(server.port()) + "/settings.json", options);
    ASSERT_TRUE(run.FetchAndPoll());
    EXPECT_EQ(run.updates, 0);
    // Just the number of warnings is checked, not their text, since the handshake may end in an
    // error or in the timeout.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(HttpRemoteConfig, WithoutAnAddressOrWithAnotherSchemeNothingIsFetched) {
    engine::LogCapture log;
    // The empty address means that no remote settings are wanted and is passed over silently; the
    // other three have a scheme that is not accepted and warn once each, which gives the 3 counted
    // after the loop.
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/settings.json", "gopher://127.0.0.1/"}) {
        FetchRun run(url);
        run.config.Start();
        // Checked right after Start, so the address has to be turned down before any fetch begins.
        EXPECT_FALSE(run.config.fetching()) << url;
        run.config.Poll();
        EXPECT_EQ(run.updates, 0) << url;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

TEST(HttpRemoteConfig, ARunningFetchIsCancelledWhenTheServiceGoesAway) {
    // Declared outside the inner block so that it outlives the configuration; if the server went
    // first, its closing could end the fetch and hide a missing cancel.
    LoopbackHttpServer server("", /*hold=*/true);
    const auto started = std::chrono::steady_clock::now();
    {
        HttpRemoteConfig config(server.Url());  // the default timeout is long
        config.Start();
        EXPECT_TRUE(config.fetching());
    }
    // The destructor has to break off the fetch. If it waited for the default timeout instead,
    // leaving the block would take longer than this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST(HttpRemoteConfig, ParsingAcceptsOnlyAnObjectOfStringsAndBooleans) {
    // An empty object is a good answer with no settings, which differs from a refused one, where
    // values is not set.
    EXPECT_TRUE(HttpRemoteConfig::ParseAnswer("{}").values);
    EXPECT_TRUE(HttpRemoteConfig::ParseAnswer(R"({"a": "", "b": false})").values);
    // Valid JSON, but a bare string at the top level is not an object.
    EXPECT_FALSE(HttpRemoteConfig::ParseAnswer(R"("text")").values);
    EXPECT_FALSE(HttpRemoteConfig::ParseAnswer(R"({"a": 1.5})").values);
    EXPECT_FALSE(HttpRemoteConfig::ParseAnswer(R"({"a": ["x"]})").values);
}

}  // namespace
