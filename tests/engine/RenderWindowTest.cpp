/*
 * Opens a window through RenderSystem and checks three things: a frame can be drawn and read back,
 * SDL events reach listeners and the window's own state, and an empty title falls back to the
 * current product's name. Events are pushed onto SDL's queue first and take effect in the Frames
 * call that follows, so each check comes after a frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Product.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The window path on SDL's dummy video driver: a real window and renderer with no display.
class WindowTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL reads this variable when its video subsystem starts, so it must be set before
        // OpenWindow. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
};

TEST_F(WindowTest, OpensDrawsAndHandsOnEvents) {
    auto& rs = RenderSystem::Get();
    ASSERT_TRUE(rs.OpenWindow({"test", 270, 480, true, false, true, false}));
    ASSERT_TRUE(rs.window());
    EXPECT_EQ(Screen::width(), 270);
    EXPECT_EQ(Screen::height(), 480);
    auto* cam = GameObject::Create("cam");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = Color::Green();
    Frames(1);
    SDL_Surface* s = rs.ReadPixels();
    ASSERT_TRUE(s);
    SDL_FreeSurface(s);

    int seen = 0;
    // The comparison adds 1 for a user event and 0 for other types, so events SDL sends by itself
    // leave the count alone.
    const int id = rs.window()->AddEventListener([&](const SDL_Event& e) { seen += e.type == SDL_USEREVENT; });
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    Frames(1);
    EXPECT_EQ(seen, 1);
    rs.window()->RemoveEventListener(id);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    Frames(1);
    EXPECT_TRUE(rs.window()->fullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frames(1);
    EXPECT_TRUE(rs.window()->quitRequested());
    EXPECT_EQ(seen, 1);  // removed listeners hear nothing more
}

// The engine names no product: a window opened without a title takes the one the application set.
TEST_F(WindowTest, AnUntitledWindowTakesTheProductName) {
    // The product outlives the test's window, so the former one is saved here and put back at the
    // end for later tests.
    const Product before = CurrentProduct();
    SetProduct({.name = "Juice Jar", .dataFolder = "juicejar", .userAgent = "JuiceJar"});
    auto& rs = RenderSystem::Get();
    ASSERT_TRUE(rs.OpenWindow({"", 270, 480, true, false, true, false}));
    EXPECT_STREQ(SDL_GetWindowTitle(rs.window()->sdl()), "Juice Jar");
    SetProduct(before);
}

}  // namespace
