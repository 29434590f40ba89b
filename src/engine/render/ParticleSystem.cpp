/*
 * Spawns, ages, moves and draws particles. Update feeds frame time to Step, which first ages and
 * moves the living particles, then emits new ones through EmitOverStep and SpawnOne, and last lets
 * FinishIfDone decide whether the system has ended. Play, Stop, Pause and Simulate mostly change
 * the state that Step reads, and a stopped system keeps stepping until its last particle dies.
 * Random choices come from one seeded generator per system, so the number and order of draws are
 * part of the behaviour. When RenderSystem reports that motion is not watched, only ages are kept
 * up, and such particles are not drawn.
 */
#include "engine/render/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

// One sequence serves all systems that seed automatically, so an extra play shifts the seeds of
// the later ones.
std::uint32_t NextAutoSeed() {
    // Deterministic for a given order of plays, so runs and tests repeat exactly.
    static std::uint32_t seed = 0x9E3779B9u;
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

// A soft white dot shared by every system without a sprite.
std::shared_ptr<Texture> SoftDot() {
    // A weak pointer, so the texture goes away with the last system that holds it and is built
    // again on demand.
    static std::weak_ptr<Texture> cache;
    if (auto t = cache.lock()) return t;
    constexpr int n = 64;
    auto tex = Texture::Create(n, n, "particle_dot");
    if (!tex) return nullptr;
    SDL_Surface* s = tex->surface();
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1 across the texture: x = 0 gives about -0.984.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Outside the unit circle alpha is 0, which also keeps pow from getting a negative
            // base. Halfway out, at r = 0.5, alpha is about 0.35.
            const float a = r >= 1 ? 0.f : std::pow(1 - r, 1.5f);
            row[x] = SDL_MapRGBA(s->format, 255, 255, 255, Color::ToByte(a));
        }
    }
    tex->MarkDirty();
    cache = tex;
    return tex;
}

float MaxStartLifetime(const MinMaxCurve& c) {
    switch (c.mode) {
        case MinMaxCurve::Mode::Constant: return c.constant;
        // The two constants may be given in either order, so the larger one is taken.
        case MinMaxCurve::Mode::TwoConstants: return std::max(c.constantMin, c.constantMax);
        default: return 0.f;  // curve forms do not count
    }
}

}  // namespace

// t is the position along the curve and pick chooses between the two bounds: constants 2 and 4
// with pick 0.25 give 2.5. Callers that sample over a particle's life pass a pick stored in the
// particle, so it stays on one course between the bounds instead of flickering.
float MinMaxCurve::Evaluate(float t, float pick) const {
    switch (mode) {
        case Mode::Constant: return constant;
        case Mode::TwoConstants: return LerpUnclamped(constantMin, constantMax, pick);
        case Mode::Curve: return curve.Evaluate(t) * curveMultiplier;
        case Mode::TwoCurves: return LerpUnclamped(curveMin.Evaluate(t), curveMax.Evaluate(t), pick) * curveMultiplier;
    }
    return constant;
}

Color MinMaxGradient::Evaluate(float t, float pick) const {
    switch (mode) {
        case Mode::Color: return color;
        case Mode::TwoColors: return Color::Lerp(colorMin, colorMax, pick);
        case Mode::Gradient: return gradient.Evaluate(t);
        case Mode::TwoGradients: return Color::Lerp(gradientMin.Evaluate(t), gradientMax.Evaluate(t), pick);
    }
    return color;
}

// Held even when a sprite is set, so Render can fall back to the dot if the sprite is removed or
// has no texture.
ParticleSystem::ParticleSystem() { dot_ = SoftDot(); }

float ParticleSystem::LongestStartLifetime(const ParticleSystem* root, bool includeInactive) {
    return root ? LongestStartLifetime(root->gameObject(), includeInactive) : 0.f;
}

// Systems with emission disabled are skipped, and those with a curve for their lifetime add 0, so
// the result can be 0 even though particles will appear.
float ParticleSystem::LongestStartLifetime(const GameObject* root, bool includeInactive) {
    if (!root) return 0.f;
    float longest = 0.f;
    for (const ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>(includeInactive)) {
        if (!ps->emission.enabled) continue;
        longest = std::max(longest, MaxStartLifetime(ps->main.startLifetime));
    }
    return longest;
}

