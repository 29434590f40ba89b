// The prop half of the level controller: placing board bombs, the bomb and prop effects and the
// bomb shower after a passed level.
#include <algorithm>
#include <limits>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/PathFlight.h"
#include "game/level/Theme.h"
#include "game/props/BarrierFragileItem.h"
#include "game/props/BarrierItemCtrl.h"
#include "game/props/BhvParticle.h"
#include "game/props/BombItem.h"
#include "game/props/EffectCtrl.h"
#include "game/props/PropCtrl.h"
#include "game/props/PropKnifeAct.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/MyRandom.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/UIPassLvAmn.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;
using VellUtils::MyRandom;

namespace {

// Score units added once per blast, before the bomb is even checked, so a call with a null bomb
// still adds them.
constexpr std::int32_t kBlastScoreGroup = 8;
constexpr std::int32_t kBlastRate = 2;
// Seconds the synthesis effect takes to grow from nothing to full size on a new line or cross
// bomb.
constexpr float kSynthesisGrowTime = 0.2f;
// Trails fly 20 units a second; the thrown bomb 1000 screen pixels a second.
constexpr float kTrailSpeed = 20.f;
// Distance over speed gives the flight time: a throw across 1500 pixels lasts 1.5 s.
constexpr float kThrowSpeed = 1000.f;
constexpr float kThrowMargin = 150.f;
constexpr float kThrowStartScale = 3.f;
// Pause between two rainbow launches: 50 fruits leave within 49 gaps, about half a second.
constexpr float kRainbowLaunchGap = 0.01f;
// Wait between the last rainbow launch and the refill. At kTrailSpeed it covers a path of 0.75 *
// 20 = 15 units.
constexpr float kRainbowTail = 0.75f;
constexpr float kBurstTime = 0.45f;
constexpr float kPassLvAmnTime = 2.7f;
constexpr float kShowerLaunchGap = 0.1f;

GameObject* FromPool(const char* kind) { return EasyPoolMgr::Take(kind, {}); }

void ToPool(const char* kind, GameObject* g) { EasyPoolMgr::Return(kind, g); }

// The celebration window through the scene's window manager.
void OpenPassLvAmn() {
    UIManager* ui = UIManager::Instance.Get();
    // With no window manager the window is null as well, so both cases end in the same warning and
    // the bomb shower goes on without the celebration.
    UIPassLvAmn* window = ui ? ui->OpenWindow<UIPassLvAmn>() : nullptr;
    if (window) window->Open();
    else engine::Log::Warning("GenerateBombsAfterPassLv: no UIPassLvAmn window to open");
}

// Adds the objects not yet in the list, keeping the list's order.
void AddUnique(std::vector<GameObject*>& list, const std::vector<GameObject*>& found) {
    // The list is searched again after each push, so a repeat inside found is dropped too. A blast
    // needs this: its two rectangles and its circle may overlap, and a fruit listed twice would be
    // put away twice.
    for (GameObject* g : found) {
        if (std::find(list.begin(), list.end(), g) == list.end()) list.push_back(g);
    }
}

// The middle point of a trail's three-point path: halfway, moved by up to 2 units each way.
Vector3 SwingPoint(const Vector3& from, const Vector3& to) {
    // The two draws stand in separate statements because C++ does not fix the order in which
    // function arguments are evaluated; this keeps x as the first draw and y as the second.
    const float x = MyRandom::Range(-2.f, 2.f);
    const float y = MyRandom::Range(-2.f, 2.f);
    return (from + to) * 0.5f + Vector3(x, y, 0);
}

// A HUD object's world position brought into the board's world: through the game canvas's
// camera to the screen, then through the main camera onto the plane z = 0.
bool HudToWorld(const GameObject* hud, Vector3& world) {
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    engine::Canvas* canvas = nodes.canvasGame.Get();
    engine::Camera* cam = nodes.mainCam.Get();
    // On false, world is left untouched, so the caller's preset value still stands and it can
    // choose its own start point.
    if (!hud || !canvas || !cam) return false;
    world = engine::RectTransformUtility::CanvasToWorldPosition(hud->transform()->position(), *canvas, cam, 0.f);
    return true;
}

}  // namespace

