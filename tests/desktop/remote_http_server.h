// A tiny HTTP server on 127.0.0.1 for tests: it answers every request with one canned reply, or holds the
// connection without answering. It listens on a free port, waits on its sockets with short timeouts so it
// always stops promptly, and records the requests it read.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/loopback_listener.h"

namespace testing_support {

class LoopbackHttpServer {
public:
    // reply: the whole HTTP answer as sent; empty with hold: read the request and answer nothing.
    explicit LoopbackHttpServer(std::string reply, bool hold = false) : reply_(std::move(reply)), hold_(hold) {
        listener_ = ListenOnLoopback(&port_);
        if (listener_ < 0) return;
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) close(listener_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    static std::string Reply(int status, const std::string& body, const std::string& type = "application/json") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    int port() const { return port_; }  // 0 when the server could not listen
    std::string Url(const std::string& path = "/settings.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void SetReply(std::string reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(reply);
    }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    bool Wait(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!stop_) {
            if (poll(&p, 1, 50) > 0) return true;
        }
        return false;
    }

    void Serve() {
        while (Wait(listener_)) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[2048];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && Wait(client)) {
                const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }
            if (hold_) {
                while (!stop_) {
                    pollfd p{client, POLLIN, 0};
                    if (poll(&p, 1, 50) > 0 && recv(client, buffer, sizeof(buffer), 0) <= 0) break;
                }
            } else {
                std::string reply;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    reply = reply_;
                }
                size_t sent = 0;
                while (sent < reply.size()) {
                    const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
            close(client);
        }
    }

    std::string reply_;
    bool hold_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace testing_support
