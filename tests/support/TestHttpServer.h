/*
 * Answers HTTP requests from a background thread that accepts one connection, serves it to its end
 * and then takes the next. A test registers replies with Route, hands Url to the client, and reads
 * back what arrived through Last and Requests. The route and request tables are shared between the
 * test and the server thread under one mutex. The destructor stops the thread before it closes the
 * sockets.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the HTTP client and web request tests: one thread,
// one answer per connection. Answers come from a table of routes set by the test, then these:
//   /hang          reads the request and never answers
//   /echo          200 with the method, the content type and the body it was sent
//   /bytes/N       200 with N bytes 'b'
//   /redirect/N    302 to /redirect/N-1; /redirect/0 answers 200 "arrived"
//   /to-file       302 to file:///etc/hostname
// Any other path is a 404. The last request to each path is kept for the test to read.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace jjtest {

class TestHttpServer {
public:
    struct Reply {
        Reply() = default;
        Reply(std::string s, std::string type, std::string b, std::string extra = {})
            : status(std::move(s)), contentType(std::move(type)), body(std::move(b)), headers(std::move(extra)) {}
        std::string status = "200 OK";
        std::string contentType = "application/octet-stream";
        std::string body;
        std::string headers;  // extra header lines, each ending in "\r\n"
    };

    struct Received {
        std::string method, contentType, body;
    };

    TestHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is left at 0, so the system picks a free one and parallel tests do not collide;
        // getsockname then reads back which it was.
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 16);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, once the socket is listening. A client may connect as soon as the
        // constructor returns and waits in the backlog until accepted.
        thread_ = std::thread([this] { Run(); });
    }
    ~TestHttpServer() {
        stop_ = true;
        // Joined before the sockets are closed, because the thread uses both listener_ and held_.
        thread_.join();
        for (int fd : held_) close(fd);
        close(listener_);
    }

    // Replaces an earlier reply for the path. Serve looks here first, so a route also overrides a
    // built-in path such as /echo.
    void Route(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(reply);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Requests() const { return requests_; }
    Received Last(const std::string& path) {
        std::lock_guard lock(mutex_);
        // A path that was not requested gives an empty Received.
        return received_[path];
    }

private:
    void Run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms timeout lets the loop notice stop_; a plain blocking accept would leave
            // the destructor waiting in join.
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            // A silent client would otherwise block the single thread for good; after two seconds
            // recv fails and Serve moves on.
            timeval tv{2, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            Serve(fd);
        }
    }

    // Returns the first matching header's value, or empty text when there is none. Names match in
    // any case and must be followed directly by a colon. Lines are split at "\n", so the "\r" is
    // trimmed here: "content-length: 5\r" gives "5".
    static std::string Header(const std::string& head, const std::string& name) {
        std::istringstream in(head);
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() > name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0 &&
                line[name.size()] == ':') {
                std::string v = line.substr(name.size() + 1);
                while (!v.empty() && v.front() == ' ') v.erase(0, 1);
                while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
                return v;
            }
        }
        return {};
    }

    void Serve(int fd) {
        std::string data;
        char buf[4096];
        size_t headEnd;
        // The head may arrive in several pieces, so reading goes on until its blank line is found.
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return void(close(fd));
            data.append(buf, static_cast<size_t>(n));
        }
        const std::string head = data.substr(0, headEnd);
        // The last read may already hold the start of the body; the 4 skips the blank line's
        // "\r\n\r\n".
        std::string body = data.substr(headEnd + 4);
        // The leading "0" turns a missing header into 0 instead of an exception, and "12" into
        // "012", still 12 in base ten.
        const size_t length = std::stoul("0" + Header(head, "Content-Length"));
        while (body.size() < length) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            // A body cut short is still recorded and answered.
            if (n <= 0) break;
            body.append(buf, static_cast<size_t>(n));
        }
        ++requests_;
        std::istringstream first(head);
        std::string method, path;
        first >> method >> path;
        {
            std::lock_guard lock(mutex_);
            // Stored before the reply goes out, so a client that has its answer can already call
            // Last.
            received_[path] = {method, Header(head, "Content-Type"), body};
        }
        if (path == "/hang") {
            // Kept open so the client goes on waiting; the destructor closes it.
            held_.push_back(fd);
            return;
        }
        Reply reply;
        std::unique_lock lock(mutex_);
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            reply = it->second;
        } else if (path == "/echo") {
            reply = {"200 OK", "text/plain", method + "\n" + Header(head, "Content-Type") + "\n" + body, ""};
        } else if (path.rfind("/bytes/", 0) == 0) {
            reply = {"200 OK", "text/plain", std::string(std::stoul(path.substr(7)), 'b'), ""};
        } else if (path.rfind("/redirect/", 0) == 0) {
            // /redirect/2 leads to /redirect/1, then /redirect/0: two 302 answers before
            // "arrived".
            const int n = std::stoi(path.substr(10));
            if (n > 0) reply = {"302 Found", "text/plain", "moving", "Location: /redirect/" + std::to_string(n - 1) + "\r\n"};
            else reply = {"200 OK", "text/plain", "arrived", ""};
        } else if (path == "/to-file") {
            reply = {"302 Found", "text/plain", "", "Location: file:///etc/hostname\r\n"};
        } else {
            reply = {"404 Not Found", "text/html", "<html>not here</html>", ""};
        }
        // The reply is a copy by now, so a slow client does not hold up Route or Last.
        lock.unlock();
        const std::string out = "HTTP/1.1 " + reply.status + "\r\nContent-Type: " + reply.contentType +
                                "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\n" +
                                reply.headers + "Connection: close\r\n\r\n" + reply.body;
        // One send may take just part of the data. MSG_NOSIGNAL turns a connection closed by the
        // client into an error return instead of a SIGPIPE that would end the test process.
        for (size_t sent = 0; sent < out.size();) {
            const ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    // Atomic because the test thread reads it without the mutex.
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, Received> received_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace jjtest
