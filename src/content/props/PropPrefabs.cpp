#include "content/props/PropPrefabs.h"

#include "content/level/BoardPrefabs.h"
#include "content/props/PassLvAmnPrefab.h"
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
#include "game/props/BombItem.h"
#include "game/props/PropItem.h"
#include "game/props/PropKnifeAct.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

using namespace engine;

namespace content {
namespace {

// Sizes in world units (Board atlas: 116.36 px per unit).
constexpr float kBombBodyRadius = 0.5f;   // round body, a little smaller than a fruit's 0.55
constexpr float kBombReach = 0.55f;       // PropItem.radius: caught by a blast as a fruit is
constexpr float kRowHalfWidth = 6.f;      // wider than any jar: a row or column end to end
// With a fruit's own half size added: the fruits whose discs the centre line crosses.
constexpr float kRowHalfHeight = 0.05f;
constexpr float kColumnHalfHeight = 7.f;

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
    SpriteOn(root, sprite, kPropOrder, fallback);
    auto* body = root.AddComponent<Rigidbody2D>();
    body->SetGravityScale(1);
    // Upright, so the stripe shows the way it will blast; some drag lets a pile settle.
    body->SetFreezeRotation(true);
    body->SetDrag(0.2f);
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

// Keeps a stand-in HUD button's dead mark on its effect's busy event, as the HUD does.
class PropBusyFollower : public Component {
public:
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

std::string PropPrefabPath(const std::string& poolName) { return BoardPrefabPath(poolName); }

void RegisterPropPrefabs() {
    Prefabs::Register(PropPrefabPath("PropItemBombLine"), BuildBombLine);
    Prefabs::Register(PropPrefabPath("PropItemBombList"), BuildBombList);
    Prefabs::Register(PropPrefabPath("PropItemBombCross"), BuildBombCross);
    Prefabs::Register(PropPrefabPath("PropItemBombCircle"), BuildBombCircle);
    Prefabs::Register(PropPrefabPath("PropKnifeActItem"), BuildKnife);
    RegisterPassLvAmnPrefab();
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
        busy = VellEvents::GlobalEvents::UIProp_BombCircle_PS.name;
        break;
    case E_PropType::Rainbow:
        name = "btnRainbow";
        busy = VellEvents::GlobalEvents::UIProp_Rainbow_PS.name;
        break;
    case E_PropType::Knife:
        name = "btnKnife";
        busy = VellEvents::GlobalEvents::UIProp_Knife_PS.name;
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
