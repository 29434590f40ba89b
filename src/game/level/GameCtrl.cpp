/*
 * Runs a level from its configuration to its end. InitGame loads the tasks, the fruit mix and the
 * props; taps then arrive through the two click handlers, which start the collecting and prop
 * sequences on the host component. Once CheckTaskComplete finds every task filled, it starts the
 * final bombs on the theme. While isBombState holds, CheckPassLv is called per frame to set off
 * the bombs, sweep up the remaining fruits and announce the pass. Reset empties the board.
 */
#include "game/level/GameCtrl.h"

#include "services/TranformExtend.h"

#include <algorithm>

#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/LevelCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/Theme.h"
#include "game/level/ThemeCtrl.h"
#include "game/props/BarrierItemCtrl.h"
#include "game/props/BombItem.h"
#include "game/props/PropCtrl.h"
#include "game/props/PropItem.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/MyRandom.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"

using engine::GameObject;
using engine::Vector3;

// Replaces the level's data but doesn't empty the board: GenerateFruitData leaves the registered
// fruits alone, and clearing them is the work of Reset.
void GameCtrl::InitGame(std::int32_t level) {
    const VellUtils::EasyCSV::CSVLevel record = ConfigManager::I().GetTargetLevelConfig(level);
    GenerateTaskInfo(record.juiceInfo);
    themeIndex = record.themeId;
    FruitItemCtrl::I().GenerateFruitData(record.fruits);
    InitPropData();
    GameData& data = GameData::I();
    data.mScore = 0;
    data.stageIndex = -1;
}

void GameCtrl::GenerateTaskInfo(const std::string& strTask) {
    isTaskComplete = false;
    isBombState = false;
    taskInfo.clear();
    std::vector<std::string> problems;
    for (const auto& [typeId, needNum] : ParseLevelItems(strTask, "task", &problems)) {
        if (static_cast<std::int32_t>(taskInfo.size()) == MAX_CUP_NUM) {
            // There are only MAX_CUP_NUM cups: a further task could never be filled.
            problems.push_back("more than " + std::to_string(MAX_CUP_NUM) + " tasks, the rest are dropped");
            break;
        }
        taskInfo.emplace_back(typeId, needNum, 0);
    }
    for (const auto& p : problems) engine::Log::Error("GenerateTaskInfo \"" + strTask + "\": " + p);
}

S_TaskInfo GameCtrl::GetTaskInfoByIndex(std::int32_t index) const {
    // A bad index is logged and answered with a default task, so callers always get a value.
    if (index < 0 || index >= GetTaskCount()) {
        engine::Log::Error("GetTaskInfoByIndex: no task " + std::to_string(index));
        return {};
    }
    return taskInfo[static_cast<std::size_t>(index)];
}

bool GameCtrl::IsTaskFruit(std::int32_t typeId) const {
    return std::any_of(taskInfo.begin(), taskInfo.end(), [typeId](const S_TaskInfo& t) { return t.typeId == typeId; });
}

// The group's size decides what happens: a single fruit is only reported to ScoreDirty, two or
// three are collected, and four or more also leave a line bomb and check the fragile barriers
// nearby.
void GameCtrl::HandleClick_fruitItem(engine::Component* host, GameObject* target) {
    auto* tapped = target ? target->GetComponent<FruitItem>() : nullptr;
    if (!tapped || tapped->isDie()) return;
    std::vector<GameObject*> group = FruitItemCtrl::I().GetTargetGroup(target);
    const auto size = static_cast<std::int32_t>(group.size());
    engine::Log::Info(".........num = " + std::to_string(size));
    if (size > 1 && host) host->StartRoutine(PutGroupInOrder(group, 1));
    if (size > 3) {
        // The position is read now and passed on, as the bomb appears 0.24 seconds later, when the
        // fruit may have moved or gone. Index 3 exists because the size is above 3.
        if (host) host->StartRoutine(GeneratePropByTypeDelay(E_PropType::Bomb_line, group[3]->transform()->position(), 0.24f));
        BarrierItemCtrl::I().CheckFragileItemBroken(group, tapped->diameter / 2);
    }
    GameData::I().ScoreDirty(size);
}

void GameCtrl::HandleClick_propItem(engine::Component* host, GameObject* target) {
    auto* prop = target ? target->GetComponent<PropItem>() : nullptr;
    if (!prop || prop->isDie()) return;
    const auto kind = static_cast<std::int32_t>(prop->propType);
    if (kind < 0 || kind > 6) return;
    DataManager& data = DataManager::I();
    const Vector3 at = target->transform()->position();
    switch (prop->propType) {
    case E_PropType::Bomb_cross:
    case E_PropType::Bomb_line:
    case E_PropType::Bomb_list:
        AudioManager::Instance()->Play(prop->propType == E_PropType::Bomb_cross ? E_AudioType::BombCross : E_AudioType::BombLine,
                                       1.f, true);
        // Marked before the effect starts, so a second tap on the same prop is turned away by the
        // isDie test above.
        prop->SetIsDie(true);
        HandleProp_bomb(host, dynamic_cast<BombItem*>(prop), at, 0.5f);
        break;
    case E_PropType::Position:
        prop->Trigger(nullptr);
        if (host) host->StartRoutine(HandleProp_position());
        // Position, circle bomb, rainbow and knife each report one use to the player data; the
        // cross, line and list bombs don't.
        data.PropDirty(E_PropType::Position, -1);
        break;
    case E_PropType::Bomb_Circle:
        prop->SetIsDie(true);
        HandleProp_bombCircle(host, dynamic_cast<BombItem*>(prop), at);
        data.PropDirty(E_PropType::Bomb_Circle, -1);
        break;
    case E_PropType::Rainbow:
        prop->SetIsDie(true);
        if (host) host->StartRoutine(HandleProp_rainbow());
        data.PropDirty(E_PropType::Rainbow, -1);
        break;
    case E_PropType::Knife:
        prop->SetIsDie(true);
        HandleProp_knife();
        data.PropDirty(E_PropType::Knife, -1);
        break;
    }
}

