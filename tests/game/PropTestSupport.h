#pragma once
// The level test scene with the props' pools added: the real bomb, circle-bomb and knife
// templates and the real effect templates. The score after each change and the HUD busy events
// (with their times) are recorded.
#include <string>
#include <utility>
#include <vector>

#include "content/effects/EffectPrefabs.h"
#include "content/props/PropPrefabs.h"
#include "data/DataManager.h"
#include "game/LevelTestSupport.h"
#include "game/props/BhvParticle.h"
#include "game/props/PropKnifeAct.h"
#include "support/InputFixture.h"

namespace proptest {

using namespace leveltest;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

struct Busy {
    std::string event;
    bool value;
    double time;
};

class PropTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        content::RegisterEffectPrefabs();
        content::RegisterPropPrefabs();
        AddPools();
        gScores = &scores;
        gBusy = &busy;
        GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, &PropTest::OnScore);
        GlobalEvent::Addlistener(GlobalEvents::UIProp_BombCircle_PS, &PropTest::OnCircle);
        GlobalEvent::Addlistener(GlobalEvents::UIProp_Rainbow_PS, &PropTest::OnRainbow);
        GlobalEvent::Addlistener(GlobalEvents::UIProp_Knife_PS, &PropTest::OnKnife);
        DataManager::Destroy();
    }
    void TearDown() override {
        LevelTest::TearDown();
        gScores = nullptr;
        gBusy = nullptr;
    }

    // One pool per prop and particle kind, added to the scene's pool manager.
    void AddPools() {
        GameObject* mgr = EasyPoolMgr::I->gameObject();
        auto add = [mgr](const std::string& kind, const std::string& prefab) {
            GameObject* holder = GameObject::Create(kind, mgr->transform());
            holder->SetActive(false);
            GameObject* templ = Instantiate(prefab, holder->transform());
            ASSERT_NE(templ, nullptr) << prefab;
            templ->SetName(templ->name().substr(0, templ->name().find("(Clone)")));
            holder->AddComponent<BhvEasyPool>()->initCacheSize = 2;
            holder->SetActive(true);
        };
        for (const char* kind : content::kPropPrefabs) add(kind, content::PropPrefabPath(kind));
        for (const char* kind : content::kParticlePrefabs) {
            if (std::string(kind) != E_EasyPollType::FruitItemBomb && std::string(kind) != E_EasyPollType::FruitJuice1)
                add(kind, std::string("sfx/") + kind);
        }
        EasyPoolMgr::I->init();
    }

    // A live board bomb of a kind, placed as the game places them.
    GameObject* PlaceBomb(E_PropType kind, Vector2 at) {
        GameObject* g = GameCtrl::I().GeneratePropByType(kind, {at.x, at.y, 0});
        EXPECT_NE(g, nullptr);
        return g;
    }
    BombItem* BombOf(GameObject* g) { return g ? g->GetComponent<BombItem>() : nullptr; }

    // The HUD's prop buttons, as the HUD registers them.
    GameObject* Button(E_PropType kind) {
        GameObject* b = content::BuildPropButton(kind, canvas->transform(), {kind == E_PropType::Rainbow ? -300.f : 300.f, -800});
        NodeRecordCtrl& nodes = NodeRecordCtrl::I();
        if (kind == E_PropType::Bomb_Circle) nodes.goPropBomb = b;
        if (kind == E_PropType::Rainbow) nodes.goPropRainbow = b;
        return b;
    }

    // Shown objects of a kind (copies keep their template's name) under a parent.
    static int Showing(GameObject* parent, const std::string& name) {
        int n = 0;
        if (!parent) return 0;
        for (Transform* t : parent->transform()->children()) n += t->gameObject()->activeSelf() && t->gameObject()->name() == name;
        return n;
    }
    int ShowingOnBoard(const std::string& name) { return Showing(NodeRecordCtrl::I().fruitContainer.Get(), name); }
    // Each fruit's kind still on the board (live or not).
    int FruitsOfKind(int typeId) {
        auto* list = FruitItemCtrl::I().GetTargetGroupByType(typeId);
        return list ? static_cast<int>(list->size()) : 0;
    }
    std::vector<double> BusyTimes(const std::string& event, bool value) const {
        std::vector<double> out;
        for (const Busy& b : busy) {
            if (b.event == event && b.value == value) out.push_back(b.time);
        }
        return out;
    }

    static void OnScore(std::int32_t) {
        if (gScores) gScores->push_back(GameData::I().mScore);
    }
    static void OnCircle(bool v) { Record(GlobalEvents::UIProp_BombCircle_PS.name, v); }
    static void OnRainbow(bool v) { Record(GlobalEvents::UIProp_Rainbow_PS.name, v); }
    static void OnKnife(bool v) { Record(GlobalEvents::UIProp_Knife_PS.name, v); }
    static void Record(std::string_view e, bool v) {
        if (gBusy) gBusy->push_back({std::string(e), v, Time::time()});
    }

    // The score after each change, in order.
    std::vector<int> scores;
    std::vector<Busy> busy;
    static inline std::vector<int>* gScores = nullptr;
    static inline std::vector<Busy>* gBusy = nullptr;
};

// Points for one scoring event of n items (20, 30, ... 80, then 80 each).
inline int Points(int n) {
    int total = 0;
    for (int i = 0; i < n; ++i) total += i < 7 ? 20 + 10 * i : 80;
    return total;
}

}  // namespace proptest
