// A tiny HTTPS server on 127.0.0.1 for tests, with a certificate for 127.0.0.1 made and signed by itself
// when it starts (nobody trusts it unless told to: its PEM file is written for a test that does). Each
// connection gets one canned reply; socket timeouts keep every exchange short.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "desktop/loopback_listener.h"

namespace testing_support {

// Answers HTTPS connections one after another on a background thread, sending the same reply to
// each complete request. The constructor makes the key and certificate, writes the PEM file, loads
// both into the TLS context, opens the listener and starts the thread last, since the thread uses
// all of these. A step that fails returns early and leaves the port at 0. Test and thread share
// only atomics while it runs; the reply is fixed before the thread starts.
class LoopbackTlsServer {
public:
    LoopbackTlsServer(std::string reply, const std::string& certificateFile) : reply_(std::move(reply)) {
        signal(SIGPIPE, SIG_IGN);  // OpenSSL writes with write(): a client that hung up must not end the tests
        if (!MakeCertificate(certificateFile)) return;
        context_ = SSL_CTX_new(TLS_server_method());
        if (!context_ || SSL_CTX_use_certificate(context_, certificate_) != 1 ||
            SSL_CTX_use_PrivateKey(context_, key_) != 1)
            return;
        listener_ = ListenOnLoopback(&port_);
        if (listener_ < 0) return;
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread must be joined before the listener is closed and the context freed, because it
    // uses both. The OpenSSL free functions accept null, so a server that started only in part is
    // cleaned up the same way.
    ~LoopbackTlsServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) close(listener_);
        SSL_CTX_free(context_);
        X509_free(certificate_);
        EVP_PKEY_free(key_);
    }
    LoopbackTlsServer(const LoopbackTlsServer&) = delete;
    LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

    int port() const { return port_; }  // 0 when the server could not start
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/settings.json"; }
    int handshakes() const { return handshakes_.load(); }

private:
    // Returns false when a key, an extension, the signature or the file cannot be made. Only the
    // certificate goes into the file; the private key stays in memory.
    bool MakeCertificate(const std::string& pemFile) {
        key_ = EVP_EC_gen("P-256");
        certificate_ = X509_new();
        if (!key_ || !certificate_) return false;
        // The version field counts from zero, so 2 means X.509 version 3, which extensions
        // require.
        X509_set_version(certificate_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
        // Valid from a minute ago until an hour from now, so it already holds when the client
        // checks it.
        X509_gmtime_adj(X509_getm_notBefore(certificate_), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate_), 3600);
        X509_set_pubkey(certificate_, key_);
        X509_NAME* name = X509_get_subject_name(certificate_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, and the key signs its own certificate below: that
        // makes it self-signed.
        X509_set_issuer_name(certificate_, name);
        X509V3_CTX v3;
        X509V3_set_ctx(&v3, certificate_, certificate_, nullptr, nullptr, 0);
        // Clients match an IP address in the URL against the alternative name; CA:TRUE lets the
        // certificate act as its own authority in a trust file.
        for (const auto& [nid, value] : {std::pair<int, const char*>{NID_subject_alt_name, "IP:127.0.0.1"},
                                         {NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
            if (!extension) return false;
            X509_add_ext(certificate_, extension, -1);
            // X509_add_ext stores a copy, so the extension made here still has to be freed.
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers every field and extension set above.
        if (X509_sign(certificate_, key_, EVP_sha256()) == 0) return false;
        FILE* out = std::fopen(pemFile.c_str(), "w");
        if (!out) return false;
        const bool written = PEM_write_X509(out, certificate_) == 1;
        std::fclose(out);
        return written;
    }

    void Serve() {
        pollfd p{listener_, POLLIN, 0};
        while (!stop_) {
            // The 50 ms timeout lets the loop notice stop_ even when no client connects.
            if (poll(&p, 1, 50) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            // Each blocking read or write gives up after 2 seconds; otherwise a silent client
            // would hold the thread, and the destructor's join with it.
            timeval limit{2, 0};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
            setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
            SSL* ssl = SSL_new(context_);
            SSL_set_fd(ssl, client);
            if (SSL_accept(ssl) == 1) {
                ++handshakes_;
                std::string request;
                char buffer[2048];
                // Reads up to the blank line that ends the headers, or about 64 KiB; a request cut
                // off earlier gets no reply.
                while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                    const int got = SSL_read(ssl, buffer, sizeof(buffer));
                    if (got <= 0) break;
                    request.append(buffer, static_cast<size_t>(got));
                }
                if (request.find("\r\n\r\n") != std::string::npos)
                    SSL_write(ssl, reply_.data(), static_cast<int>(reply_.size()));
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            close(client);
            // The OpenSSL error queue belongs to the thread, so errors of a refused handshake must
            // not linger into the next connection.
            ERR_clear_error();
        }
    }

    std::string reply_;
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakes_{0};
    std::thread thread_;
};

}  // namespace testing_support
