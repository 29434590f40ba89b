#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<Engine>& Instance() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

std::unordered_map<std::string, SceneBuilder>& SceneBuilders() {
    static std::unordered_map<std::string, SceneBuilder> builders;
    return builders;
}

constexpr int kUpdate = 0, kFixed = 1, kLate = 2;

bool WantsList(const UpdateMask& m, int which) {
    return which == kUpdate ? m.update : which == kFixed ? m.fixedUpdate : m.lateUpdate;
}

}  // namespace

// ---------------------------------------------------------------- time

namespace {
// Waits and delays are often given as floats (0.4f is 0.4 + 6e-9): a microsecond, far below any
// frame, lets them end on the frame their decimal value names.
constexpr double kWakeTolerance = 1e-6;
}  // namespace

float Time::deltaTime() {
    const Engine& e = Engine::Get();
    return e.inFixed_ ? e.fixedDeltaTime : e.delta_;
}
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDelta_; }
double Time::time() { return Engine::Get().time_; }
double Time::unscaledTime() { return Engine::Get().unscaledTime_; }
float Time::fixedDeltaTime() { return Engine::Get().fixedDeltaTime; }
std::uint64_t Time::frameCount() { return Engine::Get().frame_; }
float Time::timeScale() { return Engine::Get().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Get().timeScale = std::max(0.f, scale); }
bool Time::inFixedTimeStep() { return Engine::Get().inFixed_; }

// ---------------------------------------------------------------- engine

Engine& Engine::Get() {
    auto& e = Instance();
    if (!e) e.reset(new Engine());
    return *e;
}

void Engine::Reset() {
    auto& e = Instance();
    if (!e) return;
    e->Shutdown();
    e.reset();
}

Engine::Engine()
    : active_(std::make_unique<Scene>("Untitled", true)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)),
      assets_(std::make_unique<Scene>("[Assets]", false)) {}

Engine::~Engine() = default;

void Engine::Shutdown() {
    inFrame_ = false;
    for (Scene* s : {active_.get(), persistent_.get(), assets_.get()}) {
        const auto roots = s->roots_;
        for (GameObject* g : roots) DestroyObjectNow(g);
    }
    for (auto& op : asyncLoads_) {
        if (op->staged) {
            const auto roots = op->staged->roots_;
            for (GameObject* g : roots) DestroyObjectNow(g);
        }
    }
    asyncLoads_.clear();
    for (auto& r : routines_) KillEntry(r);
    routines_.clear();
    // Systems go last: components above may still talk to them while they are destroyed.
    systemOrder_.clear();
    systems_.clear();
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> sys, int order) {
    systemOrder_.emplace_back(order, sys.get());
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    systems_.emplace(type, std::move(sys));
}

// Systems made during a phase join from the next phase on; none is ever removed mid-frame.
const std::vector<EngineSystem*>& Engine::SystemsSnapshot() {
    if (systemsSnapshot_.size() != systemOrder_.size()) {
        systemsSnapshot_.clear();
        for (auto& [order, sys] : systemOrder_) systemsSnapshot_.push_back(sys);
    }
    snapshotCopy_ = systemsSnapshot_;
    return snapshotCopy_;
}

std::size_t Engine::routineCount() const {
    std::size_t n = 0;
    for (const auto& r : routines_) n += r.dead ? 0 : 1;
    return n;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    raw->ownerSlot_ = objects_.size();
    objects_.push_back(std::move(obj));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    if (parent && !parent->gameObject()->IsDestroying()) {
        raw->scene_ = parent->gameObject()->scene();
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        parent->OnChildrenChanged();
    } else {
        SetRootOf(raw, buildScene ? buildScene : active_.get());
    }
    raw->RefreshActivation();
    return raw;
}

void Engine::SetRootOf(GameObject* obj, Scene* scene) {
    obj->scene_ = scene;
    scene->roots_.push_back(obj);
    std::vector<Transform*> stack(obj->transform_->children_.begin(), obj->transform_->children_.end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = scene;
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

void Engine::RemoveRoot(GameObject* obj) {
    if (Scene* s = obj->scene_) {
        auto& roots = s->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), obj), roots.end());
    }
}

void Engine::FreeObject(GameObject* obj) {
    const std::size_t slot = obj->ownerSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != obj) return;
    if (slot != objects_.size() - 1) {
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->ownerSlot_ = slot;
    }
    objects_.pop_back();
}

// ---------------------------------------------------------------- lifecycle

