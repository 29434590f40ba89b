// Fullscreen on a display without a window manager (the tests' Xvfb has none): the X window itself
// must cover the screen, or the game lays its picture out for a size the window does not have.
// Built where the build found Xlib (JJ_TEST_X11).
#if defined(JJ_TEST_X11)
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/Window.h"
#include "support/EngineFixture.h"

// Last: Xlib's macros (None, Bool, ...) would rename names in the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// What the X server says of the window (not what SDL believes).
SDL_Rect RealGeometry(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* d = info.info.x11.display;
    XSync(d, False);
    XWindowAttributes a{};
    XGetWindowAttributes(d, info.info.x11.window, &a);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, info.info.x11.window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

void Settle(engine::Window& w) {
    for (int i = 0; i < 10; ++i) {
        w.PumpEvents();
        SDL_Delay(10);
    }
}

class WindowFullscreenTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
#if defined(__SANITIZE_ADDRESS__)
        // The GL library SDL loads for the window keeps allocations the leak check cannot
        // attribute; ours are checked by the headless suites.
        __lsan_disable();
#endif
    }
    void TearDown() override {
#if defined(__SANITIZE_ADDRESS__)
        if (std::getenv("DISPLAY")) __lsan_enable();
#endif
        unsetenv("SDL_VIDEODRIVER");
        EngineTest::TearDown();
    }
};

TEST_F(WindowFullscreenTest, WithoutAWindowManagerTheWindowCoversTheScreenAndComesBack) {
    engine::WindowOptions o;
    o.width = 300;
    o.height = 400;
    o.x = 40;
    o.y = 50;
    std::unique_ptr<engine::Window> w = engine::Window::Open(o);
    if (!w) GTEST_SKIP() << "no window could be opened";
    Settle(*w);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const SDL_Rect before = RealGeometry(w->sdl());
    ASSERT_EQ(before.w, 300);

    w->ToggleFullscreen();
    Settle(*w);
    EXPECT_TRUE(w->fullscreen());
    const SDL_Rect full = RealGeometry(w->sdl());
    EXPECT_EQ(full.x, screen.x);
    EXPECT_EQ(full.y, screen.y);
    EXPECT_EQ(full.w, screen.w);
    EXPECT_EQ(full.h, screen.h);
    // What the game lays out for is what the window is.
    EXPECT_EQ(w->width(), full.w);
    EXPECT_EQ(w->height(), full.h);

    w->ToggleFullscreen();
    Settle(*w);
    EXPECT_FALSE(w->fullscreen());
    const SDL_Rect back = RealGeometry(w->sdl());
    EXPECT_EQ(back.w, 300);
    EXPECT_EQ(back.h, 400);
    EXPECT_EQ(back.x, before.x);
    EXPECT_EQ(back.y, before.y);
    EXPECT_EQ(w->width(), 300);
}

TEST_F(WindowFullscreenTest, AWindowOpenedFullscreenCoversTheScreen) {
    engine::WindowOptions o;
    o.width = 300;
    o.height = 400;
    o.fullscreen = true;
    std::unique_ptr<engine::Window> w = engine::Window::Open(o);
    if (!w) GTEST_SKIP() << "no window could be opened";
    Settle(*w);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    EXPECT_TRUE(w->fullscreen());
    const SDL_Rect full = RealGeometry(w->sdl());
    EXPECT_EQ(full.w, screen.w);
    EXPECT_EQ(full.h, screen.h);
    EXPECT_EQ(w->width(), full.w);
    // Leaving it goes to the size it was asked to open with.
    w->SetFullscreen(false);
    Settle(*w);
    EXPECT_EQ(RealGeometry(w->sdl()).w, 300);
}

}  // namespace
#endif
