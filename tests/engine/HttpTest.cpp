#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Http.h"

namespace fs = std::filesystem;
using engine::Http;
using engine::HttpResult;

namespace {

// A small HTTP/1.1 server on 127.0.0.1 for the client tests. One thread; every answer closes
// its connection. Routes:
//   /hello            200 "hello world"
//   /missing          404 "not here"
//   /hang             reads the request and never answers
//   /bytes/N          200 with N bytes
//   /echo             200 with the method, content type and body of the request
//   /redirect/N       302 to /redirect/N-1; /redirect/0 answers 200 "arrived"
//   /to-file          302 to file:///etc/hostname
class TestServer {
public:
    TestServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 16);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~TestServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_) close(fd);
        close(listener_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Requests() const { return requests_; }

private:
    void Run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            timeval tv{2, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            Serve(fd);
        }
    }

    static std::string Header(const std::string& head, const std::string& name) {
        std::istringstream in(head);
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() > name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0 &&
                line[name.size()] == ':') {
                std::string v = line.substr(name.size() + 1);
                while (!v.empty() && (v.front() == ' ')) v.erase(0, 1);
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
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return void(close(fd));
            data.append(buf, static_cast<size_t>(n));
        }
        const std::string head = data.substr(0, headEnd);
        std::string body = data.substr(headEnd + 4);
        const size_t length = std::stoul("0" + Header(head, "Content-Length"));
        while (body.size() < length) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            body.append(buf, static_cast<size_t>(n));
        }
        ++requests_;
        std::istringstream first(head);
        std::string method, path;
        first >> method >> path;

        if (path == "/hang") {
            held_.push_back(fd);
            return;
        }
        std::string status = "200 OK", out, extra;
        if (path == "/hello") {
            out = "hello world";
        } else if (path == "/missing") {
            status = "404 Not Found";
            out = "not here";
        } else if (path.rfind("/bytes/", 0) == 0) {
            out.assign(std::stoul(path.substr(7)), 'b');
        } else if (path == "/echo") {
            out = method + "\n" + Header(head, "Content-Type") + "\n" + body;
        } else if (path.rfind("/redirect/", 0) == 0) {
            const int n = std::stoi(path.substr(10));
            if (n > 0) {
                status = "302 Found";
                extra = "Location: /redirect/" + std::to_string(n - 1) + "\r\n";
                out = "moving";
            } else {
                out = "arrived";
            }
        } else if (path == "/to-file") {
            status = "302 Found";
            extra = "Location: file:///etc/hostname\r\n";
        } else {
            status = "404 Not Found";
        }
        const std::string reply = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  std::to_string(out.size()) + "\r\n" + extra + "Connection: close\r\n\r\n" + out;
        for (size_t sent = 0; sent < reply.size();) {
            const ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<int> held_;
    std::thread thread_;
};

class HttpTest : public ::testing::Test {
protected:
    void TearDown() override { Http::Shutdown(); }

    // Pumps like a frame loop until the request is done (bounded, so a fault cannot hang the run).
    static void PumpUntilDone(const engine::HttpHandle& h) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!h->IsDone() && std::chrono::steady_clock::now() < limit) {
            Http::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    struct Outcome {
        int calls = 0;
        engine::HttpResponse response;
        std::thread::id thread;
    };
    static engine::HttpCallback Record(Outcome& o) {
        return [&o](const engine::HttpResponse& r) {
            ++o.calls;
            o.response = r;
            o.thread = std::this_thread::get_id();
        };
    }

    TestServer server_;
};