// This system comes first, and is included even if its object is inactive; the check in the loop
// keeps it from being listed twice. Inactive children are left out.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    std::vector<ParticleSystem*> out{this};
    if (withChildren && gameObject()) {
        for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(false)) {
            if (ps != this) out.push_back(ps);
        }
    }
    return out;
}

float ParticleSystem::Random01() {
    // 24 random bits: every float in [0, 1) this can give is exact.
    return static_cast<float>(rng_() >> 8) * (1.f / 16777216.f);
}

// Resets the clock, bursts and random sequence but leaves living particles alone. OnEnable and
// Simulate clear them first; Play does not, so leftovers from an earlier run live on beside the
// new ones.
void ParticleSystem::Restart() {
    rng_.seed(useAutoRandomSeed ? NextAutoSeed() : randomSeed);
    time_ = 0;
    cycle_ = 0;
    rateCarry_ = 0;
    burstFired_.assign(emission.bursts.size(), 0);
    // The delay is read at the first step, so settings made right after an automatic start count.
    fresh_ = true;
    emitting_ = true;
    stopReported_ = false;
    state_ = State::Playing;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (ps->state_ == State::Playing) continue;
        // A paused system resumes where it was, with its clock and random sequence intact.
        if (ps->state_ == State::Paused) {
            ps->state_ = State::Playing;
            continue;
        }
        ps->Restart();
    }
}

// By default of the state alone, living particles age out in later steps. The stop action is not
// run here: it waits for the Step that finds no particles left, even when they are cleared at
// once.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (ps->state_ == State::Stopped && ps->particles_.empty()) continue;
        ps->emitting_ = false;
        ps->state_ = State::Stopped;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (ps->state_ == State::Playing) ps->state_ = State::Paused;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

// Ignores the emission settings and the play state; only the particle cap and a non-positive
// lifetime can hold a particle back.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (restart) {
            ps->particles_.clear();
            ps->Restart();
        } else if (ps->state_ != State::Playing) {
            ps->state_ = State::Playing;
        }
        constexpr float kStep = 1.f / 60.f;
        // Runs in slices of at most 1/60 s, so long times give the same kind of motion as live
        // play. Step multiplies by simulationSpeed, so it is divided out here and t counts
        // simulated seconds: at speed 2 a full slice passes 1/120.
        for (float done = 0; done < t; done += kStep) ps->Step(std::min(kStep, t - done) / std::max(ps->main.simulationSpeed, 1e-6f));
        // Left paused so that Update does not carry it further; a system that ended on the way
        // stays stopped.
        if (ps->state_ == State::Playing) ps->state_ = State::Paused;
    }
}

// True during the start delay as well, and false while paused.
bool ParticleSystem::isEmitting() const { return state_ == State::Playing && emitting_; }

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Applies on every enable, not just the first, and starts from an empty system.
    if (main.playOnAwake) {
        particles_.clear();
        Restart();
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // A hidden effect starts clean when shown again; no stop report for a deactivation.
    particles_.clear();
    state_ = State::Stopped;
    emitting_ = false;
    // Marks the stop as already reported, so FinishIfDone does not run the stop action; Restart
    // clears the mark.
    stopReported_ = true;
}

