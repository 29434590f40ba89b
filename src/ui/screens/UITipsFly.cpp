#include "ui/screens/UITipsFly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;

void UITipsFly::Awake() { Group(); }

CanvasGroup* UITipsFly::Group() {
    if (!group_) {
        group_ = gameObject()->GetComponent<CanvasGroup>();
        // The tip's template is meant to carry one; without it the tip still fades.
        if (!group_) group_ = gameObject()->AddComponent<CanvasGroup>();
    }
    return group_.Get();
}

void UITipsFly::Fly(const std::string& poolType) {
    // The fade of the last flight outlives the tip's return by 0.1 s; a tip taken again at once
    // must not be faded out (or sent back early) by it.
    Tweens::Kill(TweenId(this));
    gameObject()->SetActive(true);
    Transform* t = transform();
    t->SetLocalScale({1, 1, 1});
    const Vector3 end = t->localPosition() + posOffset;

    Ref<UITipsFly> self(this);
    Tweens::Sequence()
        .AppendInterval(kHoldTime)
        .Append(DOLocalMove(t, end, kMoveTime))
        .AppendInterval(kStayTime)
        .AppendCallback([self, poolType] {
            if (UITipsFly* tip = self.Get()) tip->Finish(poolType);
        })
        .SetId(TweenId(this));

    CanvasGroup* group = Group();
    group->SetAlpha(1);
    Tweens::Sequence().AppendInterval(kFadeDelay).Append(DOFade(group, 0.f, kFadeTime)).SetId(TweenId(this));
}

void UITipsFly::Finish(const std::string& poolType) {
    gameObject()->SetActive(false);
    if (EasyPoolMgr::ReturnIfPooled(poolType, gameObject())) return;
    Log::Warning("UITipsFly: no pool named \"" + poolType + "\" to take the tip back; it is only switched off");
}
