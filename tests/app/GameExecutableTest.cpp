// The real executable: runs headless, and in a window when a display is there (Xvfb in CI).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int RunGame(const std::string& args, const fs::path& log = "/dev/null") {
    const std::string cmd = std::string(JJ_GAME_EXE) + " " + args + " > " + log.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width, height and whether the picture holds more than one colour.
struct Shot {
    int w = 0, h = 0;
    bool varied = false;
};

Shot Load(const fs::path& file) {
    Shot s;
    SDL_Surface* img = IMG_Load(file.string().c_str());
    if (!img) return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    s.w = rgba->w;
    s.h = rgba->h;
    const auto* px = static_cast<const Uint32*>(rgba->pixels);
    const int stride = rgba->pitch / 4;
    for (int y = 0; y < rgba->h && !s.varied; y += 7)
        for (int x = 0; x < rgba->w; x += 7)
            if (px[y * stride + x] != px[0]) s.varied = true;
    SDL_FreeSurface(rgba);
    return s;
}

class GameExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("jj-exe-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(GameExecutable, RunsHeadlessAndAnswersTheCommandLine) {
    EXPECT_EQ(RunGame("--version"), 0);
    EXPECT_EQ(RunGame("--help"), 0);
    EXPECT_EQ(RunGame("--frames nope"), 2);
    EXPECT_EQ(RunGame("--headless --frames 30 --seed 7 --data-dir " + dir.string(), dir / "out.txt"), 0);
    // Headless draws nothing: not one frame's render queue was built.
    EXPECT_NE(ReadAll(dir / "out.txt").find("Render: 0 frames built, 0 presented"), std::string::npos);
}

TEST_F(GameExecutable, HeadlessScreenshotIsAFullPortraitFrame) {
    const fs::path shot = dir / "headless.png";
    ASSERT_EQ(RunGame("--headless --frames 20 --screenshot " + shot.string() + " --data-dir " + dir.string(),
                      dir / "out.txt"),
              0);
    // Only the frame the picture is taken of.
    EXPECT_NE(ReadAll(dir / "out.txt").find("Render: 1 frames built, 1 presented"), std::string::npos);
    const Shot s = Load(shot);
    EXPECT_EQ(s.w, 1080);
    EXPECT_EQ(s.h, 1920);
    EXPECT_TRUE(s.varied);
}

// A scripted run of levels with a screenshot plays to its end and pictures the last frame.
TEST_F(GameExecutable, AScreenshotOfAScriptedRunIsTakenAtItsEnd) {
    const fs::path shot = dir / "end.png";
    ASSERT_EQ(RunGame("--headless --autoplay --levels 1 --seed 7 --screenshot " + shot.string() + " --data-dir " +
                          dir.string(),
                      dir / "out.txt"),
              0);
    const std::string out = ReadAll(dir / "out.txt");
    EXPECT_NE(out.find("autoplay: passed 1 levels in"), std::string::npos) << out;
    EXPECT_NE(out.find("Render: 1 frames built, 1 presented"), std::string::npos);
    const Shot s = Load(shot);
    EXPECT_EQ(s.w, 1080);
    EXPECT_TRUE(s.varied);
}

TEST_F(GameExecutable, WindowedRunDrawsIntoARealWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs under Xvfb)";
    const fs::path shot = dir / "window.png";
    // The GL driver is unloaded before a sanitizer's leak check, so its allocations cannot be told
    // from ours there; leaks of our own code are checked by the headless runs.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ASSERT_EQ(RunGame("--frames 20 --screenshot " + shot.string() + " --data-dir " + dir.string()), 0);
    const Shot s = Load(shot);
    EXPECT_GT(s.w, 0);
    EXPECT_GT(s.h, s.w);  // portrait
    EXPECT_TRUE(s.varied);
}

