#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Http.h"
#include "engine/render/Texture.h"
#include "platform/AssetBundle.h"
#include "platform/C_WebRequest.h"
#include "platform/DownloadManager.h"
#include "support/TestHttpServer.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::HttpResponse;
using engine::HttpResult;
using engine::LogCapture;
using engine::LogLevel;
using Reply = jjtest::TestHttpServer::Reply;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 32 x 16 picture, its left half red and its right half blue (whole JPEG blocks, so the
// lossy format keeps the colours), saved by SDL_image as PNG or JPEG.
std::string Picture(const fs::path& dir, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_Rect corner{0, 0, 16, 16};
    SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    const fs::path file = dir / (jpeg ? "p.jpg" : "p.png");
    const int rc = jpeg ? IMG_SaveJPG(s, file.c_str(), 95) : IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(rc, 0) << IMG_GetError();
    return ReadFile(file);
}

std::string Wav() {
    std::vector<float> samples(800, 0.25f);
    auto clip = engine::AudioClip::FromSamples("beep", samples, 1, 8000);
    return {clip->bytes().begin(), clip->bytes().end()};
}

// A PNG header claiming 100000 x 100000 pixels: a few bytes that would ask for 40 GB.
std::string PictureBomb() {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    return b + std::string(64, 'x');
}

class WebRequestTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/jj_web_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        downloads_ = dir_ / "downloads";
        C_WebRequest::SetDownloadFolder(downloads_);
        server_.Route("/text", {"200 OK", "text/plain", "hello web"});
    }
    void TearDown() override {
        engine::Http::Shutdown();
        EngineTest::TearDown();
        C_WebRequest::SetDownloadFolder({});
        fs::remove_all(dir_);
    }

    // Runs frames (with real time passing for the network) until done() holds or time runs out.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A few more frames, to show nothing else arrives.
    void Settle() { Frames(5); }

    C_WebRequest& Web() { return *C_WebRequest::Instance(); }

    jjtest::TestHttpServer server_;
    fs::path dir_, downloads_;
};

struct Answers {
    int calls = 0;
    HttpResponse last;
    std::thread::id thread;
    C_WebRequest::ActionResult Record() {
        return [this](const HttpResponse& r) {
            ++calls;
            last = r;
            thread = std::this_thread::get_id();
        };
    }
};

TEST_F(WebRequestTest, InstanceIsASceneObjectNamedAfterTheClassAndEndsWithTheScene) {
    C_WebRequest* web = C_WebRequest::Instance();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->gameObject()->name(), "C_WebRequest");
    EXPECT_EQ(C_WebRequest::Instance(), web);
    EXPECT_EQ(C_WebRequest::instance.Get(), web);
    DownloadManager* dm = DownloadManager::Instance();
    ASSERT_NE(dm, nullptr);

    // A request still running when the scene goes is dropped with it, without a callback.
    Answers a;
    web->Get(server_.Url("/hang"), a.Record());
    Frames(2);
    EXPECT_EQ(engine::Http::ActiveCount(), 1u);
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Next");
    Frames(3);
    EXPECT_EQ(C_WebRequest::instance.Get(), nullptr);
    EXPECT_EQ(engine::Http::ActiveCount(), 0u);
    EXPECT_EQ(a.calls, 0);
    EXPECT_TRUE(DownloadManager::HasInstance());
    EXPECT_EQ(DownloadManager::Instance(), dm);
    C_WebRequest* again = C_WebRequest::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject()->name(), "C_WebRequest");
}

