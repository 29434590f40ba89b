/*
 * Drives the frame: a single Engine, made on first use, holds the clocks, scenes and systems, and
 * Tick moves them forward in a fixed order. Time reads the same clocks through static calls, so
 * asking for a time also creates the engine if there is none. Component callbacks run inside the
 * phases, and what they queue for destruction goes at the end of the frame. Reset tears everything
 * down, and the next Get starts afresh.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<Engine>& Instance() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

}  // namespace

// ---------------------------------------------------------------- time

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
// A negative scale becomes 0 here, so -1 stops game time instead of running it backwards.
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
    // Must come before the pointer is cleared: callbacks run by the teardown may call Get, which
    // would otherwise build a second engine.
    e->Shutdown();
    e.reset();
}

Engine::Engine()
    : active_(std::make_unique<Scene>("Untitled", true)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)),
      assets_(std::make_unique<Scene>("[Assets]", false)) {}

Engine::~Engine() = default;

void Engine::Shutdown() {
    // Makes a Destroy called from the callbacks below act at once instead of joining a queue that
    // no frame will drain.
    inFrame_ = false;
    for (Scene* s : {active_.get(), persistent_.get(), assets_.get()}) {
        // A copy, because DestroyObjectNow takes each root out of roots_ during the loop.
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
    routines_.Clear();
    // Systems go last: components above may still talk to them while they are destroyed.
    systemOrder_.clear();
    systems_.clear();
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> sys, int order) {
    systemOrder_.emplace_back(order, sys.get());
    // The stable sort keeps systems of equal order in the sequence they were added.
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    systems_.emplace(type, std::move(sys));
}

// Systems made during a phase join from the next phase on; none is ever removed mid-frame.
const std::vector<EngineSystem*>& Engine::SystemsSnapshot() {
    // Systems are only added while the engine lives, so a different size is enough to tell that
    // the cached list is stale.
    if (systemsSnapshot_.size() != systemOrder_.size()) {
        systemsSnapshot_.clear();
        for (auto& [order, sys] : systemOrder_) systemsSnapshot_.push_back(sys);
    }
    snapshotCopy_ = systemsSnapshot_;
    return snapshotCopy_;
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
    delta_ = paused ? 0.f : static_cast<float>(scaledDt);
    unscaledTime_ += dt;

    for (EngineSystem* sys : SystemsSnapshot()) sys->OnInput();
    // Returns before the accumulator and game time change, so a partly filled fixed step survives
    // the pause; unscaled time has already moved on.
    if (paused) {
        for (EngineSystem* sys : SystemsSnapshot()) sys->OnRender();
        ProcessDestroys();
        ProcessSceneSwitch();
        for (EngineSystem* sys : SystemsSnapshot()) sys->OnFrameEnd();
        inFrame_ = false;
        return;
    }

    // Fixed steps on scaled time.
    fixedAccumulator_ += scaledDt;
    const double frameEndTime = time_ + scaledDt;
    // With steps of 0.02, a 0.05 s frame runs two and leaves about 0.01; a second such frame
    // reaches 0.06 and runs three. The small tolerance keeps rounding from pushing a due step into
    // the next frame.
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime) {
        fixedAccumulator_ -= fixedDeltaTime;
        inFixed_ = true;
        // Leftover time can make the steps add up to more than the frame: three steps in a 0.05 s
        // frame would reach 0.06, so the last is capped at the frame's end.
        time_ = std::min(time_ + fixedDeltaTime, frameEndTime);
        RunList(detail::kFixedList);
        for (EngineSystem* sys : SystemsSnapshot()) sys->OnFixedStep(fixedDeltaTime);
        ++fixedStep_;
        // The step is counted first, so the clock handed to the routines already includes it.
        routines_.Resume(RoutineWait::FixedStep, Clock());
        inFixed_ = false;
    }
    time_ = frameEndTime;

    RunStarts();
    RunList(detail::kUpdateList);
    routines_.Resume(RoutineWait::None, Clock());
    routines_.RunInvokes(time_);
    for (EngineSystem* sys : SystemsSnapshot()) sys->OnTweens(delta_, unscaledDelta_);
    // A second pass for components enabled by Update, routines, calls or tweens: RunList skips
    // whatever has not started, so they would miss this LateUpdate.
    RunStarts();
    RunList(detail::kLateList);
    for (EngineSystem* sys : SystemsSnapshot()) sys->OnRender();

    ProcessDestroys();
    ProcessSceneSwitch();
    for (EngineSystem* sys : SystemsSnapshot()) sys->OnFrameEnd();
    inFrame_ = false;
}

void Engine::NotifyApplicationPause(bool paused) {
    // Handles are gathered before any callback runs, because a callback may add or free objects
    // and so disturb the lists being walked. A component freed meanwhile is skipped.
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
    // A component that an earlier callback disabled but did not destroy still gets its call, since
    // live_ is tested only while gathering.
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

}  // namespace engine