void ParticleSystem::Update() { Step(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::SpawnOne() {
    // At the cap the new particle is dropped before any random number is drawn; no older one is
    // replaced.
    if (static_cast<int>(particles_.size()) >= std::max(main.maxParticles, 0)) return;
    if (particles_.capacity() == 0) particles_.reserve(static_cast<std::size_t>(std::min(main.maxParticles, 256)));
    // How far the system is through its cycle, used to sample the start curves: 1 s into a
    // duration of 5 gives 0.2. time_ moves on only after EmitOverStep, so particles spawned in one
    // call share this value.
    const float nt = main.duration > 0 ? Clamp01(time_ / main.duration) : 0.f;
    // Unwatched, only the lifetime matters (it decides when the system stops), but every random
    // number is drawn as usual so the lifetimes are the same ones.
    const bool watched = RenderSystem::MotionWatched();
    Vector3 pos{0, 0, 0};
    Vector3 dir{0, 1, 0};
    if (shape.enabled) {
        const float rot = shape.rotation * kDeg2Rad;
        const float thick = Clamp01(shape.radiusThickness);
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Cone: {
                // Spreads evenly to both sides of straight up: an angle of 25 gives 65 to 115
                // degrees before the shape's rotation.
                const float a = (90.f + (Random01() * 2 - 1) * shape.angle) * kDeg2Rad + rot;
                // From anywhere across the cone's mouth, or only near its rim with a thin shell.
                float s = Random01();
                // Thickness 1 covers the mouth from centre to rim, 0.2 keeps to the outer fifth,
                // and 0 stays on the rim. The next draw picks the side.
                s = 1 - s * thick;
                if (Random01() < 0.5f) s = -s;
                // Leaves only after this shape's draws are done; an earlier exit would shift the
                // random sequence and so the lifetimes.
                if (!watched) break;
                dir = {std::cos(a), std::sin(a), 0};
                const float along = s * shape.radius;
                pos = {std::cos(rot) * along, std::sin(rot) * along, 0};
                break;
            }
            case ParticleSystemShapeType::Circle: {
                const float a = Random01() * std::clamp(shape.arc, 0.f, 360.f) * kDeg2Rad + rot;
                // The inner radius squared, as a fraction of the outer. Drawing evenly between the
                // squares and taking the root spreads particles evenly by area: thickness 0.25
                // gives 0.5625, so radii run from 0.75 to 1 times the shape's radius.
                const float inner = (1 - thick) * (1 - thick);
                const float r = shape.radius * std::sqrt(inner + (1 - inner) * Random01());
                if (!watched) break;
                dir = {std::cos(a), std::sin(a), 0};
                pos = dir * r;
                break;
            }
            case ParticleSystemShapeType::Point: {
                const float a = Random01() * 2 * 3.14159265f;
                if (!watched) break;
                dir = {std::cos(a), std::sin(a), 0};
                break;
            }
        }
    }
    Particle p;
    p.lifetime = main.startLifetime.Evaluate(nt, Random01());
    // Also drops NaN. Step and Render divide age by lifetime, so only positive lifetimes may be
    // stored.
    if (!(p.lifetime > 0)) return;
    if (!watched) {
        // Must match the number of draws in the watched path below; add or remove one there and
        // this count has to follow.
        for (int i = 0; i < 8; ++i) Random01();  // speed, size, rotation, two for the colour, three picks
        p.placed = false;
        particles_.push_back(p);
        return;
    }
    const float speed = main.startSpeed.Evaluate(nt, Random01());
    p.startSize = main.startSize.Evaluate(nt, Random01());
    p.rotation = main.startRotation.Evaluate(nt, Random01());
    p.startColor = main.startColor.Evaluate(Random01(), Random01());
    p.angularPick = Random01();
    p.sizePick = Random01();
    p.colorPick = Random01();
    // World-space particles take their place from the transform once, at birth, and then ignore
    // its movement. Local ones stay relative to it and are transformed when drawn.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// Emits for the stretch from t0 up to but not including t1 of the current cycle: first by rate,
// then by bursts.
void ParticleSystem::EmitOverStep(float t0, float t1, float dt) {
    const float duration = std::max(main.duration, 1e-3f);
    const float rate = std::max(0.f, emission.rateOverTime.Evaluate(t0 / duration, Random01()));
    // The fraction of a particle left over is carried to the next step: at a rate of 10, steps of
    // 1/60 s add about 0.167 each, so roughly every sixth step spawns one.
    rateCarry_ += rate * dt;
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) SpawnOne();
    for (std::size_t b = 0; b < emission.bursts.size() && b < burstFired_.size(); ++b) {
        const Burst& burst = emission.bursts[b];
        const float interval = std::max(burst.repeatInterval, 1e-3f);
        for (;;) {
            // The number of repeats already used up in this cycle. A cycleCount of 0 or less
            // repeats until the cycle ends.
            const int k = burstFired_[b];
            if (burst.cycleCount > 0 && k >= burst.cycleCount) break;
            const float at = burst.time + static_cast<float>(k) * interval;
            // A burst due exactly at t1 waits for the next stretch, so it cannot fire in both. One
            // due at or after the duration does not fire.
            if (at >= t1 || at >= duration) break;
            // Counted before the checks below, so a burst that is skipped or loses its probability
            // draw is used up, and the loop moves on.
            ++burstFired_[b];
            if (at < t0) continue;  // fell in a skipped stretch (start delay)
            if (Random01() > burst.probability) continue;
            const int count = static_cast<int>(std::lround(std::max(0.f, burst.count.Evaluate(at / duration, Random01()))));
            for (int i = 0; i < count; ++i) SpawnOne();
        }
    }
}

void ParticleSystem::Step(float dt) {
    if (state_ == State::Paused) return;
    dt *= main.simulationSpeed;
    // With no time passing, nothing ages or emits, but a system that was stopped and cleared can
    // still report its end. The negated test catches NaN too.
    if (!(dt > 0)) {
        FinishIfDone();
        return;
    }
    if (!particles_.empty() && !RenderSystem::MotionWatched()) {
        // Ageing alone decides when the system stops.
        std::size_t w = 0;
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            // The particle's position misses this step, so it stays undrawn for the rest of its
            // life, even if motion is watched again.
            p.placed = false;
            // Survivors slide down over the dead in place, which keeps their order and needs no
            // second buffer.
            if (w != i) particles_[w] = p;
            ++w;
        }
        particles_.resize(w);
    } else if (!particles_.empty()) {
        Vector3 g{0, -kGravity, 0};
        if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform()) {
            // Local particles move in the transform's own space, so world gravity is turned into
            // it. The w of 0 keeps the transform's position out of the result.
            g = Vector3(transform()->worldToLocalMatrix() * Vector4(g, 0.f));
        }
        const float nt = main.duration > 0 ? Clamp01(time_ / main.duration) : 0.f;
        const float drag = limitVelocityOverLifetime.enabled ? std::max(0.f, limitVelocityOverLifetime.drag) : 0.f;
        // Exponential decay does not depend on how time is sliced: drag 2 over 0.5 s keeps about
        // 0.37 of the velocity, in one step or in several.
        const float keep = drag > 0 ? std::exp(-drag * dt) : 1.f;
        std::size_t w = 0;
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            const float life = p.age / p.lifetime;
            p.velocity += g * (main.gravityModifier.Evaluate(nt, p.sizePick) * dt);
            p.velocity *= keep;
            p.position += p.velocity * dt;
            if (rotationOverLifetime.enabled) p.rotation += rotationOverLifetime.angularVelocity.Evaluate(life, p.angularPick) * dt;
            if (w != i) particles_[w] = p;
            ++w;
        }
        particles_.resize(w);
    }
    // Emission follows the ageing loop, so new particles are first aged and moved in the next
    // step.
    if (state_ == State::Playing && emitting_) {
        if (fresh_) {
            fresh_ = false;
            delayLeft_ = std::max(0.f, main.startDelay.Evaluate(0, Random01()));
        }
        // Bursts added during play start at zero repeats; EmitOverStep then uses up those already
        // past without firing them.
        if (burstFired_.size() != emission.bursts.size()) burstFired_.resize(emission.bursts.size(), 0);
        float emitDt = dt;
        if (delayLeft_ > 0) {
            delayLeft_ -= dt;
            // Only the time beyond the delay emits: with 0.010 s left and a step of 0.016 s, 0.006
            // s goes to emission.
            emitDt = delayLeft_ < 0 ? -delayLeft_ : 0.f;
            if (delayLeft_ < 0) delayLeft_ = 0;
        }
        const float duration = std::max(main.duration, 1e-3f);
        // A long frame may cross several cycles; bounded so a stall cannot spin here.
        for (int guard = 0; emitDt > 0 && guard < 64; ++guard) {
            // Each pass covers at most the rest of the cycle: with duration 1, time_ at 0.9 and
            // 0.3 s to emit, it handles 0.9 to 1, wraps, then handles 0 to 0.2.
            const float end = std::min(time_ + emitDt, duration);
            if (emission.enabled) EmitOverStep(time_, end, end - time_);
            emitDt -= end - time_;
            // The clock runs on even with emission disabled, so a system that does not loop still
            // comes to its end.
            time_ = end;
            if (time_ < duration) break;
            if (!main.loop) {
                emitting_ = false;
                break;
            }
            time_ = 0;
            ++cycle_;
            burstFired_.assign(emission.bursts.size(), 0);
        }
    }
    FinishIfDone();
}

