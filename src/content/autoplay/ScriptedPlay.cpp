#include "content/autoplay/ScriptedPlay.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "content/autoplay/AutoPlayer.h"
#include "content/level/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/ProcessState.h"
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

double CpuSeconds(CpuOf of) {
    rusage u{};
    getrusage(of == CpuOf::Children ? RUSAGE_CHILDREN : RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

ScriptedPlayResult PlayScripted(const ScriptedPlaySettings& settings,
                                const std::function<void(const AutoPlayer&)>& afterFrame) {
    static std::atomic<int> runs{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("jj-scripted-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    std::filesystem::remove_all(dir);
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

    ScriptedPlayResult result;
    const double cpu0 = CpuSeconds();
    for (int i = 0; i < settings.frames; ++i) {
        engine::Engine::Get().Tick(1.0 / 60);
        if (afterFrame) afterFrame(*player);
    }
    result.cpuSeconds = CpuSeconds() - cpu0;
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
