/*
 * Advances pooled tweens once a frame and writes their values. OnTweens moves the top-level
 * tweens; Goto turns a time into a loop and a share of it, and Apply eases that share and writes
 * the result, while a sequence moves its children through MoveTimeline, which calls Goto for them.
 * The bool passed back up is false once the outermost tween was killed or lost a target, and
 * callers must then stop touching the tween's state. Kill only marks a record and queues its slot;
 * recycling waits for the end of the pass, so references held during callbacks stay valid.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

using detail::TweenData;
using detail::TweenKind;

namespace {

// Times within this of an end count as there: float frame times add up to a hair short.
constexpr double kEps = 1e-5;
constexpr double kTwoPi = 6.283185307179586;

TweenManager* gCurrent = nullptr;

// Serials are never reused, not even across engine resets, so an old handle never matches.
std::uint64_t NextSerial() {
    // Counting starts at 1, which leaves 0 for a default handle; Find refuses it.
    static std::uint64_t serial = 0;
    return ++serial;
}

bool TargetAlive(const TweenData& d) { return !d.target.objectGone() && !d.id.objectGone(); }

int LoopsOf(const TweenData& d) { return d.loops < 0 ? -1 : std::max(1, d.loops); }

Vector4 Lerp4(const Vector4& a, const Vector4& b, float e) {
    // The exact ends are returned as they are, free of rounding. On back curves e can leave 0..1,
    // and the result then passes the ends.
    if (e == 0.f) return a;
    if (e == 1.f) return b;
    return a + (b - a) * e;
}

Vector4 Read(const TweenData& d) {
    if (d.get) return d.get(d.obj);
    if (d.getFn) return d.getFn();
    return d.start;
}

void Write(TweenData& d, Vector4 v) {
    // The other components are read again on each write, so two tweens on x and y of the same
    // value do not undo each other.
    if (d.mask != detail::kAll) {
        Vector4 cur = Read(d);
        for (int i = 0; i < 4; ++i)
            if (d.mask & (1 << i)) cur[i] = v[i];
        v = cur;
    }
    if (d.set) d.set(d.obj, v);
    else if (d.setFn) d.setFn(v);
    else if (d.onValue) d.onValue(v.x);
}

Transform* TransformOf(const TweenData& d) { return static_cast<Transform*>(d.obj); }

void SetRotation(const TweenData& d, const Quaternion& q) {
    if (d.world) TransformOf(d)->SetRotation(q);
    else TransformOf(d)->SetLocalRotation(q);
}

// Byte offset of code point `n` in UTF-8 text (the size when it has fewer).
std::size_t Utf8Offset(const std::string& s, int n) {
    // Each round steps over one lead byte and then its continuation bytes (10xxxxxx). For the
    // bytes 61 C3 A9, n = 1 gives 1 and n = 2 gives 3.
    std::size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

int Utf8Count(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// ---------------------------------------------------------------- slots

void TweenData::Clear() {
    // A slot is reused for tweens of other kinds, so a field that a setter or builder writes must
    // be reset here or its value carries over. Serial and slot stay, as Create sets both.
    parent = detail::kNoSlot;
    kind = TweenKind::Value;
    alive = initialised = started = completed = fired = lost = false;
    playing = true;
    skipFrame = 0;
    completedLoops = 0;
    fullPos = seqTime = 0;
    duration = delay = 0;
    loops = 1;
    loopType = LoopType::Restart;
    ease = Ease::OutQuad;
    overshoot = kDefaultOvershoot;
    ignoreTimeScale = relative = hasFrom = world = false;
    id = {};
    target = {};
    obj = nullptr;
    get = nullptr;
    set = nullptr;
    getFn = nullptr;
    setFn = nullptr;
    onValue = nullptr;
    mask = detail::kAll;
    angles = detail::AngleMode::None;
    start = end = Vector4(0);
    qStart = Quaternion(1, 0, 0, 0);
    power = 0;
    elasticity = 1;
    count = 1;
    pathType = PathType::CatmullRom;
    resolution = 10;
    points.clear();
    scratch.clear();
    getText = nullptr;
    setText = nullptr;
    textStart.clear();
    textEnd.clear();
    textBuf.clear();
    shown = -1;
    onStart = onUpdate = onStepComplete = onComplete = onKill = callback = nullptr;
    children.clear();
    lastInsert = 0;
}

// The delay counts once, not per loop, and an endless tween counts as one loop: a delay of 0.5, a
// duration of 1 and 3 loops give 3.5.
double TweenData::FullDuration() const { return delay + static_cast<double>(duration) * std::max(1, loops); }

TweenManager::TweenManager() { gCurrent = this; }

TweenManager::~TweenManager() {
    // A newer manager may have taken the pointer already; it must not be cleared then.
    if (gCurrent == this) gCurrent = nullptr;
}

TweenManager& TweenManager::Get() { return Engine::Get().System<TweenManager>(); }
TweenManager* TweenManager::Current() { return gCurrent; }

std::size_t TweenManager::liveCount() const { return slots_.size() - free_.size(); }

int TweenManager::activeCount() const {
    int n = 0;
    for (std::uint32_t s : active_) {
        const TweenData& d = *slots_[s];
        if (d.alive && d.parent == detail::kNoSlot) ++n;
    }
    return n;
}

TweenData* TweenManager::Find(std::uint32_t slot, std::uint64_t serial) const {
    if (serial == 0 || slot >= slots_.size()) return nullptr;
    TweenData& d = *slots_[slot];
    // The slot may be in use again by another tween; the serial tells them apart. A killed tween
    // fails on alive at once, before its slot is recycled.
    return d.alive && d.serial == serial ? &d : nullptr;
}

std::uint32_t TweenManager::Create(TweenKind kind) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TweenData>());
    }
    TweenData& d = *slots_[slot];
    d.serial = NextSerial();
    d.slot = slot;
    d.alive = true;
    d.kind = kind;
    d.ease = kind == TweenKind::Sequence ? Ease::Linear : defaultEase;
    Engine& e = Engine::Get();
    // A tween made during a frame notes that frame's count, and OnTweens passes it over until the
    // count changes.
    d.skipFrame = e.inFrame() ? Time::frameCount() : 0;
    active_.push_back(slot);
    return slot;
}

void TweenManager::Recycle(std::uint32_t slot) {
    TweenData& d = *slots_[slot];
    // Children are freed through their sequence, since only the sequence itself enters the
    // graveyard; this must come before Clear empties the list. The slot goes on the free list
    // last, so a destructor run by Clear that makes a tween cannot be given this slot half
    // cleared.
    for (const auto& c : d.children) Recycle(c.slot);
    d.Clear();
    free_.push_back(slot);
}

// ---------------------------------------------------------------- the frame

void TweenManager::OnTweens(float dt, float unscaledDt) {
    const std::uint64_t frame = Time::frameCount();
    // Tweens made during this pass wait for the next frame; they are appended past n.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Looked up by index on purpose: a callback that makes a tween can reallocate active_,
        // while the record itself does not move.
        TweenData& d = *slots_[active_[i]];
        if (!d.alive || d.parent != detail::kNoSlot || !d.playing || d.skipFrame == frame) continue;
        if (!TargetAlive(d)) {
            Kill(d, false, true);
            continue;
        }
        const double step = d.ignoreTimeScale ? unscaledDt : dt;
        if (!Goto(d, d.fullPos + step, d)) {
            // Goto returns false when a callback killed the tween or a target was lost; only the
            // lost one still has to be killed.
            if (d.alive && d.lost) Kill(d, false, true);
            continue;
        }
        if (d.alive && d.completed) Kill(d, false, false);
    }
    // This has to precede the recycling. A freed slot that is still listed could be handed out by
    // Create and listed twice, and the tween in it would advance twice a frame.
    std::erase_if(active_, [this](std::uint32_t s) {
        const TweenData& d = *slots_[s];
        return !d.alive || d.parent != detail::kNoSlot;
    });
    // Freeing a tween's callbacks may run destructors that kill more tweens; those are still
    // listed as active, so they wait for the next pass.
    const std::size_t dead = graveyard_.size();
    for (std::size_t i = 0; i < dead; ++i) Recycle(graveyard_[i]);
    graveyard_.erase(graveyard_.begin(), graveyard_.begin() + static_cast<std::ptrdiff_t>(dead));
}

// Says whether the caller may go on. The test is on root because a nested tween ends only with its
// outermost sequence. An exception is logged and the tween continues.
bool TweenManager::Call(std::function<void()>& fn, TweenData& root) {
    if (fn) {
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Tween callback failed: ") + ex.what());
        } catch (...) {
            Log::Error("Tween callback failed");
        }
    }
    return root.alive && !root.lost;
}

// ---------------------------------------------------------------- control

void TweenManager::Init(TweenData& d) {
    if (d.initialised) return;
    d.initialised = true;
    if (!TargetAlive(d)) return;
    switch (d.kind) {
        case TweenKind::Value:
            if (!d.hasFrom) d.start = Read(d);
            for (int i = 0; i < 4; ++i) {
                if (d.mask != detail::kAll && !(d.mask & (1 << i))) continue;
                // The relative end becomes absolute first, so the shortest way is measured from
                // real angles. From 350 to 10, a DeltaAngle of 20 makes the end 370, and the lerp
                // turns 20 forward instead of 340 back.
                if (d.relative) d.end[i] += d.start[i];
                if (d.angles == detail::AngleMode::Shortest) d.end[i] = d.start[i] + DeltaAngle(d.start[i], d.end[i]);
            }
            break;
        case TweenKind::RotateAdd:
        case TweenKind::PunchRotation:
            d.qStart = d.world ? TransformOf(d)->rotation() : TransformOf(d)->localRotation();
            break;
        case TweenKind::Punch: d.start = Read(d); break;
        case TweenKind::Jump:
            d.start = Read(d);
            if (d.relative) d.end += d.start;
            break;
        case TweenKind::Path: {
            const Vector3 from(Read(d));
            d.scratch.clear();
            d.scratch.push_back(from);
            for (const Vector3& p : d.points) {
                // Relative waypoints are offsets from the start, not from each other: from x = 1,
                // offsets 2 and 4 give 3 and 5.
                const Vector3 q = d.relative ? p + from : p;
                // A first waypoint where the target already is adds no segment.
                if (d.scratch.size() == 1 && glm::length(q - from) < 1e-6f) continue;
                d.scratch.push_back(q);
            }
            d.path.Build(d.scratch, d.pathType, d.resolution);
            break;
        }
        case TweenKind::Text:
            d.textStart = d.getText ? d.getText(d.obj) : std::string();
            d.shown = -1;
            break;
        default: break;
    }
}

void TweenManager::Kill(TweenData& d, bool complete, bool silent) {
    if (!d.alive) return;
    if (complete && !d.completed) Complete(d);
    // Complete runs callbacks that may have killed the tween. A second entry in the graveyard
    // would free the slot twice.
    if (!d.alive) return;
    if (d.lost) silent = true;
    // Cleared before OnKill, so that a Kill from inside that callback does nothing. The slot waits
    // in the graveyard because callers up the stack may still hold the reference.
    d.alive = false;
    graveyard_.push_back(d.slot);
    if (!silent && d.onKill) {
        try {
            d.onKill();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Tween callback failed: ") + ex.what());
        } catch (...) {
            Log::Error("Tween callback failed");
        }
    }
}

void TweenManager::Complete(TweenData& d) {
    if (!d.alive || d.completed) return;
    // An endless tween completes at the end of the loop it is in.
    if (d.loops < 0) d.loops = d.completedLoops + 1;
    Goto(d, d.FullDuration(), d);
}

int TweenManager::KillMatching(const TweenId& key, bool complete) {
    if (key.empty()) return 0;
    int n = 0;
    // Callbacks run by these kills may add tweens; only those present now are considered.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenData& d = *slots_[active_[i]];
        // A nested tween is not matched by its own id or target; only those of the top-level
        // sequence count.
        if (!d.alive || d.parent != detail::kNoSlot) continue;
        if (!d.id.BelongsTo(key) && !d.target.BelongsTo(key)) continue;
        Kill(d, complete, false);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenData& d = *slots_[active_[i]];
        if (!d.alive || d.parent != detail::kNoSlot) continue;
        Kill(d, complete, false);
        ++n;
    }
    return n;
}

bool TweenManager::AnyMatching(const TweenId& key) const {
    if (key.empty()) return false;
    for (std::uint32_t s : active_) {
        const TweenData& d = *slots_[s];
        if (d.alive && d.parent == detail::kNoSlot && (d.id.BelongsTo(key) || d.target.BelongsTo(key))) return true;
    }
    return false;
}

bool TweenManager::AddToSequence(TweenData& seq, TweenData& child, double position) {
    const std::uint32_t childSlot = child.slot;
    child.parent = seq.slot;
    if (child.loops < 0) {
        Log::Warning("Tween: an endless tween inside a sequence plays once");
        child.loops = 1;
    }
    // An equal start goes after those present, so children added at the same position keep their
    // order of adding.
    const auto at = std::upper_bound(seq.children.begin(), seq.children.end(), position,
                                     [](double p, const detail::SequenceChild& c) { return p < c.start; });
    seq.children.insert(at, detail::SequenceChild{childSlot, position});
    seq.duration = static_cast<float>(std::max<double>(seq.duration, position + child.FullDuration()));
    return true;
}

// ---------------------------------------------------------------- moving

bool TweenManager::Begin(TweenData& d, TweenData& root) {
    Init(d);
    d.started = true;
    if (!TargetAlive(d)) {
        // A nested tween's lost target ends the whole sequence, since the flag is set on the root.
        root.lost = true;
        return false;
    }
    return Call(d.onStart, root);
}

bool TweenManager::Goto(TweenData& d, double t, TweenData& root) {
    if (d.kind == TweenKind::Sequence) return GotoSequence(d, t, root);
    const double prev = d.fullPos;
    d.fullPos = t;
    if (d.kind == TweenKind::Callback) {
        // Fires once; MoveTimeline and RewindChildren clear the flag when the sequence goes back
        // over it.
        if (!d.fired && t >= -kEps) {
            d.fired = true;
            return Call(d.callback, root);
        }
        return true;
    }
    if (t < d.delay - kEps) {
        // Played backwards into its delay (a yoyo sequence): back at the start value.
        if (d.started && t < prev) {
            d.completed = false;
            d.completedLoops = 0;
            return Apply(d, 0, 0.0, root);
        }
        return true;
    }
    if (!d.started && !Begin(d, root)) return false;
    const double span = t - d.delay;
    const double dur = d.duration;
    const int loops = LoopsOf(d);
    // A duration of about zero ends at once, even with endless loops, which also keeps a zero dur
    // out of the divisions that follow.
    const bool atEnd = dur <= kEps || (loops > 0 && span >= loops * dur - kEps);
    if (atEnd) {
        if (d.completed) return true;
        // The index of the last loop decides the side a yoyo ends on: with 2 loops it is 1, an odd
        // loop, which ends at the start value.
        const int last = loops > 0 ? loops - 1 : d.completedLoops;
        const int total = loops > 0 ? loops : d.completedLoops + 1;
        if (!Apply(d, last, 1.0, root) || !Call(d.onUpdate, root)) return false;
        while (d.completedLoops < total) {
            ++d.completedLoops;
            if (!Call(d.onStepComplete, root)) return false;
        }
        // Marked before OnComplete, so a Complete or Kill(true) from inside it does not run it
        // again.
        d.completed = true;
        return Call(d.onComplete, root);
    }
    // With dur 0.5, a span of 1.2 is loop 2 at 0.2, a share of 0.4. A span just short of 1.0
    // already counts as loop 2 through kEps, which is why pos is clamped at 0.
    const int loop = static_cast<int>(std::floor((span + kEps) / dur));
    const double pos = std::max(0.0, span - loop * dur);
    d.completed = false;
    if (loop < d.completedLoops) d.completedLoops = loop;
    while (d.completedLoops < loop) {
        ++d.completedLoops;
        if (!Call(d.onStepComplete, root)) return false;
    }
    if (!Apply(d, loop, pos / dur, root)) return false;
    return Call(d.onUpdate, root);
}

bool TweenManager::GotoSequence(TweenData& s, double t, TweenData& root) {
    const double prev = s.fullPos;
    s.fullPos = t;
    if (t < s.delay - kEps) {
        if (s.started && t < prev) {
            if (!MoveTimeline(s, 0, root)) return false;
            s.completed = false;
            s.completedLoops = 0;
        }
        return true;
    }
    if (!s.started) {
        s.started = s.initialised = true;
        if (!Call(s.onStart, root)) return false;
    }
    const double span = t - s.delay;
    const double dur = s.duration;
    const int loops = LoopsOf(s);
    const bool atEnd = dur <= kEps || (loops > 0 && span >= loops * dur - kEps);
    if (atEnd && s.completed) return true;
    int loop;
    double pos;
    if (atEnd) {
        loop = loops > 0 ? loops - 1 : s.completedLoops;
        pos = dur;
    } else {
        loop = static_cast<int>(std::floor((span + kEps) / dur));
        pos = std::max(0.0, span - loop * dur);
    }
    const bool yoyo = s.loopType == LoopType::Yoyo;
    // The timeline position of `p` seconds into loop `l`, through the sequence's own easing.
    auto timeline = [&](int l, double p) {
        // In loop 1 of a 2 s yoyo, 0.5 s gives a share of 0.25, flipped to 0.75, so with a linear
        // ease the timeline stands at 1.5.
        double share = dur > 0 ? std::clamp(p / dur, 0.0, 1.0) : 1.0;
        if (yoyo && (l & 1)) share = 1 - share;
        if (s.ease != Ease::Linear)
            share = std::clamp<double>(EaseValue(s.ease, static_cast<float>(share), s.overshoot), 0, 1);
        return share * dur;
    };
    s.completed = false;
    if (loop < s.completedLoops) s.completedLoops = loop;
    while (s.completedLoops < loop) {
        // Each skipped loop is played to its own end, so the children's callbacks inside it still
        // run. On an odd yoyo loop that end is 0.
        if (!MoveTimeline(s, timeline(s.completedLoops, dur), root)) return false;
        ++s.completedLoops;
        if (!Call(s.onStepComplete, root)) return false;
        // A restart puts everything back as it was when the sequence began.
        if (!yoyo && !RewindChildren(s, root)) return false;
    }
    if (!MoveTimeline(s, timeline(loop, pos), root) || !Call(s.onUpdate, root)) return false;
    if (!atEnd) return true;
    ++s.completedLoops;
    if (!Call(s.onStepComplete, root)) return false;
    s.completed = true;
    return Call(s.onComplete, root);
}

bool TweenManager::MoveTimeline(TweenData& s, double to, TweenData& root) {
    const double from = s.seqTime;
    s.seqTime = to;
    if (to >= from) {
        // Forward: children in start order, so a later tween of the same value wins.
        for (std::size_t i = 0; i < s.children.size(); ++i) {
            const detail::SequenceChild c = s.children[i];
            if (c.start > to + kEps) break;
            TweenData& cd = *slots_[c.slot];
            if (cd.kind == TweenKind::Callback) {
                if (!Goto(cd, to - c.start, root)) return false;
                continue;
            }
            // A finished child is not written again, so it cannot overwrite a later tween of the
            // same value.
            if (cd.completed) continue;
            if (!Goto(cd, std::min(to - c.start, cd.FullDuration()), root)) return false;
        }
        return true;
    }
    // Backward (yoyo): children in reverse order, each back towards its start.
    for (std::size_t i = s.children.size(); i-- > 0;) {
        // The earliest tween of a value writes last and so decides what is left.
        const detail::SequenceChild c = s.children[i];
        TweenData& cd = *slots_[c.slot];
        if (cd.kind == TweenKind::Callback) {
            // Going from 2 back to 1 runs a callback at 1.5 but not one at 1. Clearing fired lets
            // it run again on the way forward.
            if (c.start <= from + kEps && c.start > to + kEps) {
                if (!Call(cd.callback, root)) return false;
                cd.fired = false;
            }
            continue;
        }
        if (!cd.started || c.start + cd.FullDuration() < to - kEps) continue;
        if (!Goto(cd, std::max(to - c.start, 0.0), root)) return false;
    }
    return true;
}

bool TweenManager::RewindChildren(TweenData& s, TweenData& root) {
    for (std::size_t i = s.children.size(); i-- > 0;) {
        TweenData& c = *slots_[s.children[i].slot];
        if (c.kind == TweenKind::Sequence) {
            if (!RewindChildren(c, root)) return false;
        } else if (c.kind == TweenKind::Callback) {
            c.fired = false;
        } else if (c.started && !Apply(c, 0, 0.0, root)) {
            return false;
        }
        // started stays set, so the next loop reuses the start values and does not run the
        // children's OnStart again.
        c.fullPos = 0;
        c.completedLoops = 0;
        c.completed = false;
    }
    s.seqTime = 0;
    return true;
}

bool TweenManager::Apply(TweenData& d, int loop, double share, TweenData& root) {
    if (!TargetAlive(d)) {
        root.lost = true;
        return false;
    }
    share = std::clamp(share, 0.0, 1.0);
    // Flipped before easing, so the way back retraces the same curve.
    if (d.loopType == LoopType::Yoyo && (loop & 1)) share = 1 - share;
    const float e = EaseValue(d.ease, static_cast<float>(share), d.overshoot);
    switch (d.kind) {
        case TweenKind::Value: Write(d, Lerp4(d.start, d.end, e)); break;
        case TweenKind::RotateAdd: {
            const Quaternion turn = Euler(Vector3(d.end) * e);
            // A turn multiplied on the left acts about the world axes, on the right about the
            // object's own.
            SetRotation(d, d.world ? turn * d.qStart : d.qStart * turn);
            break;
        }
        case TweenKind::Punch:
        case TweenKind::PunchRotation: {
            // A sine of `count` oscillations whose amplitude falls to nothing at the end; the
            // swings past the start are scaled by the elasticity.
            float shape = 0.f;
            if (e > 0.f && e < 1.f) {
                // With count 2, e = 1/8 is the first peak: 1 * 7/8 = 0.875. At e = 3/8 the wave is
                // -1, and an elasticity of 0.5 gives -0.5 * 5/8 = -0.3125.
                float wave = static_cast<float>(std::sin(kTwoPi * d.count * e));
                if (wave < 0.f) wave *= d.elasticity;
                shape = wave * (1.f - e);
            }
            if (d.kind == TweenKind::Punch) {
                Write(d, shape == 0.f ? d.start : d.start + d.end * shape);
            } else {
                SetRotation(d, shape == 0.f ? d.qStart : d.qStart * Euler(Vector3(d.end) * shape));
            }
            break;
        }
        case TweenKind::Jump: {
            Vector4 v = Lerp4(d.start, d.end, e);
            if (e > 0.f && e < 1.f) {
                // Each hop is a parabola with its top at f = 0.5: count 2 and e = 0.25 give f =
                // 0.5 and the full power; at e = 0.5, f is 0 and it lands between hops.
                const float k = e * d.count;
                const float f = k - std::floor(k);
                v.y += d.power * 4.f * f * (1.f - f);
            }
            Write(d, v);
            break;
        }
        case TweenKind::Path: {
            const Vector3 p = e >= 1.f && !d.path.waypoints().empty() ? d.path.waypoints().back()
                                                                        : d.path.PointAtPercent(e);
            Write(d, Vector4(p, 0));
            break;
        }
        case TweenKind::Text: {
            const int total = Utf8Count(d.textEnd);
            const int shown = e >= 1.f ? total : std::clamp(static_cast<int>(e * total), 0, total);
            if (shown != d.shown && d.setText) {
                d.shown = shown;
                // The end text's first characters over the rest of the start text.
                d.textBuf.assign(d.textEnd, 0, Utf8Offset(d.textEnd, shown));
                // With start "hello", end "abc" and 2 shown, the text is "abllo"; at the end the
                // leftover is dropped and "abc" remains.
                const std::size_t rest = Utf8Offset(d.textStart, shown);
                if (e < 1.f && rest < d.textStart.size()) d.textBuf.append(d.textStart, rest, std::string::npos);
                d.setText(d.obj, d.textBuf);
            }
            break;
        }
        case TweenKind::Delay:
        case TweenKind::Callback:
        case TweenKind::Sequence: break;
    }
    // The setter may have destroyed something this tween depends on.
    if (!root.alive) return false;
    return true;
}

// ---------------------------------------------------------------- builders

namespace detail {

namespace {
TweenData& NewData(TweenKind kind, const Object* target, float duration, std::uint32_t& slot) {
    TweenManager& m = TweenManager::Get();
    slot = m.Create(kind);
    TweenData& d = m.At(slot);
    d.target = TweenId(target);
    d.duration = std::max(0.f, duration);
    return d;
}
}  // namespace

Tweener Make(TweenDef&& def) {
    std::uint32_t slot;
    TweenData& d = NewData(def.kind, def.target, def.duration, slot);
    // Kept as a bare pointer; nothing but target and id tells the tween that the object is gone.
    d.obj = def.obj;
    d.get = def.get;
    d.set = def.set;
    d.start = def.start;
    d.end = def.end;
    d.hasFrom = def.hasFrom;
    d.mask = def.mask;
    d.angles = def.angles;
    d.world = def.world;
    d.count = std::max(1, def.count);
    d.power = def.power;
    d.elasticity = std::clamp(def.elasticity, 0.f, 1.f);
    // The span does not own its points, so they are copied to outlast the caller's array.
    if (!def.points.empty()) d.points.assign(def.points.begin(), def.points.end());
    d.pathType = def.pathType;
    d.resolution = std::max(1, def.resolution);
    // A fresh slot's closures and text are empty already; most tweens bring none.
    if (def.getFn) d.getFn = std::move(def.getFn);
    if (def.setFn) d.setFn = std::move(def.setFn);
    d.getText = def.getText;
    d.setText = def.setText;
    if (!def.textEnd.empty()) d.textEnd = std::move(def.textEnd);
    return TweenManager::Get().MakeTweener(slot);
}

}  // namespace detail

}  // namespace engine
