// A fake web server for the tests of downloads and web services.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// How a FakeHttpServer misbehaves, and whether it speaks HTTPS.
struct FakeHttpOptions {
    // Never answers: holds each connection until the client gives up.
    bool stall = false;
    // Sends the reply one byte at a time with this pause between bytes.
    int byteDelayMs = 0;
    // HTTPS with this certificate (chain) and key, both PEM files; plain HTTP when empty.
    std::string certFile;
    std::string keyFile;
};

// A one-connection-at-a-time HTTP or HTTPS server on 127.0.0.1 that answers every request with a
// raw reply (the same one, or one chosen by the path; an empty one drops the connection), or
// never answers at all, and records the requests.
class FakeHttpServer {
  public:
    using Replier = std::function<std::string(const std::string& path)>;

    explicit FakeHttpServer(std::string reply, bool stall = false)
        : FakeHttpServer([reply](const std::string&) { return reply; }, stall) {}
    explicit FakeHttpServer(Replier replier, bool stall = false)
        : FakeHttpServer(std::move(replier), Stalling(stall)) {}
    FakeHttpServer(Replier replier, const FakeHttpOptions& options)
        : replier_(std::move(replier)), stall_(options.stall), byteDelayMs_(options.byteDelayMs) {
        if (!options.certFile.empty()) {
            // A client that hangs up mid-reply must not end the test program.
            signal(SIGPIPE, SIG_IGN);
            tls_ = SSL_CTX_new(TLS_server_method());
            if (!tls_ || SSL_CTX_use_certificate_chain_file(tls_, options.certFile.c_str()) != 1 ||
                SSL_CTX_use_PrivateKey_file(tls_, options.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
                ADD_FAILURE() << "cannot load the server certificate " << options.certFile;
            }
        }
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
        SSL_CTX_free(tls_);
    }

    std::string Address() const {
        return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
    }
    std::vector<std::string> Paths() {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }
    // How many clients gave up on the TLS handshake, as one that refuses the certificate does.
    int RefusedHandshakes() const { return refusedHandshakes_; }
    // Every request as it arrived: request line, header lines and body.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

  private:
    static FakeHttpOptions Stalling(bool stall) {
        FakeHttpOptions options;
        options.stall = stall;
        return options;
    }

    // Waits for the socket to become readable, giving up when the server stops.
    bool WaitReadable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    // One accepted connection, plain or with TLS on top.
    struct Connection {
        int fd;
        SSL* ssl;
    };

    bool WaitReadable(const Connection& c) {
        return (c.ssl && SSL_pending(c.ssl) > 0) || WaitReadable(c.fd);
    }

    static ssize_t Receive(const Connection& c, char* buf, size_t size) {
        if (!c.ssl) return recv(c.fd, buf, size, 0);
        const int n = SSL_read(c.ssl, buf, static_cast<int>(size));
        return n > 0 ? n : -1;
    }

    static ssize_t Send(const Connection& c, const char* data, size_t size) {
        if (!c.ssl) return send(c.fd, data, size, MSG_NOSIGNAL);
        const int n = SSL_write(c.ssl, data, static_cast<int>(size));
        return n > 0 ? n : -1;
    }

    void Serve() {
        while (WaitReadable(listen_)) {
            int conn = accept(listen_, nullptr, nullptr);
            if (conn < 0) continue;
            SSL* ssl = nullptr;
            if (tls_) {
                // A client that never completes the handshake must not hold the server.
                timeval limit{5, 0};
                setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
                ssl = SSL_new(tls_);
                SSL_set_fd(ssl, conn);
                if (SSL_accept(ssl) != 1) {
                    // The client refused the certificate (or spoke no TLS).
                    ++refusedHandshakes_;
                    ERR_clear_error();
                    SSL_free(ssl);
                    close(conn);
                    continue;
                }
            }
            Answer(Connection{conn, ssl});
            if (ssl) {
                SSL_shutdown(ssl);
                SSL_free(ssl);
            }
            close(conn);
        }
    }

    void Answer(const Connection& conn) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(conn)) {
            ssize_t n = Receive(conn, buf, sizeof buf);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t headEnd = request.find("\r\n\r\n") + 4;
        const size_t length = ContentLength(request.substr(0, headEnd));
        while (request.size() < headEnd + length && WaitReadable(conn)) {
            ssize_t n = Receive(conn, buf, sizeof buf);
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
            while (WaitReadable(conn) && Receive(conn, buf, sizeof buf) > 0) {
            }
            return;
        }
        const std::string reply = replier_(path);
        const size_t step = byteDelayMs_ > 0 ? 1 : reply.size();
        for (size_t done = 0; done < reply.size() && !stop_;) {
            if (done > 0 && byteDelayMs_ > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(byteDelayMs_));
            ssize_t n = Send(conn, reply.data() + done, std::min(step, reply.size() - done));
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
    int byteDelayMs_;
    SSL_CTX* tls_ = nullptr;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> refusedHandshakes_{0};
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