// The window opens at the size asked for, comes back at that size (and place) next time from
// the saved data, and starts fullscreen when asked.
TEST_F(GameExecutable, TheWindowKeepsItsSizeAndFullscreenBetweenStarts) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs under Xvfb)";
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::string data = " --data-dir " + dir.string();
    const fs::path first = dir / "first.png", again = dir / "again.png", full = dir / "full.png";
    ASSERT_EQ(RunGame("--window 700x800 --frames 10 --screenshot " + first.string() + data), 0);
    EXPECT_EQ(Load(first).w, 700);
    EXPECT_EQ(Load(first).h, 800);
    ASSERT_EQ(RunGame("--frames 10 --screenshot " + again.string() + data), 0);
    EXPECT_EQ(Load(again).w, 700);
    EXPECT_EQ(Load(again).h, 800);

    // Without a window manager (bare Xvfb) nobody resizes a fullscreen X window, so only the
    // size the game takes for its screen is checked here, not the picture.
    ASSERT_EQ(RunGame("--fullscreen --frames 10 --screenshot " + full.string() + data), 0);
    const Shot f = Load(full);
    EXPECT_GT(f.w, 700);  // the whole (landscape) screen
    EXPECT_GT(f.w, f.h);
    ASSERT_EQ(RunGame("--frames 10 --screenshot " + again.string() + data), 0);
    EXPECT_EQ(Load(again).w, f.w) << "fullscreen is kept";
}

// The sound mixer library is loaded when the device opens, after the first frame, off the
// main thread. A missing or broken library costs one line, and the game plays on silently.
TEST_F(GameExecutable, TheMixerLoadsAfterTheFirstFrameAndWithoutItTheGamePlaysSilently) {
    const fs::path notALibrary = dir / "text", wrongLibrary = dir / "wrong";
    fs::create_directories(notALibrary);
    fs::create_directories(wrongLibrary);
    std::ofstream(notALibrary / "libSDL2_mixer-2.0.so.0") << "not a shared object\n";
    const fs::path zlib = fs::exists("/lib/x86_64-linux-gnu/libz.so.1") ? "/lib/x86_64-linux-gnu/libz.so.1"
                                                                         : "/usr/lib/x86_64-linux-gnu/libz.so.1";
    ASSERT_TRUE(fs::exists(zlib));
    fs::copy_file(zlib, wrongLibrary / "libSDL2_mixer-2.0.so.0");

    struct Case {
        const char* what;
        std::string libraryPath;  // put before the system's libraries
        int frames;
        const char* expected;  // the one audio line
    };
    const Case cases[] = {
        {"one frame only", "", 1, nullptr},
        {"the real library", "", 30, "Audio: mixer output"},
        {"a file that is no library", notALibrary.string(), 30, "cannot load libSDL2_mixer-2.0.so.0"},
        {"a library without the mixer", wrongLibrary.string(), 30, "libSDL2_mixer-2.0.so.0 has no Mix_"},
    };
    // A window (or SDL's offscreen one) loads a GL driver: see WindowedRunDrawsIntoARealWindow.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    for (const Case& c : cases) {
        const fs::path log = dir / "audio.txt";
        const std::string env = "env SDL_AUDIODRIVER=dummy" +
                                (c.libraryPath.empty() ? "" : " LD_LIBRARY_PATH=" + c.libraryPath) + " ";
        const std::string cmd = env + JJ_GAME_EXE + " --frames " + std::to_string(c.frames) + " --data-dir " +
                                dir.string() + " > " + log.string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
        const std::string out = ReadAll(log);
        std::vector<std::string> audioLines;
        for (std::size_t at = 0; (at = out.find("Audio: ", at)) != std::string::npos; ++at) {
            audioLines.push_back(out.substr(at, out.find('\n', at) - at));
        }
        if (!c.expected) {
            EXPECT_TRUE(audioLines.empty()) << c.what << ":\n" << out;
            continue;
        }
        ASSERT_EQ(audioLines.size(), 1u) << c.what << ":\n" << out;
        EXPECT_NE(audioLines[0].find(c.expected), std::string::npos) << c.what << ": " << audioLines[0];
        if (c.libraryPath.empty()) continue;
        EXPECT_NE(audioLines[0].find("playing silently"), std::string::npos) << c.what << ": " << audioLines[0];
    }
}

}  // namespace
