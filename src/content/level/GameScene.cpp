/*
 * Registers the game's templates and assembles the scene from them. RegisterGameContent has to run
 * first, because BuildPools instantiates templates by path while the scene is being built.
 * BuildGameScene then works from the back to the front: camera, pools, the board with its cups,
 * the game manager, and last the canvas with the counters and the screens. World cups and canvas
 * counters are made by two separate loops with the same count, so cup i and counter i belong
 * together by index.
 */
#include "content/level/GameScene.h"

#include <algorithm>
#include <string>

#include "content/effects/EffectPrefabs.h"
#include "content/level/BoardPrefabs.h"
#include "content/level/ThemePrefabs.h"
#include "content/props/PassLvAmnPrefab.h"
#include "content/props/PropPrefabs.h"
#include "content/screens/ScreenLayouts.h"
#include "data/ConfigManager.h"
#include "engine/core/Prefab.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextDissolve.h"
#include "engine/ui/UIFactory.h"
#include "game/level/CameraAutoFit.h"
#include "game/level/CanvasAutoFit.h"
#include "game/level/CupItem.h"
#include "game/level/Game.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/ThemeCtrl.h"
#include "game/level/UICupItem.h"
#include "services/pool/BhvEasyPool.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"
#include "ui/widgets/UIAtlasFrame.h"

using namespace engine;

namespace content {
namespace {

constexpr float kCupScale = 1.25f;
const engine::Color kCounterPlate(0.13f, 0.08f, 0.2f, 0.9f);
// The fill sprite is full 0.945 units above its floor pivot.
constexpr float kCupFullHeight = 0.945f;

std::shared_ptr<Sprite> BoardSprite(const char* name) {
    auto atlas = SpriteAtlas::Load("atlas/Board");
    return atlas && atlas->HasSprite(name) ? atlas->GetSprite(name) : nullptr;
}

// Turns "fruitItem(Clone)" into "fruitItem". One suffix is removed at most, and a name that
// consists of the suffix alone is kept, so a name is never emptied.
std::string WithoutClone(std::string name) {
    const std::string clone = "(Clone)";
    if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.erase(name.size() - clone.size());
    return name;
}

// The template of a pool: ours for the board, the effect work's under "sfx" for particles and tips.
std::string TemplatePath(const std::string& pool) {
    if (pool == E_EasyPollType::FruitItem) return kFruitPrefab;
    // pool is a std::string, so these comparisons are by text and not by pointer. The tip is
    // tested apart because it is not in the particle list. "Particle_Trail" becomes
    // "sfx/Particle_Trail"; a name that matches nothing here is taken for a board pool.
    if (pool == kTipPrefab ||
        std::find_if(kParticlePrefabs.begin(), kParticlePrefabs.end(), [&](const char* p) { return pool == p; }) !=
            kParticlePrefabs.end())
        return "sfx/" + pool;
    return BoardPrefabPath(pool);
}

// How many copies a pool is asked to prepare. The themes allow at most 55 items each, so 56 fruits
// cover a full jar with one to spare; pools without a rule of their own get 2.
int CacheSize(const std::string& pool) {
    // Enough fruits for the fullest jar and its refill, so a level never copies a template.
    if (pool == E_EasyPollType::FruitItem) return 56;
    if (pool == E_EasyPollType::FruitItemBomb) return 12;
    if (pool == E_EasyPollType::FruitJuice1) return 16;
    if (pool == E_EasyPollType::PropItemBombLine || pool == E_EasyPollType::PropItemBombList) return 6;
    return 2;
}

void BuildPools() {
    auto* mgr = GameObject::Create("EasyPoolMgr");
    for (const char* name : E_EasyPollType::All) {
        // The holder carries the pool's name and takes the template as its child. The pool
        // component is added after the template, and the manager after all the holders, so that
        // each finds its children in place.
        auto* holder = GameObject::Create(name, mgr->transform());
        if (GameObject* templ = Instantiate(TemplatePath(name), holder->transform())) {
            // Names carry meaning on the board, such as telling a prop from a fruit on a tap, so
            // the suffix that copying adds must not stay on the template.
            templ->SetName(WithoutClone(templ->name()));
        }
        holder->AddComponent<BhvEasyPool>()->initCacheSize = CacheSize(name);
    }
    mgr->AddComponent<EasyPoolMgr>();
}

// A cup: the juice (tinted, scaled up from its floor by the fill clip), its surface line and the
// glass on top.
void BuildCup(Transform* parent, int index) {
    auto* cup = GameObject::Create("cup" + std::to_string(index), parent);
    cup->transform()->SetLocalScale({kCupScale, kCupScale, 1});
    auto* water = GameObject::Create("Water", cup->transform());
    // Juice, surface and glass take orders 20, 21 and 22, so the surface line covers the juice's
    // edge and the glass covers both.
    water->AddComponent<SpriteRenderer>(BoardSprite("cup_fill"))->sortingOrder = kCupOrder;
    auto* surface = GameObject::Create("Surface", cup->transform());
    surface->AddComponent<SpriteRenderer>(BoardSprite("cup_surface"))->sortingOrder = kCupOrder + 1;
    auto* glass = GameObject::Create("Glass", cup->transform());
    glass->AddComponent<SpriteRenderer>(BoardSprite("cup_glass"))->sortingOrder = kCupOrder + 2;

    // The clip is one second long and its movement is linear, so a time in it equals a fill level.
    // At 0.5 the juice is scaled to 0.5 and the surface stands at 0.4725, exactly the top of the
    // half-height juice. The curves find their targets by child name, so "Water" and "Surface"
    // must match the objects above.
    auto clip = AnimationClip::Make("fill");
    clip->SetCurve("Water", "Transform", "localScale.y", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Surface", "Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 1, kCupFullHeight));
    // Hides the surface line in an empty cup: its alpha climbs from 0 to 1 over the first 3% of
    // the fill and then stays. MakeLinear comes after the last key so that it covers them all.
    AnimationCurve surfaceShown;
    surfaceShown.AddKey(0, 0);
    surfaceShown.AddKey(0.03f, 1);
    surfaceShown.AddKey(1, 1);
    surfaceShown.MakeLinear();
    clip->SetCurve("Surface", "SpriteRenderer", "color.a", surfaceShown);
    clip->SetLength(1);
    cup->AddComponent<Animator>(AnimatorController::FromClips({clip}));
    auto* item = cup->AddComponent<CupItem>();
    item->trsWater = water->transform();
    item->trsSurface = surface->transform();
}

// A cup counter: the task fruit's picture above the cup and "X<left>" below it.
void BuildCounter(Transform* parent, int index) {
    RectTransform* counter = UIFactory::CreateRect("cupCounter" + std::to_string(index), parent, {0, 0}, {240, 340});
    Image* picture = UIFactory::CreateImage("fruit", counter, {0, 200}, {100, 100});
    auto* frame = picture->gameObject()->AddComponent<UIAtlasFrame>();
    frame->atlas = SpriteAtlas::Load("atlas/Fruits");
    frame->atlasNameTemplate = "fruit_*";
    frame->lockedSize = true;
    // A dark plate under the number keeps it readable over the light themes' walls.
    auto ui = SpriteAtlas::Load("atlas/UI");
    Image* plate = UIFactory::CreateImage(kCounterPlateName, counter, {0, -78}, {150, 74}, kCounterPlate,
                                          ui && ui->HasSprite("plate") ? ui->GetSprite("plate") : nullptr);
    // Only a real sprite has borders to slice; without one the plate stays a plain tinted
    // rectangle.
    if (plate->sprite) plate->type = Image::Type::Sliced;
    // The plate is decoration and must not catch pointer events meant for what lies behind it.
    plate->raycastTarget = false;
    Text* text = UIFactory::CreateText("txtNum", counter, "X0", {0, -78}, {240, 72}, 56, Color::White());
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    // A number wider than the box runs past its edges instead of wrapping onto a second line.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(Color(0.12f, 0.08f, 0.16f, 0.9f));
    text->gameObject()->AddComponent<TextDissolve>();
    // Comes last because it needs the text and the frame made above; these two links are how the
    // counter reaches its number and its picture.
    auto* item = counter->gameObject()->AddComponent<UICupItem>();
    item->txtNum = text;
    item->uIAtlasFrame = frame;
}

}  // namespace

