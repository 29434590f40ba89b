/*
 * Turns calls on small handles into changes to pooled tween records. A handle looks its record up
 * by slot and serial when it is called, and a failed lookup makes the call a no-op or gives a
 * neutral result. Control calls refuse a nested tween, while sequence building hands a child to
 * its sequence only before either has started, because lengths and start values are settled by
 * then. The facade makes tweens through TweenManager::Get() but kills and queries through
 * Current(), which may be null and then counts as no tweens.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using detail::TweenData;
using detail::TweenKind;

// ---------------------------------------------------------------- handles

TweenData* Tween::Data() const {
    TweenManager* m = TweenManager::Current();
    return m ? m->Find(slot_, serial_) : nullptr;
}

bool Tween::IsActive() const { return Data() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenData* d = Data();
    // A tween waiting out its delay counts as playing. Inside OnComplete the record is still alive
    // but already marked completed, so this is false there.
    return d && d->playing && !d->completed;
}

bool Tween::IsNested() const {
    const TweenData* d = Data();
    return d && d->parent != detail::kNoSlot;
}

float Tween::Duration(bool includeLoops) const {
    const TweenData* d = Data();
    if (!d) return 0.f;
    if (!includeLoops) return d->duration;
    if (d->loops < 0) return std::numeric_limits<float>::infinity();
    return d->duration * static_cast<float>(std::max(1, d->loops));
}

float Tween::Elapsed() const {
    const TweenData* d = Data();
    // fullPos runs from the start of the delay: at 0.7 with a delay of 0.5 this gives 0.2, and
    // during the delay the clamp gives 0.
    return d ? static_cast<float>(std::max(0.0, d->fullPos - d->delay)) : 0.f;
}

int Tween::CompletedLoops() const {
    const TweenData* d = Data();
    return d ? d->completedLoops : 0;
}

namespace {
// Only top-level tweens are controlled; a nested one moves with its sequence.
TweenData* Controllable(TweenData* d, const char* op) {
    // A null record passes through without a warning, since a dead handle is normal; callers treat
    // both null results alike.
    if (d && d->parent != detail::kNoSlot) {
        Log::Warning(std::string("Tween.") + op + ": the tween is inside a sequence; control the sequence instead");
        return nullptr;
    }
    return d;
}
}  // namespace

void Tween::Kill(bool complete) {
    if (TweenData* d = Controllable(Data(), "Kill")) TweenManager::Current()->Kill(*d, complete, false);
}

void Tween::Complete() {
    if (TweenData* d = Controllable(Data(), "Complete")) {
        TweenManager& m = *TweenManager::Current();
        // Complete runs callbacks that may kill this tween themselves. The reference stays valid
        // because a killed slot is only recycled at the end of a tween pass, and the second call
        // then finds the tween dead and returns.
        m.Complete(*d);
        m.Kill(*d, false, false);
    }
}

void Tween::Pause() {
    if (TweenData* d = Controllable(Data(), "Pause")) d->playing = false;
}

void Tween::Play() {
    if (TweenData* d = Controllable(Data(), "Play")) d->playing = true;
}

void Tween::ForceInit() {
    // Nested tweens are accepted here. Once the start values are read, From and SetRelative
    // refuse, and the tween can no longer be placed in a sequence.
    if (TweenData* d = Data()) TweenManager::Current()->Init(*d);
}

float Tween::PathLength() {
    TweenData* d = Data();
    if (!d || d->kind != TweenKind::Path) return 0.f;
    TweenManager::Current()->Init(*d);
    return d->path.length();
}

void Tween::DoSetId(TweenId id) {
    if (TweenData* d = Data()) d->id = std::move(id);
}

void Tween::DoSetTarget(const Object* target) {
    if (TweenData* d = Data()) d->target = TweenId(target);
}

void Tween::DoSetDelay(float seconds) {
    if (TweenData* d = Data()) {
        // A sequence took the child's full length, delay included, when it was added, and a
        // running tween derives its position from the delay; changing it later would upset both.
        if (d->parent != detail::kNoSlot || d->started) {
            Log::Warning("Tween.SetDelay: the tween has started or is inside a sequence");
            return;
        }
        d->delay = std::max(0.f, seconds);
    }
}

void Tween::DoSetLoops(int loops, LoopType type) {
    if (TweenData* d = Data()) {
        if (d->parent != detail::kNoSlot || d->started) {
            Log::Warning("Tween.SetLoops: the tween has started or is inside a sequence");
            return;
        }
        // Negative counts become -1 and zero becomes 1, so -5 means endless and 0 plays once.
        d->loops = loops < 0 ? -1 : std::max(1, loops);
        d->loopType = type;
    }
}

void Tween::DoSetEase(Ease ease, float overshoot) {
    if (TweenData* d = Data()) {
        d->ease = ease;
        d->overshoot = overshoot;
    }
}

void Tween::DoSetUpdate(bool ignoreTimeScale) {
    if (TweenData* d = Data()) d->ignoreTimeScale = ignoreTimeScale;
}

void Tween::DoSetCallback(Callback which, std::function<void()> fn) {
    TweenData* d = Data();
    if (!d) return;
    switch (which) {
        case Callback::Start: d->onStart = std::move(fn); break;
        case Callback::Update: d->onUpdate = std::move(fn); break;
        case Callback::StepComplete: d->onStepComplete = std::move(fn); break;
        case Callback::Complete: d->onComplete = std::move(fn); break;
        case Callback::Kill: d->onKill = std::move(fn); break;
    }
}

// ---------------------------------------------------------------- tweeners

Tweener Tweener::SetRelative(bool relative) {
    if (TweenData* d = Data()) {
        // Init adds the start to the end once, so the flag has no effect after that.
        if (d->initialised) Log::Warning("Tween.SetRelative: the start values were already read");
        else d->relative = relative;
    }
    return *this;
}

Tweener Tweener::From(float value) { return FromValue(detail::ToV4(value)); }
Tweener Tweener::From(const Vector2& value) { return FromValue(detail::ToV4(value)); }
Tweener Tweener::From(const Vector3& value) { return FromValue(detail::ToV4(value)); }
Tweener Tweener::From(const Vector4& value) { return FromValue(value); }
Tweener Tweener::From(const Color& value) { return FromValue(detail::ToV4(value)); }

Tweener Tweener::FromValue(const Vector4& value) {
    TweenData* d = Data();
    if (!d) return *this;
    if (d->kind != TweenKind::Value || d->initialised) {
        Log::Warning("Tween.From: only a value tween that has not started can take a start value");
        return *this;
    }
    d->start = value;
    d->hasFrom = true;
    // The target shows the start value at once, as it would during a delay.
    if (!d->target.objectGone() && !d->id.objectGone()) {
        Vector4 v = value;
        // With a mask, the unselected components keep their current values: mask kY and a start of
        // (0, 200, 0, 0) change only y. Without a getter the given value stands in for the current
        // one.
        if (d->mask != detail::kAll) {
            Vector4 cur = d->get ? d->get(d->obj) : d->getFn ? d->getFn() : value;
            for (int i = 0; i < 4; ++i)
                if (d->mask & (1 << i)) cur[i] = v[i];
            v = cur;
        }
        if (d->set) d->set(d->obj, v);
        else if (d->setFn) d->setFn(v);
        else if (d->onValue) d->onValue(v.x);
    }
    return *this;
}

// ---------------------------------------------------------------- sequences

bool Sequence::Place(double position, const Tween& tween, const char* op) {
    TweenData* s = Data();
    TweenData* c = DataOf(tween);
    const char* problem = nullptr;
    // The null tests come first because the later ones dereference both records. The initialised
    // test also turns away a tween whose start values ForceInit has read, though it has not moved.
    if (!s) problem = "the sequence is no longer active";
    else if (!c) problem = "the tween is no longer active";
    else if (c == s || c->parent != detail::kNoSlot || c->started || c->initialised)
        problem = "the tween has started, is in a sequence already, or is this sequence";
    else if (s->started || s->parent != detail::kNoSlot)
        problem = "the sequence has started or is inside another sequence";
    if (problem) {
        Log::Warning(std::string("Sequence.") + op + ": " + problem);
        return false;
    }
    TweenManager::Current()->AddToSequence(*s, *c, position);
    // Join reads this. After Append of a 1 s tween to an empty sequence it is 0, so a joined 2 s
    // tween also starts at 0 and the next Append lands at 2.
    s->lastInsert = position;
    return true;
}

Sequence Sequence::Append(const Tween& tween) {
    const TweenData* s = Data();
    Place(s ? s->duration : 0, tween, "Append");
    return *this;
}

Sequence Sequence::Join(const Tween& tween) {
    const TweenData* s = Data();
    Place(s ? s->lastInsert : 0, tween, "Join");
    return *this;
}

Sequence Sequence::Insert(float atPosition, const Tween& tween) {
    Place(std::max(0.f, atPosition), tween, "Insert");
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    TweenData* s = Data();
    if (!s || s->started || s->parent != detail::kNoSlot) {
        Log::Warning("Sequence.AppendInterval: the sequence has started, is nested or is no longer active");
        return *this;
    }
    // A following Join starts with the interval, not after it: at duration 1, adding 0.5 leaves
    // lastInsert at 1 and moves the end to 1.5.
    s->lastInsert = s->duration;
    s->duration += std::max(0.f, seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    TweenData* s = Data();
    if (!s || s->started || s->parent != detail::kNoSlot) {
        Log::Warning("Sequence.PrependInterval: the sequence has started, is nested or is no longer active");
        return *this;
    }
    const float shift = std::max(0.f, seconds);
    // An equal shift keeps the children sorted by start, which MoveTimeline relies on.
    for (auto& c : s->children) c.start += shift;
    s->lastInsert += shift;
    s->duration += shift;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    const TweenData* s = Data();
    return InsertCallback(s ? s->duration : 0.f, std::move(callback));
}

Sequence Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    TweenData* s = Data();
    // Tested before Create, so a refused callback leaves no stray tween behind.
    if (!s || s->started || s->parent != detail::kNoSlot) {
        Log::Warning("Sequence.InsertCallback: the sequence has started, is nested or is no longer active");
        return *this;
    }
    TweenManager& m = *TweenManager::Current();
    // Create may grow the slot list, but s stays valid because slots hold their records by
    // pointer.
    TweenData& c = m.At(m.Create(TweenKind::Callback));
    c.callback = std::move(callback);
    const double at = std::max(0.f, atPosition);
    m.AddToSequence(*s, c, at);
    s->lastInsert = at;
    return *this;
}

// ---------------------------------------------------------------- the facade

Tweener Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenManager& m = TweenManager::Get();
    const std::uint32_t slot = m.Create(TweenKind::Value);
    TweenData& d = m.At(slot);
    d.duration = std::max(0.f, duration);
    d.start = detail::ToV4(from);
    d.end = detail::ToV4(to);
    // There is no getter, so the start must count as given. onValue first runs when the tween
    // first moves, not here.
    d.hasFrom = true;
    d.onValue = std::move(onValue);
    return m.MakeTweener(slot);
}

Tweener Tweens::DelayedCall(float delay, std::function<void()> callback) {
    TweenManager& m = TweenManager::Get();
    const std::uint32_t slot = m.Create(TweenKind::Delay);
    TweenData& d = m.At(slot);
    // The wait is the duration, not the delay, so SetDelay adds to it: DelayedCall(2) with
    // SetDelay(1) fires at 3 s. The callback sits in the OnComplete place, so a later OnComplete
    // replaces it.
    d.duration = std::max(0.f, delay);
    d.ease = Ease::Linear;
    d.onComplete = std::move(callback);
    return m.MakeTweener(slot);
}

Sequence Tweens::Sequence() {
    TweenManager& m = TweenManager::Get();
    return m.MakeSequence(m.Create(TweenKind::Sequence));
}

int Tweens::Kill(const TweenId& idOrTarget, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillMatching(idOrTarget, complete) : 0;
}

int Tweens::Complete(const TweenId& idOrTarget) { return Kill(idOrTarget, true); }

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const TweenId& idOrTarget) {
    TweenManager* m = TweenManager::Current();
    return m && m->AnyMatching(idOrTarget);
}

int Tweens::TotalActive() {
    TweenManager* m = TweenManager::Current();
    return m ? m->activeCount() : 0;
}

// Create copies this into a new tween, so tweens already made keep their ease.
void Tweens::SetDefaultEase(Ease ease) { TweenManager::Get().defaultEase = ease; }
Ease Tweens::DefaultEase() { return TweenManager::Get().defaultEase; }

}  // namespace engine
