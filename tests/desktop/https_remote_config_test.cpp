// The desktop remote configuration over HTTPS against a server on 127.0.0.1 with a certificate of its
// own: refused while nothing vouches for the certificate, fetched once the test trusts it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "desktop/remote_http_server.h"
#include "desktop/remote_tls_server.h"
#include "engine/log.h"
#include "platform/desktop/http_remote_config.h"
#include "support/temp_dir.h"

using desktop::HttpRemoteConfig;

namespace {

// Runs the settings fetch against a loopback TLS server with a self-signed certificate and checks
// both what arrives and what is logged. A test picks a URL and a trust file, then hands its config
// to the shared fetch helper, which returns how many updates the subscriber saw. A refusal shows
// as 0 updates, no AppID and one warning. The servers start with the fixture and are usable only
// when their port is not 0, so the tests assert that first.
constexpr std::chrono::milliseconds kPatience{5000};

class HttpsRemoteConfigTest : public ::testing::Test {
protected:
    // Members are built in declaration order, dir, pem, server: the server's constructor writes
    // the certificate to pem, so the folder and the path must exist before it.
    HttpsRemoteConfigTest()
        : pem((dir.path() / "server.pem").string()),
          server(testing_support::LoopbackHttpServer::Reply(200, R"({"AppID": "7"})"), pem) {}

    // Subscribes before starting so that no update is missed, and reads the count only after Poll.
    // The wait must succeed for refused fetches too, since a failure also ends the fetch.
    int Fetch(HttpRemoteConfig& config) {
        int updates = 0;
        config.Subscribe([&] { ++updates; });
        config.Start();
        EXPECT_TRUE(config.WaitUntilFetched(kPatience));
        config.Poll();
        return updates;
    }

    testing_support::TempDir dir;
    std::string pem;
    testing_support::LoopbackTlsServer server;
    testing_support::LoopbackHttpServer plain{testing_support::LoopbackHttpServer::Reply(200, R"({"AppID": "1"})")};
    engine::LogCapture log;
};

TEST_F(HttpsRemoteConfigTest, AnUnvouchedCertificateIsRefused) {
    ASSERT_NE(server.port(), 0);
    HttpRemoteConfig config(server.Url());
    EXPECT_EQ(Fetch(config), 0);
    EXPECT_FALSE(config.String("AppID"));
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
    const std::string warning = log.lines().back().text;
    EXPECT_EQ(warning.rfind("Remote settings ignored: the fetch failed: ", 0), 0u) << warning;
    // Other failures would also give 0 updates; the word shows that verification was the cause.
    EXPECT_NE(warning.find("certificate"), std::string::npos) << warning;
}

TEST_F(HttpsRemoteConfigTest, ATrustedCertificateServesTheSettings) {
    ASSERT_NE(server.port(), 0);
    desktop::RemoteFetchOptions options;
    options.caFile = pem;
    HttpRemoteConfig config(server.Url(), options);
    EXPECT_EQ(Fetch(config), 1) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_EQ(config.String("AppID"), "7");
    EXPECT_EQ(server.handshakes(), 1);
}

TEST_F(HttpsRemoteConfigTest, ACertificateForAnotherNameIsRefusedEvenWhenTrusted) {
    ASSERT_NE(server.port(), 0);
    desktop::RemoteFetchOptions options;
    options.caFile = pem;
    // localhost reaches the same server, but the certificate names 127.0.0.1 only.
    HttpRemoteConfig config("https://localhost:" + std::to_string(server.port()) + "/settings.json", options);
    EXPECT_EQ(Fetch(config), 0);
    EXPECT_FALSE(config.String("AppID"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(HttpsRemoteConfigTest, ARedirectFromHttpsDownToPlainHttpIsRefused) {
    testing_support::TempDir other;
    // A folder of its own keeps this certificate from overwriting the fixture's server.pem.
    const std::string otherPem = (other.path() / "server.pem").string();
    testing_support::LoopbackTlsServer downgrade(
        "HTTP/1.1 302 Found\r\nLocation: " + plain.Url() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
        otherPem);
    ASSERT_NE(downgrade.port(), 0);
    desktop::RemoteFetchOptions options;
    options.caFile = otherPem;
    HttpRemoteConfig config(downgrade.Url(), options);
    EXPECT_EQ(Fetch(config), 0);
    EXPECT_FALSE(config.String("AppID"));
    // The first hop is trusted, so an untouched plain server proves that the redirect itself was
    // not followed.
    EXPECT_TRUE(plain.requests().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