TEST_F(HttpTest, GetAnswersOnceOnTheCallingThread) {
    Outcome o;
    auto h = Http::Get(server_.Url("/hello"), Record(o));
    EXPECT_FALSE(h->IsDone());
    EXPECT_EQ(Http::ActiveCount(), 1u);
    PumpUntilDone(h);
    for (int i = 0; i < 5; ++i) Http::Pump();
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.thread, std::this_thread::get_id());
    EXPECT_EQ(o.response.result, HttpResult::Success);
    EXPECT_EQ(o.response.status, 200);
    EXPECT_EQ(o.response.body, "hello world");
    EXPECT_EQ(o.response.contentType, "text/plain");
    EXPECT_TRUE(o.response.error.empty());
    EXPECT_EQ(h->Response().body, "hello world");
    EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, FailuresAreReportedByKind) {
    // A port that was just free: nothing listens there.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    close(probe);

    engine::HttpOptions shortWait;
    shortWait.timeoutSeconds = 0.3;
    engine::HttpOptions smallCap;
    smallCap.maxBodyBytes = 1000;
    engine::HttpOptions fewRedirects;
    fewRedirects.maxRedirects = 3;

    struct Case {
        const char* name;
        std::string url;
        engine::HttpOptions options;
        HttpResult result;
        long status;
        std::string errorPart;
        std::string body;
    };
    const Case cases[] = {
        {"not found", server_.Url("/missing"), {}, HttpResult::ProtocolError, 404, "404 Not Found", ""},
        {"never answers", server_.Url("/hang"), shortWait, HttpResult::ConnectionError, 0, "timed out", ""},
        {"refused", refusedUrl, {}, HttpResult::ConnectionError, 0, "onnect", ""},
        {"over the cap", server_.Url("/bytes/5000"), smallCap, HttpResult::DataProcessingError, 200, "1000 bytes", ""},
        {"at the cap", server_.Url("/bytes/1000"), smallCap, HttpResult::Success, 200, "", std::string(1000, 'b')},
        {"redirects followed", server_.Url("/redirect/2"), {}, HttpResult::Success, 200, "", "arrived"},
        {"too many redirects", server_.Url("/redirect/9"), fewRedirects, HttpResult::ConnectionError, 302, "redirect",
         ""},
        {"redirect to file:", server_.Url("/to-file"), {}, HttpResult::ConnectionError, 302, "", ""},
        {"file: address", "file:///etc/hostname", {}, HttpResult::ConnectionError, 0, "", ""},
    };
    for (const Case& c : cases) {
        Outcome o;
        auto h = Http::Get(c.url, Record(o), c.options);
        PumpUntilDone(h);
        EXPECT_EQ(o.calls, 1) << c.name;
        EXPECT_EQ(o.response.result, c.result) << c.name << ": " << o.response.error;
        EXPECT_EQ(o.response.status, c.status) << c.name;
        EXPECT_NE(o.response.error.find(c.errorPart), std::string::npos) << c.name << ": " << o.response.error;
        EXPECT_EQ(o.response.error.empty(), c.result == HttpResult::Success) << c.name;
        EXPECT_EQ(o.response.body, c.body) << c.name;
    }
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyOnSuccess) {
    char tmpl[] = "/tmp/jj_http_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path file = dir / "sub" / "got.bin";

    Outcome ok;
    PumpUntilDone(Http::Download(server_.Url("/bytes/300000"), file, Record(ok)));
    EXPECT_EQ(ok.response.result, HttpResult::Success) << ok.response.error;
    EXPECT_TRUE(ok.response.body.empty());
    EXPECT_EQ(fs::file_size(file), 300000u);

    Outcome missing;
    PumpUntilDone(Http::Download(server_.Url("/missing"), file, Record(missing)));
    EXPECT_EQ(missing.response.result, HttpResult::ProtocolError);
    EXPECT_EQ(fs::file_size(file), 300000u);
    EXPECT_FALSE(fs::exists(dir / "sub" / "got.bin.part"));

    Outcome unwritable;
    PumpUntilDone(Http::Download(server_.Url("/hello"), file / "below-a-file", Record(unwritable)));
    EXPECT_EQ(unwritable.response.result, HttpResult::DataProcessingError);
    fs::remove_all(dir);
}

TEST_F(HttpTest, PostFormAndPutSendTheirBodies) {
    Outcome post;
    PumpUntilDone(Http::PostForm(server_.Url("/echo"),
                                 {{"score", "120", "", ""}, {"save", std::string("a\0b", 3), "save.json", "application/json"}},
                                 Record(post)));
    ASSERT_EQ(post.response.result, HttpResult::Success) << post.response.error;
    const std::string& echo = post.response.body;
    EXPECT_EQ(echo.rfind("POST\nmultipart/form-data; boundary=", 0), 0u) << echo;
    EXPECT_NE(echo.find("Content-Disposition: form-data; name=\"score\"\r\n\r\n120\r\n"), std::string::npos);
    EXPECT_NE(echo.find("name=\"save\"; filename=\"save.json\"\r\nContent-Type: application/json\r\n\r\n" +
                        std::string("a\0b", 3)),
              std::string::npos);

    Outcome put;
    const std::string bytes("\x00\x01\xfe\xff raw", 8);
    PumpUntilDone(Http::Put(server_.Url("/echo"), bytes, "", Record(put)));
    ASSERT_EQ(put.response.result, HttpResult::Success) << put.response.error;
    EXPECT_EQ(put.response.body, "PUT\n\n" + bytes);

    Outcome typed;
    PumpUntilDone(Http::Put(server_.Url("/echo"), "{}", "application/json", Record(typed)));
    EXPECT_EQ(typed.response.body, "PUT\napplication/json\n{}");
}

TEST_F(HttpTest, CancelledAndShutDownRequestsNeverCallBack) {
    Outcome cancelled, dropped, after;
    auto a = Http::Get(server_.Url("/hang"), Record(cancelled));
    auto b = Http::Get(server_.Url("/hang"), Record(dropped));
    Http::Pump();
    a->Cancel();
    EXPECT_TRUE(a->IsDone());
    EXPECT_EQ(a->Response().result, HttpResult::Cancelled);
    for (int i = 0; i < 20; ++i) Http::Pump();
    Http::Shutdown();
    EXPECT_EQ(b->Response().result, HttpResult::Cancelled);
    for (int i = 0; i < 20; ++i) Http::Pump();
    EXPECT_EQ(cancelled.calls + dropped.calls, 0);

    // The client still works afterwards, and a callback may start the next request.
    Outcome second;
    engine::HttpHandle next;
    auto first = Http::Get(server_.Url("/hello"), [&](const engine::HttpResponse&) {
        next = Http::Get(server_.Url("/redirect/0"), Record(second));
    });
    PumpUntilDone(first);
    ASSERT_NE(next, nullptr);
    PumpUntilDone(next);
    EXPECT_EQ(second.response.body, "arrived");
}

}  // namespace
