// The collection half of the level controller: the initial fill and refill, the cups, the burst
// sequence of a collected group and the juice flights.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/level/CupItem.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameCtrl.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/PathFlight.h"
#include "game/level/UICupItem.h"
#include "game/props/BarrierItemCtrl.h"
#include "game/props/BhvParticle.h"
#include "game/props/EffectCtrl.h"
#include "game/props/PropCtrl.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/MyRandom.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

// Size of the initial fill. It is independent of maxItemNum, which bounds only the refill in
// CheckGenerateFruitItem.
constexpr int kInitialFruits = 40;
constexpr float kStepTime = 0.06f;
constexpr float kBurstTime = 0.45f;
// World units per second; a flight's duration is its path length divided by this.
constexpr float kJuiceSpeed = 5.6f;

// Gives null for an empty handle, a negative index or one past the last child, so callers need to
// test only the returned pointer.
GameObject* ChildOf(const Ref<GameObject>& root, int index) {
    GameObject* r = root.Get();
    if (!r || index < 0 || index >= r->transform()->childCount()) return nullptr;
    return r->transform()->GetChild(index)->gameObject();
}

// Every particle system of the drop takes the fruit's colour: a colour-over-lifetime gradient
// keeps its alpha keys, the rest take it as their start colour.
void TintJuice(GameObject* drop, const engine::Color& c) {
    // The drop is pooled and may still carry the colour of its previous flight, so every system is
    // tinted again on each use.
    for (engine::ParticleSystem* ps : drop->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (ps->colorOverLifetime.enabled) {
            engine::MinMaxGradient& g = ps->colorOverLifetime.color;
            // The alpha keys are copied out before SetKeys replaces the whole set, which keeps the
            // fade. Two colour keys of the same colour at 0 and 1 hold the tint constant over the
            // particle's life.
            std::vector<engine::GradientAlphaKey> alphas = g.gradient.alphaKeys();
            g.mode = engine::MinMaxGradient::Mode::Gradient;
            g.gradient.SetKeys({{c, 0.f}, {c, 1.f}}, std::move(alphas));
        } else {
            ps->main.startColor = c;
        }
    }
}

}  // namespace

engine::Routine GameCtrl::InitAllFruits() {
    for (int created = 0; created < kInitialFruits;) {
        FruitItemCtrl::I().GenerateFruitItem();
        // The count goes up before the test, so no step is waited for after the last fruit: 40
        // fruits take 39 waits.
        if (++created < kInitialFruits) co_await engine::NextFixedStep();
    }
}

void GameCtrl::CheckGenerateFruitItem() {
    if (isTaskComplete) return;
    FruitItemCtrl& fruits = FruitItemCtrl::I();
    const std::int32_t items = fruits.fruitNum + PropCtrl::I().propNum + BarrierItemCtrl::I().barrierNum;
    // The refill is limited both by the room left and by the fruits still needed. With a cap of 55
    // and 51 items on the board there is room for 4, so a need of 6 creates 4. A full board gives
    // zero or less and the loop does not run.
    const std::int32_t n = std::min(maxItemNum - items, fruits.fruitNumNeed);
    for (std::int32_t i = 0; i < n; ++i) fruits.GenerateFruitItem();
}

