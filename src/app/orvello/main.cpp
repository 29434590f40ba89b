// Orvello: the companion catalogue and quiz app. It shares the game's command line conventions
// and engine, but opens only its own scene.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/juicejar/CommandLine.h"
#include "data/URLConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryPolicy.h"
#include "engine/core/Product.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "content/companion/CompanionScene.h"
#include "services/MyRandom.h"

namespace {

// Stands in for app::Usage, as the shared parser also accepts options that this app refuses.
std::string Usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless        no window and no audio device\n"
           "  --frames N        run N frames, then exit\n"
           "  --seed N          seed the random generator (reproducible quiz answers)\n"
           "  --data-dir DIR    folder for saved data (default: $XDG_DATA_HOME/orvello)\n"
           "  --screenshot FILE write frame N (of --frames N, else 60) as a PNG, then exit\n"
           "  --version         print the version and exit\n"
           "  --help            print this text and exit\n";
}

}  // namespace

// Settles the command line first, then sets up saved data, engine, screen and scene, runs the
// frames and takes everything down again. The exit code is 2 for a bad command line, 1 for a
// screenshot that was not written and 0 otherwise.
int main(int argc, char** argv) {
    engine::ApplyMemoryPolicy();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    // The game's own options mean nothing here.
    if (parsed.error.empty() && (parsed.options.demo || parsed.options.autoplay)) {
        // Stored as a parse error, so the check below prints it with the usage text and returns 2.
        // With both options given, only --demo is named.
        parsed.error = parsed.options.demo ? "unknown option '--demo'" : "unknown option '--autoplay'";
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "orvello: %s\n%s", parsed.error.c_str(), Usage(argv[0]).c_str());
        return 2;
    }
    const app::Options& opt = parsed.options;
    // Help and version are answered before saved data or a window is opened, so neither leaves a
    // trace.
    if (opt.help) {
        std::fputs(Usage(argv[0]).c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("orvello %s\n", JJ_VERSION);
        return 0;
    }

    // Its own data folder: the app keeps its saved data apart from the game's.
    engine::SetProduct({.name = URLConfig::gameName, .dataFolder = "orvello", .userAgent = "Orvello",
                        .desktopId = "org.juicejar.Orvello"});
    engine::Log::Info(URLConfig::gameName + " " JJ_VERSION);
    // Seeded before the scene is loaded, so that numbers drawn while it is built repeat as well.
    if (opt.seed) VellUtils::MyRandom::SetSeed(*opt.seed);
    if (!opt.dataDir.empty() && !engine::Prefs::Open(opt.dataDir)) {
        engine::Log::Warning("orvello: saved data cannot be kept in " + opt.dataDir + "; this run keeps it in memory");
    }
    URLConfig::Load();

    engine::Engine& eng = engine::Engine::Get();
    // Made before the first frame so no system joins in the middle of one. The app plays no sound.
    eng.System<engine::PlatformSystem>();
    eng.System<engine::InputSystem>();

    auto& render = engine::RenderSystem::Get();
    // Headless never tries to open a window, and a window that fails to open continues on the same
    // windowless path.
    const bool windowed = !opt.headless && render.OpenWindow(content::CompanionWindowOptions());
    if (windowed) render.window()->AddEventListener([](const SDL_Event& e) { engine::Application::HandleEvent(e); });
    if (!windowed) {
        if (!opt.headless) engine::Log::Warning("orvello: no window, running offscreen");
        // Only a wanted screenshot sets up the offscreen target; other windowless runs get the
        // recorder at the same 1080 x 1920.
        if (!opt.screenshot.empty()) render.UseOffscreen(1080, 1920);
        else render.UseRecorder(1080, 1920, false);
    }
    content::RegisterCompanionContent();
    engine::SceneManager::LoadScene(content::kCompanionScene);

    // An explicit --frames wins, even 0. A screenshot alone means 60 frames, a plain window runs
    // without limit (-1), and a plain headless run stops after 300 ticks, five seconds of game
    // time.
    const long frames = opt.frames >= 0 ? opt.frames : !opt.screenshot.empty() ? 60 : windowed ? -1 : 300;
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (long i = 0; frames < 0 || i < frames; ++i) {
        if (windowed && render.window()->quitRequested()) break;
        if (engine::Application::IsQuitRequested()) break;
        // Asked for before the tick that draws it: with 60 frames that is i == 59. A screenshot
        // run always has a frame count of 0 or more, so the last frame is known.
        if (!opt.screenshot.empty() && i == frames - 1) render.RequestScreenshot(opt.screenshot);
        if (!windowed) {
            // The fixed step keeps windowless runs independent of the clock, and they run as fast
            // as they can.
            eng.Tick(1.0 / 60.0);
            continue;
        }
        // Waits until 16667 microseconds after the previous frame began; if that moment has
        // passed, it returns at once. The tick gets the time that really went by, so a 40 ms frame
        // advances the scene by 0.04 s. Counting on from now, not from the planned moment, avoids
        // a burst of short frames after a late one.
        std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
        const auto now = clock::now();
        eng.Tick(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    // A run that quits before its last frame, or has --frames 0, never asks for the picture and so
    // counts as failed here.
    const bool shotFailed = !opt.screenshot.empty() && render.lastScreenshot() != opt.screenshot;
    if (shotFailed) engine::Log::Error("orvello: no screenshot written to " + opt.screenshot);
    // Quitting handlers and the engine's objects go first, while Prefs is still open for what they
    // save.
    engine::Application::NotifyQuitting();
    engine::Engine::Get().NotifyApplicationQuit();
    engine::Engine::Reset();
    engine::Prefs::Close();
    engine::Http::Shutdown();
    return shotFailed ? 1 : 0;
}
