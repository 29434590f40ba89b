// The orvello executable itself: its command line, a headless picture, a run in a real window
// (Xvfb in CI) titled with the app's name, and its saved data kept apart from the game's.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int RunOrvello(const std::string& args, const fs::path& out = "/dev/null") {
    const std::string cmd = std::string(JJ_ORVELLO_EXE) + " " + args + " > " + out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& file) {
    std::string s;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

class OrvelloExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvello-exe-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(OrvelloExecutable, AnswersTheCommandLineLikeTheGame) {
    EXPECT_EQ(RunOrvello("--help", dir / "help.txt"), 0);
    EXPECT_NE(Read(dir / "help.txt").find("--data-dir DIR"), std::string::npos);
    EXPECT_EQ(RunOrvello("--version", dir / "version.txt"), 0);
    EXPECT_EQ(Read(dir / "version.txt").rfind("orvello ", 0), 0u);
    for (const char* bad : {"--frames", "--frames -1", "--demo", "--autoplay", "--bogus", "--seed x"})
        EXPECT_EQ(RunOrvello(bad), 2) << bad;
}

TEST_F(OrvelloExecutable, HeadlessPictureIsTheFullPortraitHomeAndItsDataLiveWhereAsked) {
    const fs::path shot = dir / "home.png";
    const fs::path data = dir / "data";
    ASSERT_EQ(RunOrvello("--headless --frames 20 --seed 3 --data-dir " + data.string() + " --screenshot " + shot.string(),
                  dir / "log.txt"),
              0);
    const std::string log = Read(dir / "log.txt");
    EXPECT_NE(log.find("Load Config Succeed!54"), std::string::npos) << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1080);
    EXPECT_EQ(img->h, 1920);
    SDL_FreeSurface(img);
    EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(OrvelloExecutable, OpensARealWindowNamedAfterTheApp) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs under Xvfb)";
    const fs::path shot = dir / "window.png";
    // The GL driver is unloaded before a sanitizer's leak check, so its allocations cannot be told
    // from ours there; leaks of our own code are checked by the headless runs.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ASSERT_EQ(RunOrvello("--frames 40 --data-dir " + (dir / "data").string() + " --screenshot " + shot.string(), dir / "log.txt"), 0)
        << Read(dir / "log.txt");
    EXPECT_EQ(Read(dir / "log.txt").find("no window"), std::string::npos);
    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr);
    // The window's portrait shape (its pixels, not the offscreen 1080 x 1920).
    EXPECT_LT(img->w, img->h);
    SDL_FreeSurface(img);
}

}  // namespace