// PropCtrl takes the object from its pool and lists it; this method puts it on the board. Only the
// list, cross and line kinds have a pool there, so any other kind ends in the warning and nullptr.
GameObject* GameCtrl::GeneratePropByType(E_PropType propType, Vector3 pos) {
    GameObject* bomb = PropCtrl::I().GeneratePropByType(propType);
    if (!bomb) {
        // A value without an enum name is logged as its number, so the warning still says what was
        // asked for.
        std::string kind(engine::EnumName(propType));
        if (kind.empty()) kind = std::to_string(static_cast<int>(propType));
        engine::Log::Warning("GeneratePropByType fail propType = " + kind);
        return nullptr;
    }
    // The parent is set before the world position, so the bomb ends up at pos wherever the
    // container stands.
    if (GameObject* container = NodeRecordCtrl::I().fruitContainer.Get()) bomb->transform()->SetParent(container->transform());
    bomb->transform()->SetPosition(pos);
    // Only line and cross bombs get the growing effect; a list bomb is returned without it.
    if (propType != E_PropType::Bomb_line && propType != E_PropType::Bomb_cross) return bomb;
    if (GameObject* fx = FromPool(E_EasyPollType::Particle_SynthesisBomb)) {
        fx->transform()->SetParent(bomb->transform());
        fx->transform()->SetPosition(bomb->transform()->position());
        if (auto* particle = fx->GetComponent<BhvParticle>()) particle->Play(E_EasyPollType::Particle_SynthesisBomb);
        // The scale is set to zero before the tween, because a pooled effect may come back with
        // the full size of its last use.
        fx->transform()->SetLocalScale({0, 0, 0});
        engine::DOScale(fx->transform(), Vector3(1, 1, 1), kSynthesisGrowTime);
    }
    return bomb;
}

// The arguments are taken by value and so live in the coroutine while it waits; a reference could
// outlast its source. The new bomb, or the nullptr of a failed one, is not reported to the caller.
engine::Routine GameCtrl::GeneratePropByTypeDelay(E_PropType propType, Vector3 pos, float delayTime) {
    co_await engine::Wait(delayTime);
    GeneratePropByType(propType, pos);
}

