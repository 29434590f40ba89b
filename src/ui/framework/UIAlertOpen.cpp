/*
 * Opens and closes a dialog with routines built by AmnCommon and run on this component. Awake must
 * find the two children first, because Open and Close skip whatever part it left empty. Both calls
 * lock touches briefly through UIManager. The end of the closing motion runs the caller's
 * callback, recounts the dialogs and may post BackHome, so a dialog that the callback leaves
 * active under the manager is still counted.
 */
#include "ui/framework/UIAlertOpen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/props/AmnCommon.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "ui/framework/UIManager.h"

using engine::Ease;

namespace {
// Shared by the tweens of one opening or closing, so that backdrop and container start together.
constexpr float kDelay = 0.001f;
}

void UIAlertOpen::Awake() {
    engine::Transform* t = transform();
    if (t->childCount() < 2) {
        engine::Log::Error("UIAlertOpen: " + gameObject()->name() + " needs a backdrop (child 0) and a container (child 1)");
        return;
    }
    imgBg = t->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    trsContainer = t->GetChild(1);
    canvasGroup = t->GetChild(1)->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!imgBg) engine::Log::Error("UIAlertOpen: no backdrop image on the first child of " + gameObject()->name());
    if (!canvasGroup) engine::Log::Error("UIAlertOpen: no canvas group on the container of " + gameObject()->name());
    // Recorded while the container still has its authored scale; Open later grows it relative to
    // this record, not to the size the last closing left behind.
    AmnCommon::I().RecordInitLocalScale(trsContainer.Get());
}

void UIAlertOpen::Open(int inOpenType) {
    UIManager* manager = UIManager::Instance.Get();
    if (manager) manager->RefreshDialogNums();
    if (IsShowNativeAd) {
        engine::OnProcessReset([] { mNavativeAdDialogNums = 0; });
        ++mNavativeAdDialogNums;
    }
    const std::string& name = gameObject()->name();
    engine::Log::Info("transform.name = " + name);
    if (manager && manager->dialogNums > 1) engine::Log::Info("transform.name  22222222222222222222222 = " + name);
    if (manager) manager->LockUserTouch(0.2f);
    mOpenType = inOpenType;
    // The counting and the touch lock above apply to other types too; only the motion is skipped.
    if (mOpenType != 0) return;

    AmnCommon& amn = AmnCommon::I();
    // Close fades this group to 0, so a dialog opened again would stay invisible without the
    // reset.
    if (engine::CanvasGroup* cg = canvasGroup.Get()) cg->SetAlpha(1);
    if (engine::Image* bg = imgBg.Get()) StartRoutine(amn.FadeImage(bg, 0, kBgAlpha, 0.35f, Ease::OutBack, kDelay));
    if (engine::Transform* c = trsContainer.Get()) {
        StartRoutine(amn.ScaleLocalOffsetByRecord(c, 0.8f, 0.4f, Ease::OutBack, kDelay));
    }
}

void UIAlertOpen::Close(std::function<void()> call) {
    if (IsShowNativeAd) --mNavativeAdDialogNums;
    if (UIManager* manager = UIManager::Instance.Get()) manager->LockUserTouch(0.2f);

    AmnCommon& amn = AmnCommon::I();
    if (engine::Image* bg = imgBg.Get()) StartRoutine(amn.FadeImage(bg, kBgAlpha, 0, 0.35f, Ease::InBack, kDelay));
    // The callback comes first so that hiding the dialog there shows in the recount. With two
    // active children under the manager, hiding one leaves 1 - 1 = 0 and BackHome is posted.
    auto ended = [call = std::move(call)] {
        if (call) call();
        UIManager* m = UIManager::Instance.Get();
        if (!m) return;
        m->RefreshDialogNums();
        if (m->dialogNums == 0) VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::BackHome);
    };
    if (engine::Transform* c = trsContainer.Get()) {
        // The dialog is showing: it shrinks in place rather than blinking out for the delay.
        const engine::Vector3 s = c->localScale();
        StartRoutine(amn.ScaleLocal(c, s, s * 0.8f, 0.35f, Ease::InBack, kDelay, false, std::move(ended)));
    } else {
        // With no container there is no motion to wait for, so the callback and the recount run at
        // once.
        ended();
    }
    if (engine::CanvasGroup* cg = canvasGroup.Get()) {
        StartRoutine(amn.FadeCanvasGroup(cg, 1, 0, 0.35f, Ease::InBack, kDelay));
    }
}
