#pragma once
// A horizontally paged scroll view: the pages are copies of a template side by side in the
// scroll content; a drag ends on the nearest page, or on the next one for a short quick flick,
// and the view glides there. Optional page dots follow the page and select it when tapped.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine
class UIPageHandle;

class UIPageView : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    JJ_COPYABLE(UIPageView)

    // The scroll view on this object (looked up when none is set).
    engine::Ref<engine::ScrollRect> rect;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::GameObject> cellTemplate;
    int cellTemplateFillCount = 0;
    bool manualInit = false;
    engine::Ref<UIPageHandle> mPageHandle;
    // Normalised scroll position of each page.
    std::vector<float> posList;
    int currentPageIndex = -1;
    std::function<void(int)> OnPageChanged;
    float targethorizontal = 0;
    bool isDrag = false;
    bool stopMove = true;
    float smooting = 4;
    float sensitivity = 0.15f;
    float startTime = 0;
    float startDragHorizontal = 0;
    bool isInitFinished = false;

    // Builds the pages (pageMax of them; the fill count already set when 0) and shows `page`.
    void InitPage(int page, int pageMax);
    void PageTo(int index) { PageTo(index, false); }
    // Before initialisation the request waits and runs once the pages are built.
    void PageTo(int index, bool noEffect);
    int page();
    int pageCount() const { return static_cast<int>(posList.size()); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    engine::ScrollRect* Scroll();
    void SetPage(int index);
    void MoveTo(float position);
    int handleListener_ = 0;
    engine::Ref<UIPageHandle> boundHandle_;
    int pendingPage_ = -1;
    bool pendingNoEffect_ = false;
};

// Reports which child was pressed, by position or by name.
class UIButtonGroup : public engine::Component {
public:
    JJ_COPYABLE(UIButtonGroup)
    enum class Mode { Name = 0, Index = 1 };

    Mode mode = Mode::Index;
    engine::UIEvent<std::string> OnButtonDown;
    engine::UIEvent<int> OnButtonDownIndex;
    int lastSelectIndex = -1;
    std::string lastSelectName;
    engine::Ref<engine::GameObject> lastSelectObject;

    // Every child gets a button if it has none, and a click listener.
    void Awake() override;

private:
    void Select(int index, engine::GameObject* child);
};