// Ends the system once no particles are left and it is either stopped or has finished emitting. A
// paused system does not end.
void ParticleSystem::FinishIfDone() {
    if (stopReported_ || !particles_.empty()) return;
    const bool ended = state_ == State::Stopped || (state_ == State::Playing && !emitting_);
    if (!ended) return;
    // State and mark are set before the action, because the action can reach back into this
    // component, for example through OnDisable or a new Play from the callback.
    state_ = State::Stopped;
    stopReported_ = true;
    GameObject* go = gameObject();
    if (!go) return;
    switch (main.stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: go->SetActive(false); break;
        case ParticleSystemStopAction::Destroy: engine::Destroy(go); break;
        case ParticleSystemStopAction::Callback: go->SendMessage("OnParticleSystemStopped", {}, false); break;
    }
}

void ParticleSystem::Render(RenderContext& ctx) {
    if (particles_.empty()) return;
    const Texture* tex = sprite && sprite->texture() ? sprite->texture().get() : dot_.get();
    if (!tex) return;
    const Rect uvr = sprite && sprite->texture() ? sprite->uvRect() : Rect{0, 0, 1, 1};
    // Same order as the corners below: top left, top right, bottom right, bottom left, with the
    // smallest v at the top.
    const Vector2 uvs[4] = {{uvr.xMin(), uvr.yMin()}, {uvr.xMax(), uvr.yMin()}, {uvr.xMax(), uvr.yMax()},
                            {uvr.xMin(), uvr.yMax()}};
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    // Local positions pass through the object's transform here, so its scale already reaches the
    // quads. World positions skip it, so sizeScale brings in the scale on x instead.
    const Matrix4 m = local ? ctx.worldToPixels() * transform()->localToWorldMatrix() : ctx.worldToPixels();
    const float sizeScale = local ? 1.f : std::fabs(transform()->lossyScale().x);
    const Color tint = materialColor();
    const BlendMode blend = blendMode();
    for (const Particle& p : particles_) {
        // Skips particles that were spawned or stepped while motion was not watched, since their
        // positions are not up to date.
        if (!p.placed) continue;
        const float life = p.age / p.lifetime;
        float size = p.startSize * sizeScale;
        if (sizeOverLifetime.enabled) size *= sizeOverLifetime.size.Evaluate(life, p.sizePick);
        if (!(size > 0)) continue;
        Color c = p.startColor * tint;
        if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(life, p.colorPick);
        if (!(c.a > 0)) continue;
        const float h = size * 0.5f;
        const float a = p.rotation * kDeg2Rad;
        // Half the size is folded into the sine and cosine, so ox and oy are the quad's turned
        // half-axes. At rotation 0 they are (h, 0) and (0, h).
        const float cs = std::cos(a) * h, sn = std::sin(a) * h;
        // Corners (-h, h), (h, h), (h, -h), (-h, -h) turned by the particle's rotation.
        const Vector3 ox{cs, sn, 0}, oy{-sn, cs, 0};
        const Vector3 local4[4] = {p.position - ox + oy, p.position + ox + oy, p.position + ox - oy,
                                   p.position - ox - oy};
        Vector2 corners[4];
        for (int i = 0; i < 4; ++i) {
            const Vector4 q = m * Vector4(local4[i], 1.f);
            corners[i] = {q.x, q.y};
        }
        ctx.DrawQuad(tex, corners, uvs, c, blend);
    }
}

}  // namespace engine