// Runs one blast: Trigger holds the callback until the bomb goes off, and only then are the
// victims searched, so fruits that moved in or out meanwhile are judged by where they are at that
// moment. Fruits go to PutGroupInOrder, other bombs to HandleBombItem as a chain, fragile barriers
// take a hit, and the bomb itself is recycled at the end.
void GameCtrl::HandleProp_bomb(engine::Component* monoCtrl, BombItem* bombItem, Vector3 posCenter, float deltaTime) {
    GameData::I().ScoreDirty(kBlastScoreGroup);
    if (!bombItem) {
        engine::Log::Warning("HandleProp_bomb: no bomb");
        return;
    }
    // The blast's record, kept for the bomb's delay.
    Ref<BombItem> bomb(bombItem);
    // The runner may be destroyed before the bomb goes off, so it is held as a Ref and looked up
    // again inside the callback.
    Ref<engine::Component> runner(monoCtrl);
    bombItem->Trigger([this, bomb, runner, posCenter, deltaTime] {
        BombItem* b = bomb.Get();
        if (!b) return;
        const Vector2 centre(posCenter.x, posCenter.y);
        // Once GenerateBombsAfterPassLv has set isBombState, a blast takes fruits only: no chain
        // of bombs and no barrier hits. The flag is read when the bomb goes off, not when it is
        // triggered.
        const bool withProps = !isBombState;
        std::vector<GameObject*> fruits, bombs, barriers;
        auto rectangle = [&](Vector2 area) {
            // A width of zero or less means the bomb does not have this shape. The area is
            // measured from the centre to each side: PropCtrl accepts a bomb up to area.x plus its
            // own radius away.
            if (area.x <= 0) return;
            AddUnique(fruits, FruitItemCtrl::I().GetAllFruitWithinRectangle(centre, area));
            if (!withProps) return;
            AddUnique(bombs, PropCtrl::I().GetAllBombItemWithinRectangle(centre, area));
            AddUnique(barriers, BarrierItemCtrl::I().GetAllBarrierFragileItemWithinRectangle(centre, area));
        };
        rectangle(b->bombArea_line);
        rectangle(b->bombArea_list);
        if (b->bombArea_radius > 0) {
            AddUnique(fruits, FruitItemCtrl::I().GetAllFruitWithinCircle(posCenter, b->bombArea_radius));
            if (withProps) {
                AddUnique(bombs, PropCtrl::I().GetAllPropWithinCircle(posCenter, b->bombArea_radius));
                AddUnique(barriers, BarrierItemCtrl::I().GetAllBarrierFragileItemWithinCircle(posCenter, b->bombArea_radius));
            }
        }
        // Nearest first, so the collecting routines below start from the centre and work outwards.
        std::sort(fruits.begin(), fruits.end(), [&posCenter](GameObject* x, GameObject* y) {
            return glm::distance(x->transform()->position(), posCenter) < glm::distance(y->transform()->position(), posCenter);
        });
        engine::Component* host = runner.Get();
        if (host) {
            // Each fruit forms a group of its own, giving one routine per fruit instead of one
            // long queue.
            for (GameObject* fruit : fruits) host->StartRoutine(PutGroupInOrder({fruit}, kBlastRate));
            if (!bombs.empty()) host->StartRoutine(HandleBombItem(host, bombs, deltaTime));
        } else if (!fruits.empty() || !bombs.empty()) {
            engine::Log::Warning("HandleProp_bomb: the runner is gone, the blast collects nothing");
        }
        // Barriers need no routine, so they are hit even when the runner is gone.
        if (!barriers.empty()) BarrierFragileHited(barriers);
        // The recycle comes last because the bomb's areas are read above. It also takes the bomb
        // off PropCtrl's list, so a chain that caught this very bomb is stopped by its later
        // IsOnBoard check.
        PropCtrl::I().RecycleProp(b);
    });
}

// Sets off the bombs caught by a blast one after another, deltaTime seconds apart. With 0.5 s and
// three live bombs they go at 0.5, 1.0 and 1.5 s; a bomb already gone when its turn comes takes no
// time. Setting one off goes through HandleClick_propItem.
engine::Routine GameCtrl::HandleBombItem(engine::Component* monoCtrl, std::vector<GameObject*> groupProp,
                                         float deltaTime) {
    // The score counts the whole group as passed in, before dead or missing bombs are skipped.
    GameData::I().ScoreDirty(static_cast<std::int32_t>(groupProp.size()));
    // Each bomb as caught: while the chain waits it may be recycled, and its pooled object even
    // come back as another bomb; such a bomb is no longer the one caught.
    struct Caught {
        Ref<PropItem> prop;
        // The object's mSpawnCount when caught. PropCtrl gives a new number at each take from the
        // pool, so a reused object no longer matches.
        std::uint32_t spawn;
    };
    std::vector<Caught> caught;
    for (GameObject* g : groupProp) {
        if (auto* p = g ? g->GetComponent<PropItem>() : nullptr) caught.push_back({Ref<PropItem>(p), p->mSpawnCount});
    }
    // The raw pointers are dropped before the first wait, since they may dangle after it; from
    // here on only the Refs in caught are used.
    groupProp.clear();
    Ref<engine::Component> runner(monoCtrl);
    for (const Caught& c : caught) {
        PropItem* p = c.prop.Get();
        if (!p || p->isDie() || !PropCtrl::I().IsOnBoard(p, c.spawn)) continue;
        co_await engine::Wait(deltaTime);
        // Looked up again because the bomb may have gone during the wait, for instance through
        // another blast or a level reset.
        p = c.prop.Get();
        if (!p || !PropCtrl::I().IsOnBoard(p, c.spawn)) continue;
        HandleClick_propItem(runner.Get(), p->gameObject());
    }
}

