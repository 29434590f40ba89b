#include "content/props/PropPrefabs.h"

#include <algorithm>
#include <memory>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Curves.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/level/SpriteClick.h"
#include "game/props/BarrierFragileItem.h"
#include "game/props/BombItem.h"
#include "game/props/PropItem.h"
#include "game/props/PropKnifeAct.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/pool/BhvEasyPool.h"

using namespace engine;

namespace content {
namespace {

// Sizes in world units (Board atlas: 116.36 px per unit).
constexpr float kBombBodyRadius = 0.5f;   // round body, a little smaller than a fruit's 0.55
constexpr float kBombReach = 0.55f;       // PropItem.radius: caught by a blast as a fruit is
constexpr float kRowHalfWidth = 6.f;      // wider than any jar: a row or column end to end
constexpr float kRowHalfHeight = 0.45f;   // one fruit row each side of the centre line
constexpr float kColumnHalfHeight = 7.f;
constexpr Vector2 kIceSlab{2.06f, 0.89f};  // the drawn slab inside the 256 x 128 sprite
constexpr float kIceReach = 1.1f;          // half the slab's length

std::shared_ptr<Sprite> BoardSprite(const char* name) {
    if (!Resources::Resolve("atlas/Board.atlas.json")) return nullptr;
    return Sprite::Load(std::string("atlas/Board/") + name);
}

std::shared_ptr<Material> Additive() {
    static auto m = Material::Make("prop_additive", BlendMode::Additive);
    return m;
}

void SpriteOn(GameObject& go, const char* sprite, int order, Color fallback) {
    auto* r = go.AddComponent<SpriteRenderer>();
    r->sprite = BoardSprite(sprite);
    r->sortingOrder = order;
    // Without the atlas a plain quad of the piece's colour still shows where it is.
    if (!r->sprite) r->color = fallback;
}

// A board bomb: it falls, rolls (upright) and is tapped like a fruit; the name tells the tap.
void BuildBoardBomb(GameObject& root, E_PropType kind, const char* sprite, Color fallback) {
    root.SetName(std::string("propItem") + (kind == E_PropType::Bomb_line    ? "BombLine"
                                            : kind == E_PropType::Bomb_list ? "BombList"
                                                                            : "BombCross"));
    SpriteOn(root, sprite, kBombOrder, fallback);
    auto* body = root.AddComponent<Rigidbody2D>();
    body->SetGravityScale(1);
    body->SetFreezeRotation(true);
    auto* collider = root.AddComponent<CircleCollider2D>();
    collider->SetRadius(kBombBodyRadius);
    collider->SetFriction(0.4f);
    auto* bomb = root.AddComponent<BombItem>();
    bomb->propType = kind;
    bomb->radius = kBombReach;
    bomb->delayHandleTime = 0;
    const bool row = kind != E_PropType::Bomb_list;
    const bool column = kind != E_PropType::Bomb_line;
    bomb->bombArea_line = row ? Vector2(kRowHalfWidth, kRowHalfHeight) : Vector2(0, 0);
    bomb->bombArea_list = column ? Vector2(kRowHalfHeight, kColumnHalfHeight) : Vector2(0, 0);
    // A splash around the bomb too, wider for the cross bomb.
    bomb->bombArea_radius = kind == E_PropType::Bomb_cross ? 1.4f : 1.0f;
    root.AddComponent<SpriteClick>();
}

void BuildBombLine(GameObject& root) { BuildBoardBomb(root, E_PropType::Bomb_line, "bomb_line", Color::FromBytes(59, 82, 196)); }
void BuildBombList(GameObject& root) { BuildBoardBomb(root, E_PropType::Bomb_list, "bomb_list", Color::FromBytes(59, 160, 96)); }
void BuildBombCross(GameObject& root) { BuildBoardBomb(root, E_PropType::Bomb_cross, "bomb_cross", Color::FromBytes(200, 60, 60)); }

// The circle bomb in flight: a UI image under the cup counters' root, scaled down as it falls.
void BuildBombCircle(GameObject& root) {
    auto* rect = root.UseTransform<RectTransform>();
    rect->SetSizeDelta({150, 150});
    auto* image = root.AddComponent<Image>();
    image->sprite = BoardSprite("bomb_circle");
    if (!image->sprite) image->SetColor(Color::FromBytes(40, 40, 60));
    image->raycastTarget = false;
}

// The knife: the blade, a trigger along it and a trail behind it.
void BuildKnife(GameObject& root) {
    SpriteOn(root, "knife_blade", kKnifeOrder, Color::FromBytes(220, 226, 236));
    auto* collider = root.AddComponent<BoxCollider2D>();
    collider->SetSize({2.2f, 0.6f});
    collider->SetIsTrigger(true);
    root.AddComponent<PropKnifeAct>();
    GameObject* tail = GameObject::Create("Trail", root.transform());
    tail->transform()->SetLocalPosition({-1.1f, 0, 0});
    auto* trail = tail->AddComponent<TrailRenderer>();
    trail->time = 0.3f;
    trail->minVertexDistance = 0.08f;
    trail->widthMultiplier = 0.5f;
    trail->colorGradient = Gradient({{Color(1, 1, 1, 1), 0}, {Color::FromBytes(170, 220, 255), 1}}, {{0.9f, 0}, {0, 1}});
    trail->sortingOrder = kKnifeOrder - 1;
    trail->sharedMaterial = Additive();
}

// Ice shards flying off a hit: a constant lifetime, so the broken block leaves the scene after it.
void BuildIceShards(GameObject& ice) {
    GameObject* go = GameObject::Create("psBroken", ice.transform());
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->sprite = BoardSprite("particle_sparkle");
    ps->sortingOrder = kIceOrder + 150;
    ps->main.loop = false;
    ps->main.duration = 0.2f;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 0.6f;
    ps->main.startSpeed = MinMaxCurve::TwoConstants(2.f, 5.f);
    ps->main.startSize = MinMaxCurve::TwoConstants(0.15f, 0.4f);
    ps->main.startRotation = MinMaxCurve::TwoConstants(0, 90);
    ps->main.startColor = MinMaxGradient::TwoColors(Color::FromBytes(191, 230, 251), Color::White());
    ps->main.gravityModifier = 0.6f;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts.push_back({0, MinMaxCurve::TwoConstants(14, 20), 1, 0.01f, 1.f});
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = 0.8f;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 1, 1, 0));
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = MinMaxCurve::TwoConstants(-240, 240);
    go->SetActive(false);
}

