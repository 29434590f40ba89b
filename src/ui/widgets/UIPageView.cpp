/*
 * UIPageView lays pages side by side in a scroll view and snaps to one of them. InitPage must run
 * first: it fills the content, computes one scroll position per page in posList and connects the
 * tab handle. Page requests and finished drags then set a target that Update eases towards, while
 * SetPage keeps the page number, the callback and the tabs in step. UIButtonGroup separately
 * reports which of its children was clicked.
 */
#include "ui/widgets/UIPageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/widgets/UIBaseTab.h"

using namespace engine;

ScrollRect* UIPageView::Scroll() {
    if (!rect) rect = gameObject()->GetComponent<ScrollRect>();
    return rect.Get();
}

void UIPageView::Awake() { Scroll(); }

void UIPageView::Start() {
    // With manualInit the owner calls InitPage; until then PageTo only remembers the request.
    if (!manualInit) InitPage(0, 0);
}

void UIPageView::InitPage(int page, int pageMax) {
    ScrollRect* scroll = Scroll();
    auto* view = dynamic_cast<RectTransform*>(transform());
    if (!scroll || !content || !view) {
        Log::Error("UIPageView " + gameObject()->name() + " needs a scroll view, a content and a rectangle");
        return;
    }
    if (pageMax != 0) cellTemplateFillCount = pageMax;
    // A negative count acts as 0, which removes every child of the content.
    const int n = std::max(0, cellTemplateFillCount);
    const float W = view->rect().width, H = view->rect().height;

    Transform* c = content.Get();
    if (c->childCount() < n && !cellTemplate) {
        Log::Error("UIPageView " + gameObject()->name() + " has no page template");
    }
    while (c->childCount() < n && cellTemplate) {
        const Transform* tt = cellTemplate->transform();
        GameObject* copy = Instantiate(cellTemplate.Get(), c, false);
        copy->transform()->SetLocalScale(tt->localScale());
        copy->transform()->SetLocalPosition(tt->localPosition());
    }
    while (c->childCount() > n) DestroyImmediate(c->GetChild(c->childCount() - 1)->gameObject());
    // The page count, not the pageMax argument, sizes the content: a view started with
    // InitPage(0, 0) keeps its filled pages. The content is sized before the pages are placed,
    // so pages anchored inside it are not shifted by the resize afterwards.
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, W * static_cast<float>(n));
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, H);
    for (int k = 0; k < c->childCount(); ++k) {
        Transform* child = c->GetChild(k);
        const Vector3 p = child->localPosition();
        // Places each page by its centre: with W = 300 the pages lie at 150, 450 and 750.
        child->SetLocalPosition({W * (static_cast<float>(k) + 0.5f), p.y, p.z});
    }
    const float C = content->rect().width;
    // A single page leaves nothing to scroll, so C - W is 0; the substitute avoids dividing by
    // zero and the page's position is still 0.
    const float divisor = (C - W) == 0 ? 0.1f : (C - W);
    posList.clear();
    // Normalized scroll positions: three pages of 300 give C = 900 and a divisor of 600, so the
    // list is 0, 0.5, 1.
    for (int i = 0; i < n; ++i) posList.push_back(W * static_cast<float>(i) / divisor);

    if (mPageHandle) {
        mPageHandle->Init(0, n);
        // InitPage can run again, perhaps with another handle. The old listener is taken off the
        // handle it was added to, so one tab change does not turn the page twice.
        if (boundHandle_ && handleListener_) boundHandle_->onTabChange.RemoveListener(handleListener_);
        Ref<UIPageView> self(this);
        handleListener_ = mPageHandle->onTabChange.AddListener([self](int index) {
            if (self) self->PageTo(index, false);
        });
        boundHandle_ = mPageHandle;
    }
    // Must be set before the calls below, or PageTo would put them off again.
    isInitFinished = true;
    PageTo(page, true);
    if (pendingPage_ >= 0) {
        const int pending = pendingPage_;
        // Cleared before the call so the request is served once. Only the latest early request is
        // kept, and it replaces the starting page.
        pendingPage_ = -1;
        PageTo(pending, pendingNoEffect_);
    }
}

