/*
 * Builds the objects that the board pools copy. Each builder receives a root object and fills it
 * with its picture, physics body and game component, and RegisterBoardPrefabs ties the builders to
 * the paths under which the pools ask for them. World objects get a SpriteRenderer and a drawing
 * order, while the thrown bomb and the tags become canvas objects with a RectTransform and an
 * Image. Pictures come from the Board and UI atlases by name, and a name that is not found yields
 * a null sprite rather than stopping the build.
 */
#include "content/level/BoardPrefabs.h"

#include <memory>

#include "behaviours/BhvAtlasFrame.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/level/FruitItem.h"
#include "game/level/SpriteClick.h"
#include "game/props/BarrierFragileItem.h"
#include "game/props/BombItem.h"
#include "services/pool/E_EasyPollType.h"

using namespace engine;

namespace content {
namespace {

std::shared_ptr<Sprite> BoardSprite(const char* name) {
    auto atlas = SpriteAtlas::Load("atlas/Board");
    return atlas && atlas->HasSprite(name) ? atlas->GetSprite(name) : nullptr;
}

std::shared_ptr<Sprite> UISprite(const char* name) {
    auto atlas = SpriteAtlas::Load("atlas/UI");
    return atlas && atlas->HasSprite(name) ? atlas->GetSprite(name) : nullptr;
}

// After this declaration a plain Sprite in this namespace means the function, which hides the
// engine type; write engine::Sprite where the type is wanted.
SpriteRenderer* Sprite(GameObject& go, std::shared_ptr<engine::Sprite> sprite, int order) {
    auto* r = go.AddComponent<SpriteRenderer>(std::move(sprite));
    r->sortingOrder = order;
    return r;
}

// Fruits are round and roll; some drag lets a pile come to rest instead of flowing for seconds.
void Body(GameObject& go) {
    auto* body = go.AddComponent<Rigidbody2D>();
    body->SetDrag(0.2f);
    body->SetAngularDrag(1.5f);
}

void BuildFruit(GameObject& root) {
    root.SetName("fruitItem");
    // The picture is left empty because it depends on the kind of fruit: one template serves them
    // all, and the frame component below holds the atlas and the name pattern to pick from.
    Sprite(root, nullptr, kFruitOrder);
    auto* frame = root.AddComponent<BhvAtlasFrame>();
    frame->atlas = SpriteAtlas::Load("atlas/Fruits");
    frame->atlasNameTemplate = "fruit_*";
    Body(root);
    auto* collider = root.AddComponent<CircleCollider2D>();
    // Half of 1.1 gives a radius of 0.55. FruitItem gets its diameter from the same constant, so
    // the collision circle and the distance used by the game code stay in step.
    collider->SetRadius(kFruitDiameter / 2);
    collider->SetFriction(0.15f);
    root.AddComponent<FruitItem>()->diameter = kFruitDiameter;
    root.AddComponent<SpriteClick>();
}

// Board bombs fall and roll like fruits; their name marks them as props for the tap.
void BuildBomb(GameObject& root, const char* name, const char* sprite, E_PropType type, Vector2 line, Vector2 list,
               float radius) {
    root.SetName(name);
    Sprite(root, BoardSprite(sprite), kPropOrder);
    Body(root);
    auto* collider = root.AddComponent<CircleCollider2D>();
    // The same circle as a fruit, so a bomb takes up one fruit's place in the pile.
    collider->SetRadius(kFruitDiameter / 2);
    auto* bomb = root.AddComponent<BombItem>();
    bomb->propType = type;
    // The first area is the main one whatever its direction: the column bomb passes its {0.6, 6}
    // here too and leaves the second at zero. The cross bomb alone fills both.
    bomb->bombArea_line = line;
    bomb->bombArea_list = list;
    bomb->bombArea_radius = radius;
    root.AddComponent<SpriteClick>();
}

// The bomb thrown from the HUD flies on the canvas, in screen pixels.
void BuildFlyingCircleBomb(GameObject& root) {
    // The transform has to become a RectTransform before a size in canvas units can be set on it.
    auto* rect = root.UseTransform<RectTransform>();
    rect->SetSizeDelta({120, 120});
    root.AddComponent<Image>(BoardSprite("bomb_circle"));
}

void BuildKnife(GameObject& root) {
    Sprite(root, BoardSprite("knife_blade"), kPropOrder + 1);
    auto* body = root.AddComponent<Rigidbody2D>();
    // A kinematic body is not moved by gravity or by contacts, and the trigger below reports
    // overlaps without pushing, so the blade passes through the pile without stirring it.
    body->SetBodyType(RigidbodyType2D::Kinematic);
    auto* blade = root.AddComponent<BoxCollider2D>();
    blade->SetSize({2.6f, 0.5f});
    blade->SetIsTrigger(true);
    // The ribbon sits on its own child and one order below the blade (12 against 13), so the blade
    // is drawn over it while its alpha fades from 0.9 to 0.
    auto* trailGo = GameObject::Create("Trail", root.transform());
    auto* trail = trailGo->AddComponent<TrailRenderer>();
    trail->time = 0.35f;
    trail->widthMultiplier = 0.45f;
    trail->sortingOrder = kPropOrder;
    trail->colorGradient = Gradient({{Color(0.85f, 0.95f, 1.f), 0}, {Color(0.6f, 0.8f, 1.f), 1}}, {{0.9f, 0}, {0, 1}});
}

// Order 10 + 2 = 12: over the fruits and level with the props.
void BuildJuiceSplash(GameObject& root) { Sprite(root, BoardSprite("juice_drop"), kFruitOrder + 2); }

// A coin or money tag flying to the HUD: an icon with its amount.
void BuildTag(GameObject& root, Color tint) {
    auto* rect = root.UseTransform<RectTransform>();
    rect->SetSizeDelta({160, 72});
    auto* badge = root.AddComponent<Image>(UISprite("badge"));
    // Slicing keeps the badge's corners undistorted when it is stretched to 160 x 72.
    badge->type = Image::Type::Sliced;
    badge->SetColor(tint);
    Text* label = UIFactory::CreateText("txtNum", root.transform(), "+1", {0, 0}, {160, 72}, 40, Color::White());
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
}

}  // namespace

std::string BoardPrefabPath(const std::string& poolName) { return "Prefab/Board/" + poolName; }

// Adds the slab as a new child and does not touch the parent itself, so a theme can hang several
// under one container, each with its own position and angle.
GameObject* MakeIceBarrier(Transform* parent, Vector3 at, float angle) {
    auto* ice = GameObject::Create("iceBarrier", parent);
    ice->transform()->SetLocalPosition(at);
    ice->transform()->SetLocalEulerAngles({0, 0, angle});
    auto whole = BoardSprite("ice_whole");
    auto cracked = BoardSprite("ice_cracked");
    Sprite(*ice, whole, kBarrierOrder);
    auto* collider = ice->AddComponent<BoxCollider2D>();
    // Slightly smaller than the 2.2 x 1.1 slab: 0.075 units are left free along each edge.
    collider->SetSize({2.05f, 0.95f});
    collider->SetFriction(0.f);  // ice: fruits slide off it rather than jam on it
    // Shards when hit, icy white; a constant lifetime so a broken slab leaves the scene after it.
    auto* shardsGo = GameObject::Create("psBroken", ice->transform());
    auto* shards = shardsGo->AddComponent<ParticleSystem>();
    shards->sprite = BoardSprite("particle_sparkle");
    shards->sortingOrder = kBarrierOrder + 1;
    shards->main.loop = false;
    shards->main.duration = 0.3f;
    // The shards stay idle until something plays them. The steady rate is zero, so the burst at
    // time 0 is their only source, and with a 0.6 s lifetime the last one is gone 0.6 s after the
    // start.
    shards->main.playOnAwake = false;
    shards->main.startLifetime = 0.6f;
    shards->main.startSpeed = MinMaxCurve::TwoConstants(1.5f, 4.f);
    shards->main.startSize = MinMaxCurve::TwoConstants(0.15f, 0.4f);
    shards->main.startColor = MinMaxGradient::TwoColors(Color(0.85f, 0.95f, 1.f), Color(0.6f, 0.85f, 1.f));
    shards->main.gravityModifier = 0.6f;
    shards->shape.shapeType = ParticleSystemShapeType::Circle;
    shards->shape.radius = 0.8f;
    shards->emission.rateOverTime = 0.f;
    shards->emission.bursts.push_back({0, 14.f, 1, 0.01f, 1});
    auto* item = ice->AddComponent<BarrierFragileItem>();
    // The item gets both pictures up front, so that changing between them needs no atlas lookup;
    // the renderer above starts with the whole one.
    item->spNormal = whole;
    item->spBroken = cracked;
    // Five hits: cracked and whole by turns, a step smaller at every second hit.
    item->maxTimes = 4;
    item->mBrokenTimes = 4;
    item->maxScale = 1.f;
    item->minScale = 0.6f;
    item->maxRadius = 1.15f;
    item->psBroken = shards;
    return ice;
}

// The scene finds a board template through BoardPrefabPath and the pool name, so a new board pool
// needs an entry here. The fruit is the exception, with a fixed path of its own.
void RegisterBoardPrefabs() {
    Prefabs::Register(kFruitPrefab, BuildFruit);
    // Blast sizes: a line bomb sweeps its row, a list bomb its column, a cross bomb both.
    Prefabs::Register(BoardPrefabPath(E_EasyPollType::PropItemBombLine), [](GameObject& root) {
        BuildBomb(root, "propItemBombLine", "bomb_line", E_PropType::Bomb_line, {6, 0.6f}, {0, 0}, 1.2f);
    });
    Prefabs::Register(BoardPrefabPath(E_EasyPollType::PropItemBombList), [](GameObject& root) {
        BuildBomb(root, "propItemBombList", "bomb_list", E_PropType::Bomb_list, {0.6f, 6}, {0, 0}, 1.2f);
    });
    Prefabs::Register(BoardPrefabPath(E_EasyPollType::PropItemBombCross), [](GameObject& root) {
        BuildBomb(root, "propItemBombCross", "bomb_cross", E_PropType::Bomb_cross, {6, 0.6f}, {0.6f, 6}, 1.6f);
    });
    Prefabs::Register(BoardPrefabPath(E_EasyPollType::PropItemBombCircle), BuildFlyingCircleBomb);
    Prefabs::Register(BoardPrefabPath(E_EasyPollType::PropKnifeActItem), BuildKnife);
    Prefabs::Register(BoardPrefabPath(E_EasyPollType::FruitJuice), BuildJuiceSplash);
    // The pooled root is a bare holder here: the renderer, the collider and the BarrierFragileItem
    // sit on its "iceBarrier" child, so look for them below the root.
    Prefabs::Register(BoardPrefabPath(E_EasyPollType::BarrierIce),
                      [](GameObject& root) { MakeIceBarrier(root.transform(), {0, 0, 0}, 0); });
    Prefabs::Register(BoardPrefabPath(E_EasyPollType::UICoinTag),
                      [](GameObject& root) { BuildTag(root, Color::FromBytes(255, 196, 60)); });
    Prefabs::Register(BoardPrefabPath(E_EasyPollType::UIRBTag),
                      [](GameObject& root) { BuildTag(root, Color::FromBytes(232, 65, 60)); });
}

}  // namespace content
