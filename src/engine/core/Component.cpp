/*
 * Implements the parts of a component that need its game object or the engine: enabling, type
 * names, handlers called by name, and timed calls. Routines and delayed invokes are passed to the
 * engine's shared scheduler with this component as their owner. Named handlers stay in a map on
 * the component itself. Most state checks allow for a component that is not attached to an object
 * yet.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// An unattached component gets a shared empty string, so the returned reference is valid either
// way.
const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

std::string Component::TypeName() const {
    // Demangled once per type: animation bindings look components up by this name.
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_index type(typeid(*this));
    if (auto it = names.find(type); it != names.end()) return it->second;
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string full = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so the buffer is released with free once its text is
    // copied; free accepts null after a failure.
    std::free(demangled);
    // Namespaces and enclosing classes go; template arguments, with their own "::", stay.
    const auto lt = full.find('<');
    // Searching backwards from the '<' skips any "::" inside template arguments: "a::Box<b::C>"
    // gives "Box<b::C>". Without a '<' the search covers the whole name.
    const auto colon = full.rfind("::", lt);
    std::string name = colon == std::string::npos ? full : full.substr(colon + 2);
    return names.emplace(type, std::move(name)).first->second;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new flag is already stored here, so on an inactive or not yet awake component only the
    // callbacks are skipped.
    if (!gameObject_ || destroying_ || !gameObject_->activeInHierarchy() || !awakeCalled_) return;
    Engine& e = Engine::Get();
    if (value) {
        e.ActivateComponent(this);
    } else if (live_) {
        // Disabling keeps the component's routines running; only deactivation stops them.
        live_ = false;
        // live_ is cleared before OnDisable runs, so code reached from there already sees the
        // component as not live.
        e.Unregister(this);
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) {
        Log::Warning("Routine couldn't be started because the game object '" + name() + "' is inactive!");
        // 0 stands for no routine started.
        return 0;
    }
    return Engine::Get().routines_.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Get().routines_.Stop(this, id); }
void Component::StopAllRoutines() { Engine::Get().routines_.StopAll(this); }

void Component::RegisterHandler(std::string name, Handler handler) {
    // The map is made on first use, so a component without handlers carries only a null pointer.
    if (!handlers_) handlers_ = std::make_unique<HandlerMap>();
    (*handlers_)[std::move(name)] = std::move(handler);
}

void Component::RegisterHandler(std::string name, std::function<void()> handler) {
    // Wrapped to ignore its argument, so both kinds of handler share one map and one call path.
    RegisterHandler(std::move(name), Handler([h = std::move(handler)](const std::any&) { h(); }));
}

bool Component::HasHandler(std::string_view name) const {
    return handlers_ && handlers_->find(std::string(name)) != handlers_->end();
}

bool Component::CallHandler(std::string_view name, const std::any& arg) {
    if (!handlers_) return false;
    auto it = handlers_->find(std::string(name));
    if (it == handlers_->end()) return false;
    // Calling through the copy keeps the running function alive even if its map entry is
    // overwritten.
    Handler h = it->second;  // the handler may replace itself
    h(arg);
    return true;
}

// A repeat rate of 0 means the call happens once.
void Component::Invoke(std::string name, float delay) { InvokeRepeating(std::move(name), delay, 0.f); }

void Component::InvokeRepeating(std::string name, float delay, float repeatRate) {
    Engine& e = Engine::Get();
    // The delay becomes an absolute due time: at engine time 10, a delay of 0.5 gives 10.5. A
    // negative delay counts as 0.
    e.routines_.Invoke(this, std::move(name), e.time_ + std::max(0.f, delay), repeatRate);
}

void Component::CancelInvoke() { Engine::Get().routines_.CancelInvoke(this); }

void Component::CancelInvoke(std::string_view name) { Engine::Get().routines_.CancelInvoke(this, name); }

bool Component::IsInvoking(std::string_view name) const { return Engine::Get().routines_.IsInvoking(this, name); }

}  // namespace engine