TEST_F(WebRequestTest, GetHandsOverTheFinishedRequestOnceWhateverTheOutcome) {
    LogCapture log;
    Answers ok, missing, skipped;
    Web().Get(server_.Url("/text"), ok.Record());
    Web().Get(server_.Url("/missing"), missing.Record());
    Web().Get(server_.Url("/text"), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ok.calls && missing.calls && server_.Requests() == 3; }));
    Settle();
    EXPECT_EQ(ok.calls, 1);
    EXPECT_EQ(ok.thread, std::this_thread::get_id());
    EXPECT_EQ(ok.last.result, HttpResult::Success);
    EXPECT_EQ(ok.last.status, 200);
    EXPECT_EQ(ok.last.body, "hello web");
    EXPECT_EQ(missing.calls, 1);
    EXPECT_EQ(missing.last.result, HttpResult::ProtocolError);
    EXPECT_EQ(missing.last.status, 404);
    EXPECT_EQ(missing.last.error, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(log.Contains("C_WebRequest: GET " + server_.Url("/missing") + " failed: HTTP/1.1 404 Not Found",
                             LogLevel::Warning));
    EXPECT_EQ(engine::Http::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, OnlyWebAddressesAreFetched) {
    const char* refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "", "http://",
                             "http://host/a b"};
    for (const char* url : refused) {
        LogCapture log;
        Answers a;
        bool textDone = false, textOk = true;
        Web().Get(url, a.Record());
        DownloadManager::LoadText(url, [&](bool ok, std::string) {
            textDone = true;
            textOk = ok;
        });
        EXPECT_EQ(a.calls, 0) << url << ": answered inside the call";
        Frames(2);
        EXPECT_EQ(a.calls, 1) << url;
        EXPECT_NE(a.last.result, HttpResult::Success) << url;
        EXPECT_TRUE(textDone && !textOk) << url;
        EXPECT_TRUE(log.Contains("only http: and https:", LogLevel::Warning)) << url;
        EXPECT_TRUE(log.Contains("refused address", LogLevel::Error)) << url;
    }
    EXPECT_EQ(server_.Requests(), 0);
}

TEST_F(WebRequestTest, AddressesInLogLinesLoseTheirCredentialsAndQuery) {
    EXPECT_EQ(WebContent::LogAddress("https://user:secret@example.com/a?token=1#x"), "https://example.com/a");
    EXPECT_EQ(WebContent::LogAddress("http://example.com/p"), "http://example.com/p");
    EXPECT_EQ(WebContent::LogAddress("http://u:p@example.com"), "http://example.com");
}

TEST_F(WebRequestTest, DownloadFileWritesInsideTheDownloadFolderOnly) {
    server_.Route("/big", {"200 OK", "application/octet-stream", std::string(200000, 'z')});
    Answers ok;
    Web().DownloadFile(server_.Url("/big"), "level/pack.bin", ok.Record());
    ASSERT_TRUE(FramesUntil([&] { return ok.calls > 0; }));
    EXPECT_EQ(ok.last.result, HttpResult::Success) << ok.last.error;
    const fs::path file = downloads_ / "level" / "pack.bin";
    EXPECT_EQ(fs::file_size(file), 200000u);

    // An absolute path inside the folder is the same file; a failed answer leaves it untouched.
    Answers missing;
    Web().DownloadFile(server_.Url("/missing"), file.string(), missing.Record());
    ASSERT_TRUE(FramesUntil([&] { return missing.calls > 0; }));
    EXPECT_EQ(missing.last.result, HttpResult::ProtocolError);
    EXPECT_EQ(fs::file_size(file), 200000u);
    EXPECT_FALSE(fs::exists(downloads_ / "level" / "pack.bin.part"));

    fs::create_directories(dir_ / "outside");
    fs::create_symlink(dir_ / "outside", downloads_ / "link");
    const int before = server_.Requests();
    const std::string refused[] = {"../escape.txt",
                                   "level/../../escape.txt",
                                   (dir_ / "escape.txt").string(),
                                   "/etc/escape.txt",
                                   "link/escape.txt",
                                   "",
                                   "level/",
                                   "level",
                                   std::string("bad\nname")};
    for (const std::string& name : refused) {
        LogCapture log;
        Answers a;
        Web().DownloadFile(server_.Url("/text"), name, a.Record());
        Frames(2);
        EXPECT_EQ(a.calls, 1) << name;
        EXPECT_EQ(a.last.result, HttpResult::DataProcessingError) << name;
        EXPECT_TRUE(log.Contains("C_WebRequest: refused download to", LogLevel::Warning)) << name;
    }
    EXPECT_EQ(server_.Requests(), before);
    EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
    EXPECT_FALSE(fs::exists(dir_ / "escape.txt"));
}

