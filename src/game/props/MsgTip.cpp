/*
 * Shows one message at a time: Msg places the tip and starts two tween sequences under one id, one
 * that moves it and finally calls Hide, one that fades it. Hide makes it ready for the next
 * message.
 */
#include "game/props/MsgTip.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;

void MsgTip::Awake() {
    // A text outside the tip's own children, as after copying, is replaced by the first one found
    // below it.
    if (!txtInfo || !txtInfo->transform()->IsChildOf(transform())) txtInfo = gameObject()->GetComponentInChildren<Text>(true);
    Group();
}

CanvasGroup* MsgTip::Group() {
    if (!group_) {
        group_ = gameObject()->GetComponent<CanvasGroup>();
        if (!group_) group_ = gameObject()->AddComponent<CanvasGroup>();
    }
    return group_.Get();
}

void MsgTip::Msg(const std::string& msg) {
    if (isShow) return;
    isShow = true;
    // A tip shown again right after it hid must not be faded by the tail of its last fade.
    Tweens::Kill(TweenId(this));
    gameObject()->SetActive(true);
    transform()->SetLocalScale({1, 1, 1});
    if (Text* text = txtInfo.Get()) text->SetText(msg);
    transform()->SetLocalPosition({0, 0, 0});

    Ref<MsgTip> self(this);
    Tweens::Sequence()
        .AppendInterval(kHoldTime)
        .Append(DOLocalMoveY(transform(), kRiseHeight, kRiseTime))
        .AppendInterval(kStayTime)
        .AppendCallback([self] {
            if (MsgTip* tip = self.Get()) tip->Hide();
        })
        .SetId(TweenId(this));

    CanvasGroup* group = Group();
    group->SetAlpha(1);
    Tweens::Sequence().AppendInterval(kFadeDelay).Append(DOFade(group, 0.f, kFadeTime)).SetId(TweenId(this));
}

void MsgTip::Hide() {
    isShow = false;
    // With a pool name the pool gets the first chance; if it does not take the object, the tip is
    // just switched off.
    if (mPoolName.empty() || !EasyPoolMgr::ReturnIfPooled(mPoolName, gameObject())) gameObject()->SetActive(false);
}
