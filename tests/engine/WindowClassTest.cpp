// Real X11 windows on the test's display: the class the desktop finds a window's launcher entry
// (and so its icon) by, and the GL framebuffer the window asks for. Built where the build found
// Xlib (JJ_TEST_X11).
#if defined(JJ_TEST_X11)
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Product.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"

// Last: Xlib's macros (None, Bool, ...) would rename names in the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace engine;

// The X11 class of a real window on the test's display (Xvfb), both halves of WM_CLASS.
std::pair<std::string, std::string> ClassOfWindowFor(const Product& product) {
    const Product before = CurrentProduct();
    SetProduct(product);
    std::pair<std::string, std::string> found;
    WindowOptions o;
    o.width = 180;
    o.height = 320;
    if (std::unique_ptr<engine::Window> w = engine::Window::Open(o)) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(w->sdl(), &info) && info.subsystem == SDL_SYSWM_X11) {
            XClassHint hint{};
            if (XGetClassHint(info.info.x11.display, info.info.x11.window, &hint)) {
                found = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
        }
    }
    SetProduct(before);
    return found;
}

class WindowClassTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("SDL_VIDEO_X11_WMCLASS");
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
        unsetenv("SDL_VIDEO_X11_WMCLASS");
        unsetenv("SDL_VIDEODRIVER");
        EngineTest::TearDown();
    }
};

TEST_F(WindowClassTest, AWindowIsClassedAsTheLauncherEntryAndTheUsersOwnClassWins) {
    const auto ours = ClassOfWindowFor({.name = "Juice Jar", .desktopId = "org.juicejar.JuiceJar"});
    if (ours.second.empty()) GTEST_SKIP() << "no X11 window could be opened";
    EXPECT_EQ(ours.first, "org.juicejar.JuiceJar");
    EXPECT_EQ(ours.second, "org.juicejar.JuiceJar");

    setenv("SDL_VIDEO_X11_WMCLASS", "my-own-class", 1);
    EXPECT_EQ(ClassOfWindowFor({.name = "Juice Jar", .desktopId = "org.juicejar.JuiceJar"}).second, "my-own-class");
}

// The 2D renderer never tests depth or stencil, so the GL window holds neither buffer (with
// llvmpipe each is one more window-sized block of memory), and it still draws.
TEST_F(WindowClassTest, AGlWindowHasNoDepthOrStencilBufferAndDraws) {
    WindowOptions o;
    o.width = 180;
    o.height = 320;
    const std::unique_ptr<engine::Window> w = engine::Window::Open(o);
    if (!w || !(SDL_GetWindowFlags(w->sdl()) & SDL_WINDOW_OPENGL)) GTEST_SKIP() << "no GL window on this display";
    const auto backend = SdlBackend::ForWindow(w->sdl(), false);
    ASSERT_TRUE(backend);
    SDL_Renderer* r = SDL_GetRenderer(w->sdl());
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(r, &info), 0);
    if (std::string(info.name) != "opengl") GTEST_SKIP() << "renderer " << info.name << ", not GL";
    // The bits of the window's own framebuffer, read from the renderer's (compatibility) context.
    using GetIntegerv = void (*)(unsigned, int*);
    const auto get = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    ASSERT_TRUE(get);
    int depth = -1, stencil = -1;
    get(0x0D56 /* GL_DEPTH_BITS */, &depth);
    get(0x0D57 /* GL_STENCIL_BITS */, &stencil);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(stencil, 0);

    SDL_SetRenderDrawColor(r, 30, 200, 60, 255);
    SDL_RenderClear(r);
    Uint32 pixel = 0;
    const SDL_Rect one{90, 160, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
    EXPECT_EQ(pixel, 0xff1ec83cu);
}

// The same real windows, seen for their place and size on the screen.
class WindowFullscreenTest : public WindowClassTest {};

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

#endif  // JJ_TEST_X11