// Throws the round bomb at a random fruit. The HUD event is sent with true here and must be
// followed by one with false on either way out: at once when nothing can be thrown, otherwise when
// the bomb lands.
void GameCtrl::HandleProp_bombCircle(engine::Component* monoCtrl, BombItem* bombItem, Vector3 posCenter) {
    GlobalEvent::Dispatcher(GlobalEvents::UIProp_BombCircle_PS, true);
    FruitItemCtrl& field = FruitItemCtrl::I();
    GameObject* fruit = field.GetRandomFruitItem();
    if (!fruit) {
        // The kind drawn may have run out while others are left: aim at any fruit still there.
        std::vector<GameObject*> all = field.GetAllFruit();
        if (auto pick = MyRandom::List(all)) fruit = *pick;
    }
    if (!fruit || !bombItem) {
        // No throw: the button is free again and the prop is not used up.
        if (!bombItem) engine::Log::Warning("HandleProp_bombCircle: the button carries no BombItem, nothing thrown");
        else engine::Log::Info("HandleProp_bombCircle: no fruit on the board, nothing thrown");
        GlobalEvent::Dispatcher(GlobalEvents::UIProp_BombCircle_PS, false);
        if (bombItem) PropCtrl::I().RecycleProp(bombItem);
        DataManager::I().PropDirty(E_PropType::Bomb_Circle, 1);
        return;
    }
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    // The flying object is only for show. If the pool gives none, ActionBomb still returns a
    // flight time, and the blast comes at its usual moment.
    GameObject* flying = FromPool(E_EasyPollType::PropItemBombCircle);
    if (flying) {
        if (GameObject* root = nodes.uiCupRoot.Get()) flying->transform()->SetParent(root->transform());
        flying->SetActive(true);
        GameObject* button = nodes.goPropBomb.Get();
        flying->transform()->SetPosition(button ? button->transform()->position() : posCenter);
    }
    // The target is fixed at the throw: effect and blast happen at this point even if the fruit
    // moves or disappears during the flight.
    const Vector3 target = fruit->transform()->position();
    Vector3 aim = target;
    if (engine::Canvas* canvas = nodes.canvasGame.Get()) {
        aim = engine::RectTransformUtility::WorldToCanvasPosition(target, nodes.mainCam.Get(), *canvas);
    }
    // A flight of 2 s gives t = 2.15: the explosion effect starts at 2.05 s, just after the
    // landing, and the blast follows at 2.15 s.
    const float t = ActionBomb(flying ? flying->transform() : nullptr, aim);

    Ref<BombItem> bomb(bombItem);
    Ref<engine::Component> runner(monoCtrl);
    engine::Tweens::Sequence()
        .AppendInterval(t - 0.1f)
        .AppendCallback([this, target] {
            // The container is looked up when the effect starts, not at the throw, as it may have
            // gone by then.
            GameObject* container = NodeRecordCtrl::I().fruitContainer.Get();
            PlayParticleByBhv(E_EasyPollType::Particle_BombCircle, container ? container->transform() : nullptr, target);
        })
        .AppendInterval(0.1f)
        .AppendCallback([this, bomb, runner, target] {
            AudioManager::Instance()->Play(E_AudioType::PropBombCircleBomb, 1.f, false);
            // Sent before the bomb is checked, so the button is freed even if the BombItem no
            // longer exists.
            GlobalEvent::Dispatcher(GlobalEvents::UIProp_BombCircle_PS, false);
            if (BombItem* b = bomb.Get()) HandleProp_bomb(runner.Get(), b, target, 0.5f);
        });
}

