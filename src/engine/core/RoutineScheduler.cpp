/*
 * Runs coroutines and named calls against a clock passed in by the caller. Start runs a routine to
 * its first wait, WaitAwaiter records that wait in the routine's shared state, and Resume later
 * picks the entries whose wait is met. Stopping marks an entry dead and frees its frame once it
 * isn't running; Compact drops the entry itself after a pass. Invokes are a separate list with the
 * same mark-then-erase scheme.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Waits and delays are often given as floats (0.4f is 0.4 + 6e-9): a microsecond, far below any
// frame, lets them end on the frame their decimal value names.
constexpr double kWakeTolerance = 1e-6;
}  // namespace

// h may be a nested routine. Routine::await_suspend hands the outer state pointer inwards, so the
// whole chain shares one record and resume points at the innermost frame. Time counts from the
// moment of suspension: Wait(0.5) at 2.0 wakes at 2.5.
void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    const SchedulerClock clock = Engine::Get().Clock();
    s->wait = kind;
    s->resume = h;
    s->setFrame = clock.frame;
    s->setFixedStep = clock.fixedStep;
    s->wakeTime = clock.time + seconds;
    s->until = std::move(until);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Component* host, Routine routine) {
    if (!routine.Valid()) return 0;
    Entry entry;
    entry.id = nextId_++;
    entry.host = host;
    entry.handle = routine.Release();
    // Held by pointer because the promises keep its address, which must survive the vector moving
    // its entries.
    entry.state = std::make_unique<RoutineState>();
    entry.handle.promise().state = entry.state.get();
    entry.state->resume = entry.handle;
    const RoutineId id = entry.id;
    routines_.push_back(std::move(entry));
    // The routine may run to its end here, so the returned id can already belong to a finished
    // routine.
    ResumeEntry(routines_.back());
    return id;
}

void RoutineScheduler::ResumeEntry(Entry& eRef) {
    // The vector may grow while the routine runs; find the entry again by id afterwards.
    const RoutineId id = eRef.id;
    std::coroutine_handle<> h = eRef.state->resume;
    eRef.state->wait = RoutineWait::None;
    eRef.running = true;
    h.resume();
    bool found = false;
    for (auto& e : routines_) {
        if (e.id != id) continue;
        found = true;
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
            // running is already false, so this destroys the finished frame at once.
            Kill(e);
        } else if (e.dead) {
            // Stopped from inside itself: the frame can go now that it has suspended.
            e.handle.destroy();
            e.handle = {};
        }
        break;
    }
    JJ_ASSERT(found, "a routine's entry went while the routine ran");
}

// Marks the entry dead, counting it once, and destroys its frame. The entry stays in the vector so
// that loops over routines_ keep their place. A running frame is left alone, since destroying a
// coroutine that isn't suspended is undefined.
void RoutineScheduler::Kill(Entry& e) {
    if (e.dead && !e.handle) return;
    if (!e.dead) {
        e.dead = true;
        ++dead_;
    }
    if (e.running) return;  // destroyed once it suspends (see ResumeEntry)
    if (e.handle) e.handle.destroy();
    e.handle = {};
}

void RoutineScheduler::Stop(Component* host, RoutineId id) {
    for (auto& e : routines_) {
        if (e.id == id && e.host == host && !e.dead) Kill(e);
    }
}

void RoutineScheduler::StopAll(Component* host) {
    for (auto& e : routines_) {
        if (e.host == host && !e.dead) Kill(e);
    }
}

void RoutineScheduler::Resume(RoutineWait phase, const SchedulerClock& clock) {
    // Routines started during the pass lie beyond n and wait for a later one. Nothing is erased
    // until Compact, so the indexes hold.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = routines_[i];
        if (e.dead || e.running) continue;
        RoutineState& s = *e.state;
        bool ready = false;
        if (phase == RoutineWait::FixedStep) {
            // Strictly greater: a wait begun in step 7 resumes at step 8 at the earliest.
            ready = s.wait == RoutineWait::FixedStep && clock.fixedStep > s.setFixedStep;
        } else if (s.setFrame < clock.frame) {
            // Waits begun in this frame were filtered out above, so even Wait(0) takes until the
            // next frame.
            switch (s.wait) {
                case RoutineWait::Frame: ready = true; break;
                case RoutineWait::Seconds: ready = clock.time + kWakeTolerance >= s.wakeTime; break;
                case RoutineWait::Until: ready = !s.until || s.until(); break;
                default: break;
            }
        }
        // Indexed afresh because an Until condition may have started a routine and moved the
        // vector, leaving e dangling.
        if (ready) ResumeEntry(routines_[i]);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // Sweeps once 32 entries are dead or at least half are: 10 dead of 30 stay, 15 of 30 go.
    if (dead_ < 32 && dead_ * 2 < routines_.size()) return;
    std::erase_if(routines_, [](const Entry& e) { return e.dead && !e.running && !e.handle; });
    dead_ = 0;
    for (const auto& e : routines_) dead_ += e.dead ? 1 : 0;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (const auto& r : routines_) n += r.dead ? 0 : 1;
    return n;
}

void RoutineScheduler::Clear() {
    for (auto& r : routines_) Kill(r);
    routines_.clear();
    dead_ = 0;
    invokes_.clear();
}

// ---------------------------------------------------------------- invokes

void RoutineScheduler::Invoke(Component* host, std::string name, double due, float repeat) {
    invokes_.push_back({Ref<Component>(host), std::move(name), due, repeat, false});
}

void RoutineScheduler::CancelInvoke(const Component* host) {
    for (auto& inv : invokes_) {
        // Marked rather than erased, as a handler called from RunInvokes may cancel while that
        // loop is indexing the list.
        if (inv.host.Get() == host) inv.cancelled = true;
    }
}

void RoutineScheduler::CancelInvoke(const Component* host, std::string_view name) {
    for (auto& inv : invokes_) {
        if (inv.host.Get() == host && inv.name == name) inv.cancelled = true;
    }
}

bool RoutineScheduler::IsInvoking(const Component* host, std::string_view name) const {
    for (const auto& inv : invokes_) {
        if (inv.host.Get() == host && inv.name == name && !inv.cancelled) return true;
    }
    return false;
}

void RoutineScheduler::RunInvokes(double time) {
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].due > time + kWakeTolerance) continue;
        Component* host = invokes_[i].host.Get();
        if (!host) {
            invokes_[i].cancelled = true;
            continue;
        }
        const std::string name = invokes_[i].name;
        // The entry is settled before the call, since the handler may add invokes and move the
        // vector, or cancel this one. A repeat advances from its due time, not from now: due 1.0,
        // repeat 0.5, run at 2.0 gives 1.5, so a late call catches up one step per RunInvokes.
        if (invokes_[i].repeat > 0) invokes_[i].due += invokes_[i].repeat;
        else invokes_[i].cancelled = true;
        if (!host->CallHandler(name)) {
            Log::Error("Trying to Invoke method: " + host->TypeName() + "." + name + " couldn't be called.");
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& inv) { return inv.cancelled || !inv.host; });
}

}  // namespace engine
