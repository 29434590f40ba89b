/*
 * Builds a static showcase of the render layer in code, plus one object that logs its own life.
 * Textures are computed pixel by pixel on SDL surfaces, cut into sprites and handed to renderers,
 * whose sorting orders fix the layering: background, jar, fruits, cups, bursts, trail. The cups
 * show frozen animator poses and the bursts frozen particles, so only the trail's mover and the
 * spinner change from frame to frame. One seeded generator supplies the random values of the fruit
 * pile, so the order of its draws decides the layout.
 */
#include "content/demo/DemoScene.h"

#include <SDL.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace content {

using namespace engine;

namespace {

// Goes through the surface's own format, so the channel order follows the surface and callers deal
// only in float colours.
Uint32 Pack(SDL_Surface* s, const Color& c) {
    return SDL_MapRGBA(s->format, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a));
}

// Fills each pixel from a function of its centre in -1..1 (y up); anti-aliased by the caller.
template <class F>
std::shared_ptr<Texture> Paint(int w, int h, const char* name, F&& f) {
    auto tex = Texture::Create(w, h, name);
    SDL_Surface* s = tex->surface();
    for (int y = 0; y < h; ++y) {
        // Rows are stepped in bytes by pitch, which can be larger than the width times four, and
        // only then viewed as 32-bit pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // The half-pixel offset samples pixel centres, which keeps the picture symmetric: with
            // w = 4 the columns fall at -0.75, -0.25, 0.25 and 0.75. Rows run downwards in memory,
            // hence the flipped y.
            row[x] = Pack(s, f((x + 0.5f) / w * 2 - 1, 1 - (y + 0.5f) / h * 2));
        }
    }
    tex->MarkDirty();
    return tex;
}

float Smooth(float edge, float v, float width) { return Clamp01((edge - v) / width + 0.5f); }

// Round placeholder fruits side by side in one texture (so they batch like an atlas): rim,
// body, soft highlight, and a leaf or a stem so kinds differ in outline.
std::vector<std::shared_ptr<Sprite>> PlaceholderFruits(const std::vector<Color>& bodies) {
    constexpr int n = 128;
    const int count = static_cast<int>(bodies.size());
    auto tex = Texture::Create(n * count, n, "placeholder_fruits");
    SDL_Surface* surf = tex->surface();
    for (int k = 0; k < count; ++k) {
        const Color body = bodies[static_cast<std::size_t>(k)];
        const Color rim = body * 0.6f;
        // Only variant 1 is told apart below: kinds 1, 4, 7 and so on get a narrower body and a
        // stem, the rest a round body and a leaf.
        const int variant = k % 3;
        for (int py = 0; py < n; ++py) {
            // The offset k * n is added after the cast, so it counts pixels and not bytes, and
            // moves to the k-th cell of the strip.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surf->pixels) + py * surf->pitch) + k * n;
            for (int px = 0; px < n; ++px) {
                const float x = (px + 0.5f) / n * 2 - 1, y = 1 - (py + 0.5f) / n * 2;
                // Weighting x by 1.15 makes the distance grow faster sideways, so the outline at
                // 0.86 is reached at about x = 0.80 and the body comes out slightly taller than
                // wide.
                const float squash = variant == 1 ? 1.15f : 1.f;
                const float r = std::sqrt(x * x * squash + y * y);
                const float outer = Smooth(0.86f, r, 0.03f);
                Color c = Color::Lerp(rim, body, Smooth(0.76f, r, 0.05f));
                const float hx = x + 0.3f, hy = y - 0.35f;
                c = Color::Lerp(c, Color::White(), Smooth(0.22f, std::sqrt(hx * hx + hy * hy), 0.12f) * 0.55f);
                float leaf = 0;
                if (variant != 1) {
                    // Scaled so that the leaf's ellipse becomes a unit circle; the squared
                    // distance can then be compared with 1 without a root. Its top lies at 0.86 +
                    // 0.11 = 0.97, just inside the cell.
                    const float lx = (x - 0.18f) / 0.26f, ly = (y - 0.86f) / 0.11f;
                    leaf = Smooth(1.f, lx * lx + ly * ly, 0.15f);
                } else {
                    leaf = (std::fabs(x) < 0.05f && y > 0.7f && y < 0.98f) ? 1.f : 0.f;
                }
                c = Color::Lerp(c, variant == 1 ? Color::FromBytes(110, 70, 40) : Color::FromBytes(60, 170, 60), leaf);
                // Coverage is the union of body and leaf, so the part of the leaf beyond the disc
                // stays visible. Setting alpha last also overrides whatever the blends above left
                // in it.
                c.a = std::max(outer, leaf);
                row[px] = Pack(surf, c);
            }
        }
    }
    tex->MarkDirty();
    std::vector<std::shared_ptr<Sprite>> out;
    for (int k = 0; k < count; ++k) {
        // About 1.1 units across.
        out.push_back(Sprite::Create(tex, Rect{static_cast<float>(k * n), 0, n, n}, {0.5f, 0.5f}, 116.f, {0, 0, 0, 0},
                                     "placeholder_" + std::to_string(k)));
    }
    return out;
}

