#pragma once
// Scenes are built by code: a builder registered under a name makes the scene's objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, bool loaded) : name_(std::move(name)), loaded_(loaded) {}
    const std::string& name() const { return name_; }
    // Objects of a scene that is not loaded stay dormant (no lifecycle calls) until it is.
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // The first root object of that name (roots only), or nullptr.
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    bool loaded_;
    std::vector<GameObject*> roots_;
};

// Progress of a background scene load. Ready is signalled by progress 0.9; the scene is
// switched in only once allowSceneActivation is true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    std::function<void()> completed;

private:
    friend class Engine;
    friend class SceneManager;
    std::string sceneName;
    float progress_ = 0;
    bool built_ = false;
    bool done_ = false;
    std::unique_ptr<Scene> staged;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // Replaces the active scene at the end of the current frame (at once outside a frame).
    // Unknown names are logged and ignored.
    static void LoadScene(const std::string& name);
    // Builds the scene during the next frames; see AsyncOperation.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
};

}  // namespace engine
