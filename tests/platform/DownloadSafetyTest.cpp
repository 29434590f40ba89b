// Downloads to a file: the size cap of bodies in memory (after decompression too), no link planted
// after the path check can redirect the write, and the folder follows the saved data's folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "platform/C_WebRequest.h"
#include "support/EngineFixture.h"
#include "support/TestHttpServer.h"

namespace fs = std::filesystem;
using engine::Http;
using engine::HttpOptions;
using engine::HttpResponse;
using engine::HttpResult;

namespace {

// 4 MiB of zeros, gzip-compressed to a few kilobytes.
std::string ZerosGz() {
    // Binary mode keeps the compressed bytes unchanged. A missing fixture gives an empty string,
    // which the size check in the test catches.
    std::ifstream in(fs::path(JJ_SOURCE_DIR) / "tests/platform/fixtures/zeros-4MiB.gz", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own temporary folder with two siblings: "downloads", where files may go, and
// "outside", which a confined download must not reach.
class DownloadSafety : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/jj_dl_XXXXXX";
        // mkdtemp fills in the XXXXXX within the array itself, so the template must be writable
        // and is read only after the call.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "downloads");
        fs::create_directories(dir_ / "outside");
    }
    void TearDown() override {
        // Downloads are shut down before the folder they write to is deleted.
        Http::Shutdown();
        EngineTest::TearDown();
        fs::remove_all(dir_);
    }
    // Makes the asynchronous download blocking by pumping until the callback has stored the
    // response. An empty `confineTo` is the default for the tests that do not check confinement.
    HttpResponse Fetch(const std::string& path, const fs::path& file, std::size_t cap, const fs::path& confineTo = {}) {
        HttpOptions options;
        options.maxBodyBytes = cap;
        options.confineTo = confineTo;
        HttpResponse out;
        bool done = false;
        Http::Download(server_.Url(path), file, [&](const HttpResponse& r) { out = r, done = true; }, options);
        // A download that never completes fails the test after ten seconds instead of hanging it;
        // the steady clock is not moved by changes to the system time.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < limit) {
            Http::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done) << path;
        return out;
    }
    jjtest::TestHttpServer server_;
    fs::path dir_;
};

TEST_F(DownloadSafety, AFileObeysTheBodyCapAlsoAfterDecompression) {
    const std::string zeros(4u << 20, '\0');
    const std::string gz = ZerosGz();
    ASSERT_GT(gz.size(), 100u);
    // The compressed body is far below the 1 MiB cap used below, so a refusal there can only come
    // from the decompressed size.
    ASSERT_LT(gz.size(), 64u << 10);
    server_.Route("/gz", {"200 OK", "application/octet-stream", gz, "Content-Encoding: gzip\r\n"});
    struct Case {
        const char* path;
        std::size_t cap;
        bool ok;
    };
    const fs::path file = dir_ / "downloads" / "f.bin";
    // The cap is inclusive: 4096 bytes pass with a cap of 4096, and 5000 do not. The compressed
    // body unpacks to 4 MiB, so it fails with 1 MiB and passes with 8 MiB.
    for (const Case c : {Case{"/bytes/5000", 4096, false}, Case{"/bytes/4096", 4096, true},
                         Case{"/gz", 1u << 20, false}, Case{"/gz", 8u << 20, true}}) {
        SCOPED_TRACE(testing::Message() << c.path << " with a cap of " << c.cap);
        // Removes the previous case's file, so the existence check speaks for this download alone.
        fs::remove(file);
        const HttpResponse r = Fetch(c.path, file, c.cap);
        EXPECT_EQ(r.Ok(), c.ok) << r.error;
        EXPECT_EQ(fs::exists(file), c.ok);
        // The part file must be gone either way, whether the download succeeded or was refused.
        EXPECT_FALSE(fs::exists(dir_ / "downloads" / "f.bin.part"));
        if (!c.ok) {
            EXPECT_EQ(r.result, HttpResult::DataProcessingError);
            EXPECT_NE(r.error.find("body larger than"), std::string::npos) << r.error;
        }
    }
    // The last case succeeded, so its file is still there and must hold the unpacked 4 << 20 =
    // 4194304 bytes, not the compressed ones.
    EXPECT_EQ(fs::file_size(file), zeros.size());
}

TEST_F(DownloadSafety, ALinkPlantedAfterTheCheckCannotRedirectTheFile) {
    const fs::path root = dir_ / "downloads";
    const fs::path victim = dir_ / "outside" / "victim";
    std::ofstream(victim) << "keep me";
    // A link where the part file goes, and one in place of a folder on the way.
    fs::create_symlink(victim, root / "a.bin.part");
    fs::create_symlink(dir_ / "outside", root / "sub");
    for (const fs::path& file : {root / "a.bin", root / "sub" / "b.bin"}) {
        SCOPED_TRACE(file.string());
        // The 100 bytes are far below the cap, so the error has to come from the links and not
        // from the size.
        const HttpResponse r = Fetch("/bytes/100", file, 1u << 20, root);
        EXPECT_EQ(r.result, HttpResult::DataProcessingError) << r.error;
    }
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep me");
    EXPECT_FALSE(fs::exists(dir_ / "outside" / "b.bin"));
    // Neither the finished file nor its part file may appear behind the linked folder.
    EXPECT_FALSE(fs::exists(dir_ / "outside" / "b.bin.part"));
    // A link at the final name is replaced, not followed.
    fs::remove(root / "a.bin.part");
    fs::create_symlink(victim, root / "a.bin");
    EXPECT_TRUE(Fetch("/bytes/100", root / "a.bin", 1u << 20, root).Ok());
    EXPECT_FALSE(fs::is_symlink(root / "a.bin"));
    EXPECT_EQ(fs::file_size(root / "a.bin"), 100u);
    // The victim is read again, because this time the download succeeded under a name that linked
    // to it.
    std::ifstream again(victim);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), "keep me");
}

TEST_F(DownloadSafety, TheDownloadFolderFollowsTheDataFolder) {
    // An empty path clears any folder set explicitly, so the result has to be derived from the
    // saved data's folder.
    C_WebRequest::SetDownloadFolder({});
    ASSERT_TRUE(engine::Prefs::Open(dir_ / "data"));
    EXPECT_EQ(C_WebRequest::DownloadFolder(), dir_ / "data" / "downloads");
    engine::Prefs::Close();
}

}  // namespace