// Sends the thrown bomb from its start to posAim and returns the flight time plus 0.15 s, which
// the caller uses to time effect and blast. A null trsBomb skips the animation only; the time is
// still worked out.
float GameCtrl::ActionBomb(Transform* trsBomb, Vector3 posAim) {
    // The start is a screen point just outside a top corner, put on the canvas the aim point is
    // on; the flight is timed in screen pixels, whatever the canvas's own units.
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const Vector2 startScreen(MyRandom::Range(0.f, 1.f) > 0 ? -kThrowMargin : w + kThrowMargin, h);
    Vector3 start(startScreen.x, startScreen.y, 0);
    // Without a canvas these first values stay: start and aim are then both taken as plain screen
    // points.
    Vector2 aimScreen(posAim.x, posAim.y);
    engine::Canvas* canvas = NodeRecordCtrl::I().canvasGame.Get();
    if (canvas && canvas->rectTransform()) {
        const engine::Camera* cam = canvas->eventCamera();
        engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*canvas->rectTransform(), startScreen, cam, start);
        aimScreen = engine::RectTransformUtility::WorldToScreenPoint(cam, posAim);
    }
    const float flight = glm::distance(startScreen, aimScreen) / kThrowSpeed;
    if (trsBomb) {
        trsBomb->SetPosition(start);
        // The bomb starts at three times its size and shrinks to normal along the way, as if
        // falling onto the board.
        trsBomb->SetLocalScale({kThrowStartScale, kThrowStartScale, kThrowStartScale});
        Ref<GameObject> ref(trsBomb->gameObject());
        engine::Tweens::Sequence()
            .Append(engine::DOMove(trsBomb, posAim, flight).SetEase(engine::Ease::OutSine))
            .Join(engine::DOScale(trsBomb, Vector3(1, 1, 1), flight).SetEase(engine::Ease::OutSine))
            .SetTarget(trsBomb->gameObject())
            .OnComplete([ref] { ToPool(E_EasyPollType::PropItemBombCircle, ref.Get()); });
    }
    return flight + 0.15f;
}

// Lets the fruits of each type swap places by flying through the container's centre, with physics
// switched off so that the bodies do not push each other on the way. Live props fly the same loop
// but come back to where they were.
engine::Routine GameCtrl::HandleProp_position() {
    engine::Physics2D::SetAutoSimulation(false);
    co_await engine::NextFixedStep();
    FruitItemCtrl& field = FruitItemCtrl::I();
    GameObject* container = NodeRecordCtrl::I().fruitContainer.Get();
    const Vector3 via = container ? container->transform()->position() : Vector3(0, 0, 0);
    float longest = 0;
    auto fly = [&longest, &via](Transform* t, const Vector3& to) {
        const float duration = MyRandom::Range(0.4f, 0.6f);
        // The flights have different lengths, so the longest is kept; physics may resume only
        // after that one has ended.
        longest = std::max(longest, duration);
        const Vector3 path[] = {t->position(), via, to};
        engine::DOPath(t, std::span<const Vector3>(path), duration, engine::PathType::CatmullRom, engine::PathMode::Full3D, 10);
    };
    for (const auto& [typeId, positions] : field.GetAllFruitPosBySort()) {
        FruitItemCtrl::FruitList* list = field.GetTargetGroupByType(typeId);
        if (!list) continue;
        // The type's fruits that are still there, in list order, as the positions were counted.
        std::vector<GameObject*> fruits;
        for (const auto& r : *list) {
            if (GameObject* g = r.Get()) fruits.push_back(g);
        }
        // Stops at the shorter of the two lists: with 5 positions and 4 fruits left, 4 fruits fly
        // and the last position stays unused.
        for (std::size_t i = 0; i < positions.size() && i < fruits.size(); ++i) fly(fruits[i]->transform(), positions[i]);
    }
    for (const auto& r : PropCtrl::I().mPropList) {
        GameObject* g = r.Get();
        auto* p = g ? g->GetComponent<PropItem>() : nullptr;
        if (p && !p->isDie()) fly(g->transform(), g->transform()->position());
    }
    // With nothing in flight there is no wait, and physics comes back on at once.
    if (longest > 0) co_await engine::Wait(longest);
    engine::Physics2D::SetAutoSimulation(true);
}