// Works in two passes: the first shows and places as many cups and counters as the theme's layout
// has points, the second binds task i to slot i. taskInfo must therefore be filled before this
// runs.
void GameCtrl::InitAllCups() {
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    GameObject* layout = ChildOf(nodes.curPointRoot, 0);
    if (!layout) engine::Log::Error("InitAllCups: no cup layout under curPointRoot");
    const int slots = layout ? layout->transform()->childCount() : 0;
    engine::Canvas* canvas = nodes.canvasGame.Get();
    // Goes over all the slots, not just the used ones, so that cups left visible by a level with
    // more points are hidden again.
    for (int i = 0; i < MAX_CUP_NUM; ++i) {
        GameObject* cup = ChildOf(nodes.cupRoot, i);
        GameObject* counter = ChildOf(nodes.uiCupRoot, i);
        const bool used = i < slots;
        if (cup) cup->SetActive(used);
        if (counter) counter->SetActive(used);
        if (!used || !cup) continue;
        const Vector3 at = layout->transform()->GetChild(i)->position() + Vector3(0, 0.3f, 0);
        cup->transform()->SetPosition(at);
        // The counter lives on the canvas, so the cup's world position is converted through the
        // camera to put the two in the same place on screen.
        if (counter && canvas) {
            counter->transform()->SetPosition(
                engine::RectTransformUtility::WorldToCanvasPosition(at, nodes.mainCam.Get(), *canvas));
        }
    }
    for (int i = 0; i < GetTaskCount(); ++i) {
        const S_TaskInfo& task = taskInfo[static_cast<std::size_t>(i)];
        GameObject* cup = ChildOf(nodes.cupRoot, i);
        GameObject* counter = ChildOf(nodes.uiCupRoot, i);
        if (auto* item = cup ? cup->GetComponent<CupItem>() : nullptr) item->RefreshColor(task.colorWater(), task.colorSurface());
        else engine::Log::Error("InitAllCups: no cup for task " + std::to_string(i));
        if (auto* item = counter ? counter->GetComponent<UICupItem>() : nullptr) item->Init(task);
        else engine::Log::Error("InitAllCups: no cup counter for task " + std::to_string(i));
    }
}

// Picks the target cup once, marks the whole group as dying, then bursts the fruits in steps.
// Progress is not counted here: each juice drop credits the task when it lands.
engine::Routine GameCtrl::PutGroupInOrder(std::vector<GameObject*> group, std::int32_t rate) {
    if (group.empty()) co_return;
    // Held as handles: a fruit may be destroyed (the level reset) while the sequence waits.
    std::vector<Ref<GameObject>> fruits(group.begin(), group.end());
    // The raw pointers are dropped so that nothing after a wait can reach a fruit except through
    // its handle.
    group.clear();

    std::int32_t index = -1;
    if (auto* first = fruits.front()->GetComponent<FruitItem>()) {
        for (std::size_t t = 0; t < taskInfo.size(); ++t) {
            // The first fruit decides the kind for the whole group. A full task is passed over: if
            // tasks 0 and 1 want the same kind and task 0 has leftNum 0, the juice goes to cup 1.
            if (taskInfo[t].typeId == first->typeId && taskInfo[t].leftNum > 0) {
                index = static_cast<std::int32_t>(t);
                break;
            }
        }
    }
    // Without an open task index stays -1 and the cup is null: the fruits still burst and leave
    // the board, but pour no juice.
    GameObject* cupObject = index >= 0 ? ChildOf(NodeRecordCtrl::I().cupRoot, index) : nullptr;
    Ref<Transform> cup(cupObject ? cupObject->transform() : nullptr);
    // Done for the whole group before the first wait, so fruits still waiting for their turn
    // already carry the flag.
    for (auto& r : fruits) {
        if (auto* f = r ? r->GetComponent<FruitItem>() : nullptr) f->SetIsDie(true);
    }

    // A rate of 0 would never equal the counter, which is 1 at its first test, and the whole group
    // would burst without a pause.
    rate = std::max(rate, 1);
    const std::size_t count = fruits.size();
    std::int32_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The handle is read anew at each turn. A fruit that has gone is skipped but still counts
        // towards the step, which keeps the rhythm.
        if (GameObject* fruit = fruits[i].Get()) {
            auto* item = fruit->GetComponent<FruitItem>();
            GameObject* container = NodeRecordCtrl::I().fruitContainer.Get();
            EffectCtrl::I().PlayWithColorAndAutoRecycle(container ? container->transform() : nullptr,
                                                               E_EasyPollType::FruitItemBomb, fruit->transform()->position(),
                                                               kBurstTime, item ? item->curC : engine::Color::White());
            // The burst and the juice read the fruit's position and colour, so both must come
            // before PutTarget gives the fruit up.
            if (cup) FruitJuice(fruit, cup.Get(), index);
            FruitItemCtrl::I().PutTarget(fruit);
            CheckGenerateFruitItem();
        }
        // Seven fruits at rate 3 burst as 3, 3 and 1, with a wait and then a sound after the third
        // and the sixth. The last, incomplete step ends the sequence without either.
        if (++k == rate) {
            k = 0;
            co_await engine::Wait(kStepTime);
            AudioManager::Instance()->Play(E_AudioType::FruitDie, 1.f, true);
        }
    }
}