void UIPageView::PageTo(int index, bool noEffect) {
    if (!isInitFinished) {
        pendingPage_ = index;
        pendingNoEffect_ = noEffect;
        return;
    }
    if (index < 0 || index >= pageCount()) return;
    if (noEffect) {
        // Stops any easing still running, which would otherwise pull the view away from the jump
        // in the next Update.
        stopMove = true;
        Scroll()->StopMovement();
        Scroll()->SetHorizontalNormalizedPosition(posList[index]);
        targethorizontal = posList[index];
    } else {
        MoveTo(posList[index]);
    }
    SetPage(index);
}

int UIPageView::page() {
    // A negative index means no page was set yet; it becomes 0 here without raising OnPageChanged.
    if (currentPageIndex < 0) currentPageIndex = 0;
    return currentPageIndex;
}

void UIPageView::SetPage(int index) {
    if (index != currentPageIndex) {
        // Stored before the callback, so a listener that asks for this same page does not raise
        // OnPageChanged again.
        currentPageIndex = index;
        if (OnPageChanged) OnPageChanged(index);
    }
    if (mPageHandle) mPageHandle->ToggleTab(index);
}

void UIPageView::MoveTo(float position) {
    targethorizontal = position;
    startTime = 0;
    stopMove = false;
}

void UIPageView::Update() {
    if (isDrag || stopMove) return;
    ScrollRect* scroll = Scroll();
    if (!scroll) return;
    startTime += Time::deltaTime();
    // t is the share of the remaining distance covered this frame and grows with the time since
    // MoveTo. With smooting 4 it reaches 1 after 0.25 seconds, where the view lands exactly on the
    // target.
    const float t = std::min(1.f, startTime * smooting);
    scroll->StopMovement();
    scroll->SetHorizontalNormalizedPosition(std::lerp(scroll->horizontalNormalizedPosition(), targethorizontal, t));
    if (t >= 1) stopMove = true;
}

void UIPageView::OnBeginDrag(PointerEventData&) {
    if (!isInitFinished || !Scroll()) return;
    isDrag = true;
    // Easing would fight the finger, so it stays off until OnEndDrag picks a new target.
    stopMove = true;
    startDragHorizontal = Scroll()->horizontalNormalizedPosition();
}

void UIPageView::OnEndDrag(PointerEventData&) {
    if (!isInitFinished || !isDrag || !Scroll()) return;
    isDrag = false;
    const int n = pageCount();
    if (n == 0) return;
    const float position = Scroll()->horizontalNormalizedPosition();
    const float a = std::abs(position - startDragHorizontal);
    // The view may be pulled past its ends, so the position is limited before the nearest page is
    // sought.
    const float p = std::clamp(position, 0.f, 1.f);
    int direction = 0;
    // A short flick moves on one page although the nearest is still the old one. With 3 pages,
    // dragging from 0 to 0.1 gives 0.3 to compare with sensitivity, and 0.1 is below 0.5 / 3; if
    // 0.3 is enough, page 0 becomes page 1. Longer drags just settle on the nearest page.
    if (a * static_cast<float>(n) > sensitivity && a < 0.5f / static_cast<float>(n))
        direction = position > startDragHorizontal ? 1 : -1;
    int nearest = 0;
    for (int i = 1; i < n; ++i)
        if (std::abs(posList[i] - p) < std::abs(posList[nearest] - p)) nearest = i;
    const int target = std::clamp(nearest + direction, 0, n - 1);
    Scroll()->StopMovement();
    SetPage(target);
    MoveTo(posList[target]);
}

// Wires the children present at this moment, adding a Button where one is missing; children added
// later are not connected.
void UIButtonGroup::Awake() {
    Transform* t = transform();
    Ref<UIButtonGroup> self(this);
    for (int k = 0; k < t->childCount(); ++k) {
        GameObject* child = t->GetChild(k)->gameObject();
        auto* button = child->GetComponent<Button>();
        if (!button) button = child->AddComponent<Button>();
        Ref<GameObject> target(child);
        button->onClick.AddListener([self, target] {
            // The position is read at the click, so reordered children report their current place.
            if (self && target) self->Select(target->transform()->GetSiblingIndex(), target.Get());
        });
    }
}

void UIButtonGroup::Select(int index, GameObject* child) {
    // The selection is recorded before the event, so listeners can already read it.
    lastSelectIndex = index;
    lastSelectObject = child;
    lastSelectName = child->name();
    if (mode == Mode::Index) OnButtonDownIndex.Invoke(index);
    else OnButtonDown.Invoke(lastSelectName);
}
