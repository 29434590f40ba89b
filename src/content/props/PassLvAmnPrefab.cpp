/*
 * Builds the celebration window and puts its template on a UIManager. AddPropWindows finds or
 * makes the manager, registers the prefab and loads it, with BuildPassLvAmn as the builder that
 * puts together the banner, the animator and the particle bursts. The clip then drives the show:
 * its curves fade the root and scale the banner, and its timed events name the handlers for three
 * bursts and the closing. Object names, curve paths and binding names are matched as strings, so a
 * rename has to be made at both ends.
 */
#include "content/props/PassLvAmnPrefab.h"

#include <memory>

#include "engine/core/Prefab.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/UIPassLvAmn.h"
#include "ui/widgets/LangText.h"

using namespace engine;

namespace content {
namespace {

constexpr int kFxOrder = 260;  // over the board's effects

std::shared_ptr<Sprite> AtlasSprite(const char* atlas, const char* name) {
    auto a = SpriteAtlas::Load(atlas);
    return a && a->HasSprite(name) ? a->GetSprite(name) : nullptr;
}

std::shared_ptr<Material> Additive() {
    static auto m = Material::Make("passlv_additive", BlendMode::Additive);
    return m;
}

// A burst in canvas pixels (local simulation under the canvas).
ParticleSystem* Burst(GameObject& root, const char* name, Vector2 at, const char* sprite, float count) {
    // Sets what the four bursts have in common; each Build function then adds its own shape, speed
    // and colour, or overrides a default from here.
    GameObject* go = GameObject::Create(name, root.transform());
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->sprite = AtlasSprite("atlas/Board", sprite);
    ps->sortingOrder = kFxOrder;
    ps->sharedMaterial = Additive();
    ps->main.loop = false;
    ps->main.duration = 0.3f;
    // Has to stay off: otherwise the bursts would go off when the window becomes active, not at
    // the clip's 0.35, 0.7 and 1.1 s.
    ps->main.playOnAwake = false;
    ps->main.maxParticles = 300;
    ps->emission.rateOverTime = 0.f;
    // The rate is zero, so this one burst at time 0 is the whole output. The count has to stay
    // within maxParticles, 300; the largest used here is 80.
    ps->emission.bursts.push_back({0, count, 1, 0.01f, 1.f});
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::EaseInOut(0, 1, 1, 0));
    ps->colorOverLifetime.enabled = true;
    // Alpha holds for 60% of a particle's life and then drops to 0: one that lives 1.5 s starts to
    // fade at 0.9 s, while the size curve shrinks it all along.
    ps->colorOverLifetime.color = Gradient({{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {1, 0.6f}, {0, 1}});
    return ps;
}

// Sparkles falling from the top edge, gold and white.
ParticleSystem* BuildTop(GameObject& root) {
    ParticleSystem* ps = Burst(root, "psTop", {0, 1000}, "particle_sparkle", 60);
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 0;
    ps->shape.radius = 540;
    ps->shape.rotation = 180;
    ps->main.startSpeed = MinMaxCurve::TwoConstants(350, 750);
    ps->main.startSize = MinMaxCurve::TwoConstants(28, 64);
    ps->main.startLifetime = MinMaxCurve::TwoConstants(1.f, 1.6f);
    ps->main.startRotation = MinMaxCurve::TwoConstants(0, 90);
    ps->main.startColor = MinMaxGradient::TwoColors(Color::FromBytes(255, 214, 84), Color::White());
    ps->main.gravityModifier = 20.f;
    return ps;
}

// Bubbles of juice rising from the bottom edge.
ParticleSystem* BuildBottom(GameObject& root) {
    ParticleSystem* ps = Burst(root, "psBottom", {0, -1000}, "particle_dot", 50);
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 8;
    ps->shape.radius = 540;
    ps->main.startSpeed = MinMaxCurve::TwoConstants(500, 1100);
    ps->main.startSize = MinMaxCurve::TwoConstants(24, 60);
    ps->main.startLifetime = MinMaxCurve::TwoConstants(0.9f, 1.4f);
    ps->main.startColor = MinMaxGradient::TwoColors(Color::FromBytes(255, 176, 42), Color::FromBytes(232, 65, 60));
    ps->limitVelocityOverLifetime.enabled = true;
    ps->limitVelocityOverLifetime.drag = 1.2f;
    return ps;
}

// An arc of colours behind the banner (blended, not added, so the colours stay).
ParticleSystem* BuildRainbow(GameObject& root) {
    ParticleSystem* ps = Burst(root, "psRainbow", {0, 180}, "particle_dot", 80);
    // Drops the additive material that Burst has set, so it must come after that call.
    ps->sharedMaterial = nullptr;
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = 420;
    // Zero thickness emits from the rim alone and the 180 degree arc keeps half the circle: a bow
    // 840 pixels across, a little narrower than the 900 pixel banner.
    ps->shape.radiusThickness = 0.f;
    ps->shape.arc = 180;
    ps->main.startSpeed = MinMaxCurve::TwoConstants(20, 80);
    ps->main.startSize = MinMaxCurve::TwoConstants(36, 64);
    ps->main.startLifetime = MinMaxCurve::TwoConstants(1.f, 1.4f);
    Gradient spectrum({{Color::FromBytes(232, 65, 60), 0}, {Color::FromBytes(255, 176, 42), 0.25f},
                       {Color::FromBytes(124, 200, 58), 0.5f}, {Color::FromBytes(80, 170, 255), 0.75f},
                       {Color::FromBytes(138, 69, 166), 1}},
                      {{1, 0}, {1, 1}});
    ps->main.startColor = MinMaxGradient(spectrum);
    return ps;
}

// Little bombs flung out from the banner: the shower that follows.
ParticleSystem* BuildBomb(GameObject& root) {
    ParticleSystem* ps = Burst(root, "psBomb", {0, 180}, "bomb_circle", 10);
    ps->sharedMaterial = nullptr;
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = 60;
    ps->main.startSpeed = MinMaxCurve::TwoConstants(500, 900);
    ps->main.startSize = MinMaxCurve::TwoConstants(60, 96);
    ps->main.startLifetime = MinMaxCurve::TwoConstants(0.9f, 1.2f);
    ps->main.startRotation = MinMaxCurve::TwoConstants(-30, 30);
    ps->main.gravityModifier = 90.f;
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = MinMaxCurve::TwoConstants(-180, 180);
    return ps;
}

AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    for (const auto& [t, v] : keys) c.AddKey(t, v);
    return c;
}

// The times depend on each other. The fade ends at 2.55 s and Close comes at 2.6 s, so the window
// is already invisible when it goes. The last burst is keyed at 1.1 s and its particles live at
// most 1.4 s, so they are gone by 2.5 s.
std::shared_ptr<AnimationClip> MakeClip() {
    auto clip = AnimationClip::Make(UIPassLvAmn::kState);
    // The empty path means the object with the Animator, here the root; "CanvasGroup" and "alpha"
    // must match the names given to RegisterFloat.
    clip->SetCurve("", "CanvasGroup", "alpha", Keys({{0, 0}, {0.2f, 1}, {2.2f, 1}, {2.55f, 0}}));
    for (const char* axis : {"localScale.x", "localScale.y"}) {
        // The path is the child's object name. The scale overshoots to 1.15, settles at 1 by 0.45
        // s and shrinks to 0.8 during the fade-out; x and y share the same keys, so the banner
        // keeps its proportions.
        clip->SetCurve("Banner", "Transform", axis, Keys({{0, 0}, {0.3f, 1.15f}, {0.45f, 1}, {2.2f, 1}, {2.55f, 0.8f}}));
    }
    clip->AddEvent(kPassLvAmnTop, "PSStarTop");
    clip->AddEvent(kPassLvAmnBottom, "PSStarBottom");
    clip->AddEvent(kPassLvAmnRainbow, "PSStarRainbow");
    clip->AddEvent(kPassLvAmnClose, "Close");
    // The last curve key is at 2.55 s, so the length is set by hand to reach the Close event at
    // 2.6 s.
    clip->SetLength(kPassLvAmnClose);
    return clip;
}

void BuildPassLvAmn(GameObject& root) {
    auto* rect = root.UseTransform<RectTransform>();
    rect->Stretch();
    auto* group = root.AddComponent<CanvasGroup>();
    // A show only: taps pass through to nothing (the board has stopped taking them).
    group->blocksRaycasts = false;
    group->interactable = false;

    RectTransform* banner = UIFactory::CreateRect("Banner", rect, {0, 180}, {900, 210});
    Image* ribbon = UIFactory::CreateImage("Ribbon", banner, {0, 0}, {900, 210}, Color::White(),
                                           AtlasSprite("atlas/UI", "panel_ribbon"));
    ribbon->type = Image::Type::Sliced;
    ribbon->raycastTarget = false;
    Text* title = UIFactory::CreateText("Title", banner, "", {0, 8}, {820, 150}, 96, Color::White());
    LangText::Show(title, "pass_title");
    title->fontStyle = FontStyle::Bold;
    title->alignment = TextAnchor::MiddleCenter;
    title->horizontalOverflow = HorizontalWrapMode::Overflow;
    title->raycastTarget = false;
    auto* outline = title->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(Color(0.35f, 0.12f, 0.05f, 0.9f));
    outline->effectDistance = {3, -3};

    // No stars here: the banner opens before the score is final, and the passed popup shows
    // the stars the level earned.
    auto controller = std::make_shared<AnimatorController>();
    // The default state has an empty clip, so a new window stays still until kState is played;
    // with the show as default it would run as soon as the animator started.
    controller->AddState("idle", AnimationClip::Make("idle"));
    controller->AddState(UIPassLvAmn::kState, MakeClip());
    controller->defaultState = "idle";
    root.AddComponent<Animator>(controller);

    auto* amn = root.AddComponent<UIPassLvAmn>();
    amn->psTop = BuildTop(root);
    amn->psBottom = BuildBottom(root);
    amn->psRainbow = BuildRainbow(root);
    amn->psBomb = BuildBomb(root);
}

}  // namespace