// Clears one random type of fruit with a trail to each. Launching runs in this coroutine while the
// arrival callbacks burst and remove fruits, so the two share targets and k. The refill and the
// event that ends the effect come after the last launch and its tail.
engine::Routine GameCtrl::HandleProp_rainbow() {
    GlobalEvent::Dispatcher(GlobalEvents::UIProp_Rainbow_PS, true);
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    FruitItemCtrl::FruitList* list = FruitItemCtrl::I().GetTargetGroupByRandomType();
    // The cleared fruits, in the type's list order. The shared index walks this list, not the
    // field's own: other sequences (a burst, a refill) also change the field's list meanwhile.
    auto targets = std::make_shared<std::vector<Ref<GameObject>>>();
    if (list) {
        for (const auto& r : *list) {
            GameObject* g = r.Get();
            auto* f = g ? g->GetComponent<FruitItem>() : nullptr;
            if (!f || f->isDie()) continue;
            // Marked before any trail flies, so a second rainbow running meanwhile skips these
            // fruits by the isDie test above.
            f->SetIsDie(true);
            targets->push_back(r);
        }
    }
    const std::size_t n = targets->size();
    if (n == 0) {
        // An empty board: the effect ends as usual, and the prop is not used up.
        engine::Log::Info("HandleProp_rainbow: no fruit on the board, nothing cleared");
        DataManager::I().PropDirty(E_PropType::Rainbow, 1);
    }
    Vector3 start(0, 0, 0);
    if (!HudToWorld(nodes.goPropRainbow.Get(), start)) {
        // Without the HUD's button the trails come from the top of the view.
        if (engine::Camera* cam = nodes.mainCam.Get()) start = cam->transform()->position() + Vector3(0, cam->orthographicSize, 0);
        start.z = 0;
    }
    // The entries before k are in flight, those from k on still wait for a trail. Each arrival
    // removes one entry and lowers k. With 5 fruits and 3 launched, k is 3; after one arrival 4
    // entries remain, k is 2, and that entry is again the fourth fruit. It is shared because
    // arrivals can come after this coroutine has ended.
    auto k = std::make_shared<std::size_t>(0);
    for (std::size_t launch = 0; launch < n; ++launch) {
        if (launch > 0) co_await engine::Wait(kRainbowLaunchGap);
        if (*k >= targets->size()) break;
        const Ref<GameObject> fruit = (*targets)[*k];
        ++*k;
        // A fruit that has disappeared gets a trail looping back to the start, so that its arrival
        // still does the counting.
        const Vector3 end = fruit ? fruit->transform()->position() : start;
        PathFlight flight;
        flight.pool = E_EasyPollType::Particle_Trail;
        if (GameObject* root = nodes.themeRoot.Get()) flight.parent = root->transform();
        flight.startAt = start;
        flight.path = {start, SwingPoint(start, end), end};
        // Constant speed, so time follows length: a path of 10 units takes 0.5 s.
        flight.duration = CalculateTotalLength(flight.path) / kTrailSpeed;
        flight.arrived = [targets, k, fruit] {
            // A missing fruit skips the burst, but the bookkeeping below still has to run, or k
            // would point past the next waiting fruit.
            if (GameObject* g = fruit.Get()) {
                GameObject* container = NodeRecordCtrl::I().fruitContainer.Get();
                auto* item = g->GetComponent<FruitItem>();
                // Position and colour are read here, before PutTarget takes the fruit away. The
                // burst appears where the fruit is now, which may differ from the trail's planned
                // end.
                EffectCtrl::I().PlayWithColorAndAutoRecycle(container ? container->transform() : nullptr,
                                                                   E_EasyPollType::FruitItemBomb, g->transform()->position(),
                                                                   kBurstTime, item ? item->curC : engine::Color::White());
                FruitItemCtrl::I().PutTarget(g);
            }
            auto it = std::find(targets->begin(), targets->end(), fruit);
            if (it != targets->end()) targets->erase(it);
            --*k;
        };
        FlyAlongPath(FromPool(E_EasyPollType::Particle_Trail), std::move(flight));
    }
    co_await engine::Wait(kRainbowTail);
    CheckGenerateFruitItem();
    GlobalEvent::Dispatcher(GlobalEvents::UIProp_Rainbow_PS, false);
}