void Engine::ActivateComponent(Component* c) {
    if (c->destroying_) return;
    GameObject* g = c->gameObject_;
    if (!c->awakeCalled_) {
        c->awakeCalled_ = true;
        c->Awake();
        if (c->destroying_ || !g->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->live_) {
        c->live_ = true;
        Register(c);
        if (!c->started_ && !c->startPending_) {
            c->startPending_ = true;
            pendingStart_.emplace_back(c);
        }
        c->OnEnable();
    }
}

void Engine::DeactivateComponent(Component* c) {
    // Deactivation stops routines even of a disabled component (disabling alone does not).
    StopRoutines(c);
    if (!c->live_) return;
    c->live_ = false;
    Unregister(c);
    c->OnDisable();
}

void Engine::Register(Component* c) {
    for (int w = 0; w < 3; ++w) {
        if (WantsList(c->mask_, w) && c->listSlot_[w] < 0) {
            c->listSlot_[w] = static_cast<int>(lists_[w].size());
            lists_[w].push_back(c);
        }
    }
}

void Engine::Unregister(Component* c) {
    for (int w = 0; w < 3; ++w) {
        if (c->listSlot_[w] >= 0) {
            lists_[w][static_cast<std::size_t>(c->listSlot_[w])] = nullptr;
            c->listSlot_[w] = -1;
            ++listHoles_[w];
        }
    }
}

void Engine::CompactList(int w) {
    if (listHoles_[w] == 0) return;
    auto& list = lists_[w];
    std::size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->listSlot_[w] = static_cast<int>(out);
        list[out++] = c;
    }
    list.resize(out);
    listHoles_[w] = 0;
}

void Engine::RunStarts() {
    // Components made by a Start get theirs in the same pass, as they would before their Update.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        if (!c) continue;
        c->startPending_ = false;
        if (c->started_ || !c->live_) continue;  // re-queued when enabled again
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void Engine::RunList(int w) {
    auto& list = lists_[w];
    const std::size_t n = list.size();  // components enabled during the pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_) continue;
        switch (w) {
            case kUpdate: c->Update(); break;
            case kFixed: c->FixedUpdate(); break;
            default: c->LateUpdate(); break;
        }
    }
    CompactList(w);
}

// ---------------------------------------------------------------- destruction

void Destroy(GameObject* obj) {
    if (!obj || obj->IsDestroying()) return;
    Engine& e = Engine::Get();
    if (!e.inFrame_) {
        e.DestroyObjectNow(obj);
        return;
    }
    e.pendingDestroy_.emplace_back(obj);
}

void Destroy(GameObject* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds <= 0) return Destroy(obj);
    Engine& e = Engine::Get();
    e.delayedDestroy_.emplace_back(Ref<GameObject>(obj), e.time_ + delaySeconds);
}

void Destroy(Component* component) {
    if (!component || component->IsDestroying()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying the Transform of a GameObject is not allowed; destroy the GameObject instead");
        return;
    }
    Engine& e = Engine::Get();
    if (!e.inFrame_) return e.DestroyComponentNow(component);
    e.pendingDestroyComponents_.emplace_back(component);
}

void DestroyImmediate(GameObject* obj) {
    if (obj && !obj->IsDestroying()) Engine::Get().DestroyObjectNow(obj);
}

void DestroyImmediate(Component* component) {
    if (!component || component->IsDestroying()) return;
    if (dynamic_cast<Transform*>(component)) return Destroy(component);
    Engine::Get().DestroyComponentNow(component);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Engine& e = Engine::Get();
    Transform* root = obj->transform()->root();
    GameObject* r = root->gameObject();
    if (r->scene_ == e.persistent_.get()) return;
    if (obj != r) Log::Warning("DontDestroyOnLoad only works for root GameObjects; keeping its root " + r->name());
    e.RemoveRoot(r);
    e.SetRootOf(r, e.persistent_.get());
    r->RefreshActivation();
}

void Engine::DestroyObjectNow(GameObject* obj) {
    // Collect the subtree first; everything in it dies even if a callback moves it away.
    std::vector<GameObject*> subtree{obj};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* t : subtree[i]->transform_->children_) subtree.push_back(t->gameObject());
    }
    for (GameObject* g : subtree) g->destroying_ = true;

    // OnDisable parent first, as for a deactivation.
    for (GameObject* g : subtree) {
        g->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < g->components_.size(); ++i) DeactivateComponent(g->components_[i].get());
    }
    // OnDestroy children before parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroying_ = true;
            StopRoutines(c);
            if (c->awakeCalled_) c->OnDestroy();
        }
    }
    // Unlink from the hierarchy.
    if (Transform* p = obj->transform_->parent_) {
        auto& list = p->children_;
        list.erase(std::remove(list.begin(), list.end(), obj->transform_), list.end());
        if (!p->gameObject()->destroying_) p->OnChildrenChanged();
    } else {
        RemoveRoot(obj);
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            StopRoutines(c.get());
            Unregister(c.get());
            c->ClearAnchor();
        }
        g->ClearAnchor();
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) FreeObject(*it);
}