std::shared_ptr<Sprite> Panel(const Color& fill, const Color& edge, float radius) {
    constexpr int n = 64;
    auto tex = Paint(n, n, "panel", [&](float x, float y) {
        // Rounded square: distance outside an inner square, compared to the corner radius.
        const float inner = 1 - radius;
        // Both terms are zero inside the inner square. Along a straight side only one is above
        // zero, and in a corner both are, which is what rounds it.
        const float dx = std::max(std::fabs(x) - inner, 0.f), dy = std::max(std::fabs(y) - inner, 0.f);
        const float d = std::sqrt(dx * dx + dy * dy);
        Color c = Color::Lerp(edge, fill, Smooth(radius - 0.12f, d, 0.04f));
        c.a *= Smooth(radius, d, 0.04f);
        return c;
    });
    // The corner covers radius * n / 2 pixels, and two more keep its soft edge out of the
    // stretched middle. For radius 0.35 that gives 11.2 + 2 = 13.2.
    const float b = radius * n / 2 + 2;
    return Sprite::Create(tex, {0, 0, n, n}, {0.5f, 0.5f}, 100.f, {b, b, b, b}, "panel");
}

// Drifts a trail across the board.
class DemoMover : public Component {
public:
    JJ_COPYABLE(DemoMover)
    void Update() override {
        t_ += Time::deltaTime();
        // The two sine rates differ, so the path weaves instead of retracing one short loop. x
        // stays within -4..4 and y within 3.3..5.7, above the jar.
        transform()->SetPosition({std::sin(t_ * 1.3f) * 4.f, 4.5f + std::sin(t_ * 2.1f) * 1.2f, 0});
    }

private:
    float t_ = 0;
};

// Indexed by a fruit code's hundreds, by cup number modulo 4 and by burst number, so removing an
// entry means changing those uses too.
const Color kFamilies[] = {Color::FromBytes(228, 52, 52), Color::FromBytes(98, 196, 58),
                           Color::FromBytes(150, 60, 170), Color::FromBytes(250, 196, 40)};
const int kCodes[] = {1, 2, 101, 102, 201, 202, 301, 304};

// Reports what the engine runs: its lifecycle calls, a routine's beats and the frame updates.
class DemoSpinner : public Component {
public:
    void Awake() override { Log::Info("demo: Awake on " + name()); }
    void Start() override {
        Log::Info("demo: Start");
        StartRoutine(Heartbeat());
    }
    void Update() override { transform()->Rotate({0, 0, 90 * Time::deltaTime()}); }
    void OnDestroy() override {
        Log::Info("demo: OnDestroy after " + std::to_string(beats_) + " beats, angle " +
                  std::to_string(static_cast<int>(transform()->localEulerAngles().z)));
    }

private:
    // An endless routine: it waits before counting, so the first beat is logged about a second
    // after Start, and OnDestroy reports the total reached.
    Routine Heartbeat() {
        for (;;) {
            co_await Wait(1.0);
            ++beats_;
            Log::Info("demo: beat " + std::to_string(beats_) + " at t=" + std::to_string(Time::time()));
        }
    }
    int beats_ = 0;
};

}  // namespace