// Starts the knife's sweep and leaves the rest to PropKnifeAct; on this path the method sends no
// HUD event itself.
void GameCtrl::HandleProp_knife() {
    GameObject* knife = FromPool(E_EasyPollType::PropKnifeActItem);
    auto* act = knife ? knife->GetComponent<PropKnifeAct>() : nullptr;
    if (!act) {
        // No sweep: the HUD's knife button must not stay busy.
        engine::Log::Warning("HandleProp_knife: no knife to sweep with");
        // An object without the PropKnifeAct component still goes back to its pool instead of
        // being left behind.
        if (knife) ToPool(E_EasyPollType::PropKnifeActItem, knife);
        GlobalEvent::Dispatcher(GlobalEvents::UIProp_Knife_PS, false);
        return;
    }
    if (GameObject* container = NodeRecordCtrl::I().fruitContainer.Get()) knife->transform()->SetParent(container->transform());
    act->Act();
}

engine::Routine GameCtrl::GenerateBombsAfterPassLv() {
    OpenPassLvAmn();
    co_await engine::Wait(kPassLvAmnTime);
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    // Held as Refs because the loop waits between launches, and a fruit may be destroyed before
    // its turn.
    std::vector<Ref<GameObject>> points;
    for (GameObject* g : FruitItemCtrl::I().GetAllBombPointFruitItem()) points.emplace_back(g);
    const engine::Camera* cam = nodes.mainCam.Get();
    const float size = cam ? cam->orthographicSize : 5.f;
    // Height of the launch point: with size 10 on a 1080 by 1920 screen it is 10 * 1920 / 1080 *
    // 0.5, about 8.9 units.
    const float h = size * static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width()) * 0.5f;
    float shortest = 999;
    // Without this flag a board with no bomb points would sit through the initial 999 seconds of
    // shortest.
    bool launched = false;
    // PropCtrl raises this number at each Init and Reset. If it was 4 at launch and is 5 on
    // arrival, the trail plays its sound but leaves no bomb.
    const std::uint32_t level = PropCtrl::I().mLevelSerial;
    for (const Ref<GameObject>& point : points) {
        GameObject* fruit = point.Get();
        if (!fruit) continue;
        const Vector3 from(-2, h, 0);
        // Half a unit above the fruit, which is also where the bomb will appear.
        const Vector3 end = fruit->transform()->position() + Vector3(0, 0.5f, 0);
        PathFlight flight;
        flight.pool = E_EasyPollType::Particle_Trail;
        if (GameObject* root = nodes.themeRoot.Get()) flight.parent = root->transform();
        flight.startAt = {0, h, 0};
        flight.path = {from, SwingPoint(from, end), end};
        flight.duration = CalculateTotalLength(flight.path) / kTrailSpeed;
        shortest = std::min(shortest, flight.duration);
        launched = true;
        // A bomb for the board it was launched over only: the level may be reset meanwhile.
        flight.arrived = [this, end, level] {
            AudioManager::Instance()->Play(E_AudioType::OverLight, 1.f, false);
            if (PropCtrl::I().mLevelSerial != level) return;
            // An even choice between a line and a list bomb; the line one also gets the growing
            // effect.
            GeneratePropByType(MyRandom::Range(0.f, 1.f) < 0.5f ? E_PropType::Bomb_line : E_PropType::Bomb_list, end);
        };
        FlyAlongPath(FromPool(E_EasyPollType::Particle_Trail), std::move(flight));
        AudioManager::Instance()->Play(E_AudioType::LightFly, 1.f, false);
        co_await engine::Wait(kShowerLaunchGap);
    }
    // Counted from the gap after the last launch, this gives the quickest trail time to land;
    // slower ones may still be in the air when the flag below is set.
    if (launched) co_await engine::Wait(shortest);
    // From now on blasts leave other bombs and barriers alone, see withProps in HandleProp_bomb.
    isBombState = true;
}

void GameCtrl::BarrierFragileHited(const std::vector<GameObject*>& itemList) {
    for (GameObject* g : itemList) {
        // Null entries and objects without a BarrierFragileItem are skipped.
        if (auto* b = g ? g->GetComponent<BarrierFragileItem>() : nullptr) b->Hit();
    }
}
