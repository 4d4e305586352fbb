/*
 * Gives a test a real loopback endpoint to send HTTP requests to, and a way to check which targets
 * arrived. The constructor opens the socket and starts one thread, which takes connections one
 * after another and, unless the server is silent, reads the request's headers, stores the target
 * and replies. The test reads the stored targets under a mutex. The destructor stops and joins the
 * thread before it closes the sockets.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

// An HTTP server on 127.0.0.1 that answers every request with 204 and keeps the request targets in order; a
// silent one accepts connections and never answers, like a collection server that hangs.
class LocalHttpServer final {
public:
    explicit LocalHttpServer(bool answer = true) : _answer(answer) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // The bind left the port at 0, so the system picked a free one; it is read back here for
        // url().
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        ::listen(_listen, 64);
        _thread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        // serve() tests this flag between connections. The join comes before the closes because
        // the thread uses _listen and _open without a lock.
        _stop = true;
        _thread.join();
        for (int fd : _open) ::close(fd);
        ::close(_listen);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/collect"; }
    std::vector<std::string> targets() const {
        std::lock_guard lock(_mutex);
        return _targets;
    }
    // Waits up to timeoutMs for at least n requests.
    bool waitFor(std::size_t n, int timeoutMs = 5000) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (targets().size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look catches a request that arrived during the final sleep.
        return targets().size() >= n;
    }

private:
    void serve() {
        while (!_stop) {
            pollfd p{_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            if (!_answer) {
                // Kept open so the client sees a live connection without a reply, until the
                // destructor closes it.
                _open.push_back(fd);
                continue;
            }
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            // For "GET /collect?x=1 HTTP/1.1" a is 3 and b is 16, so the 12 characters from index
            // 4 are kept.
            std::size_t a = request.find(' '), b = request.find(' ', a + 1);
            if (a != std::string::npos && b != std::string::npos) {
                // Stored before the reply goes out, so a client that has its answer can already
                // find its target in the list.
                std::lock_guard lock(_mutex);
                _targets.push_back(request.substr(a + 1, b - a - 1));
            }
            const char reply[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(fd, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(fd);
        }
    }

    bool _answer;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<std::string> _targets;
    std::vector<int> _open;
};

}  // namespace testsupport
