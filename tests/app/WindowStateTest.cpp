// The window's kept state: its JSON in the saved data, damaged text, and how the command line
// and the kept state make the window's options.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/juicejar/WindowState.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace {

using app::WindowState;

TEST(WindowState, KeptStateRoundTripsAndDamagedTextFallsBack) {
    WindowState s;
    s.width = 1280;
    s.height = 720;
    s.x = 40;
    s.y = -10;
    s.fullscreen = true;
    const auto back = app::WindowStateFromJson(app::WindowStateToJson(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 1280);
    EXPECT_EQ(back->height, 720);
    EXPECT_EQ(back->x, 40);
    EXPECT_EQ(back->y, -10);
    EXPECT_TRUE(back->fullscreen);

    // Out-of-range sizes come back into the window's limits; a half position is no position.
    const auto odd = app::WindowStateFromJson(R"({"width":5,"height":999999,"x":3})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->width, 180);
    EXPECT_EQ(odd->height, 16384);
    EXPECT_FALSE(odd->x.has_value());
    EXPECT_FALSE(odd->fullscreen);

    for (const char* bad : {"", "{", "[]", R"({"width":"wide","height":3})", R"({"height":900})", "null"}) {
        engine::LogCapture log;
        EXPECT_FALSE(app::WindowStateFromJson(bad).has_value()) << bad;
        EXPECT_TRUE(log.Contains("window state is unreadable")) << bad;
    }
}

TEST(WindowState, SavedDataKeepsItAndTheCommandLineWins) {
    const auto dir = std::filesystem::temp_directory_path() / ("jj-winstate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(engine::Prefs::Open(dir));
    EXPECT_EQ(app::LoadWindowState().width, 540);  // nothing kept yet: the default
    WindowState kept;
    kept.width = 700;
    kept.height = 800;
    kept.x = 10;
    kept.y = 20;
    app::SaveWindowState(kept);
    engine::Prefs::Close();
    ASSERT_TRUE(engine::Prefs::Open(dir));
    const WindowState loaded = app::LoadWindowState();
    EXPECT_EQ(loaded.width, 700);
    EXPECT_EQ(loaded.y, 20);
    engine::Prefs::SetString(app::kWindowStateKey, "{broken");
    EXPECT_EQ(app::LoadWindowState().width, 540);
    engine::Prefs::Close();
    std::filesystem::remove_all(dir);

    const struct {
        std::optional<std::pair<int, int>> size;
        bool fullscreen;
        int w, h;
        bool placed, full;
    } cases[] = {
        {std::nullopt, false, 700, 800, true, false},  // as kept
        {std::make_pair(1280, 720), false, 1280, 720, false, false},
        {std::nullopt, true, 700, 800, true, true},
        {std::make_pair(400, 1000), true, 400, 1000, false, true},
    };
    for (const auto& c : cases) {
        const engine::WindowOptions o = app::WindowOptionsFor(loaded, c.size, c.fullscreen);
        EXPECT_EQ(o.width, c.w);
        EXPECT_EQ(o.height, c.h);
        EXPECT_EQ(o.x.has_value(), c.placed);
        EXPECT_EQ(o.fullscreen, c.full);
    }
    // A kept fullscreen start stays fullscreen unless a size is asked for.
    WindowState full = loaded;
    full.fullscreen = true;
    EXPECT_TRUE(app::WindowOptionsFor(full, std::nullopt, false).fullscreen);
    EXPECT_FALSE(app::WindowOptionsFor(full, std::make_pair(600, 960), false).fullscreen);
}

}  // namespace
