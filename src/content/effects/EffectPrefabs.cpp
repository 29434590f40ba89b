/*
 * Builds the game's visual effects and the floating tip in code and registers each builder under a
 * prefab name. Small helpers set up a particle system with neutral one-shot defaults, then add
 * bursts and curves over life; the builders combine these into layers under one root object.
 * Systems start with playOnAwake off, so a builder either turns it on for each of its systems or
 * adds BhvParticle to the root. Sprites come from the Board and UI atlases when those exist, with
 * plain fallbacks otherwise.
 */
#include "content/effects/EffectPrefabs.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Curves.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/props/BhvParticle.h"
#include "game/props/MsgTip.h"

using namespace engine;

namespace content {
namespace {

using Mode = ParticleSystemSimulationSpace;
using Shape = ParticleSystemShapeType;

// White serves as the neutral key in the colour gradients, leaving the hue to the start colour or
// to a tint applied later.
constexpr Color kWhite = Color::White();
constexpr Color kGold = Color::FromBytes(255, 214, 84);
constexpr Color kAmber = Color::FromBytes(255, 150, 40);
constexpr Color kFire = Color::FromBytes(255, 96, 32);
constexpr Color kSmoke = Color::FromBytes(120, 110, 120);
constexpr Color kCyan = Color::FromBytes(110, 226, 255);
constexpr Color kLilac = Color::FromBytes(196, 150, 255);

// A sprite of the Board atlas, or none (the soft dot) before the atlas is built.
std::shared_ptr<Sprite> FxSprite(const char* name) {
    // Checked on every call, so a prefab built after the atlas appears gets the real sprite
    // without a restart.
    if (!Resources::Resolve("atlas/Board.atlas.json")) return nullptr;
    return Sprite::Load(std::string("atlas/Board/") + name);
}

std::shared_ptr<Material> Additive() {
    // Created on first use and then shared by all additive systems and the trail ribbon, so
    // changing this material at run time would change them all.
    static auto m = Material::Make("fx_additive", BlendMode::Additive);
    return m;
}

// A one-shot system with nothing emitted yet; the caller adds bursts or a rate.
ParticleSystem* System(GameObject& go, const char* sprite, int order, bool additive = false) {
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->sprite = FxSprite(sprite);
    ps->sortingOrder = order;
    if (additive) ps->sharedMaterial = Additive();
    // These defaults describe a still, silent system: no speed, no rate, a point shape. Callers
    // override what they need afterwards, and anything they leave out keeps these values,
    // including the 0.2 s duration within which bursts must fall.
    ps->main.loop = false;
    ps->main.duration = 0.2f;
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0.f;
    // Leaves room for the largest user here, the blast core with its burst of 110.
    ps->main.maxParticles = 200;
    ps->emission.rateOverTime = 0.f;
    ps->shape.shapeType = Shape::Point;
    return ps;
}

ParticleSystem* Child(GameObject& parent, const char* name, const char* sprite, int order, bool additive = false) {
    // The system gets its own object under the parent, so it follows the parent's position and
    // rotation and can carry a local offset.
    GameObject* go = GameObject::Create(name, parent.transform());
    return System(*go, sprite, order, additive);
}

// Appends to the list, so a second call adds another burst and does not replace the first. The
// time is counted in seconds from the start of the system.
void Burst(ParticleSystem* ps, MinMaxCurve count, float at = 0.f) { ps->emission.bursts.push_back({at, count, 1, 0.01f, 1.f}); }

// Colour keys at even spacing with an alpha fade: full until fadeFrom, then out.
void ColorOverLife(ParticleSystem* ps, std::vector<GradientColorKey> colors, float fadeFrom = 0.5f, float alpha0 = 1.f) {
    ps->colorOverLifetime.enabled = true;
    // Three alpha keys: alpha0 at birth, 1 at fadeFrom, 0 at death. With alpha0 = 0 the particle
    // fades in first, as smoke and mist do. fadeFrom should lie strictly between 0 and 1 to keep
    // the keys in order. A later call replaces the whole gradient.
    ps->colorOverLifetime.color = Gradient(std::move(colors), {{alpha0, 0}, {1, fadeFrom}, {0, 1}});
}

void SizeOverLife(ParticleSystem* ps, AnimationCurve curve) {
    ps->sizeOverLifetime.enabled = true;
    // The curve is a factor on the start size over a life scaled to 0..1, so 1 means the full
    // start size. Like the colour, it is replaced by a later call.
    ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(std::move(curve));
}

// With Grow(0.25, 1) a ring of size 5.2 starts at 1.3 and eases out to 5.2.
AnimationCurve Grow(float from, float to) { return AnimationCurve::EaseInOut(0, from, 1, to); }
AnimationCurve Shrink() { return AnimationCurve::Linear(0, 1, 1, 0); }
// Pops up quickly, then shrinks away.
AnimationCurve Pop() {
    // Size runs from 0.2 up to 1 at 15% of the life, then down to 0; a particle living 0.3 s peaks
    // after 0.045 s and is at half size at 57.5% of its life.
    AnimationCurve c{{0, 0.2f, 0, 0}, {0.15f, 1, 0, 0}, {1, 0, 0, 0}};
    // Replaces the flat zero tangents given above, which would otherwise ease in and out of each
    // key, with straight segments.
    c.MakeLinear();
    return c;
}

// An expanding, fading ring.
ParticleSystem* Ring(GameObject& root, const char* name, float size, float life, Color color, int order) {
    ParticleSystem* ps = Child(root, name, "particle_ring", order, true);
    ps->main.startLifetime = life;
    ps->main.startSize = size;
    ps->main.startColor = color;
    // A single particle is enough, since the sprite is itself a ring: the point shape and zero
    // speed from System hold it at the centre while it grows.
    Burst(ps, 1.f);
    SizeOverLife(ps, Grow(0.25f, 1.f));
    ColorOverLife(ps, {{kWhite, 0}}, 0.3f);
    return ps;
}

// A soft flash.
ParticleSystem* Flash(GameObject& root, const char* name, float size, float life, Color color, int order) {
    ParticleSystem* ps = Child(root, name, "particle_dot", order, true);
    ps->main.startLifetime = life;
    ps->main.startSize = size;
    ps->main.startColor = color;
    Burst(ps, 1.f);
    // The same single still particle as in Ring, but it swells and collapses where the ring keeps
    // spreading.
    SizeOverLife(ps, Pop());
    ColorOverLife(ps, {{kWhite, 0}}, 0.2f);
    return ps;
}

// Star sparks thrown out from a small circle, slowed by drag, spinning.
ParticleSystem* Sparks(GameObject& root, const char* name, MinMaxCurve count, float radius, MinMaxCurve speed,
                       MinMaxCurve size, MinMaxCurve life, int order) {
    ParticleSystem* ps = Child(root, name, "particle_sparkle", order, true);
    ps->shape.shapeType = Shape::Circle;
    ps->shape.radius = radius;
    ps->main.startSpeed = speed;
    ps->main.startSize = size;
    ps->main.startLifetime = life;
    ps->main.startRotation = MinMaxCurve::TwoConstants(0, 90);
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = MinMaxCurve::TwoConstants(-180, 180);
    ps->limitVelocityOverLifetime.enabled = true;
    // Drag takes away most of the launch speed early, so sparks jump out and then hang while they
    // shrink.
    ps->limitVelocityOverLifetime.drag = 3.f;
    // No colour curve is set here. Callers that want a fade add one to the returned system;
    // without it the sparks vanish by size alone.
    SizeOverLife(ps, Pop());
    Burst(ps, count);
    return ps;
}

// ---- the fruit burst: tinted per fruit by EffectCtrl, recycled after 0.45 s ----
void BuildFruitItemBomb(GameObject& root) {
    // Juice drops: white at birth, blending into the fruit's colour (its 2nd key).
    ParticleSystem* drops = System(root, "particle_dot", kFxOrder);
    // System switched this off. No BhvParticle is added to this root, so each layer below has to
    // turn it on for itself.
    drops->main.playOnAwake = true;
    drops->shape.shapeType = Shape::Circle;
    drops->shape.radius = 0.25f;
    drops->main.startSpeed = MinMaxCurve::TwoConstants(2.5f, 5.5f);
    drops->main.startSize = MinMaxCurve::TwoConstants(0.14f, 0.3f);
    // The longest life of any layer in this effect is 0.42 s and all bursts fire at time 0, so
    // everything is gone before the 0.45 s recycle.
    drops->main.startLifetime = MinMaxCurve::TwoConstants(0.3f, 0.42f);
    drops->main.gravityModifier = 0.35f;
    drops->limitVelocityOverLifetime.enabled = true;
    drops->limitVelocityOverLifetime.drag = 4.f;
    Burst(drops, MinMaxCurve::TwoConstants(14, 18));
    // The two white keys look redundant, but the second is the slot that receives the fruit's
    // colour. Dropping or reordering keys would break the tinting.
    ColorOverLife(drops, {{kWhite, 0}, {kWhite, 0.35f}}, 0.6f);
    SizeOverLife(drops, Shrink());

    // Splash blots: white, through the fruit's colour, back to a pale white tip.
    ParticleSystem* splash = Child(root, "Splash", "particle_splash", kFxUnderOrder);
    splash->main.playOnAwake = true;
    splash->main.startSize = MinMaxCurve::TwoConstants(0.9f, 1.3f);
    splash->main.startLifetime = 0.3f;
    splash->main.startRotation = MinMaxCurve::TwoConstants(0, 360);
    Burst(splash, 2.f);
    SizeOverLife(splash, Grow(0.5f, 1.f));
    // The middle key is the one to be tinted, so the white on both sides of it has to stay as
    // separate keys.
    ColorOverLife(splash, {{kWhite, 0}, {kWhite, 0.3f}, {kWhite, 1}}, 0.4f);

    ParticleSystem* ring = Ring(root, "Ring", 1.9f, 0.32f, kWhite, kFxOrder);
    // Ring and Flash return their system mainly for changes like this one.
    ring->main.playOnAwake = true;
    ParticleSystem* glow = Flash(root, "Glow", 1.7f, 0.22f, kWhite, kFxGlowOrder);
    glow->main.playOnAwake = true;

    ParticleSystem* stars = Sparks(root, "Sparkles", MinMaxCurve::TwoConstants(4, 7), 0.3f,
                                   MinMaxCurve::TwoConstants(1.5f, 3.5f), MinMaxCurve::TwoConstants(0.25f, 0.42f),
                                   MinMaxCurve::TwoConstants(0.3f, 0.42f), kFxGlowOrder);
    stars->main.playOnAwake = true;
    // Sparks leaves the colour alone, so the keys are added here: three of them, with a middle one
    // as in the splash.
    ColorOverLife(stars, {{kWhite, 0}, {kWhite, 0.5f}, {kWhite, 1}}, 0.7f);
}

// ---- the juice drop that flies from a burst fruit into its cup (moved by the collection) ----
void BuildFruitJuicePS(GameObject& root) {
    // The drop itself: one particle riding with the object; its start colour takes the fruit's.
    ParticleSystem* head = System(root, "particle_dot", kFxOrder + 2);
    // Loop length and particle life are both 10 s and the limit is one particle, so each cycle's
    // burst replaces the drop as the old one dies. The flight sees one steady dot.
    head->main.playOnAwake = true;
    head->main.loop = true;
    head->main.duration = 10.f;
    head->main.startLifetime = 10.f;
    head->main.startSize = 0.5f;
    head->main.maxParticles = 1;
    Burst(head, 1.f);
    ParticleSystem* shine = Child(root, "Shine", "particle_dot", kFxOrder + 3, true);
    shine->main.playOnAwake = true;
    shine->main.loop = true;
    shine->main.duration = 10.f;
    shine->main.startLifetime = 10.f;
    shine->main.startSize = 0.22f;
    shine->main.maxParticles = 1;
    // Slightly transparent white, drawn one order above the drop and moved up and to the left
    // below, so that it reads as a highlight on a round drop.
    shine->main.startColor = Color(1, 1, 1, 0.8f);
    shine->transform()->SetLocalPosition({-0.07f, 0.08f, 0});
    Burst(shine, 1.f);
    // Droplets left behind along the flight, fading; their colour keys take the fruit's.
    ParticleSystem* wake = Child(root, "Wake", "particle_dot", kFxOrder + 1);
    wake->main.playOnAwake = true;
    wake->main.loop = true;
    wake->main.duration = 1.f;
    // World space leaves each droplet where it was born while the object flies on; otherwise the
    // wake would travel along with the drop.
    wake->main.simulationSpace = Mode::World;
    wake->main.startLifetime = MinMaxCurve::TwoConstants(0.25f, 0.45f);
    wake->main.startSize = MinMaxCurve::TwoConstants(0.12f, 0.32f);
    wake->main.startSpeed = MinMaxCurve::TwoConstants(0.1f, 0.4f);
    wake->main.gravityModifier = 0.1f;
    wake->shape.shapeType = Shape::Circle;
    wake->shape.radius = 0.12f;
    // At 45 per second and at most 0.45 s of life, about 20 droplets exist at once, far below the
    // limit of 200.
    wake->emission.rateOverTime = 45.f;
    // Starts at 0.9 alpha, reaches 1 at 30% of the life and then fades to nothing.
    ColorOverLife(wake, {{kWhite, 0}, {kWhite, 1}}, 0.3f, 0.9f);
    SizeOverLife(wake, Shrink());
}

// ---- a large group becomes a bomb: a gathering flash on the new bomb (grown in by its caller) ----
void BuildSynthesisBomb(GameObject& root) {
    // None of the systems in this prefab plays on awake, so the component has to be on the root;
    // the blast and position prefabs follow the same rule.
    root.AddComponent<BhvParticle>();
    Flash(root, "Glow", 2.6f, 0.35f, kGold.WithAlpha(0.9f), kFxGlowOrder);
    Ring(root, "Ring", 2.4f, 0.45f, kGold, kFxOrder);
    ParticleSystem* swirl = Sparks(root, "Sparkles", MinMaxCurve::TwoConstants(10, 14), 0.35f,
                                   MinMaxCurve::TwoConstants(2.f, 4.5f), MinMaxCurve::TwoConstants(0.25f, 0.45f),
                                   MinMaxCurve::TwoConstants(0.45f, 0.7f), kFxGlowOrder);
    // Sparks cool from white through gold to amber, and hold their alpha for the first 60% of the
    // life.
    ColorOverLife(swirl, {{kWhite, 0}, {kGold, 0.5f}, {kAmber, 1}}, 0.6f);
    ParticleSystem* dust = Child(root, "Dust", "particle_dot", kFxOrder);
    dust->shape.shapeType = Shape::Circle;
    dust->shape.radius = 0.8f;
    // Limits births to the outer fifth of the circle, so the dust starts as a rim with room to
    // move inwards.
    dust->shape.radiusThickness = 0.2f;
    dust->main.startSpeed = MinMaxCurve::TwoConstants(-2.2f, -1.2f);  // drawn in towards the bomb
    dust->main.startSize = MinMaxCurve::TwoConstants(0.08f, 0.16f);
    // At 1.2 to 2.2 units per second this life covers about 0.54 to 0.99 units, so dust born near
    // the 0.8 rim ends around the centre.
    dust->main.startLifetime = 0.45f;
    dust->main.startColor = kGold;
    Burst(dust, 20.f);
    SizeOverLife(dust, Shrink());
}

// A blast line across the board: sparks along the cone's mouth (the object's local x), a hot
// core stripe, and fast streaks out of both ends. Rotate the object for a column.
void BlastLine(GameObject& parent, const char* name, float angle) {
    GameObject* go = GameObject::Create(name, parent.transform());
    // Turning this object turns the core, the sparks and both streaks together, as they all sit on
    // it or below it.
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    ParticleSystem* core = System(*go, "particle_dot", kFxGlowOrder, true);
    core->shape.shapeType = Shape::Cone;
    // With no opening angle and no speed the cone serves only as a line of birth points, 11.2
    // units long for radius 5.6.
    core->shape.angle = 0;
    core->shape.radius = 5.6f;
    core->main.startSpeed = 0.f;
    core->main.startSize = MinMaxCurve::TwoConstants(0.45f, 0.65f);
    core->main.startLifetime = MinMaxCurve::TwoConstants(0.25f, 0.4f);
    core->main.startColor = Color(1, 0.95f, 0.8f, 0.85f);
    // Roughly ten dots per unit of line, each about half a unit wide, so they overlap into an
    // unbroken stripe.
    Burst(core, 110.f);
    SizeOverLife(core, Pop());
    ColorOverLife(core, {{kWhite, 0}, {kGold, 0.5f}, {kAmber, 1}}, 0.3f);

    ParticleSystem* sparks = Child(*go, "Sparkles", "particle_sparkle", kFxGlowOrder, true);
    sparks->shape.shapeType = Shape::Cone;
    // A wide opening lets the sparks leave the line at many slants, unlike the motionless core.
    sparks->shape.angle = 70;
    sparks->shape.radius = 5.4f;
    sparks->main.startSpeed = MinMaxCurve::TwoConstants(0.5f, 2.5f);
    sparks->main.startSize = MinMaxCurve::TwoConstants(0.2f, 0.45f);
    sparks->main.startLifetime = MinMaxCurve::TwoConstants(0.35f, 0.6f);
    sparks->main.startRotation = MinMaxCurve::TwoConstants(0, 90);
    sparks->limitVelocityOverLifetime.enabled = true;
    sparks->limitVelocityOverLifetime.drag = 2.f;
    Burst(sparks, 26.f);
    SizeOverLife(sparks, Pop());
    ColorOverLife(sparks, {{kWhite, 0}, {kGold, 1}}, 0.6f);

    // A cone points along local up, and a positive angle turns counter-clockwise, so -90 aims it
    // right and 90 left. In a column the parent's own turn makes these up and down.
    for (const float dir : {-90.f, 90.f}) {
        ParticleSystem* streak = Child(*go, dir < 0 ? "StreakRight" : "StreakLeft", "particle_dot", kFxOrder, true);
        streak->shape.shapeType = Shape::Cone;
        streak->shape.angle = 4;
        streak->shape.radius = 0.1f;
        streak->shape.rotation = dir;
        streak->main.startSpeed = MinMaxCurve::TwoConstants(12.f, 20.f);
        streak->main.startSize = MinMaxCurve::TwoConstants(0.35f, 0.6f);
        streak->main.startLifetime = 0.35f;
        streak->main.startColor = kGold;
        // Emitted as a short stream and not in one burst, which stretches the streak: 160 per
        // second for 0.12 s is about 19 particles, each flying 4.2 to 7 units in its 0.35 s.
        streak->emission.rateOverTime = 160.f;
        streak->main.duration = 0.12f;
        ColorOverLife(streak, {{kWhite, 0}, {kAmber, 1}}, 0.4f);
        SizeOverLife(streak, Shrink());
    }
}

void BlastCentre(GameObject& root, float size) {
    Flash(root, "Glow", size, 0.3f, Color(1, 0.9f, 0.6f, 1), kFxGlowOrder);
    // The ring ends 20% wider than the flash, so it emerges from behind it: 2.2 gives 2.64 and 3
    // gives 3.6.
    Ring(root, "Ring", size * 1.2f, 0.4f, kGold, kFxOrder);
}

void BuildBombLine(GameObject& root) {
    root.AddComponent<BhvParticle>();
    BlastCentre(root, 2.2f);
    BlastLine(root, "Row", 0);
}

void BuildBombList(GameObject& root) {
    root.AddComponent<BhvParticle>();
    BlastCentre(root, 2.2f);
    // The same line as in the row version, turned a quarter so that local x runs vertically.
    BlastLine(root, "Column", 90);
}

void BuildBombCross(GameObject& root) {
    root.AddComponent<BhvParticle>();
    // A larger centre than the single lines use, since two lines cross here.
    BlastCentre(root, 3.f);
    BlastLine(root, "Row", 0);
    BlastLine(root, "Column", 90);
}

// ---- the circle bomb going off: fireball, shock ring, sparks and smoke ----
void BuildBombCircle(GameObject& root) {
    root.AddComponent<BhvParticle>();
    Flash(root, "Glow", 4.2f, 0.35f, Color(1, 0.85f, 0.55f, 1), kFxGlowOrder);
    Ring(root, "Ring", 5.2f, 0.5f, kAmber, kFxOrder);
    // Additive dots pile up to a bright core near the centre, and the gradient takes them from
    // pale yellow to deep orange as they spread.
    ParticleSystem* fire = Child(root, "Fire", "particle_dot", kFxOrder, true);
    fire->shape.shapeType = Shape::Circle;
    fire->shape.radius = 0.5f;
    fire->main.startSpeed = MinMaxCurve::TwoConstants(1.f, 4.f);
    fire->main.startSize = MinMaxCurve::TwoConstants(0.7f, 1.3f);
    fire->main.startLifetime = MinMaxCurve::TwoConstants(0.3f, 0.5f);
    fire->limitVelocityOverLifetime.enabled = true;
    fire->limitVelocityOverLifetime.drag = 3.f;
    Burst(fire, 28.f);
    ColorOverLife(fire, {{Color(1, 0.95f, 0.7f, 1), 0}, {kAmber, 0.4f}, {kFire, 1}}, 0.35f);
    SizeOverLife(fire, Pop());
    Sparks(root, "Sparkles", 22.f, 0.4f, MinMaxCurve::TwoConstants(5.f, 10.f), MinMaxCurve::TwoConstants(0.25f, 0.5f),
           MinMaxCurve::TwoConstants(0.4f, 0.7f), kFxGlowOrder);
    ParticleSystem* smoke = Child(root, "Smoke", "particle_dot", kFxUnderOrder);
    smoke->shape.shapeType = Shape::Circle;
    smoke->shape.radius = 1.f;
    smoke->main.startSpeed = MinMaxCurve::TwoConstants(0.3f, 1.2f);
    smoke->main.startSize = MinMaxCurve::TwoConstants(1.f, 1.8f);
    smoke->main.startLifetime = MinMaxCurve::TwoConstants(0.6f, 0.9f);
    smoke->main.startColor = kSmoke.WithAlpha(0.55f);
    // Negative gravity makes the smoke drift upwards.
    smoke->main.gravityModifier = -0.05f;
    // Starts 0.05 s late so that the flash is seen first; the delay has to stay below the 0.2 s
    // duration.
    Burst(smoke, 10.f, 0.05f);
    SizeOverLife(smoke, Grow(0.4f, 1.f));
    // Alpha begins at zero, so the smoke fades in behind the fire, peaks at 30% of its life and
    // then thins out.
    ColorOverLife(smoke, {{kWhite, 0}}, 0.3f, 0.f);
}

// ---- the position prop sorting the board: a cool swirl rising from under the jar ----
void BuildPosition(GameObject& root) {
    root.AddComponent<BhvParticle>();
    ParticleSystem* rise = System(root, "particle_sparkle", kFxGlowOrder, true);
    rise->shape.shapeType = Shape::Cone;
    rise->shape.angle = 12;
    // The mouth is 7.2 units wide, and the narrow angle keeps the sparkles rising almost straight
    // up from it.
    rise->shape.radius = 3.6f;
    rise->main.duration = 0.25f;
    rise->main.startSpeed = MinMaxCurve::TwoConstants(3.f, 7.f);
    rise->main.startSize = MinMaxCurve::TwoConstants(0.25f, 0.55f);
    rise->main.startLifetime = MinMaxCurve::TwoConstants(0.7f, 1.1f);
    rise->main.startColor = MinMaxGradient::TwoColors(kCyan, kLilac);
    rise->main.startRotation = MinMaxCurve::TwoConstants(0, 90);
    rise->rotationOverLifetime.enabled = true;
    rise->rotationOverLifetime.angularVelocity = MinMaxCurve::TwoConstants(-200, 200);
    // With a duration of 0.25 s this releases about 40 sparkles, which then climb for up to 1.1 s
    // after emission has ended.
    rise->emission.rateOverTime = 160.f;
    SizeOverLife(rise, Pop());
    ColorOverLife(rise, {{kWhite, 0}, {kWhite, 1}}, 0.6f);
    ParticleSystem* mist = Child(root, "Mist", "particle_dot", kFxOrder, true);
    mist->shape.shapeType = Shape::Cone;
    mist->shape.angle = 5;
    mist->shape.radius = 3.8f;
    mist->main.duration = 0.25f;
    mist->main.startSpeed = MinMaxCurve::TwoConstants(0.5f, 1.5f);
    mist->main.startSize = MinMaxCurve::TwoConstants(1.f, 1.8f);
    mist->main.startLifetime = 0.8f;
    mist->main.startColor = kCyan.WithAlpha(0.35f);
    mist->emission.rateOverTime = 50.f;
    SizeOverLife(mist, Grow(0.5f, 1.f));
    // Large soft dots would pop into view at full alpha, so they fade in from zero like the bomb's
    // smoke.
    ColorOverLife(mist, {{kWhite, 0}}, 0.3f, 0.f);
    Ring(root, "Ring", 3.f, 0.6f, kCyan, kFxOrder);
}

// ---- a light flying along a path (moved by its caller): ribbon, glowing head, sparkle wake ----
void BuildTrail(GameObject& root) {
    auto* trail = root.AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    // Skips points closer together than this, which keeps the ribbon from collecting tiny segments
    // when the object moves slowly.
    trail->minVertexDistance = 0.08f;
    trail->widthMultiplier = 0.45f;
    // Colour and alpha have separate keys: the ribbon cools from pale yellow to amber along its
    // length while its alpha drops from 1 through 0.7 to 0 at the tail.
    trail->colorGradient = Gradient({{Color(1, 1, 0.85f, 1), 0}, {kGold, 0.4f}, {kAmber, 1}}, {{1, 0}, {0.7f, 0.4f}, {0, 1}});
    trail->sortingOrder = kFxOrder;
    trail->sharedMaterial = Additive();
    // Drops old ribbon points whenever the object is enabled again; without it a reused trail
    // could draw a streak from its last position to the new one.
    root.AddComponent<TrailResetOnShow>();

    ParticleSystem* head = System(root, "particle_dot", kFxGlowOrder, true);
    head->main.playOnAwake = true;
    head->main.loop = true;
    head->main.duration = 10.f;
    head->main.startLifetime = 10.f;
    head->main.startSize = 0.9f;
    // Same arrangement as the juice drop: one particle, with loop and life of equal length, held
    // on the moving object.
    head->main.maxParticles = 1;
    head->main.startColor = Color(1, 0.95f, 0.75f, 1);
    Burst(head, 1.f);
    ParticleSystem* wake = Child(root, "Sparkles", "particle_sparkle", kFxGlowOrder, true);
    wake->main.playOnAwake = true;
    wake->main.loop = true;
    wake->main.duration = 1.f;
    // The sparkles stay behind in the world while the head moves on, which is what forms the wake.
    wake->main.simulationSpace = Mode::World;
    wake->shape.shapeType = Shape::Circle;
    wake->shape.radius = 0.15f;
    wake->main.startSpeed = MinMaxCurve::TwoConstants(0.2f, 0.8f);
    wake->main.startSize = MinMaxCurve::TwoConstants(0.15f, 0.35f);
    wake->main.startLifetime = MinMaxCurve::TwoConstants(0.3f, 0.5f);
    wake->main.startRotation = MinMaxCurve::TwoConstants(0, 90);
    wake->emission.rateOverTime = 60.f;
    SizeOverLife(wake, Pop());
    ColorOverLife(wake, {{kWhite, 0}, {kGold, 1}}, 0.4f);
}

// ---- a star lit on the score bar: a ring of sparkles around it ----
void BuildStarCircle(GameObject& root) {
    ParticleSystem* ring = System(root, "particle_sparkle", kFxGlowOrder, true);
    ring->main.playOnAwake = true;
    ring->shape.shapeType = Shape::Circle;
    ring->shape.radius = 0.35f;
    // Zero thickness puts births exactly on the circumference, so the sparkles begin as a clean
    // ring and not a filled disc.
    ring->shape.radiusThickness = 0.f;
    ring->main.startSpeed = MinMaxCurve::TwoConstants(1.5f, 2.5f);
    ring->main.startSize = MinMaxCurve::TwoConstants(0.2f, 0.35f);
    ring->main.startLifetime = MinMaxCurve::TwoConstants(0.45f, 0.6f);
    ring->main.startRotation = MinMaxCurve::TwoConstants(0, 90);
    ring->limitVelocityOverLifetime.enabled = true;
    ring->limitVelocityOverLifetime.drag = 3.f;
    Burst(ring, 16.f);
    SizeOverLife(ring, Pop());
    ColorOverLife(ring, {{kWhite, 0}, {kGold, 1}}, 0.6f);
    ParticleSystem* glow = Flash(root, "Glow", 1.4f, 0.3f, kGold, kFxGlowOrder);
    glow->main.playOnAwake = true;
}

// ---- the floating tip: light text with a dark outline on the translucent HUD panel ----
void BuildMsgTip(GameObject& root) {
    // The plain transform has to become a RectTransform first, because the size and both UI
    // children below depend on it.
    auto* rect = root.UseTransform<RectTransform>();
    rect->SetSizeDelta({720, 120});
    auto* group = root.AddComponent<CanvasGroup>();
    // A tip floats over the HUD without taking its taps.
    group->blocksRaycasts = false;
    group->interactable = false;
    std::shared_ptr<Sprite> panel;
    if (Resources::Resolve("atlas/UI.atlas.json")) panel = Sprite::Load("atlas/UI/panel_hud");
    // With the atlas sprite the tint is white so its own colours show; without it a dark
    // translucent colour fills the rectangle, so light text stays readable either way.
    Image* bg = UIFactory::CreateImage("bg", rect, {0, 0}, {720, 120}, panel ? Color::White() : Color(0.1f, 0.08f, 0.16f, 0.75f),
                                       panel);
    // Slicing needs the sprite's borders, so the plain fallback keeps the default image type.
    if (panel) bg->type = Image::Type::Sliced;
    bg->raycastTarget = false;
    Text* text = UIFactory::CreateText("txtInfo", rect, "", {0, 0}, {680, 100}, 44, Color::White());
    text->alignment = TextAnchor::MiddleCenter;
    // The text box is 20 units narrower than the panel on each side; a longer message runs on past
    // it in one line and does not wrap.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(Color(0.16f, 0.1f, 0.24f, 0.9f));
    outline->effectDistance = {2, -2};
    // The text starts empty. The component keeps a pointer to it so the message can be filled in
    // later, and that pointer is only good while the child exists.
    root.AddComponent<MsgTip>()->txtInfo = text;
}

}  // namespace

void TrailResetOnShow::OnEnable() {
    // Looks at this object's own components and not at children, so it has to sit on the same
    // object as the TrailRenderer.
    for (TrailRenderer* t : gameObject()->GetComponents<TrailRenderer>()) t->Clear();
}

// Hands over the builder functions without calling any, so no effect exists until a prefab is
// asked for. The names are lookup keys and have to match the ones used by callers, and this must
// run before the first lookup.
void RegisterEffectPrefabs() {
    Prefabs::Register("sfx/FruitItemBomb", BuildFruitItemBomb);
    Prefabs::Register("sfx/FruitJuicePS", BuildFruitJuicePS);
    Prefabs::Register("sfx/Particle_SynthesisBomb", BuildSynthesisBomb);
    Prefabs::Register("sfx/Particle_BombLine", BuildBombLine);
    Prefabs::Register("sfx/Particle_BombList", BuildBombList);
    Prefabs::Register("sfx/Particle_BombCross", BuildBombCross);
    Prefabs::Register("sfx/Particle_BombCircle", BuildBombCircle);
    Prefabs::Register("sfx/Particle_Position", BuildPosition);
    Prefabs::Register("sfx/Particle_Trail", BuildTrail);
    Prefabs::Register("sfx/Particle_StarCircle", BuildStarCircle);
    Prefabs::Register(std::string("sfx/") + kTipPrefab, BuildMsgTip);
}

}  // namespace content