void RegisterGameContent() {
    RegisterEffectPrefabs();
    RegisterBoardPrefabs();
    RegisterPropPrefabs();
    RegisterThemePrefabs();
    RegisterScreenPrefabs();
    SceneManager::RegisterScene(kGameScene, BuildGameScene);
}

void BuildGameScene(Scene&) {
    // With the level list known (a scene built again), the first level's theme art decodes
    // while the scene waits to come in.
    if (const int theme = ConfigManager::I().ThemeOfLevel(GameData::I().lv); theme >= 0) {
        ThemeCtrl::I().PreloadTheme(theme);
    }
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    // Half the visible height: 19.2 units from top to bottom. On a 1080 x 1920 screen that is 100
    // pixels per unit and a width of 10.8 units.
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = Color::FromBytes(40, 30, 52);
    camGo->AddComponent<CameraAutoFit>();

    // Needs the templates to be registered already.
    BuildPools();

    auto* board = GameObject::Create("Game");
    auto* cups = GameObject::Create("cupRoot", board->transform());
    for (int i = 0; i < GameCtrl::MAX_CUP_NUM; ++i) BuildCup(cups->transform(), i);
    auto* themes = GameObject::Create("themeRoot", board->transform());
    auto* game = board->AddComponent<Game>();
    game->cupRoot = cups;
    game->themeRoot = themes;

    GameObject::Create("GameManager")->AddComponent<GameManager>();

    Canvas* canvas = UIFactory::CreateCanvas("UIGame", camera, 10);
    canvas->gameObject()->AddComponent<CanvasAutoFit>();
    RectTransform* cupCounters = UIFactory::CreateRect("uiCupRoot", canvas->transform(), {0, 0}, {1080, 1920});
    for (int i = 0; i < GameCtrl::MAX_CUP_NUM; ++i) BuildCounter(cupCounters, i);
    // Made after the counters, so it comes later among the canvas's children and draws over them.
    RectTransform* top = UIFactory::CreateRect("effectTopRoot", canvas->transform(), {0, 0}, {1080, 1920});
    BuildScreens(canvas, camera, cupCounters->gameObject(), top->gameObject());
    AddPropWindows(*canvas);
}

}  // namespace content