// Runs from RegisterPropPrefabs and again from AddPropWindows, so it has to bear being repeated.
// The clip's alpha curve needs this setter in place before it plays.
void RegisterPassLvAmnPrefab() {
    // The clip fades the window through its canvas group.
    AnimationBindings::RegisterFloat("CanvasGroup", "alpha", [](Component& c, float v) {
        if (auto* g = dynamic_cast<CanvasGroup*>(&c)) g->SetAlpha(v);
    });
    Prefabs::Register(kPassLvAmnPrefab, BuildPassLvAmn);
}

UIManager* AddPropWindows(Canvas& canvas) {
    // The scene's manager may not be awake yet (a layer still being filled), so look for it.
    UIManager* manager = canvas.gameObject()->GetComponentInChildren<UIManager>(true);
    if (!manager) manager = UIManager::Instance.Get();
    if (!manager) {
        RectTransform* layer = UIFactory::CreateRect("UIRoot", canvas.transform());
        layer->Stretch();
        manager = layer->gameObject()->AddComponent<UIManager>();
    }
    RegisterPassLvAmnPrefab();
    // Each call appends another entry, so call this once per manager.
    manager->mTemplateList.emplace_back(Prefabs::Load(kPassLvAmnPrefab));
    return manager;
}

}  // namespace content
