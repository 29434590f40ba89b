#pragma once
// The engine system that owns and advances every tween. Tweens live in pooled slots that are
// reused once a tween has finished, so a steady flow of tweens allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDef.h"
#include "engine/tween/TweenPath.h"

namespace engine {

class Transform;

namespace detail {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

struct SequenceChild {
    std::uint32_t slot;
    double start;
};

struct TweenData {
    // identity and structure
    std::uint64_t serial = 0;
    std::uint32_t slot = kNoSlot;  // this tween's own slot
    std::uint32_t parent = kNoSlot;
    TweenKind kind = TweenKind::Value;
    bool alive = false;

    // play state
    bool initialised = false;  // start values read
    bool started = false;      // OnStart ran
    bool completed = false;
    bool playing = true;
    bool fired = false;  // callback points
    bool lost = false;   // a target died while it was being moved
    std::uint64_t skipFrame = 0;
    int completedLoops = 0;
    double fullPos = 0;  // time since creation, delay included
    double seqTime = 0;  // a sequence's position on its timeline

    // settings
    float duration = 0, delay = 0;
    int loops = 1;  // -1 endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool hasFrom = false;
    bool world = false;

    // the animated value (what every frame touches first, kept together)
    std::uint8_t mask = kAll;
    AngleMode angles = AngleMode::None;
    void* obj = nullptr;
    GetFn get = nullptr;
    SetFn set = nullptr;
    Vector4 start{0}, end{0};
    TweenId target, id;
    Quaternion qStart{1, 0, 0, 0};
    float power = 0, elasticity = 1;  // jump height / punch elasticity
    int count = 1;                    // jumps / punch oscillations
    std::function<Vector4()> getFn;
    std::function<void(const Vector4&)> setFn;
    std::function<void(float)> onValue;
    PathType pathType = PathType::CatmullRom;
    int resolution = 10;
    std::vector<Vector3> points, scratch;
    TweenPath path;
    GetTextFn getText = nullptr;
    SetTextFn setText = nullptr;
    std::string textStart, textEnd, textBuf;
    int shown = -1;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill, callback;

    // sequences
    std::vector<SequenceChild> children;
    double lastInsert = 0;

    // Back to a fresh slot, keeping the buffers' capacity.
    void Clear();
    double FullDuration() const;  // delay + all loops (one loop for endless)
};

}  // namespace detail

class TweenManager : public EngineSystem {
public:
    static constexpr int kOrder = 0;

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The engine's manager, made on first use.
    static TweenManager& Get();
    // The manager if one exists.
    static TweenManager* Current();

    void OnTweens(float dt, float unscaledDt) override;

    Ease defaultEase = Ease::OutQuad;

    // Slots in use (alive or waiting to be reused this frame) and slots held in total.
    std::size_t liveCount() const;
    std::size_t slotCount() const { return slots_.size(); }
    int activeCount() const;

    // ---- used by the handles and builders ----
    detail::TweenData* Find(std::uint32_t slot, std::uint64_t serial) const;
    std::uint32_t Create(detail::TweenKind kind);
    detail::TweenData& At(std::uint32_t slot) { return *slots_[slot]; }
    Tweener MakeTweener(std::uint32_t slot) { return Tweener(slot, slots_[slot]->serial); }
    engine::Sequence MakeSequence(std::uint32_t slot) { return engine::Sequence(slot, slots_[slot]->serial); }

    void Kill(detail::TweenData& d, bool complete, bool silent);
    void Complete(detail::TweenData& d);
    void Init(detail::TweenData& d);
    bool AddToSequence(detail::TweenData& seq, detail::TweenData& child, double position);
    int KillMatching(const TweenId& key, bool complete);
    int KillAll(bool complete);
    bool AnyMatching(const TweenId& key) const;

private:
    // Each returns false when the top-level tween `root` died (killed or its target lost).
    bool Goto(detail::TweenData& d, double t, detail::TweenData& root);
    bool GotoSequence(detail::TweenData& s, double t, detail::TweenData& root);
    bool MoveTimeline(detail::TweenData& s, double to, detail::TweenData& root);
    // Puts a sequence's children back at their start values, last first.
    bool RewindChildren(detail::TweenData& s, detail::TweenData& root);
    bool Begin(detail::TweenData& d, detail::TweenData& root);
    // Sets the value at `share` (0..1) of loop `loop`.
    bool Apply(detail::TweenData& d, int loop, double share, detail::TweenData& root);
    bool Call(std::function<void()>& fn, detail::TweenData& root);
    void Recycle(std::uint32_t slot);

    std::vector<std::unique_ptr<detail::TweenData>> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;     // top-level tweens, in creation order
    std::vector<std::uint32_t> graveyard_;  // killed; reused after the tween phase
};

}  // namespace engine
