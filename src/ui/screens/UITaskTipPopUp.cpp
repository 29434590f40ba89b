/*
 * Fills the slots from GameCtrl's tasks, then a routine flies a copy of each icon to the cup
 * counter of the same index. Open calls Init, which starts IconFlight, and the routine ends by
 * calling Close. Copies live under the effect root, not the popup, so the last flight can outlast
 * the closing.
 */
#include "ui/screens/UITaskTipPopUp.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/UICupItem.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "ui/framework/UIPopAnimate.h"
#include "ui/screens/UITaskItem.h"
#include "ui/widgets/LangText.h"

using namespace engine;

void UITaskTipPopUp::Open() {
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationIn();
    Init();
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(E_AudioType::PopUp, 1.f, false);
}

void UITaskTipPopUp::Init() {
    // With kHowToLevels at 3, an lv of 2 still gets the how-to line and an lv of 3 the plain one.
    LangText::Show(txtHint.Get(), GameData::I().lv < kHowToLevels ? "task_hint_howto" : "task_hint");
    ::GameCtrl& game = GameCtrl::I();
    GameObject* root = trsTaskRoot.Get();
    const int n = game.GetTaskCount();
    if (root) {
        const int slots = root->transform()->childCount();
        if (n > slots) Log::Warning("UITaskTipPopUp: " + std::to_string(n) + " tasks for " + std::to_string(slots) + " slots");
        // Runs over slots, not tasks: with 2 tasks and 3 slots the third is switched off, and
        // tasks beyond the last slot are not shown.
        for (int k = 0; k < slots; ++k) {
            GameObject* slot = root->transform()->GetChild(k)->gameObject();
            if (k < n) {
                slot->SetActive(true);
                if (auto* item = slot->GetComponent<UITaskItem>()) item->Init(game.GetTaskInfoByIndex(k));
            } else {
                slot->SetActive(false);
            }
        }
    }
    // A second Init must not leave two routines flying the same icons.
    if (flight_) StopRoutine(flight_);
    flight_ = StartRoutine(IconFlight());
}

void UITaskTipPopUp::Close() {
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationOut();
    else gameObject()->SetActive(false);
}

Routine UITaskTipPopUp::IconFlight() {
    co_await Wait(1.0);
    // Held as Refs because the loop below waits between items and one may be destroyed meanwhile.
    // Init activates slots from the front, so index i is also the task's index.
    std::vector<Ref<UITaskItem>> items;
    if (GameObject* root = trsTaskRoot.Get()) {
        for (Transform* child : root->transform()->children()) {
            if (!child->gameObject()->activeSelf()) continue;
            if (auto* item = child->gameObject()->GetComponent<UITaskItem>()) items.emplace_back(item);
        }
    }
    ::NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    for (std::size_t i = 0; i < items.size(); ++i) {
        UITaskItem* item = items[i].Get();
        UIAtlasFrame* iconFrame = item ? item->uIAtlasFrame.Get() : nullptr;
        GameObject* top = nodes.effectTopRoot.Get();
        GameObject* cupRoot = nodes.uiCupRoot.Get();
        UICupItem* counter = nullptr;
        if (cupRoot && static_cast<int>(i) < cupRoot->transform()->childCount())
            counter = cupRoot->transform()->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UICupItem>();
        if (iconFrame && top && counter) {
            GameObject* icon = iconFrame->gameObject();
            GameObject* copy = Instantiate(icon, top->transform());
            copy->transform()->SetPosition(icon->transform()->position());
            // The parent changes, so the world scale becomes the local one; the size matches while
            // the effect root is unscaled.
            copy->transform()->SetLocalScale(icon->transform()->lossyScale());
            counter->ActiveFruitItem(false);
            Ref<GameObject> copyRef(copy);
            Ref<UICupItem> counterRef(counter);
            Transform* ct = copy->transform();
            // Grows and shrinks for 0.5 s, then moves for 0.5 s while scaling for 0.7 s: about 1.2
            // s in all. Icons start about 0.5 s apart, so flights overlap.
            Tweens::Sequence()
                .SetId(copy)
                .Append(DOScale(ct, 1.2f, 0.25f).SetEase(Ease::OutSine))
                .Append(DOScale(ct, 1.f, 0.25f).SetEase(Ease::InSine))
                .Append(DOMove(ct, counter->fruitOriginPos, 0.5f).SetEase(Ease::InOutSine))
                .Join(DOScale(ct, counter->fruitOriginScale, 0.7f))
                .OnComplete([copyRef, counterRef] {
                    if (GameObject* c = copyRef.Get()) Destroy(c);
                    if (UICupItem* u = counterRef.Get()) u->ActiveFruitItem(true);
                });
        } else {
            Log::Warning("UITaskTipPopUp: task " + std::to_string(i) + " has no icon, effect root or counter");
        }
        // UITaskItem::Init switches the icon on again when the popup is next filled.
        if (iconFrame) iconFrame->gameObject()->SetActive(false);
        co_await Wait(0.5);
    }
    Close();
}
