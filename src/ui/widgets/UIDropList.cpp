/*
 * UIDropList animates the height of its content area on a click and blocks further clicks until
 * the tween completes. UISafeArea is independent of it: it works out edge offsets from the screen
 * shape or device model and applies them to its rectangle.
 */
#include "ui/widgets/UIDropList.h"

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/audio/AudioManager.h"

using namespace engine;

void UIDropList::Awake() {
    if (contentArea) {
        // The open height has to be read before the next line folds the area, or the panel could
        // not open again.
        openSize = contentArea->size();
        contentArea->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, minSize);
    }
    if (m_Button) {
        Ref<UIDropList> self(this);
        listener_ = m_Button->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
    isShow = false;
    isMoving = false;
}

void UIDropList::OnDestroy() {
    // The tween carries this object as its id, which is how it is found and stopped here.
    DOKill(gameObject());
    if (m_Button && listener_) m_Button->onClick.RemoveListener(listener_);
}

void UIDropList::OnClick() {
    // isShow flips only when the tween completes, so a click halfway would pick its target from
    // the old state.
    if (isMoving) return;
    AudioManager::Instance()->Play("btn_click");
    onChangeDisplay.Invoke(isShow);
    if (!contentArea) {
        isShow = !isShow;
        return;
    }
    isMoving = true;
    // With minSize 128 and an original height of 500, the first click runs from 128 to 500 and the
    // second back to 128.
    const float to = isShow ? minSize : openSize.y;
    Ref<RectTransform> area = contentArea;
    Ref<UIDropList> self(this);
    Tweens::To([area] { return area ? area->size().y : 0.f; },
               [area](float h) {
                   if (area) area->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
               },
               to, kDuration)
        .SetId(gameObject())
        .OnComplete([self] {
            if (!self) return;
            self->isShow = !self->isShow;
            self->isMoving = false;
        });
}

float UISafeArea::GetScreenRatioVertical() {
    // A height of 0 gives 1, which the ratio test in IsNotched does not take for a tall screen.
    const int h = Screen::height();
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.f;
}

bool UISafeArea::IsNotched() {
    static constexpr std::array<std::string_view, 5> kModels = {"iPhone10,3", "iPhone10,6", "iPhone11,8",
                                                                "iPhone11,2", "iPhone11,6"};
    // 1125 x 2436 gives about 0.46 and passes here; 1080 x 1920 gives 0.5625 and is decided by the
    // model list.
    if (GetScreenRatioVertical() <= 0.5f) return true;
    const std::string model = Application::DeviceModel();
    for (std::string_view m : kModels)
        if (model == m) return true;
    return false;
}

void UISafeArea::UpdateContent() {
    if (!rect) rect = dynamic_cast<RectTransform*>(transform());
    edgeRect.left = edgeRect.right = edgeRect.top = edgeRect.bottom = 0;
    if (IsNotched()) {
        edgeRect.top = kNotchTop;
        edgeRect.bottom = kNotchBottom;
    }
    if (!rect) return;
    // On a notched screen the lower edge moves up by 34 and the upper edge down by 52, measured
    // from the anchors.
    rect->SetOffsetMin({edgeRect.left, edgeRect.bottom});
    rect->SetOffsetMax({edgeRect.right, edgeRect.top});
}
