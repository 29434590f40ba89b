// Scene builders by name and the switch from one active scene to the next.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StartTimeline.h"

namespace engine {
namespace {

std::unordered_map<std::string, SceneBuilder>& SceneBuilders() {
    static std::unordered_map<std::string, SceneBuilder> builders;
    return builders;
}

}  // namespace

// ---------------------------------------------------------------- scenes

GameObject* Scene::FindRoot(const std::string& name) const {
    for (GameObject* g : roots_) {
        if (g->name() == name) return g;
    }
    return nullptr;
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    SceneBuilders()[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) { return SceneBuilders().count(name) > 0; }

Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    Engine& e = Engine::Get();
    if (e.inFrame_) {
        // Only the name is kept, so the last of several requests in one frame wins.
        e.pendingScene_ = name;
        return;
    }
    // Built as not loaded, so its objects stay dormant until SwitchTo; the old scene is still
    // active while the builder runs.
    auto scene = std::make_unique<Scene>(name, false);
    e.BuildInto(*scene, name);
    e.SwitchTo(std::move(scene));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        // The caller still gets an operation, already done but with progress 0; completed isn't
        // called for it.
        op->done_ = true;
        return op;
    }
    Engine::Get().asyncLoads_.push_back(op);
    return op;
}

// Points buildScene at the scene while its builder runs, then restores the earlier value so a
// nested build returns to the outer one. The name must be registered: operator[] would insert an
// empty function, and calling that throws.
void Engine::BuildInto(Scene& scene, const std::string& name) {
    Scene* previous = buildScene;
    buildScene = &scene;
    SceneBuilders()[name](scene);
    buildScene = previous;
}

void Engine::SwitchTo(std::unique_ptr<Scene> scene) {
    // Systems hear of the unload while the old scene's objects still exist.
    for (EngineSystem* sys : SystemsSnapshot()) sys->OnSceneUnloading(*active_);
    // Copied because destroying a root can change roots_ during the walk.
    const auto roots = active_->roots_;
    for (GameObject* g : roots) DestroyObjectNow(g);
    active_ = std::move(scene);
    active_->loaded_ = true;
    const auto newRoots = active_->roots_;
    for (GameObject* g : newRoots) {
        // Activating one root may destroy a later one in the copied list; the Ref skips those.
        if (Ref<GameObject> ref(g); ref) g->RefreshActivation();
    }
    StartTimeline::Mark("scene");
}

void Engine::ProcessSceneSwitch() {
    if (!pendingScene_.empty()) {
        // Cleared before the build, so a scene requested during the switch isn't wiped out.
        const std::string name = std::exchange(pendingScene_, {});
        auto scene = std::make_unique<Scene>(name, false);
        BuildInto(*scene, name);
        SwitchTo(std::move(scene));
    }
    // Background loads: built at the first frame end after the request, switched in once allowed.
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
        // A copy of the shared pointer keeps the operation valid if a builder or completed
        // callback requests another load and the vector grows.
        auto op = asyncLoads_[i];
        if (!op->built_) {
            op->staged = std::make_unique<Scene>(op->sceneName, false);
            BuildInto(*op->staged, op->sceneName);
            op->built_ = true;
            op->progress_ = 0.9f;
            // Building and switching fall in separate calls, which lets the caller see progress
            // 0.9 and hold activation back.
            continue;
        }
        if (!op->allowSceneActivation) continue;
        SwitchTo(std::move(op->staged));
        op->progress_ = 1.f;
        op->done_ = true;
        if (op->completed) op->completed();
    }
    // Erased after the loop so that the indexes stay steady; operations still held back remain for
    // the next call.
    std::erase_if(asyncLoads_, [](const auto& op) { return op->done_; });
}

}  // namespace engine
