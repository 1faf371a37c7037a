// A fake web server for the tests of downloads and web services.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A one-connection-at-a-time HTTP server on 127.0.0.1 that answers every request with a raw
// reply (the same one, or one chosen by the path), or never answers at all, and records the
// requests.
class FakeHttpServer {
  public:
    using Replier = std::function<std::string(const std::string& path)>;

    explicit FakeHttpServer(std::string reply, bool stall = false)
        : FakeHttpServer([reply](const std::string&) { return reply; }, stall) {}
    explicit FakeHttpServer(Replier replier, bool stall = false)
        : replier_(std::move(replier)), stall_(stall) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            listen(listen_, 8) != 0 ||
            getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ADD_FAILURE() << "cannot listen on 127.0.0.1";
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeHttpServer() {
        stop_ = true;
        thread_.join();
        close(listen_);
    }

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> Paths() {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }
    // Every request as it arrived: request line, header lines and body.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

  private:
    // Waits for the socket to become readable, giving up when the server stops.
    bool WaitReadable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    void Serve() {
        while (WaitReadable(listen_)) {
            int conn = accept(listen_, nullptr, nullptr);
            if (conn < 0) continue;
            Answer(conn);
            close(conn);
        }
    }

    void Answer(int conn) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(conn)) {
            ssize_t n = recv(conn, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t headEnd = request.find("\r\n\r\n") + 4;
        const size_t length = ContentLength(request.substr(0, headEnd));
        while (request.size() < headEnd + length && WaitReadable(conn)) {
            ssize_t n = recv(conn, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(path);
            requests_.push_back(request);
        }
        if (stall_) {
            // Hold the connection until the client gives up.
            while (WaitReadable(conn) && recv(conn, buf, sizeof buf, 0) > 0) {
            }
            return;
        }
        const std::string reply = replier_(path);
        for (size_t done = 0; done < reply.size();) {
            ssize_t n = send(conn, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    static size_t ContentLength(const std::string& head) {
        const std::string name = "\r\ncontent-length:";
        std::string lower = head;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find(name);
        return at == std::string::npos ? 0
                                       : std::strtoul(head.c_str() + at + name.size(), nullptr, 10);
    }

    Replier replier_;
    bool stall_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> paths_;
    std::vector<std::string> requests_;
};

// A raw reply with a status, a body and its length (announced differently to cut the body off).
inline std::string HttpReply(const std::string& status, const std::string& body,
                             size_t announced = std::string::npos) {
    if (announced == std::string::npos) announced = body.size();
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(announced) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace testsupport
