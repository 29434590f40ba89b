// Juice Jar: the game executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/juicejar/CommandLine.h"
#include "app/juicejar/WindowState.h"
#include "engine/core/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryPolicy.h"
#include "engine/core/Product.h"
#include "engine/core/StartTimeline.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/SpriteAtlas.h"
#include "content/autoplay/AutoPlayer.h"
#include "content/demo/DemoScene.h"
#include "content/screens/LoadingScene.h"
#include "services/MyRandom.h"
#ifdef __EMSCRIPTEN__
#include "app/juicejar/WebPage.h"
#endif

int main(int argc, char** argv) {
    engine::StartTimeline::Begin();
    engine::ApplyMemoryPolicy();
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "juicejar: %s\n%s", parsed.error.c_str(), app::Usage(argv[0]).c_str());
        return 2;
    }
    const app::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(app::Usage(argv[0]).c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("juicejar %s\n", JJ_VERSION);
        return 0;
    }

    engine::SetProduct({.name = "Juice Jar", .dataFolder = "juicejar", .userAgent = "JuiceJar",
                        .desktopId = "org.juicejar.JuiceJar"});
    engine::Log::Info("Juice Jar " JJ_VERSION);
    // The first scene's art and the icon's decode on workers from the video start on, beside the
    // saved data and the window, instead of on the way to the first frame.
    std::vector<std::shared_ptr<engine::SpriteAtlas>> firstArt, iconArt;
    if (!opt.headless) {
        // Video first: its start may fork (see StartVideo), which must not meet the decoders.
        engine::Window::StartVideo();
        iconArt = engine::SpriteAtlas::Warm(app::kIconArt);
        if (!opt.demo) firstArt = engine::SpriteAtlas::Warm(content::kLoadingArt);
    }
    if (opt.seed) VellUtils::MyRandom::SetSeed(*opt.seed);
    if (!opt.dataDir.empty() && !engine::Prefs::Open(opt.dataDir)) {
        engine::Log::Warning("juicejar: saved data cannot be kept in " + opt.dataDir + "; this run keeps it in memory");
    }
    engine::StartTimeline::Mark("prefs");
    // The device opens after the first frame; what the first scene plays waits for it.
    engine::Audio::Init(opt.headless ? engine::AudioMode::Silent : engine::AudioMode::Deferred);
    engine::StartTimeline::Mark("audio");

    engine::Engine& eng = engine::Engine::Get();
    // Made before the first frame so no system joins in the middle of one.
    eng.System<engine::PlatformSystem>();
    eng.System<engine::AudioSystem>();
    // Pointer events come out of SDL's queue here; the window handles the rest of the queue.
    eng.System<engine::InputSystem>();

    // A window unless headless. Headless has no backend at all, so no frame is ever built,
    // until the frame a screenshot is wanted of draws offscreen. Without a display the run goes
    // on the same way.
    auto& render = engine::RenderSystem::Get();
    const bool windowed =
        !opt.headless && render.OpenWindow(app::WindowOptionsFor(app::LoadWindowState(), opt.window, opt.fullscreen));
    if (windowed) {
        render.window()->AddEventListener([](const SDL_Event& e) { engine::Application::HandleEvent(e); });
        app::RememberWindow(*render.window());
        for (const auto& atlas : firstArt) render.Preload(atlas->texture());
    }
    iconArt.clear();
    if (!windowed && !opt.headless) engine::Log::Warning("juicejar: no window, running offscreen");
    // No picture will ever be taken: what only drawing would show need not be kept.
    if (!windowed && opt.screenshot.empty()) render.SetUnwatched(true);
    engine::Ref<content::AutoPlayer> player;
    // After the screen exists: the scene fits itself to it when it is made.
    if (opt.demo) {
        engine::SceneManager::RegisterScene("Demo", content::BuildDemoScene);
        engine::SceneManager::LoadScene("Demo");
    } else {
        // The game starts on the loading scene (consent, sign-in), which loads the game scene.
        content::RegisterLoadingContent();
        engine::SceneManager::LoadScene(content::kLoadingScene);
        firstArt.clear();  // the scene holds what it shows
        if (opt.autoplay) {
            auto* go = engine::GameObject::Create("AutoPlayer");
            engine::DontDestroyOnLoad(go);
            go->SetActive(false);
            player = go->AddComponent<content::AutoPlayer>();
            player->levels = opt.levels;
            player->waitForLoginAnswer = !windowed;
            go->SetActive(true);
        }
    }
    // A scripted run of levels lasts until they are played; its screenshot is of the end.
    const long frames = opt.frames >= 0 ? opt.frames
                        : opt.levels > 0 ? -1
                        : !opt.screenshot.empty() ? 60
                        : windowed ? -1
                                   : 300;
#ifdef __EMSCRIPTEN__
    // In a page the browser runs the frames; main hands over and never comes back.
    if (windowed) {
        engine::Audio::StartOpening();
        app::RunInBrowser();
    }
#endif
    auto requestShot = [&] {
        if (!windowed) render.UseOffscreen(1080, 1920);
        render.RequestScreenshot(opt.screenshot);
    };
    engine::FramePacer pacer;
    for (long i = 0; frames < 0 || i < frames; ++i) {
        if (i == 1) engine::Audio::StartOpening();
        if ((windowed && render.window()->quitRequested()) || engine::Application::IsQuitRequested()) {
            if (!opt.screenshot.empty() && frames < 0) {
                requestShot();
                eng.Tick(1.0 / 60.0);
            }
            break;
        }
        if (!opt.screenshot.empty() && i == frames - 1) requestShot();
        if (!windowed) {
            eng.Tick(1.0 / 60.0);
            continue;
        }
        pacer.Step();
        // An idle wait stands for the frames it slept through, so N frames last N/60 s either
        // way; the last frame is always run.
        if (frames > 0) i = std::max(i, std::min(i + pacer.framesCovered() - 1, frames - 2));
    }
    engine::Log::Info("Render: " + std::to_string(render.framesBuilt()) + " frames built, " +
                      std::to_string(render.framesPresented()) + " presented");
    const bool shotFailed = !opt.screenshot.empty() && render.lastScreenshot() != opt.screenshot;
    if (shotFailed) engine::Log::Error("juicejar: no screenshot written to " + opt.screenshot);
    if (const content::AutoPlayer* p = player.Get()) std::printf("%s\n", p->Fingerprint().c_str());
    bool playFailed = false;
    if (opt.levels > 0) {
        const content::AutoPlayer* p = player.Get();
        if (p && p->finished) {
            std::printf("%s\n", p->Summary().c_str());
            std::fflush(stdout);
        } else {
            engine::Log::Error("autoplay: stopped after passing " + std::to_string(p ? p->passed : 0) + " of " +
                               std::to_string(opt.levels) + " levels");
        }
        playFailed = engine::Log::Count(engine::LogLevel::Error) > 0;
    }
    // SDL's audio must not be starting on the worker while the window and video go.
    engine::Audio::WaitForDevice();
    engine::Application::NotifyQuitting();
    engine::Engine::Get().NotifyApplicationQuit();
    engine::Engine::Reset();
    engine::Prefs::Close();
    engine::Http::Shutdown();
    engine::Audio::Shutdown();
    return shotFailed || playFailed ? 1 : 0;
}