// Keeps a stand-in HUD button's dead mark on its effect's busy event, as the HUD does.
class PropBusyFollower : public Component {
public:
    std::string TypeName() const override { return "PropBusyFollower"; }
    std::string_view eventName;
    void OnEnable() override {
        if (!eventName.empty()) VellEvents::GlobalEvent::Addlistener(eventName, this, &PropBusyFollower::OnBusy);
    }
    void OnDisable() override {
        if (!eventName.empty()) VellEvents::GlobalEvent::Removelistener(eventName, this, &PropBusyFollower::OnBusy);
    }
    void OnBusy(bool busy) {
        if (auto* prop = gameObject()->GetComponent<PropItem>()) prop->SetIsDie(busy);
    }
};

}  // namespace

void RegisterPropPrefabs() {
    const std::string root = kPropPrefabRoot;
    Prefabs::Register(root + "PropItemBombLine", BuildBombLine);
    Prefabs::Register(root + "PropItemBombList", BuildBombList);
    Prefabs::Register(root + "PropItemBombCross", BuildBombCross);
    Prefabs::Register(root + "PropItemBombCircle", BuildBombCircle);
    Prefabs::Register(root + "PropKnifeActItem", BuildKnife);
}

void BuildPropPools(GameObject& poolManager, int initCacheSize) {
    RegisterPropPrefabs();
    for (const char* kind : kPropPrefabs) {
        GameObject* holder = GameObject::Create(kind, poolManager.transform());
        GameObject* templ = Instantiate(std::string(kPropPrefabRoot) + kind, holder->transform());
        // The copies keep the template's name, which tells a tap on a bomb from one on a fruit.
        if (templ) templ->SetName(templ->name().substr(0, templ->name().find("(Clone)")));
        holder->AddComponent<BhvEasyPool>()->initCacheSize = initCacheSize;
    }
}

GameObject* BuildFragileIce(Transform* barrierContainer, Vector3 localPosition, float angleDegrees, int hits,
                            float minScale) {
    hits = std::clamp(hits, 1, 9);
    GameObject* ice = GameObject::Create("iceFragile", barrierContainer);
    ice->transform()->SetLocalPosition(localPosition);
    ice->transform()->SetLocalEulerAngles({0, 0, angleDegrees});
    SpriteOn(*ice, "ice_whole", kIceOrder, Color::FromBytes(143, 203, 239));
    ice->AddComponent<BoxCollider2D>()->SetSize(kIceSlab);
    BuildIceShards(*ice);
    auto* item = ice->AddComponent<BarrierFragileItem>();
    item->spNormal = BoardSprite("ice_whole");
    item->spBroken = BoardSprite("ice_cracked");
    // The counter holds the hits left before it breaks, less one.
    item->maxTimes = hits - 1;
    item->mBrokenTimes = hits - 1;
    item->maxScale = 1.f;
    item->minScale = minScale;
    item->maxRadius = kIceReach;
    item->psBroken = ice->transform()->Find("psBroken")->gameObject()->GetComponent<ParticleSystem>();
    return ice;
}

void SetupCircleBomb(BombItem& bomb) {
    bomb.propType = E_PropType::Bomb_Circle;
    bomb.bombArea_line = {0, 0};
    bomb.bombArea_list = {0, 0};
    bomb.bombArea_radius = kCircleBombRadius;
    bomb.radius = 0;
    bomb.delayHandleTime = 0;
}

GameObject* BuildPropButton(E_PropType propType, Transform* parent, Vector2 position) {
    const char* name = "btnPosition";
    std::string_view busy;
    switch (propType) {
    case E_PropType::Bomb_Circle:
        name = "btnBomb";
        busy = VellEvents::GlobalEvents::UIProp_BombCircle_PS;
        break;
    case E_PropType::Rainbow:
        name = "btnRainbow";
        busy = VellEvents::GlobalEvents::UIProp_Rainbow_PS;
        break;
    case E_PropType::Knife:
        name = "btnKnife";
        busy = VellEvents::GlobalEvents::UIProp_Knife_PS;
        break;
    default: break;
    }
    RectTransform* rect = UIFactory::CreateRect(name, parent, position, {144, 144});
    GameObject* go = rect->gameObject();
    // Switched on once set up, so the follower starts listening with its event known.
    go->SetActive(false);
    if (propType == E_PropType::Bomb_Circle) {
        SetupCircleBomb(*go->AddComponent<BombItem>());
    } else {
        go->AddComponent<PropItem>()->propType = propType == E_PropType::Knife || propType == E_PropType::Rainbow
                                                     ? propType
                                                     : E_PropType::Position;
    }
    go->AddComponent<PropBusyFollower>()->eventName = busy;
    go->SetActive(true);
    return go;
}

}  // namespace content
