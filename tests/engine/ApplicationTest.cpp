/*
 * Checks Application's static calls: which addresses reach the URL launcher, when quitting
 * handlers run, how window and app events become focus and pause reports, and whether the screen
 * saver follows its setting. Application's state is shared by the whole process, so the fixture
 * resets it around each of its tests and installs a launcher that records addresses instead of
 * opening them. SDL events are built by hand and passed straight to HandleEvent, so no event loop
 * runs. Only the screen saver test starts SDL's video system, with the dummy driver.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

using engine::Application;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        // Reports success for whatever it is given, so a false from OpenURL means the address was
        // turned down before it got here. It captures this fixture and must not be called after
        // the fixture is gone.
        Application::SetUrlLauncher([this](const std::string& url) {
            launched_.push_back(url);
            return true;
        });
    }
    void TearDown() override { Application::Reset(); }
    std::vector<std::string> launched_;
};

TEST_F(ApplicationTest, OnlyWebAddressesAreOpened) {
    // The scheme may be in capitals, and a user, a port and characters outside ASCII are allowed.
    const char* accepted[] = {
        "https://example.com/agreement.html",
        "http://example.com",
        "HTTPS://Example.com/a?b=c&d=%20e#top",
        "https://user@example.com:8443/p",
        "https://例子.测试/隐私",
    };
    for (const char* url : accepted) {
        EXPECT_TRUE(Application::OpenURL(url)) << url;
    }
    // The launcher must get each address exactly as it was passed in, capitals included, and in
    // the same order.
    EXPECT_EQ(launched_, std::vector<std::string>(std::begin(accepted), std::end(accepted)));

    launched_.clear();
    // Held as std::string because one address contains a null character, which would end a C
    // string early. Its length is given by hand: 20 characters up to the slash, the null and the x
    // make 22.
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript:alert(document.cookie)",
        "data:text/html,<script>alert(1)</script>",
        "about:blank",
        "ftp://example.com/x",
        "https:example.com",
        "https://",
        "https:///path",
        "https://user@/x",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\nSet-Cookie",
        std::string("https://example.com/\0x", 22),
        "-https://example.com",
        "example.com",
        "",
    };
    for (const std::string& url : refused) {
        // A new capture for each address, so a warning about an earlier one cannot satisfy the
        // check.
        engine::LogCapture capture;
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_TRUE(capture.Contains("refused to open address", engine::LogLevel::Warning)) << url;
        EXPECT_FALSE(capture.Contains("\n")) << "unprintable characters reach the log";
    }
    EXPECT_TRUE(launched_.empty());
}

// The game's own documents: a file: address is opened only for a regular file inside the
// documents folder, whatever the address does to look like one.
TEST_F(ApplicationTest, FileAddressesOpenOnlyTheApplicationsOwnDocuments) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("jj-docs-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path docs = base / "docs";
    fs::create_directories(docs / "sub");
    // Its path begins with the same characters as the documents folder, so comparing plain string
    // prefixes would wrongly count it as inside.
    fs::create_directories(base / "docs-other");
    for (const fs::path& f : {docs / "a.html", docs / "sub" / "b.html", docs / "my page.html", base / "outside.html",
                              base / "docs-other" / "a.html"})
        std::ofstream(f) << "<p>page</p>";
    // The link lies inside the folder but its target does not, so the decision has to be made on
    // the resolved path.
    fs::create_symlink(base / "outside.html", docs / "link.html");
    const std::string root = "file://" + fs::canonical(docs).generic_string();

    EXPECT_FALSE(Application::OpenURL(Application::FileUrl(docs / "a.html"))) << "no documents folder set yet";
    Application::SetDocumentsFolder(docs);
    // An address may name localhost or no host, and may contain \"..\" as long as the resolved
    // path stays inside: sub/../a.html is a.html.
    const std::string accepted[] = {
        Application::FileUrl(fs::canonical(docs / "a.html")),
        Application::FileUrl(fs::canonical(docs / "sub" / "b.html")),
        Application::FileUrl(fs::canonical(docs / "my page.html")),
        "file://localhost" + fs::canonical(docs / "a.html").generic_string(),
        root + "/sub/../a.html",
    };
    for (const std::string& url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
    EXPECT_EQ(launched_.size(), std::size(accepted));
    // FileUrl writes the space as %20, and OpenURL has to decode it again to find the file on
    // disk.
    EXPECT_NE(accepted[2].find("my%20page.html"), std::string::npos);

    launched_.clear();
    // The outside page and the one in docs-other exist, so they are refused for where they are,
    // not for being absent. %2e%2e decodes to \"..\" and %00 to a null character, so the raw text
    // alone does not show what an address means.
    const std::string refused[] = {
        root + "/../outside.html",
        root + "/%2e%2e/outside.html",
        root + "/link.html",  // a link out of the folder
        root + "/sub",        // a folder
        root,
        root + "/missing.html",
        root + "-other/a.html",
        root + "/a.html?x=1",
        root + "/a.html#top",
        root + "/a.html%00.txt",
        "file://example.com" + fs::canonical(docs / "a.html").generic_string(),
        "file:" + fs::canonical(docs / "a.html").generic_string(),
        "file:///etc/passwd",
    };
    for (const std::string& url : refused) {
        engine::LogCapture capture;
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_TRUE(capture.Contains("refused to open address", engine::LogLevel::Warning)) << url;
    }
    EXPECT_TRUE(launched_.empty());
    fs::remove_all(base);
}

TEST_F(ApplicationTest, QuitRunsQuittingHandlersOnceInOrder) {
    std::vector<int> order;
    Application::AddQuittingHandler([&] { order.push_back(1); });
    // The returned id is what removes a handler later; taking out the middle one shows that the
    // others keep their order.
    const int removed = Application::AddQuittingHandler([&] { order.push_back(2); });
    Application::AddQuittingHandler([&] { order.push_back(3); });
    Application::RemoveQuittingHandler(removed);

    EXPECT_FALSE(Application::IsQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Application::HandleEvent(quit);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_TRUE(order.empty());  // handlers run when the loop ends, not at the request
    Application::NotifyQuitting();
    // The second call must find nothing left to run, or the list would read 1, 3, 1, 3.
    Application::NotifyQuitting();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(ApplicationTest, WindowEventsReportFocusAndPauseChangesOnce) {
    std::vector<std::string> heard;
    Application::AddFocusListener([&](bool f) { heard.push_back(f ? "focus" : "blur"); });
    Application::AddPauseListener([&](bool p) { heard.push_back(p ? "pause" : "resume"); });

    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Application::HandleEvent(e);
    };
    auto app = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        Application::HandleEvent(e);
    };
    // The application counts as paused while it is unfocused, minimised or in the background, and
    // listeners hear only changes of the combined result. The eight events below therefore give
    // six reports.
    window(SDL_WINDOWEVENT_FOCUS_LOST);   // blur, pause
    window(SDL_WINDOWEVENT_MINIMIZED);    // still paused: nothing
    window(SDL_WINDOWEVENT_FOCUS_GAINED); // focus; minimised keeps it paused
    window(SDL_WINDOWEVENT_RESTORED);     // resume
    window(SDL_WINDOWEVENT_FOCUS_GAINED); // no change
    // Going to the background changes the pause state but not the focus, so no blur is heard.
    app(SDL_APP_WILLENTERBACKGROUND);     // pause
    app(SDL_APP_DIDENTERBACKGROUND);      // no change
    app(SDL_APP_DIDENTERFOREGROUND);      // resume
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "focus", "resume", "pause", "resume"}));
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_TRUE(Application::IsFocused());
}

TEST_F(ApplicationTest, KeepScreenAwakeReachesTheVideoSystem) {
    // SDL reads this variable when the video system starts, so it must be set before that. The
    // dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Chosen before the video system starts (SDL would otherwise block the screen saver itself).
    Application::SetKeepScreenAwake(false);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // With video already running, the change must reach SDL at once. SDL's flag is the reverse of
    // ours: awake means the screen saver is off.
    Application::SetKeepScreenAwake(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    EXPECT_TRUE(Application::KeepScreenAwake());
    // Stops video with the setting still on, so the next start meets a choice made beforehand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // And one chosen earlier holds when the video system starts.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Application::SetKeepScreenAwake(false);
}

TEST(ApplicationInfo, VersionAndPlatform) {
    // regex_match has to cover the whole string: 1.2.3 passes, while 1.2 or 1.2.3-beta would not.
    EXPECT_TRUE(std::regex_match(Application::Version(), std::regex(R"(\d+\.\d+\.\d+)"))) << Application::Version();
    EXPECT_FALSE(Application::IsMobilePlatform());
    // Holds only for a Linux build; the test has to change before it can run on another platform.
    EXPECT_EQ(Application::PlatformName(), "Linux");
    EXPECT_FALSE(Application::DeviceModel().empty());
}

}  // namespace
