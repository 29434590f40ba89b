#include "content/autoplay/ScriptedPlay.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "content/autoplay/AutoPlayer.h"
#include "content/level/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "services/MyRandom.h"

namespace content {
namespace {

// The singletons, the saved data and the loaded prefabs all carry a run's progress (the level,
// the prop inventory, the daily gift): without this a second run in the process went on from
// where the first one stopped.
void StartClean() {
    engine::ResetProcessState();
    engine::Prefabs::ForgetLoaded();
}

}  // namespace

std::string MissingGameAssets() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path data = engine::Resources::AssetRoot();
    if (!fs::is_directory(data / "CSVRoot", ec)) {
        return "no game data in " + fs::absolute(data, ec).string() + " (set $JUICEJAR_ASSETS to the source tree's assets)";
    }
    const fs::path art = engine::Resources::GeneratedRoot();
    if (art.empty() || !fs::is_directory(art / "atlas", ec)) {
        return "no built art in " + (art.empty() ? std::string("assets-gen beside the program") : (art / "atlas").string()) +
               " (set $JUICEJAR_GEN_ASSETS to a build's bin/assets-gen)";
    }
    return {};
}

double CpuSeconds(CpuOf of) {
    rusage u{};
    getrusage(of == CpuOf::Children ? RUSAGE_CHILDREN : RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

ScriptedPlayResult PlayScripted(const ScriptedPlaySettings& settings,
                                const std::function<void(const AutoPlayer&)>& afterFrame) {
    ScriptedPlayResult result;
    result.error = MissingGameAssets();
    if (!result.error.empty()) {
        engine::Log::Error("ScriptedPlay: " + result.error + "; not played");
        return result;
    }
    static std::atomic<int> runs{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("jj-scripted-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    std::filesystem::remove_all(dir);
    // From here on: an atlas that fails to load says so while the scene is built.
    const std::uint64_t errors0 = engine::Log::Count(engine::LogLevel::Error);
    StartClean();
    const bool keep = engine::Prefs::Open(dir);
    engine::Audio::Init(engine::AudioMode::Silent);
    VellUtils::MyRandom::SetSeed(settings.seed);
    // As the executable runs: undrawn is headless, where no picture is ever taken.
    if (settings.drawn) engine::RenderSystem::Get().UseRecorder(1080, 1920, false);
    else engine::RenderSystem::Get().SetUnwatched(true);
    RegisterGameContent();
    engine::SceneManager::LoadScene(kGameScene);
    auto* player = engine::GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    player->interval = settings.interval;

    const double cpu0 = CpuSeconds();
    for (int i = 0; i < settings.frames; ++i) {
        engine::Engine::Get().Tick(1.0 / 60);
        if (afterFrame) afterFrame(*player);
    }
    result.cpuSeconds = CpuSeconds() - cpu0;
    result.errorLines = static_cast<int>(engine::Log::Count(engine::LogLevel::Error) - errors0);
    result.fingerprint = player->Fingerprint();
    result.taps = player->taps;
    result.levelsPassed = player->passed;

    StartClean();
    engine::Audio::Shutdown();
    if (keep) engine::Prefs::Close();
    std::filesystem::remove_all(dir);
    return result;
}

}  // namespace content