TEST_F(WebRequestTest, GetTextureDecodesPicturesAndGivesNoneOnAnyFailure) {
    server_.Route("/p.png", {"200 OK", "image/png", Picture(dir_, false)});
    server_.Route("/p.jpg", {"200 OK", "image/jpeg", Picture(dir_, true)});
    server_.Route("/html", {"200 OK", "text/html", "<html>no picture</html>"});
    server_.Route("/bomb.png", {"200 OK", "image/png", PictureBomb()});
    // A JPEG with a comment segment, then a frame header claiming 60000 x 60000.
    const std::string jpegBomb("\xff\xd8\xff\xfe\x00\x04hi\xff\xc0\x00\x11\x08\xea\x60\xea\x60\x03", 18);
    server_.Route("/bomb.jpg", {"200 OK", "image/jpeg", jpegBomb + std::string(64, 'x')});
    std::string cut = Picture(dir_, false);
    cut.resize(cut.size() / 2);
    server_.Route("/cut.png", {"200 OK", "image/png", cut});

    struct Case {
        const char* path;
        bool picture;
        const char* logPart;
    };
    const Case cases[] = {
        {"/p.png", true, ""},
        {"/p.jpg", true, ""},
        {"/missing", false, "404 Not Found"},
        {"/html", false, "is not a PNG or JPEG picture"},
        {"/bomb.png", false, "too large a picture (100000x100000)"},
        {"/bomb.jpg", false, "too large a picture (60000x60000)"},
        {"/cut.png", false, "cannot decode"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        int calls = 0;
        std::shared_ptr<engine::Texture> got;
        Web().GetTexture(server_.Url(c.path), [&](std::shared_ptr<engine::Texture> t) {
            ++calls;
            got = std::move(t);
        });
        ASSERT_TRUE(FramesUntil([&] { return calls > 0; })) << c.path;
        Settle();
        EXPECT_EQ(calls, 1) << c.path;
        EXPECT_EQ(got != nullptr, c.picture) << c.path;
        if (got) {
            EXPECT_EQ(got->width(), 32);
            EXPECT_EQ(got->height(), 16);
            // Readable: the pixels are there on the CPU side.
            const auto* px = static_cast<const std::uint8_t*>(got->surface()->pixels);
            EXPECT_GT(px[0], 200) << c.path;
            EXPECT_LT(px[2], 60) << c.path;
            EXPECT_LT(px[31 * 4], 60) << c.path;
            EXPECT_GT(px[31 * 4 + 2], 200) << c.path;
        }
        if (*c.logPart) {
            EXPECT_TRUE(log.Contains(c.logPart)) << c.path;
        }
    }
}

TEST_F(WebRequestTest, GetAssetBundleReadsBundlesAndGivesNoneOnAnyFailure) {
    const auto packed = AssetBundle::Build({{"text/intro.txt", "你好"}, {"pic/p.png", Picture(dir_, false)}, {"se/beep.wav", Wav()}});
    ASSERT_TRUE(packed);
    server_.Route("/pack", {"200 OK", "application/octet-stream", *packed});
    server_.Route("/junk", {"200 OK", "application/octet-stream", "JJBUNDLE but not really"});

    std::shared_ptr<AssetBundle> bundle;
    int calls = 0;
    Web().GetAssetBundle(server_.Url("/pack"), [&](std::shared_ptr<AssetBundle> b) {
        ++calls;
        bundle = std::move(b);
    });
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"pic/p.png", "se/beep.wav", "text/intro.txt"}));
    EXPECT_EQ(bundle->LoadText("text/intro.txt"), "你好");
    auto tex = bundle->LoadTexture("pic/p.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 32);
    auto clip = bundle->LoadAudioClip("se/beep.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-3f);
    LogCapture absent;
    EXPECT_EQ(bundle->LoadTexture("pic/none.png"), nullptr);
    EXPECT_FALSE(bundle->LoadText("text/intro.txt "));
    EXPECT_TRUE(absent.Contains("has no asset pic/none.png"));

    for (const char* path : {"/missing", "/junk"}) {
        int failedCalls = 0;
        std::shared_ptr<AssetBundle> none = bundle;
        Web().GetAssetBundle(server_.Url(path), [&](std::shared_ptr<AssetBundle> b) {
            ++failedCalls;
            none = std::move(b);
        });
        ASSERT_TRUE(FramesUntil([&] { return failedCalls > 0; })) << path;
        EXPECT_EQ(none, nullptr) << path;
    }
}

TEST_F(WebRequestTest, DamagedOrUnsafeBundlesAreRefused) {
    const auto good = AssetBundle::Build({{"a.txt", "alpha"}, {"b/c.txt", "gamma"}});
    ASSERT_TRUE(good);
    ASSERT_NE(AssetBundle::FromMemory(*good, "good"), nullptr);
    // Every cut-short copy is refused, never read past its end.
    LogCapture log;
    for (std::size_t n = 0; n < good->size(); ++n) {
        EXPECT_EQ(AssetBundle::FromMemory(std::string_view(*good).substr(0, n), "cut"), nullptr) << n;
    }
    EXPECT_EQ(AssetBundle::FromMemory(*good + "x", "long"), nullptr);
    EXPECT_TRUE(log.Contains("AssetBundle: cut is not a usable bundle", LogLevel::Warning));

    // Hand-made files with names a packer refuses: outside the bundle, absolute, repeated.
    auto raw = [](std::vector<std::string> names) {
        std::string out = "JJBUNDLE";
        auto put = [&out](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
        };
        put(1);
        put(static_cast<std::uint32_t>(names.size()));
        for (const auto& n : names) {
            put(static_cast<std::uint32_t>(n.size()));
            out += n;
            put(1);
            out += "d";
        }
        return out;
    };
    EXPECT_NE(AssetBundle::FromMemory(raw({"ok.txt"}), "raw"), nullptr);
    for (const auto& names : std::vector<std::vector<std::string>>{{"../x"}, {"/etc/x"}, {"a/../../x"}, {"x", "x"}, {""}}) {
        EXPECT_EQ(AssetBundle::FromMemory(raw(names), "raw"), nullptr) << names[0];
        EXPECT_FALSE(AssetBundle::Build({{names[0], "d"}, {names.back(), "d"}})) << names[0];
    }
    std::string huge = raw({"ok.txt"});
    huge[12] = '\xff';  // an entry count far beyond the bytes there are
    EXPECT_EQ(AssetBundle::FromMemory(huge, "count"), nullptr);
    std::string later = raw({"ok.txt"});
    later[8] = 2;
    EXPECT_EQ(AssetBundle::FromMemory(later, "v2"), nullptr);
}

TEST_F(WebRequestTest, GetAudioClipCallsBackOnlyWhenAnAnswerCame) {
    server_.Route("/beep.wav", {"200 OK", "audio/wav", Wav()});
    server_.Route("/noise", {"200 OK", "audio/wav", "RIFF but nothing else"});
    struct Case {
        const char* path;
        AudioType type;
        int calls;
        bool clip;
    };
    const Case cases[] = {
        {"/beep.wav", AudioType::Wav, 1, true},
        {"/beep.wav", AudioType::Unknown, 1, true},
        {"/beep.wav", AudioType::Ogg, 1, false},
        {"/noise", AudioType::Wav, 1, false},
        {"/missing", AudioType::Wav, 0, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        int calls = 0;
        std::shared_ptr<engine::AudioClip> got;
        const int before = server_.Requests();
        Web().GetAudioClip(
            server_.Url(c.path),
            [&](std::shared_ptr<engine::AudioClip> clip) {
                ++calls;
                got = std::move(clip);
            },
            c.type);
        ASSERT_TRUE(FramesUntil([&] { return calls > 0 || (server_.Requests() > before && engine::Http::ActiveCount() == 0); }))
            << c.path;
        Settle();
        EXPECT_EQ(calls, c.calls) << c.path;
        EXPECT_EQ(got != nullptr, c.clip) << c.path;
        if (got) {
            EXPECT_EQ(got->frequency(), 8000);
        } else {
            EXPECT_FALSE(log.Entries().empty()) << c.path << ": a failure without a log line";
        }
    }
}

TEST_F(WebRequestTest, PostSendsTheFormAndUploadByPutSendsRawBytes) {
    Answers post;
    Web().Post(server_.Url("/echo"),
               {{"score", "120", "", ""}, {"save", std::string("a\0b", 3), "save.json", "application/json"}},
               post.Record());
    Answers postMissing;
    Web().Post(server_.Url("/missing"), {{"k", "v", "", ""}}, postMissing.Record());
    const std::vector<std::uint8_t> bytes{0, 1, 0xfe, 0xff, 'r', 'a', 'w'};
    int putCalls = 0;
    bool putOk = false, putMissingOk = true;
    server_.Route("/store", {"201 Created", "text/plain", ""});
    Web().UploadByPut(server_.Url("/store"), bytes, [&](bool ok) {
        ++putCalls;
        putOk = ok;
    });
    Web().UploadByPut(server_.Url("/missing"), bytes, [&](bool ok) {
        ++putCalls;
        putMissingOk = ok;
    });
    ASSERT_TRUE(FramesUntil([&] { return post.calls && postMissing.calls && putCalls == 2; }));
    Settle();

    ASSERT_EQ(post.last.result, HttpResult::Success) << post.last.error;
    EXPECT_EQ(post.last.body.rfind("POST\nmultipart/form-data; boundary=", 0), 0u) << post.last.body;
    EXPECT_NE(post.last.body.find("name=\"score\"\r\n\r\n120\r\n"), std::string::npos);
    EXPECT_NE(post.last.body.find("filename=\"save.json\"\r\nContent-Type: application/json\r\n\r\n" +
                                  std::string("a\0b", 3)),
              std::string::npos);
    EXPECT_EQ(postMissing.calls, 1);
    EXPECT_EQ(postMissing.last.status, 404);
    EXPECT_EQ(putCalls, 2);
    EXPECT_TRUE(putOk);
    EXPECT_FALSE(putMissingOk);

    const auto stored = server_.Last("/store");
    EXPECT_EQ(stored.method, "PUT");
    EXPECT_EQ(stored.contentType, "");
    EXPECT_EQ(stored.body, std::string(bytes.begin(), bytes.end()));
}

TEST_F(WebRequestTest, LoadTextReportsFailuresOnceAndLogsTheErrorText) {
    LogCapture log;
    struct Result {
        int calls = 0;
        bool ok = false;
        std::string text = "unset";
    };
    Result ok, missing;
    auto record = [](Result& r) {
        return [&r](bool success, std::string text) {
            ++r.calls;
            r.ok = success;
            r.text = std::move(text);
        };
    };
    DownloadManager::LoadText(server_.Url("/text"), record(ok));
    DownloadManager::LoadText(server_.Url("/missing"), record(missing));
    ASSERT_TRUE(FramesUntil([&] { return ok.calls && missing.calls; }));
    Settle();
    EXPECT_EQ(ok.calls, 1);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.text, "hello web");
    EXPECT_EQ(missing.calls, 1);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.text, "");
    EXPECT_EQ(log.Count("HTTP/1.1 404 Not Found", LogLevel::Error), 1);
    EXPECT_EQ(DownloadManager::Instance()->gameObject()->name(), "[DownloadManager]");
}