void Engine::DestroyComponentNow(Component* c) {
    c->destroying_ = true;
    DeactivateComponent(c);
    StopRoutines(c);
    if (c->awakeCalled_) c->OnDestroy();
    Unregister(c);
    c->ClearAnchor();
    GameObject* g = c->gameObject_;
    auto& list = g->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

void Engine::ProcessDestroys() {
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        if (!it->first) {
            it = delayedDestroy_.erase(it);
        } else if (it->second <= time_) {
            pendingDestroy_.push_back(it->first);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()) {
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& ref : comps) {
            if (Component* c = ref.Get(); c && !c->gameObject_->destroying_) DestroyComponentNow(c);
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : objs) {
            if (GameObject* g = ref.Get(); g && !g->destroying_) DestroyObjectNow(g);
        }
    }
}

// ---------------------------------------------------------------- routines

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    const Engine& e = Engine::Get();
    s->wait = kind;
    s->resume = h;
    s->setFrame = e.frame_;
    s->setFixedStep = e.fixedStep_;
    s->wakeTime = e.time_ + seconds;
    s->until = std::move(until);
}

RoutineId Engine::StartRoutine(Component* host, Routine routine) {
    if (!routine.Valid()) return 0;
    RoutineEntry entry;
    entry.id = nextRoutineId_++;
    entry.host = host;
    entry.handle = routine.Release();
    entry.state = std::make_unique<RoutineState>();
    entry.handle.promise().state = entry.state.get();
    entry.state->resume = entry.handle;
    const RoutineId id = entry.id;
    routines_.push_back(std::move(entry));
    Resume(routines_.back());
    return id;
}

void Engine::Resume(RoutineEntry& eRef) {
    // The vector may grow while the routine runs; find the entry again by id afterwards.
    const RoutineId id = eRef.id;
    std::coroutine_handle<> h = eRef.state->resume;
    eRef.state->wait = RoutineWait::None;
    eRef.running = true;
    h.resume();
    for (auto& e : routines_) {
        if (e.id != id) continue;
        e.running = false;
        if (e.state->done) {
            if (auto err = e.handle.promise().error) {
                try {
                    std::rethrow_exception(err);
                } catch (const std::exception& ex) {
                    Log::Error(std::string("Routine failed: ") + ex.what());
                } catch (...) {
                    Log::Error("Routine failed");
                }
            }
            KillEntry(e);
        } else if (e.dead) {
            // Stopped from inside itself: the frame can go now that it has suspended.
            e.handle.destroy();
            e.handle = {};
        }
        break;
    }
}

void Engine::KillEntry(RoutineEntry& e) {
    if (e.dead && !e.handle) return;
    if (!e.dead) {
        e.dead = true;
        ++deadRoutines_;
    }
    if (e.running) return;  // destroyed once it suspends (see Resume)
    if (e.handle) e.handle.destroy();
    e.handle = {};
}

void Engine::StopRoutine(Component* host, RoutineId id) {
    for (auto& e : routines_) {
        if (e.id == id && e.host == host && !e.dead) KillEntry(e);
    }
}

void Engine::StopRoutines(Component* host) {
    for (auto& e : routines_) {
        if (e.host == host && !e.dead) KillEntry(e);
    }
}

void Engine::ResumeRoutines(RoutineWait phase) {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead || e.running) continue;
        RoutineState& s = *e.state;
        bool ready = false;
        if (phase == RoutineWait::FixedStep) {
            ready = s.wait == RoutineWait::FixedStep && fixedStep_ > s.setFixedStep;
        } else if (s.setFrame < frame_) {
            switch (s.wait) {
                case RoutineWait::Frame: ready = true; break;
                case RoutineWait::Seconds: ready = time_ + kWakeTolerance >= s.wakeTime; break;
                case RoutineWait::Until: ready = !s.until || s.until(); break;
                default: break;
            }
        }
        if (ready) Resume(routines_[i]);
    }
    CompactRoutines();
}

void Engine::CompactRoutines() {
    if (deadRoutines_ < 32 && deadRoutines_ * 2 < routines_.size()) return;
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.dead && !e.running && !e.handle; });
    deadRoutines_ = 0;
    for (const auto& e : routines_) deadRoutines_ += e.dead ? 1 : 0;
}

// ---------------------------------------------------------------- invokes

void Engine::RunInvokes() {
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].due > time_ + kWakeTolerance) continue;
        Component* host = invokes_[i].host.Get();
        if (!host) {
            invokes_[i].cancelled = true;
            continue;
        }
        const std::string name = invokes_[i].name;
        if (invokes_[i].repeat > 0) invokes_[i].due += invokes_[i].repeat;
        else invokes_[i].cancelled = true;
        if (!host->CallHandler(name)) {
            Log::Error("Trying to Invoke method: " + host->TypeName() + "." + name + " couldn't be called.");
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& inv) { return inv.cancelled || !inv.host; });
}

