/*
 * Runs the HTTP client against a small server inside the test process and checks what each request
 * reports. A request is started through Http, moves on as Http::Pump is called, and ends in one
 * callback unless it is cancelled or shut down. The tests play the part of the frame loop by
 * pumping, and collect the answers in Outcome records. The choice of curl library is shared by the
 * whole process, so tests that swap it must put it back.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/HttpCurl.h"
#include "support/TestHttpServer.h"

namespace fs = std::filesystem;
using engine::Http;
using engine::HttpResult;

namespace {

// Http's state is static and outlives a test, so TearDown shuts it down. This happens after the
// test body's Outcomes are gone, and is sound only because Shutdown drops requests without calling
// back. The server is a member and so is still there at that point.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Route("/hello", {"200 OK", "text/plain", "hello world", ""});
        server_.Route("/missing", {"404 Not Found", "text/plain", "not here", ""});
    }
    void TearDown() override { Http::Shutdown(); }

    // Pumps like a frame loop until the request is done (bounded, so a fault cannot hang the run).
    static void PumpUntilDone(const engine::HttpHandle& h) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Running into the limit is not reported here: the loop just ends, and the caller's checks
        // on the Outcome then fail.
        while (!h->IsDone() && std::chrono::steady_clock::now() < limit) {
            Http::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The counter tells a missing answer from a repeated one. A default thread id belongs to no
    // thread, so it cannot match by chance.
    struct Outcome {
        int calls = 0;
        engine::HttpResponse response;
        std::thread::id thread;
    };
    // The callback holds a reference, so the Outcome must outlive the request or the request must
    // be cancelled first.
    static engine::HttpCallback Record(Outcome& o) {
        return [&o](const engine::HttpResponse& r) {
            ++o.calls;
            o.response = r;
            o.thread = std::this_thread::get_id();
        };
    }

    jjtest::TestHttpServer server_;
};

TEST_F(HttpTest, GetAnswersOnceOnTheCallingThread) {
    Outcome o;
    auto h = Http::Get(server_.Url("/hello"), Record(o));
    // Nothing is answered inside Get itself; the caller has the handle before any callback can
    // run.
    EXPECT_FALSE(h->IsDone());
    EXPECT_EQ(Http::ActiveCount(), 1u);
    PumpUntilDone(h);
    // Further pumps after the end would expose a second callback.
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
    // The port was left at 0, so the system picks a free one. getsockname reads it back, and
    // closing the socket leaves the port without a listener.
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
    // The status is that of the last response received: 302 when a redirect is refused, 0 when no
    // response came. A failed request gives an empty body, even though /missing sends "not here".
    // The cap is inclusive: 1000 bytes pass with a limit of 1000. "onnect" matches the word with
    // either a capital or a small c.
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
        // An empty errorPart is found at position 0 of any text, so those rows check nothing here;
        // the next line still requires an error text exactly when the request failed.
        EXPECT_NE(o.response.error.find(c.errorPart), std::string::npos) << c.name << ": " << o.response.error;
        EXPECT_EQ(o.response.error.empty(), c.result == HttpResult::Success) << c.name;
        EXPECT_EQ(o.response.body, c.body) << c.name;
    }
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyOnSuccess) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/jj_http_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    // The folder "sub" does not exist yet, so the download has to create it.
    const fs::path file = dir / "sub" / "got.bin";

    Outcome ok;
    PumpUntilDone(Http::Download(server_.Url("/bytes/300000"), file, Record(ok)));
    EXPECT_EQ(ok.response.result, HttpResult::Success) << ok.response.error;
    EXPECT_TRUE(ok.response.body.empty());
    EXPECT_EQ(fs::file_size(file), 300000u);

    Outcome missing;
    PumpUntilDone(Http::Download(server_.Url("/missing"), file, Record(missing)));
    EXPECT_EQ(missing.response.result, HttpResult::ProtocolError);
    // The 404 leaves the 300000 bytes of the earlier download in place, and no partial file stays
    // behind.
    EXPECT_EQ(fs::file_size(file), 300000u);
    EXPECT_FALSE(fs::exists(dir / "sub" / "got.bin.part"));

    Outcome unwritable;
    // A regular file stands where a folder is needed, so the target cannot be made. The server
    // would answer well, hence a data error and not a connection error.
    PumpUntilDone(Http::Download(server_.Url("/hello"), file / "below-a-file", Record(unwritable)));
    EXPECT_EQ(unwritable.response.result, HttpResult::DataProcessingError);
    fs::remove_all(dir);
}

TEST_F(HttpTest, PostFormAndPutSendTheirBodies) {
    Outcome post;
    // The explicit length keeps the zero byte: built from the literal alone, the string would stop
    // after "a".
    PumpUntilDone(Http::PostForm(server_.Url("/echo"),
                                 {{"score", "120", "", ""}, {"save", std::string("a\0b", 3), "save.json", "application/json"}},
                                 Record(post)));
    ASSERT_EQ(post.response.result, HttpResult::Success) << post.response.error;
    const std::string& echo = post.response.body;
    // The server echoes the method, the content type and the body, parted by newlines. rfind from
    // position 0 can only match at the start.
    EXPECT_EQ(echo.rfind("POST\nmultipart/form-data; boundary=", 0), 0u) << echo;
    EXPECT_NE(echo.find("Content-Disposition: form-data; name=\"score\"\r\n\r\n120\r\n"), std::string::npos);
    EXPECT_NE(echo.find("name=\"save\"; filename=\"save.json\"\r\nContent-Type: application/json\r\n\r\n" +
                        std::string("a\0b", 3)),
              std::string::npos);

    Outcome put;
    // Eight bytes: four escapes and the four characters of " raw". The length is needed because
    // the first byte is zero, which would otherwise give an empty string.
    const std::string bytes("\x00\x01\xfe\xff raw", 8);
    PumpUntilDone(Http::Put(server_.Url("/echo"), bytes, "", Record(put)));
    ASSERT_EQ(put.response.result, HttpResult::Success) << put.response.error;
    // An empty content type is sent as none, so the second line of the echo is empty.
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
    // Cancel ends the request at once, without a pump, and the handle can still be read
    // afterwards. The other request is left for Shutdown to end in the same way.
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
    // Declared outside the callback because the callback fills it by reference. The second request
    // is started from inside Pump, while the first is being answered.
    engine::HttpHandle next;
    auto first = Http::Get(server_.Url("/hello"), [&](const engine::HttpResponse&) {
        next = Http::Get(server_.Url("/redirect/0"), Record(second));
    });
    PumpUntilDone(first);
    // Fatal, because PumpUntilDone would follow a null handle if the callback had not run.
    ASSERT_NE(next, nullptr);
    PumpUntilDone(next);
    EXPECT_EQ(second.response.body, "arrived");
}

// Without libcurl every request is answered in the same Pump, so the throwing callback is
// followed by the others of its frame.
TEST_F(HttpTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    engine::curl::UseLibraryForTests("libjj-no-such-curl.so.4");
    engine::LogCapture log;
    Outcome before, after;
    Http::Get(server_.Url("/hello"), Record(before));
    Http::Get(server_.Url("/hello"), [](const engine::HttpResponse&) { throw std::runtime_error("bad answer"); });
    Http::Get(server_.Url("/hello"), Record(after));
    // The throwing request sits between two others, so the count of the last one shows that the
    // exception neither leaves Pump nor cuts the round short.
    EXPECT_NO_THROW(Http::Pump());
    EXPECT_EQ(before.calls, 1);
    EXPECT_EQ(after.calls, 1);
    EXPECT_TRUE(log.Contains("Http: request callback failed: bad answer", engine::LogLevel::Error));
    EXPECT_EQ(Http::ActiveCount(), 0u);
    // The checks above are all non-fatal, so a failure there cannot return early and leave later
    // tests without a working library.
    engine::curl::UseLibraryForTests(engine::curl::kLibrary);
}

}  // namespace

// Without libcurl (no such file, or a library that is not curl) each request of every kind is
// answered once, at the next Pump, with the reason; the reason is logged once, the download's file
// is never made, and a cancelled request stays silent. With the library back, requests work.
TEST_F(HttpTest, WithoutLibcurlEachRequestFailsWithTheReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // The first file does not exist. The second is the maths library, which loads but lacks curl's
    // functions; the text stops at "curl_" so as not to depend on which function is missed first.
    const Case cases[] = {
        {"libjj-no-such-curl.so.4", "libjj-no-such-curl.so.4 cannot be loaded"},
        {"libm.so.6", "libm.so.6 is not a usable libcurl: it has no curl_"},
    };
    char tmpl[] = "/tmp/jj_http_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path file = fs::path(tmpl) / "got.bin";
    for (const Case& c : cases) {
        engine::curl::UseLibraryForTests(c.file);
        engine::LogCapture log;
        Outcome get, download, post, put, cancelled;
        const engine::HttpHandle handles[] = {
            Http::Get(server_.Url("/hello"), Record(get)),
            Http::Download(server_.Url("/hello"), file, Record(download)),
            Http::PostForm(server_.Url("/echo"), {{"a", "1", "", ""}}, Record(post)),
            Http::Put(server_.Url("/echo"), "x", "", Record(put)),
        };
        auto dropped = Http::Get(server_.Url("/hello"), Record(cancelled));
        dropped->Cancel();
        // Five requests were made, but the cancelled one leaves the count at once, before any
        // pump.
        EXPECT_EQ(Http::ActiveCount(), 4u) << c.file;
        for (const auto& h : handles) EXPECT_FALSE(h->IsDone()) << c.file;
        Http::Pump();
        EXPECT_EQ(Http::ActiveCount(), 0u) << c.file;
        for (const Outcome* o : {&get, &download, &post, &put}) {
            EXPECT_EQ(o->calls, 1) << c.file;
            EXPECT_EQ(o->response.result, HttpResult::ConnectionError) << c.file;
            EXPECT_NE(o->response.error.find(c.reason), std::string::npos) << o->response.error;
        }
        EXPECT_EQ(cancelled.calls, 0) << c.file;
        // The += works on a temporary copy of the path, so file itself keeps its name for the next
        // round.
        EXPECT_FALSE(fs::exists(file) || fs::exists(fs::path(file) += ".part")) << c.file;
        int said = 0;
        for (const auto& e : log.Entries()) {
            // Each match adds 1. Four requests fail, yet the sum must be 1, and as the capture is
            // new in each round, the second library has to log its own message.
            said += e.level == engine::LogLevel::Error && e.text.find("every network request fails") != std::string::npos;
        }
        EXPECT_EQ(said, 1) << c.file;
        EXPECT_NE(engine::curl::LoadError().find(c.reason), std::string::npos) << engine::curl::LoadError();
    }
    engine::curl::UseLibraryForTests(engine::curl::kLibrary);
    // Works only if the failed load is not remembered once another library has been chosen.
    Outcome again;
    PumpUntilDone(Http::Get(server_.Url("/hello"), Record(again)));
    EXPECT_EQ(again.response.body, "hello world") << again.response.error;
    fs::remove_all(tmpl);
}