TEST_F(WebRequestTest, LoadTextGivesUpOnASilentServerAfterFiveSeconds) {
    LogCapture log;
    int calls = 0;
    bool success = true;
    std::string text = "unset";
    const auto start = std::chrono::steady_clock::now();
    DownloadManager::LoadText(server_.Url("/hang"), [&](bool ok, std::string t) {
        ++calls;
        success = ok;
        text = std::move(t);
    });
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }, 15));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 4.5);
    EXPECT_LT(waited, 10);
    EXPECT_FALSE(success);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(log.Contains("timed out", LogLevel::Error));
}

TEST_F(WebRequestTest, LoadTextureReportsSuccessOnlyWithAPicture) {
    server_.Route("/p.png", {"200 OK", "image/png", Picture(dir_, false)});
    server_.Route("/html", {"200 OK", "text/html", "<html/>"});
    struct Case {
        const char* path;
        bool ok;
    };
    for (const Case& c : {Case{"/p.png", true}, Case{"/missing", false}, Case{"/html", false}}) {
        int calls = 0;
        bool ok = !c.ok;
        std::shared_ptr<engine::Texture> got;
        DownloadManager::LoadTexture(server_.Url(c.path), [&](bool success, std::shared_ptr<engine::Texture> t) {
            ++calls;
            ok = success;
            got = std::move(t);
        });
        ASSERT_TRUE(FramesUntil([&] { return calls > 0; })) << c.path;
        Settle();
        EXPECT_EQ(calls, 1) << c.path;
        EXPECT_EQ(ok, c.ok) << c.path;
        EXPECT_EQ(got != nullptr, c.ok) << c.path;
    }
}

TEST_F(WebRequestTest, ConvertBase64StringDecodesToText) {
    struct Case {
        const char* in;
        std::string out;
        bool logged;
    };
    const Case cases[] = {
        {"", "", false},
        {"aGVsbG8=", "hello", false},
        {"aGVs\r\nbG8g d29y bGQ=", "hello world", false},
        {"aGk=", "hi", false},
        {"aA==", "h", false},
        {"5L2g5aW9", "你好", false},
        {"/w==", "\xef\xbf\xbd", false},  // a byte that is not UTF-8 becomes U+FFFD
        {"aGVsbG8", "", true},            // unpadded
        {"a===", "", true},
        {"aG=v", "", true},
        {"aGk=aGk=", "", true},
        {"aGV*bG8=", "", true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(DownloadManager::ConvertBase64String(c.in), c.out) << c.in;
        EXPECT_EQ(log.Contains("DownloadManager: text is not Base64"), c.logged) << c.in;
    }
}

}  // namespace