// ---------------------------------------------------------------- the frame

void Engine::Tick(double dtIn) {
    // Clocks add the frame's duration in double: summed as float, 0.02 s frames fall short of a
    // wake time such as 0.06 s by more than the wake tolerance and resume a frame late.
    const double dt = std::clamp(dtIn, 0.0, static_cast<double>(maximumDeltaTime));
    const double scaledDt = dt * static_cast<double>(timeScale);
    inFrame_ = true;
    ++frame_;
    unscaledDelta_ = static_cast<float>(dt);
    delta_ = static_cast<float>(scaledDt);
    unscaledTime_ += dt;

    for (EngineSystem* sys : SystemsSnapshot()) sys->OnInput();

    // Fixed steps on scaled time.
    fixedAccumulator_ += scaledDt;
    const double frameEndTime = time_ + scaledDt;
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime) {
        fixedAccumulator_ -= fixedDeltaTime;
        inFixed_ = true;
        time_ = std::min(time_ + fixedDeltaTime, frameEndTime);
        RunList(kFixed);
        for (EngineSystem* sys : SystemsSnapshot()) sys->OnFixedStep(fixedDeltaTime);
        ++fixedStep_;
        ResumeRoutines(RoutineWait::FixedStep);
        inFixed_ = false;
    }
    time_ = frameEndTime;

    RunStarts();
    RunList(kUpdate);
    ResumeRoutines(RoutineWait::None);
    RunInvokes();
    for (EngineSystem* sys : SystemsSnapshot()) sys->OnTweens(delta_, unscaledDelta_);
    RunStarts();
    RunList(kLate);
    for (EngineSystem* sys : SystemsSnapshot()) sys->OnRender();

    ProcessDestroys();
    ProcessSceneSwitch();
    for (EngineSystem* sys : SystemsSnapshot()) sys->OnFrameEnd();
    inFrame_ = false;
}

void Engine::NotifyApplicationPause(bool paused) {
    std::vector<Ref<Component>> live;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->live_) live.emplace_back(c.get());
    for (auto& r : live)
        if (Component* c = r.Get()) c->OnApplicationPause(paused);
}

void Engine::NotifyApplicationFocus(bool focused) {
    std::vector<Ref<Component>> live;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->live_) live.emplace_back(c.get());
    for (auto& r : live)
        if (Component* c = r.Get()) c->OnApplicationFocus(focused);
}

void Engine::NotifyApplicationQuit() {
    std::vector<Ref<Component>> live;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->live_) live.emplace_back(c.get());
    for (auto& r : live)
        if (Component* c = r.Get()) c->OnApplicationQuit();
}

// ---------------------------------------------------------------- scenes

GameObject* Scene::FindRoot(const std::string& name) const {
    for (GameObject* g : roots_) {
        if (g->name() == name) return g;
    }
    return nullptr;
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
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
        e.pendingScene_ = name;
        return;
    }
    auto scene = std::make_unique<Scene>(name, false);
    e.BuildInto(*scene, name);
    e.SwitchTo(std::move(scene));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        op->done_ = true;
        return op;
    }
    Engine::Get().asyncLoads_.push_back(op);
    return op;
}

void Engine::BuildInto(Scene& scene, const std::string& name) {
    Scene* previous = buildScene;
    buildScene = &scene;
    SceneBuilders()[name](scene);
    buildScene = previous;
}

void Engine::SwitchTo(std::unique_ptr<Scene> scene) {
    for (EngineSystem* sys : SystemsSnapshot()) sys->OnSceneUnloading(*active_);
    const auto roots = active_->roots_;
    for (GameObject* g : roots) DestroyObjectNow(g);
    active_ = std::move(scene);
    active_->loaded_ = true;
    const auto newRoots = active_->roots_;
    for (GameObject* g : newRoots) {
        if (Ref<GameObject> ref(g); ref) g->RefreshActivation();
    }
}

void Engine::ProcessSceneSwitch() {
    if (!pendingScene_.empty()) {
        const std::string name = std::exchange(pendingScene_, {});
        auto scene = std::make_unique<Scene>(name, false);
        BuildInto(*scene, name);
        SwitchTo(std::move(scene));
    }
    // Background loads: built at the first frame end after the request, switched in once allowed.
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto op = asyncLoads_[i];
        if (!op->built_) {
            op->staged = std::make_unique<Scene>(op->sceneName, false);
            BuildInto(*op->staged, op->sceneName);
            op->built_ = true;
            op->progress_ = 0.9f;
            continue;
        }
        if (!op->allowSceneActivation) continue;
        SwitchTo(std::move(op->staged));
        op->progress_ = 1.f;
        op->done_ = true;
        if (op->completed) op->completed();
    }
    std::erase_if(asyncLoads_, [](const auto& op) { return op->done_; });
}

}  // namespace engine
