// A scripted run measures the game only with its data and built art beside it (drawn or not, the
// game loads its atlases): without either it plays nothing and says which is missing; with one
// atlas gone it plays and counts the error lines, so a benchmark can tell its figures measured
// placeholders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/autoplay/ScriptedPlay.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

class ScriptedPlayAssetsTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        art_ = engine::Resources::GeneratedRoot();
        ASSERT_TRUE(fs::is_directory(art_ / "atlas")) << art_;
        dir_ = fs::temp_directory_path() / ("jj-scripted-assets-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        ::unsetenv("JUICEJAR_GEN_ASSETS");
        engine::Resources::SetAssetRoot({});
        engine::SpriteAtlas::ClearCache();  // the placeholders of the atlas taken away
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }
    static content::ScriptedPlayResult Play(int frames) {
        content::ScriptedPlaySettings s;
        s.drawn = true;
        s.frames = frames;
        return content::PlayScripted(s);
    }
    fs::path art_, dir_;
};

TEST_F(ScriptedPlayAssetsTest, WithoutDataOrBuiltArtNothingIsPlayed) {
    struct Case {
        const char* name;
        bool data;
        const char* artFolder;  // set as JUICEJAR_GEN_ASSETS, below the test's folder
        const char* says;
    };
    const Case cases[] = {
        {"no data", false, nullptr, "no game data in "},
        {"art folder without atlases", true, "empty", "no built art in "},
        {"art folder that is not there", true, "gone", "no built art in "},
    };
    fs::create_directories(dir_ / "empty");
    for (const Case& c : cases) {
        engine::Resources::SetAssetRoot(c.data ? fs::path() : dir_);
        if (c.artFolder) ::setenv("JUICEJAR_GEN_ASSETS", (dir_ / c.artFolder).c_str(), 1);
        EXPECT_NE(content::MissingGameAssets().find(c.says), std::string::npos) << c.name;
        engine::LogCapture log;
        const auto r = Play(60);
        EXPECT_EQ(r.error.find(c.says), 0u) << c.name << ": " << r.error;
        EXPECT_TRUE(log.Contains("ScriptedPlay: " + r.error + "; not played", engine::LogLevel::Error)) << c.name;
        EXPECT_EQ(r.taps, 0) << c.name;
        EXPECT_EQ(r.fingerprint, "") << c.name;
        ::unsetenv("JUICEJAR_GEN_ASSETS");
    }
    engine::Resources::SetAssetRoot({});
    EXPECT_EQ(content::MissingGameAssets(), "");
}

// A stale art folder: every built asset but the fruits' atlas.
TEST_F(ScriptedPlayAssetsTest, AMissingAtlasPlaysButCountsItsErrorLines) {
    const fs::path stale = dir_ / "assets-gen";
    fs::create_directories(stale / "atlas");
    for (const auto& entry : fs::directory_iterator(art_)) {
        if (entry.path().filename() != "atlas") fs::create_symlink(entry.path(), stale / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(art_ / "atlas")) {
        if (entry.path().stem().stem() != "Fruits") fs::create_symlink(entry.path(), stale / "atlas" / entry.path().filename());
    }
    ::setenv("JUICEJAR_GEN_ASSETS", stale.c_str(), 1);
    engine::SpriteAtlas::ClearCache();
    const auto r = Play(30);
    EXPECT_EQ(r.error, "");
    EXPECT_NE(r.fingerprint, "");
    EXPECT_GE(r.errorLines, 1);
}

}  // namespace