void BuildRenderDemo(const RenderDemoOptions& o) {
    // Each fruit draws its x jitter, y jitter, angle and look in that order. Adding or moving a
    // draw changes the whole pile for a given seed.
    std::mt19937 rng(o.seed);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };

    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 9.6f;
    cam->backgroundColor = Color::FromBytes(250, 236, 214);

    // Background: a soft vertical gradient, darker at the bottom, stretched over the view.
    auto bgTex = Paint(4, 256, "background", [](float, float y) {
        // Maps y from -1..1 to 0..1. The colour ignores x, so a texture four pixels wide is
        // enough.
        return Color::Lerp(Color::FromBytes(214, 170, 120), Color::FromBytes(252, 238, 214), (y + 1) / 2);
    });
    auto* bg = GameObject::Create("Background");
    auto* bgr = bg->AddComponent<SpriteRenderer>(Sprite::Create(bgTex, 1.f));  // 4 x 256 units
    bgr->sortingOrder = -100;
    bgr->sharedMaterial = Material::Make("opaque", BlendMode::None);  // nothing shows through it
    bg->transform()->SetLocalScale({11.4f / 4.f, 20.2f / 256.f, 1});  // a little over 10.8 x 19.2

    // The jar: a translucent rounded glass panel behind the fruits.
    auto* jar = GameObject::Create("Jar");
    jar->transform()->SetPosition({0, -3.2f, 0});
    auto* jarR = jar->AddComponent<SpriteRenderer>(Panel(Color(0.85f, 0.95f, 1.f, 0.35f), Color(1, 1, 1, 0.9f), 0.35f));
    jarR->drawMode = SpriteRenderer::DrawMode::Sliced;
    jarR->size = {9.4f, 10.2f};
    jarR->sortingOrder = -10;

    // Fruits: a loose hexagonal pile in the jar.
    auto atlas = Resources::Resolve("atlas/Fruits.atlas.json") ? SpriteAtlas::Load("atlas/Fruits") : nullptr;
    std::vector<Color> bodies;
    // The hundreds pick the family: 1 gives 0, 102 gives 1 and 304 gives 3. The cap at 3 keeps a
    // larger code inside the array.
    for (int code : kCodes) bodies.push_back(kFamilies[std::min(code / 100, 3)]);
    std::vector<std::shared_ptr<Sprite>> looks = PlaceholderFruits(bodies);
    // Placeholders are already in every slot, so a missing atlas skips the loop and a missing
    // sprite leaves just that one fruit drawn by hand.
    for (std::size_t k = 0; k < std::size(kCodes) && atlas; ++k) {
        const std::string name = "fruit_" + std::to_string(kCodes[k]);
        if (atlas->HasSprite(name)) looks[k] = atlas->GetSprite(name);
    }
    auto* pile = GameObject::Create("Fruits");
    const float d = 1.1f;
    for (int i = 0; i < o.fruits; ++i) {
        const int perRow = 8;
        const int row = i / perRow, col = i % perRow;
        // Odd rows shift by half a fruit, and the quarter taken off both kinds centres the pair:
        // even rows run from -4.125 to 3.575, odd ones from -3.575 to 4.125, before jitter.
        const float x = (col - (perRow - 1) / 2.f) * d + (row % 2 ? d / 2 : 0) - d / 4 + uni(-0.05f, 0.05f);
        // Rows are 0.87 of a diameter apart, close to half the root of 3, so fruits rest in the
        // gaps of the row below.
        const float y = -7.6f + row * d * 0.87f + uni(-0.05f, 0.05f);
        auto* f = GameObject::Create("fruitItem", pile->transform());
        f->transform()->SetPosition({x, y, 0});
        f->transform()->SetEulerAngles({0, 0, uni(-25, 25)});
        f->AddComponent<SpriteRenderer>(looks[static_cast<std::size_t>(rng() % looks.size())]);
    }

    // Cups: glass, water raised by the fill animation, and a lighter surface line.
    auto glass = Panel(Color(0.9f, 0.97f, 1.f, 0.45f), Color(1, 1, 1, 0.95f), 0.3f);
    auto white = Sprite::Create(Texture::Solid(Color::White(), 4, 4), 4.f);  // 1 x 1 unit
    auto fill = AnimationClip::Make("fill");
    // Height and centre move together so the water's bottom stays at -1.0. At time 0.3 the height
    // is 0.57 and the centre -0.715, which puts the top at -0.43, where the Surface curve also
    // stands. The paths must match the child names created below.
    fill->SetCurve("Water", "Transform", "localScale.y", AnimationCurve::Linear(0, 0, 1, 1.9f));
    fill->SetCurve("Water", "Transform", "localPosition.y", AnimationCurve::Linear(0, -1.0f, 1, -0.05f));
    fill->SetCurve("Surface", "Transform", "localPosition.y", AnimationCurve::Linear(0, -1.0f, 1, 0.9f));
    auto controller = AnimatorController::FromClips({fill});
    for (int i = 0; i < o.cups; ++i) {
        auto* cup = GameObject::Create("Cup" + std::to_string(i));
        // Centres the row on x = 0 for any number of cups; three stand at -3.2, 0 and 3.2.
        cup->transform()->SetPosition({(i - (o.cups - 1) / 2.f) * 3.2f, 6.6f, 0});
        auto* water = GameObject::Create("Water", cup->transform());
        auto* wr = water->AddComponent<SpriteRenderer>(white);
        wr->color = kFamilies[static_cast<std::size_t>(i) % 4].WithAlpha(0.85f);
        water->transform()->SetLocalScale({1.7f, 0, 1});
        wr->sortingOrder = 20;
        auto* surface = GameObject::Create("Surface", cup->transform());
        auto* sr = surface->AddComponent<SpriteRenderer>(white);
        sr->color = (kFamilies[static_cast<std::size_t>(i) % 4] + Color(0.45f, 0.45f, 0.45f, 0)).WithAlpha(1);
        surface->transform()->SetLocalScale({1.7f, 0.12f, 1});
        sr->sortingOrder = 21;
        auto* cr = cup->AddComponent<SpriteRenderer>(glass);
        cr->drawMode = SpriteRenderer::DrawMode::Sliced;
        cr->size = {2.1f, 2.3f};
        cr->sortingOrder = 22;
        auto* animator = cup->AddComponent<Animator>(controller);
        // With speed 0 the clip does not advance, so the start time passed to Play sets the level:
        // 0.3, 0.6 and 0.9 for the default three cups.
        animator->speed = 0;
        animator->Play("fill", 0, 0.3f + 0.3f * static_cast<float>(i));
    }

    // Particle bursts that stay alive: the juice-burst look at three places.
    const int bursts = 3;
    for (int b = 0; b < bursts; ++b) {
        auto* fx = GameObject::Create("Burst" + std::to_string(b));
        // Kept inactive until every setting is in place, then switched on before particles are
        // emitted.
        fx->SetActive(false);
        fx->transform()->SetPosition({-3.2f + 3.2f * static_cast<float>(b), -1.2f + 0.6f * static_cast<float>(b % 2), 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        // Far longer than a viewing, so the number of live particles stays constant while timing.
        ps->main.startLifetime = 1000.f;
        ps->main.startSpeed = MinMaxCurve::TwoConstants(0.4f, 2.2f);
        ps->main.startSize = MinMaxCurve::TwoConstants(0.15f, 0.45f);
        ps->main.startColor = MinMaxGradient::TwoColors(kFamilies[static_cast<std::size_t>(b)], kFamilies[static_cast<std::size_t>(b)] * 0.5f + Color(0.5f, 0.5f, 0.5f, 0.5f));
        ps->main.maxParticles = o.particles;
        ps->shape.shapeType = ParticleSystemShapeType::Circle;
        ps->shape.radius = 0.3f;
        ps->limitVelocityOverLifetime.enabled = true;
        ps->limitVelocityOverLifetime.drag = 1.5f;
        ps->emission.enabled = false;
        ps->sortingOrder = 30;

        fx->SetActive(true);
        // The first bursts take the remainder, so the counts add up to exactly o.particles: 301
        // becomes 101, 100 and 100.
        const int count = o.particles / bursts + (b < o.particles % bursts ? 1 : 0);
        ps->Emit(count);
        ps->Simulate(1.0f, false, false);  // spread them out; paused there
    }

    if (o.movingTrail) {
        auto* comet = GameObject::Create("Comet");
        comet->AddComponent<DemoMover>();
        auto* tr = comet->AddComponent<TrailRenderer>();
        tr->time = 0.6f;
        tr->widthMultiplier = 0.35f;
        tr->colorGradient = Gradient({{Color::FromBytes(255, 250, 200), 0}, {Color::FromBytes(255, 140, 40), 1}},
                                     {{1, 0}, {0, 1}});
        tr->sortingOrder = 40;
    }
}

// The scene argument is not used here; objects are made through GameObject::Create, which takes no
// scene.
void BuildDemoScene(Scene&) {
    GameObject::Create("Spinner")->AddComponent<DemoSpinner>();
    BuildRenderDemo();
}

}  // namespace content
