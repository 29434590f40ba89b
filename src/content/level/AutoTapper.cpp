/*
 * Plays the board without a player. On each step its timer lets through, Update first looks for an
 * open level passed popup, which holds back the fruit taps, and otherwise sends a made-up pointer
 * release to the SpriteClick of the chosen fruit. The two times kept between frames start at -1,
 * meaning not set yet.
 */
#include "content/level/AutoTapper.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/Button.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameCtrl.h"
#include "game/level/SpriteClick.h"
#include "ui/screens/UIPassLvPopUp.h"

namespace content {
namespace {

engine::Button* FindButton(engine::Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name) {
        if (auto* b = t->gameObject()->GetComponent<engine::Button>()) return b;
    }
    for (engine::Transform* child : t->children()) {
        if (engine::Button* b = FindButton(child, name)) return b;
    }
    return nullptr;
}

}  // namespace

engine::GameObject* AutoTapper::LargestGroupFruit(int* size) {
    FruitItemCtrl& field = FruitItemCtrl::I();
    std::set<engine::GameObject*> seen;
    engine::GameObject* best = nullptr;
    std::size_t bestSize = 0;
    for (engine::GameObject* g : field.GetAllFruit()) {
        auto* fruit = g->GetComponent<FruitItem>();
        if (!fruit || fruit->isDie() || !g->activeInHierarchy() || seen.count(g)) continue;
        const auto group = field.GetTargetGroup(g);
        // The whole group is marked as seen, so a group of eight is measured once and not eight
        // times.
        seen.insert(group.begin(), group.end());
        if (group.size() > bestSize) {
            bestSize = group.size();
            best = g;
        }
    }
    if (size) *size = static_cast<int>(bestSize);
    return best;
}

void AutoTapper::Update() {
    const double now = engine::Time::time();
    if (next_ < 0) next_ = now + startDelay;
    if (now < next_) return;
    // Counted from now, not from the old deadline: after a long frame the missed taps are dropped
    // instead of fired in a burst.
    next_ = now + interval;
    if (PressNextLevel(now) || GameCtrl::I().isTaskComplete) return;
    engine::GameObject* target = LargestGroupFruit();
    auto* click = target ? target->GetComponent<SpriteClick>() : nullptr;
    if (!click) return;
    engine::PointerEvent release;
    release.phase = engine::PointerPhase::Release;
    click->OnTap(release);
    ++taps;
}

bool AutoTapper::PressNextLevel(double now) {
    UIPassLvPopUp* popup = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().roots()) {
        if (!popup) popup = root->GetComponentInChildren<UIPassLvPopUp>();
    }
    if (!popup) {
        popupSince_ = -1;
        return false;
    }
    if (popupSince_ < 0) popupSince_ = now;
    // The first sighting is kept after a press. With the defaults, a popup first seen at 10 s is
    // pressed at about 12 s and again about every half second while it stays open.
    if (now - popupSince_ < popupWait) return true;
    if (engine::Button* next = FindButton(popup->transform(), "btnNext")) {
        next->onClick.Invoke();
        ++nextPresses;
    }
    return true;
}

}  // namespace content