void GameCtrl::CheckTaskComplete() {
    // The test for an empty list is needed because all_of is true for no elements, which would end
    // a level without tasks at once.
    const bool complete = !taskInfo.empty() &&
                          std::all_of(taskInfo.begin(), taskInfo.end(), [](const S_TaskInfo& t) { return t.isComplete; });
    isTaskComplete = complete;
    PropCtrl::I().isEnableSynthesisBigBomb = !complete;
    if (!complete) return;
    if (Theme* theme = NodeRecordCtrl::I().theme.Get()) theme->StartRoutine(GenerateBombsAfterPassLv());
    else engine::Log::Error("CheckTaskComplete: no theme to run the end of the level");
}

// Takes one step of the level's end per call: while bombs remain it sets them off one at a time,
// then it collects the fruits left over, and when the container is empty it announces the pass.
void GameCtrl::CheckPassLv() {
    // Physics stays off while bombs go off and after the pass. It is switched on again below when
    // only fruits remain, and otherwise by Reset.
    engine::Physics2D::SetAutoSimulation(false);
    PropCtrl& props = PropCtrl::I();
    const auto n = static_cast<std::int32_t>(props.mBombList.size());
    Theme* theme = NodeRecordCtrl::I().theme.Get();
    if (n > 0) {
        if (mBombInterval > 0) {
            // Spaces the bombs out. At 60 frames a second the 0.03 falls to about 0.013 and then
            // below zero, so the next bomb goes off on the third call after the last.
            mBombInterval -= engine::Time::deltaTime();
            return;
        }
        const auto pick = static_cast<std::size_t>(VellUtils::MyRandom::Range(0, n));
        GameObject* bomb = props.mBombList[pick].Get();
        auto* bombItem = bomb ? bomb->GetComponent<BombItem>() : nullptr;
        if (!bombItem) {
            // A bomb destroyed behind the registry's back would be picked forever.
            engine::Log::Error("CheckPassLv: a bomb of the bomb list is gone");
            props.mBombList.erase(props.mBombList.begin() + static_cast<std::ptrdiff_t>(pick));
            return;
        }
        AudioManager::Instance()->Play(E_AudioType::BombLine, 1.f, true);
        HandleProp_bomb(theme, bombItem, bomb->transform()->position(), 0.5f);
        mBombInterval = 0.03f;
        return;
    }
    GameObject* container = NodeRecordCtrl::I().fruitContainer.Get();
    if (!container || container->transform()->childCount() == 0) {
        // Ends the polling in Game::Update, so the popup event below is sent once per level.
        isBombState = false;
        mBombInterval = 0;
        // The next level's theme art decodes while the popup shows.
        if (const int next = ConfigManager::I().ThemeOfLevel(GameData::LvAfter(GameData::I().lv)); next >= 0) {
            ThemeCtrl::I().PreloadTheme(next);
        }
        VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::UIPassLvPopUp_Show);
        return;
    }
    engine::Physics2D::SetAutoSimulation(true);
    std::vector<GameObject*> fruits;
    for (GameObject* g : FruitItemCtrl::I().GetAllFruit()) {
        auto* f = g->GetComponent<FruitItem>();
        // GetAllFruit still lists fruits that a sequence has taken; without this test a later
        // frame would start another sequence for them.
        if (f && !f->isDie()) fruits.push_back(g);
    }
    if (theme && !fruits.empty()) theme->StartRoutine(PutGroupInOrder(fruits, 2));
}

void GameCtrl::Reset() {
    isTaskComplete = false;
    isBombState = false;
    // Over a copy of the list: outside a frame Destroy is immediate and changes it.
    if (GameObject* container = NodeRecordCtrl::I().fruitContainer.Get()) {
        // Comes before the registries are reset, as those only drop their references to the
        // fruits.
        VellUtils::TranformExtend::DestroyChildren(container->transform());
    }
    FruitItemCtrl::I().Reset();
    BarrierItemCtrl::I().Reset();
    PropCtrl::I().Reset();
    // Needed because CheckPassLv leaves the simulation off when a level is passed.
    engine::Physics2D::SetAutoSimulation(true);
}

void GameCtrl::InitPropData() { PropCtrl::I().Init(); }

// InitGame sets up the props but not the barriers, so this has to be called separately.
void GameCtrl::InitBarrierData() { BarrierItemCtrl::I().Init(); }