void GameCtrl::FruitJuice(GameObject* goCur, Transform* trsTargetCup, std::int32_t index) {
    if (!goCur || !trsTargetCup) return;
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    GameObject* drop = EasyPoolMgr::Take(E_EasyPollType::FruitJuice1, "FruitJuice", engine::LogLevel::Error);
    if (!drop) return;
    const Vector3 p0 = goCur->transform()->position();
    const auto* fruit = goCur->GetComponent<FruitItem>();
    TintJuice(drop, fruit ? fruit->curC : engine::Color::White());

    auto* cupItem = trsTargetCup->gameObject()->GetComponent<CupItem>();
    Transform* surface = cupItem ? cupItem->trsSurface.Get() : nullptr;
    // The drop aims at the water surface when the cup has one, otherwise at the cup's own
    // position.
    const Vector3 p2 = surface ? surface->position() : trsTargetCup->position();
    const float rx = VellUtils::MyRandom::Range(-2.f, 2.f);
    const float ry = VellUtils::MyRandom::Range(-2.f, 2.f);
    // The swing point is the midpoint moved by up to 2 units in x and y, so drops from one group
    // spread out instead of following one line. From (0,4,0) to (2,-4,0) it lies around (1,0,0).
    const Vector3 p1 = (p0 + p2) / 2.f + Vector3(rx, ry, 0);

    PathFlight flight;
    flight.pool = E_EasyPollType::FruitJuice1;
    if (GameObject* container = nodes.fruitContainer.Get()) flight.parent = container->transform();
    flight.startAt = p0;
    flight.path = {p0, p1, p2};
    // The length is measured along the straight legs: two legs of 2.8 units make 5.6, hence a
    // flight of one second. The curve itself is slightly longer when it bends.
    flight.duration = CalculateTotalLength(flight.path) / kJuiceSpeed;
    // The landing comes later, when the cup may be gone or the task list changed. The callback
    // therefore holds a handle and an index, and checks both before use.
    Ref<CupItem> cupRef(cupItem);
    flight.arrived = [this, cupRef, index] {
        AudioManager::Instance()->Play(E_AudioType::JuiceUp, 1.f, true);
        if (index >= 0 && index < GetTaskCount()) {
            S_TaskInfo task = taskInfo[static_cast<std::size_t>(index)];
            task.OwnNumDirty(1);
            // The updated copy is stored before CupDirty goes out, so a listener that reads
            // taskInfo sees the same numbers as the event carries.
            taskInfo[static_cast<std::size_t>(index)] = task;
            if (CupItem* c = cupRef.Get()) c->SetProgress(task.PG());
            VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::CupDirty, task);
        }
        // Runs after the credit, so the drop that fills the last task can end the level; drops
        // landing after that do not repeat the test.
        if (!isTaskComplete) CheckTaskComplete();
    };
    FlyAlongPath(drop, std::move(flight));
}

// Sums the straight distances between neighbouring points; a path with fewer than two points has
// length 0.
float GameCtrl::CalculateTotalLength(std::span<const Vector3> path) {
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1], path[i]);
    return total;
}

void GameCtrl::PlayParticleByBhv(const std::string& poolType, Transform* trsParent, Vector3 posInit) {
    GameObject* go = EasyPoolMgr::Take(poolType, "PlayParticleByBhv");
    if (!go) return;
    if (trsParent) go->transform()->SetParent(trsParent);
    go->transform()->SetPosition(posInit);
    go->SetActive(true);
    if (auto* particle = go->GetComponent<BhvParticle>()) {
        // The component is given the pool name along with the start. An object without the
        // component has nothing to run, so the other branch returns it to the pool at once.
        particle->Play(poolType);
    } else {
        engine::Log::Warning("PlayParticleByBhv: " + go->name() + " has no BhvParticle");
        EasyPoolMgr::Return(poolType, go);
    }
}
