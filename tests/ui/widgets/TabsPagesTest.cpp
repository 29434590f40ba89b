// Panel widgets: tab bars and page dots, the paged scroll view, the button group, the display
// list, the drop-down, the child filler, the pattern grid, the safe-area inset and the drag ray
// caster. Clicks and drags go through the UI event system as a player's would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UITestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "ui/widgets/UIBaseTab.h"
#include "ui/widgets/UIChildLayouts.h"
#include "ui/widgets/UIDragRaycast.h"
#include "ui/widgets/UIDropList.h"
#include "ui/widgets/UIPageView.h"

using namespace engine;

namespace {

// Puts panels with numbered image children on a canvas, adds one widget to each and checks what
// the widget does to the children, to its own state and to its listeners. Input goes in as pointer
// events, by Tap, by Drag or straight through the EventSystem, and the tests then run frames or
// time so that glides, tweens and delays can finish before the result is read. A derived fixture
// adds a paged scroll view with optional page dots. Many widgets are configured inside a callback
// of Woken, because they act on their fields as soon as they wake.
class TabsPagesTest : public jjtest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = UIFactory::CreateCanvas("Canvas");
    }

    // A panel with n image children named "c0".."c<n-1>", side by side.
    GameObject* Panel(int n, const std::string& name = "Panel") {
        // Children are 160 units apart and 120 wide, starting at -400, so neighbours do not
        // overlap and a tap on the centre of one cannot land on another.
        RectTransform* panel = UIFactory::CreateRect(name, canvas->transform(), {0, 0}, {1000, 200});
        for (int i = 0; i < n; ++i)
            UIFactory::CreateImage("c" + std::to_string(i), panel, {-400.f + 160.f * i, 0}, {120, 120});
        return panel->gameObject();
    }

    static GameObject* Child(GameObject* go, int i) { return go->transform()->GetChild(i)->gameObject(); }

    // Presses at one point, moves in four equal steps with a frame after each, and releases. The
    // two points must differ, since the direction is normalised and a zero distance has none.
    void Drag(Vector2 from, Vector2 to) {
        auto& es = EventSystem::Get();
        // The first move passes the drag threshold; the content follows the pointer from there,
        // so the whole from -> to distance is scrolled.
        const Vector2 lead = glm::normalize(to - from) * 12.f;
        es.PointerDown(0, from);
        es.PointerMove(0, from + lead);
        Frames(1);
        const Vector2 step = (to - from) / 4.f;
        for (int i = 1; i <= 4; ++i) {
            es.PointerMove(0, from + lead + step * static_cast<float>(i));
            Frames(1);
        }
        // Releases where the last move ended, so letting go adds no distance of its own.
        es.PointerUp(0, to + lead);
        Frames(1);
    }

    Canvas* canvas = nullptr;
};

// ---- tab bars ----

TEST_F(TabsPagesTest, GroupTabSelectsByClickAndStepsRedrawingEveryTab) {
    GameObject* panel = Panel(5);
    auto* tabs = panel->AddComponent<UIGroupTab>();
    std::vector<int> selectedNow;  // positions drawn as selected in the latest redraw
    int redraws = 0;
    // A redraw calls this for each tab in sibling order. Tab 0 therefore marks the start of a new
    // pass, where the list of the previous one is dropped; what remains is the latest drawing.
    tabs->onRefreshCell = [&](GameObject* tab, bool selected) {
        if (tab == Child(panel, 0)) ++redraws, selectedNow.clear();
        if (selected) selectedNow.push_back(tab->transform()->GetSiblingIndex());
    };
    std::vector<int> events;
    tabs->onTabChange.AddListener([&](int i) { events.push_back(i); });
    Frames(1);  // Start: Init draws tab 0 and gives every tab a button
    EXPECT_EQ(selectedNow, std::vector<int>{0});
    for (int i = 0; i < 5; ++i) EXPECT_NE(Child(panel, i)->GetComponent<Button>(), nullptr);

    Tap(Child(panel, 2));
    EXPECT_EQ(tabs->curIndex, 2);
    EXPECT_EQ(selectedNow, std::vector<int>{2});

    tabs->NextTab();
    EXPECT_EQ(tabs->curIndex, 3);
    // Two selections, two events: drawing tab 0 at the start raised none.
    EXPECT_EQ(events, (std::vector<int>{2, 3}));
    const int before = redraws;
    tabs->ToggleTab(3);  // the current tab: nothing at all
    Tap(Child(panel, 3));
    EXPECT_EQ(redraws, before);
    EXPECT_EQ(events.size(), 2u);

    tabs->BackTab();
    EXPECT_EQ(tabs->curIndex, 2);
    // Past the end selects "no tab" (the child count); below 0 clamps to the first.
    tabs->ToggleTab(99);
    // 5 is one past the last of the five tabs, so no tab matches and the redraw marks none as
    // selected.
    EXPECT_EQ(tabs->curIndex, 5);
    EXPECT_TRUE(selectedNow.empty());
    tabs->ToggleTab(-4);
    EXPECT_EQ(tabs->curIndex, 0);

    // A redraw for another tab changes neither the index nor raises the event.
    const auto count = events.size();
    tabs->ForceUpdateDisplay(4);
    EXPECT_EQ(selectedNow, std::vector<int>{4});
    EXPECT_EQ(tabs->curIndex, 0);
    EXPECT_EQ(events.size(), count);

    // Binding again leaves one listener per button (a click selects once).
    tabs->Init();
    tabs->Init();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Child(panel, i)->GetComponent<Button>()->onClick.listenerCount(), 1u);

    tabs->SetInteractable(false);
    Child(panel, 4)->SetActive(false);
    tabs->SetInteractable(false);
    // The tap reaches a button that no longer reacts, and the index stays at 0.
    Tap(Child(panel, 1));
    EXPECT_EQ(tabs->curIndex, 0);
    EXPECT_FALSE(Child(panel, 4)->GetComponent<Button>()->interactable());
}

TEST_F(TabsPagesTest, PageDotsGrowOrHideToThePageCountAndDimTheOthers) {
    GameObject* dots = Panel(2, "Dots");
    // The second dot draws through its first child.
    Image* inner = UIFactory::CreateImage("inner", Child(dots, 1)->transform(), {0, 0}, {40, 40});
    // The first dot is given a scale of 2 so that the check below can tell a reset scale from a
    // copied one: the new dots must have scale 1.
    Child(dots, 0)->transform()->SetLocalScale({2, 2, 2});
    auto* handle = dots->AddComponent<UIPageHandle>();

    handle->Init(0, 4);
    // Two dots are there for four pages, so two more are made.
    ASSERT_EQ(dots->transform()->childCount(), 4);
    for (int i = 2; i < 4; ++i) {
        EXPECT_TRUE(Child(dots, i)->activeSelf());
        EXPECT_EQ(Child(dots, i)->transform()->localScale(), Vector3(1));
    }
    EXPECT_FLOAT_EQ(Child(dots, 0)->GetComponent<Image>()->color().a, 1.f);
    // The selected dot has alpha 1 and the others 0.6. For the second dot that alpha goes to the
    // image of its child.
    EXPECT_FLOAT_EQ(inner->color().a, 0.6f);
    EXPECT_FLOAT_EQ(Child(dots, 1)->GetComponent<Image>()->color().a, 1.f);  // untouched: its child draws

    int changed = -1;
    handle->onTabChange.AddListener([&](int i) { changed = i; });
    Tap(Child(dots, 3));
    EXPECT_EQ(changed, 3);
    EXPECT_FLOAT_EQ(Child(dots, 3)->GetComponent<Image>()->color().a, 1.f);
    EXPECT_FLOAT_EQ(Child(dots, 0)->GetComponent<Image>()->color().a, 0.6f);
    // The selected dot punches and settles back.
    Frames(5);
    EXPECT_NE(Child(dots, 3)->transform()->localScale(), Vector3(1));
    RunFor(0.6);
    EXPECT_NEAR(Child(dots, 3)->transform()->localScale().x, 1.f, 1e-4);

    // Fewer pages hide the surplus dots but do not destroy them: four children remain and two are
    // active, so a later Init can use them again.
    handle->Init(0, 2);
    EXPECT_EQ(dots->transform()->childCount(), 4);
    EXPECT_TRUE(Child(dots, 1)->activeSelf());
    EXPECT_FALSE(Child(dots, 2)->activeSelf());
    EXPECT_FALSE(Child(dots, 3)->activeSelf());
}

// ---- paged view ----

class TabsPagesViewTest : public TabsPagesTest {
protected:
    // A 600 x 400 view whose content holds pages copied from a template outside it.
    UIPageView* MakeView(int fill, bool manual, bool withDots) {
        Image* view = UIFactory::CreateImage("Pages", canvas->transform(), {0, 0}, {600, 400});
        RectTransform* content = UIFactory::CreateRect("Content", view->transform(), {0, 0}, {10, 400});
        // Anchored and pivoted at the left edge, the content measures page positions from its own
        // left side, which is why page i is expected at 600 * (i + 0.5).
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});
        Image* page = UIFactory::CreateImage("Page", canvas->transform(), {0, 30}, {580, 380});
        // The template lies over the middle of the view as a later sibling. As a raycast target it
        // could take the presses that the drag tests make there.
        page->raycastTarget = false;
        // Together with the offset of 30 in y, this odd scale shows that the copies keep the
        // template's height and scale while their x is set by the view.
        page->transform()->SetLocalScale({0.5f, 0.5f, 1});
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        if (withDots) {
            dots = Panel(1, "Dots")->AddComponent<UIPageHandle>();
            dots->transform()->SetParent(canvas->transform(), false);
            // Puts the dots well below the view, which reaches from -200 to 200, so that the two
            // do not compete for pointer events.
            dynamic_cast<RectTransform*>(dots->transform())->SetAnchoredPosition({0, -600});
        }
        return Woken<UIPageView>(view->gameObject(), [&](UIPageView& v) {
            v.content = content;
            v.cellTemplate = page->gameObject();
            v.cellTemplateFillCount = fill;
            v.manualInit = manual;
            // Stays null when no dots were asked for; the view then has to work without a page
            // handle.
            v.mPageHandle = dots;
            v.OnPageChanged = [this](int p) { changes.push_back(p); };
        });
    }
    // 0 is the first page at the left end and 1 the last page at the right end, the same scale as
    // posList.
    static float Pos(UIPageView* v) { return v->gameObject()->GetComponent<ScrollRect>()->horizontalNormalizedPosition(); }
    UIPageHandle* dots = nullptr;
    std::vector<int> changes;
};

TEST_F(TabsPagesViewTest, StartBuildsTheFilledPagesSideBySide) {
    UIPageView* view = MakeView(3, false, false);
    view->PageTo(2);  // before initialisation: waits, then glides there
    Frames(1);
    ASSERT_TRUE(view->isInitFinished);
    Transform* content = view->content.Get();
    ASSERT_EQ(content->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Transform* p = content->GetChild(i);
        EXPECT_FLOAT_EQ(p->localPosition().x, 600.f * (i + 0.5f));
        EXPECT_FLOAT_EQ(p->localPosition().y, 30.f);
        EXPECT_FLOAT_EQ(p->localScale().x, 0.5f);
    }
    EXPECT_FLOAT_EQ(view->content->rect().width, 1800.f);
    ASSERT_EQ(view->posList.size(), 3u);
    // Positions are i / (n - 1): with three pages 0, 0.5 and 1.
    EXPECT_FLOAT_EQ(view->posList[1], 0.5f);
    EXPECT_FLOAT_EQ(view->posList[2], 1.f);
    RunFor(0.3);
    EXPECT_EQ(view->page(), 2);
    EXPECT_NEAR(Pos(view), 1.f, 1e-4);
    // The starting page is reported first, then the page that was asked for before the view was
    // ready.
    EXPECT_EQ(changes, (std::vector<int>{0, 2}));

    // Fewer pages destroy the extra ones; a single page divides by 0.1, not by zero.
    view->InitPage(0, 1);
    EXPECT_EQ(content->childCount(), 1);
    EXPECT_EQ(view->posList, std::vector<float>{0.f});
    view->PageTo(1, true);  // out of range: ignored
    EXPECT_EQ(view->page(), 0);
}

TEST_F(TabsPagesViewTest, DragEndsOnAFlickedOrNearestPage) {
    struct Case {
        float move;  // normalised scroll distance of the drag
        int page;
    };
    // Over 1200 units of scroll, 0.08 is a quick flick, 0.04 too short, 0.3 too long to flick.
    for (const Case c : {Case{0.08f, 1}, Case{0.04f, 0}, Case{0.3f, 1}, Case{0.8f, 2}}) {
        SCOPED_TRACE(c.move);
        // Each case starts from an empty engine and a new canvas, so the page, the scroll position
        // and the objects of the previous case cannot leak in. No pointer from an earlier round
        // may be used after this.
        Engine::Reset();
        SetUp();
        UIPageView* view = MakeView(0, true, true);
        view->InitPage(0, 3);
        const Vector2 centre = CenterOf(view->gameObject());
        // Dragging to the left moves on to later pages. For 0.08 that is 96 units of the 1800 -
        // 600 = 1200 that can be scrolled.
        Drag(centre, centre - Vector2(c.move * 1200.f, 0));
        // Pages rest at 0, 0.5 and 1, so the nearest one changes at 0.25 and 0.75: 0.3 goes to
        // page 1 and 0.8 to page 2. At 0.08 page 0 is still the nearest, and the flick is what
        // turns the page.
        EXPECT_EQ(view->page(), c.page);
        EXPECT_EQ(dots->curIndex, c.page);
        RunFor(0.3);
        EXPECT_NEAR(Pos(view), view->posList[c.page], 1e-3);
        EXPECT_TRUE(view->stopMove);
    }
}

TEST_F(TabsPagesViewTest, FlickBackwardAndDotTapsTurnPages) {
    UIPageView* view = MakeView(0, true, true);
    view->InitPage(2, 3);
    // InitPage jumps to its page: the view is at the right end before a frame has run.
    EXPECT_NEAR(Pos(view), 1.f, 1e-4);
    EXPECT_EQ(dots->curIndex, 2);
    const Vector2 centre = CenterOf(view->gameObject());
    // 96 units to the right is a flick of 0.08 backwards, from page 2 to page 1, although page 2
    // is still the nearest.
    Drag(centre, centre + Vector2(96, 0));
    EXPECT_EQ(view->page(), 1);
    RunFor(0.3);

    for (int i = 0; i < 3; ++i)  // copies of the first dot sit on it: spread them out
        dynamic_cast<RectTransform*>(Child(dots->gameObject(), i)->transform())->SetAnchoredPosition({200.f * i, 0});
    Tap(Child(dots->gameObject(), 0));
    RunFor(0.3);
    // The tapped dot turns the view as well, so the handle and the view keep each other up to date
    // in both directions.
    EXPECT_EQ(view->page(), 0);
    EXPECT_NEAR(Pos(view), 0.f, 1e-3);
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
}

// ---- button group and display list ----

TEST_F(TabsPagesTest, ButtonGroupReportsThePressedChildByIndexOrName) {
    GameObject* panel = Panel(3);
    Child(panel, 1)->AddComponent<Button>();  // one that has its own button already
    auto* group = panel->AddComponent<UIButtonGroup>();
    std::vector<int> indexes;
    std::vector<std::string> names;
    group->OnButtonDownIndex.AddListener([&](int i) { indexes.push_back(i); });
    group->OnButtonDown.AddListener([&](const std::string& s) { names.push_back(s); });

    Tap(Child(panel, 1));
    Tap(Child(panel, 2));
    // By default presses are reported by position, and the name event stays silent. The child that
    // already had a button reports once, like the others.
    EXPECT_EQ(indexes, (std::vector<int>{1, 2}));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(group->lastSelectObject.Get(), Child(panel, 2));

    // The mode is read at the time of a press, so it may be switched after the buttons are bound.
    // The last position is still recorded in Name mode, but the index event is not raised.
    group->mode = UIButtonGroup::Mode::Name;
    Tap(Child(panel, 0));
    EXPECT_EQ(names, std::vector<std::string>{"c0"});
    EXPECT_EQ(group->lastSelectIndex, 0);
    EXPECT_EQ(indexes.size(), 2u);
}

TEST_F(TabsPagesTest, DisplayListShowsChildrenByNameOrPosition) {
    GameObject* panel = Panel(4);
    auto* list = panel->AddComponent<UIDisplayList>();
    list->SetDisplay(std::vector<std::string>{"c3", "c1", "nope"});
    // The result follows sibling order and not the order asked for: "c3", "c1" comes back as
    // children 1 and 3. A name that no child has is ignored.
    EXPECT_EQ(list->GetDisplayObjects(), (std::vector<GameObject*>{Child(panel, 1), Child(panel, 3)}));
    EXPECT_EQ(list->GetDisplayFirst(), Child(panel, 1));
    // Each call replaces the whole display, so children 1 and 3 are hidden again.
    list->SetDisplay(2);
    EXPECT_EQ(list->GetDisplayObjects(), std::vector<GameObject*>{Child(panel, 2)});
    int visits = 0;
    list->ForEachDisplayChild([&](GameObject*) { ++visits; });
    EXPECT_EQ(visits, 1);
    // An empty list hides every child, and there is then no first one to return.
    list->SetDisplay(std::vector<int>{});
    EXPECT_EQ(list->GetDisplayFirst(), nullptr);
}

// ---- drop-down ----

TEST_F(TabsPagesTest, DropListFoldsAndOpensWithATweenIgnoringClicksWhileMoving) {
    RectTransform* area = UIFactory::CreateRect("Area", canvas->transform(), {0, 0}, {300, 500});
    Button* button = UIFactory::CreateButton("btnDrop", canvas->transform(), "v", {0, 400}, {120, 80});
    GameObject* host = GameObject::Create("Drop", canvas->transform());
    auto* drop = Woken<UIDropList>(host, [&](UIDropList& d) {
        d.contentArea = area;
        d.m_Button = button;
    });
    // The area is folded from 500 to 128 as soon as the widget wakes. The full height of 500 has
    // to be remembered by then, since opening returns to it.
    EXPECT_FLOAT_EQ(area->size().y, 128.f);
    EXPECT_FALSE(drop->isShow);
    std::vector<bool> states;
    drop->onChangeDisplay.AddListener([&](bool s) { states.push_back(s); });

    Tap(button->gameObject());
    EXPECT_TRUE(drop->isMoving);
    RunFor(0.2);
    // Still under way after 0.2 s. The move is over by 0.5 s in all, so the tap in between falls
    // inside it.
    EXPECT_GT(area->size().y, 128.f);
    EXPECT_LT(area->size().y, 500.f);
    Tap(button->gameObject());  // while moving: ignored
    RunFor(0.3);
    EXPECT_FLOAT_EQ(area->size().y, 500.f);
    EXPECT_TRUE(drop->isShow);
    EXPECT_FALSE(drop->isMoving);

    Tap(button->gameObject());
    RunFor(0.5);
    EXPECT_FLOAT_EQ(area->size().y, 128.f);
    EXPECT_FALSE(drop->isShow);
    // Opening reported false and folding reported true, the opposite of isShow once each move has
    // finished. The ignored tap added nothing.
    EXPECT_EQ(states, (std::vector<bool>{false, true}));

    // Destroyed half-way: its tween goes with it.
    Tap(button->gameObject());
    Frames(2);
    DestroyImmediate(host);
    RunFor(0.5);
    // The area is a child of the canvas and outlives the widget. It stays short of 500 because
    // nothing moves it after the host is destroyed.
    EXPECT_LT(area->size().y, 500.f);
}

// ---- child filler ----

TEST_F(TabsPagesTest, LayoutFillCopiesTheTemplateOrShowsTheFirstChildren) {
    GameObject* five = Panel(5);
    // With fillAwake off nothing happens on waking, so the children are changed by the explicit
    // FillChild call alone.
    auto* fill = Woken<UILayoutFill>(five, [](UILayoutFill& f) { f.fillAwake = false; });
    fill->FillChild(3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Child(five, i)->activeSelf(), i < 3);
    std::vector<int> numbers;
    // Hidden children are skipped: three of the five are visited.
    fill->ForEachChild([&](int n, GameObject*) { numbers.push_back(n); });
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));

    GameObject* one = Panel(1, "One");
    Child(one, 0)->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // A single child serves as the template and is copied until there are four in total, counting
    // itself. The copies keep its name and its scale.
    Woken<UILayoutFill>(one, [](UILayoutFill& f) { f.maxCount = 4; });
    ASSERT_EQ(one->transform()->childCount(), 4);
    EXPECT_EQ(Child(one, 3)->name(), "c0");
    EXPECT_FLOAT_EQ(Child(one, 3)->transform()->localScale().x, 0.5f);

    LogCapture logs;
    GameObject* empty = UIFactory::CreateRect("Empty", canvas->transform())->gameObject();
    // Without any child there is nothing to copy, so the widget logs the problem and leaves the
    // object empty. The text is compared literally.
    Woken<UILayoutFill>(empty, [](UILayoutFill&) {});
    EXPECT_EQ(empty->transform()->childCount(), 0);
    EXPECT_TRUE(logs.Contains("Need set a prefab Gameobject forEmpty"));
}

// ---- pattern grid ----

TEST_F(TabsPagesTest, GridPatternPlacesCellsFromThePattern) {
    // Each 1 becomes a cell, read row by row from the top with the pattern centred on zero: three
    // columns give x from -1 to 1, and the first of three rows has y = 1. The empty middle row
    // takes up its space but gives no cells.
    const std::vector<Vector2> expected = {{-1, 1}, {0, 1}, {1, 1}, {-1, -1}, {0, -1}, {1, -1}};
    EXPECT_EQ(UIGridPattern::ComputePositions("111,000,111", 0), expected);
    // Uneven size: "10,01" is centred on half cells; letters count as empty cells.
    EXPECT_EQ(UIGridPattern::ComputePositions("1x,01", 0), (std::vector<Vector2>{{-0.5f, 0.5f}, {0.5f, -0.5f}}));
    // A quarter turn makes the rows columns.
    EXPECT_EQ(UIGridPattern::ComputePositions("110", 90).size(), 2u);
    EXPECT_EQ(UIGridPattern::ComputePositions("110", 90)[0].x, 0.f);
    EXPECT_TRUE(UIGridPattern::ComputePositions("", 0).empty());

    GameObject* panel = Panel(1);
    // A leftover turn of 30 degrees, which loading must replace with the rotation it is given,
    // here 0.
    panel->transform()->SetEulerAngles({0, 0, 30});
    Child(panel, 0)->transform()->SetLocalScale({3, 3, 3});
    auto* grid = panel->AddComponent<UIGridPattern>();
    grid->LoadFromData("111,000,111", 0);
    ASSERT_EQ(panel->transform()->childCount(), 6);
    EXPECT_NEAR(panel->transform()->eulerAngles().z, 0.f, 1e-3);
    for (int i = 0; i < 6; ++i) {
        const Vector3 p = Child(panel, i)->transform()->localPosition();
        // Cells are 70 units apart, so the first one at (-1, 1) lands on (-70, 70).
        EXPECT_FLOAT_EQ(p.x, expected[i].x * 70.f);
        EXPECT_FLOAT_EQ(p.y, expected[i].y * 70.f);
    }
    EXPECT_FLOAT_EQ(Child(panel, 5)->transform()->localScale().x, 1.f);
    // Two rows of one cell need two objects. The other four are hidden and kept for a larger
    // pattern.
    grid->LoadFromData("1,1", 0);
    EXPECT_EQ(panel->transform()->childCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Child(panel, i)->activeSelf(), i < 2);
}

// ---- scrolling image ----

TEST_F(TabsPagesTest, ScrollImageRunsItsOffsetAgainstVelocityAndRestoresTheImage) {
    GameObject* go = UIFactory::CreateRect("Scroll", canvas->transform())->gameObject();
    auto* raw = go->AddComponent<RawImage>();
    raw->SetUVRect({0, 0, 2, 1});
    // The offset runs against the velocity: after one second (0.5, -1) has moved it to (-0.5, 1).
    auto* scroll = Woken<UIScrollImage>(go, [](UIScrollImage& s) { s.velocity = {0.5f, -1}; });
    RunFor(1.0);
    EXPECT_NEAR(scroll->offset.x, -0.5f, 1e-3);
    EXPECT_NEAR(scroll->offset.y, 1.f, 1e-3);
    EXPECT_NEAR(raw->uvRect().x, -0.5f, 1e-3);
    EXPECT_FLOAT_EQ(raw->uvRect().width, 2.f);
    // Removes the component but not its image, so the rectangle can still be read to see that the
    // shift was undone.
    DestroyImmediate(scroll);
    EXPECT_EQ(raw->uvRect().x, 0.f);
    EXPECT_EQ(raw->uvRect().y, 0.f);
}

// ---- safe area ----

TEST_F(TabsPagesTest, SafeAreaInsetsOnlyTallScreens) {
    // Screen size in pixels with the expected insets. The top one is negative because it pulls
    // offsetMax down, while the bottom one pushes offsetMin up.
    struct Case {
        int w, h;
        float top, bottom;
    };
    for (const Case c : {Case{1080, 2400, -52, 34}, Case{1080, 2160, -52, 34}, Case{1080, 1920, 0, 0}}) {
        SCOPED_TRACE(c.h);
        // Must come before the component is added, because the insets are checked without a frame
        // in between. 1080 / 2160 = 0.5 still gets them, while 1080 / 1920 = 0.5625 does not.
        Screen::SetResolution(c.w, c.h);
        RectTransform* rt = UIFactory::CreateRect("Safe", canvas->transform());
        rt->Stretch();
        auto* safe = rt->gameObject()->AddComponent<UISafeArea>();
        EXPECT_FLOAT_EQ(UISafeArea::GetScreenRatioVertical(), static_cast<float>(c.w) / c.h);
        EXPECT_EQ(rt->offsetMin(), Vector2(0, c.bottom));
        EXPECT_EQ(rt->offsetMax(), Vector2(0, c.top));
        EXPECT_FLOAT_EQ(safe->edgeRect.top, c.top);
    }
}

// ---- drag ray caster ----

TEST_F(TabsPagesTest, DraggedIconHitsWantedReceiversAndTheyExitAfterTheKeepTime) {
    // Comes first because the drag needs a camera to turn the icon's screen position into a ray
    // towards the boxes.
    MakeCamera();
    using namespace Vell::DragRaycast;
    // Boxes at world x = 2 and x = -2, i.e. screen x = 740 and 340 (100 pixels a unit).
    auto box = [](const std::string& name, float x, const std::string& tag) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({x, 0, 0});
        go->AddComponent<BoxCollider>();
        auto* r = go->AddComponent<DragRaycastReceiver>();
        // An empty tag takes a drag that carries no tags, while a receiver with a tag reacts once
        // that tag is among the drag's emitTags.
        r->receiveTag = tag;
        return r;
    };
    DragRaycastReceiver* open = box("open", 2, "");
    DragRaycastReceiver* tagged = box("tagged", -2, "fruit");
    int hits = 0, exits = 0;
    open->onRaycastHit.AddListener([&] { ++hits; });
    open->onRaycastExit.AddListener([&] { ++exits; });

    Image* source = UIFactory::CreateImage("Source", canvas->transform(), {0, -700}, {100, 100});
    auto* drag = source->gameObject()->AddComponent<UIDragRaycast>();
    // With no offset the ray goes through the pointer itself, so the screen positions used below
    // hit the boxes exactly.
    drag->offset = {0, 0};
    ASSERT_TRUE(drag->mIcon);
    const Vector2 start = CenterOf(source->gameObject());

    auto& es = EventSystem::Get();
    es.PointerDown(0, start);
    // Starts the drag well below the boxes; the next move brings it onto the open one.
    es.PointerMove(0, {740, 300});
    es.PointerMove(0, {740, 960});
    EXPECT_TRUE(drag->isDragging);
    Frames(3);
    EXPECT_TRUE(open->isRaycastHit);
    // The hit event is raised on every frame that the ray stays on the box, not once on arrival,
    // so three frames give at least three.
    EXPECT_GE(hits, 3);
    EXPECT_EQ(exits, 0);

    // Over the tagged box, not wanted: nothing; the open one exits 0.1 s after the icon left.
    es.PointerMove(0, {340, 960});
    Frames(1);
    RunFor(0.12);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(tagged->isRaycastHit);

    // The pointer is already over the tagged box, so from here the new tag alone decides whether
    // that box accepts the drag.
    drag->emitTags = {"fruit"};
    es.PointerUp(0, {340, 960});
    Frames(1);
    EXPECT_FALSE(drag->isDragging);
    EXPECT_TRUE(tagged->isRaycastHit);  // the last ray at the release
    EXPECT_EQ(drag->_lastRaycastHit.gameObject(), tagged->gameObject());
    // The icon returns to its place on the source once the drag ends.
    EXPECT_EQ(drag->mIcon->transform()->localPosition(), Vector3(0));
    RunFor(0.2);
    // No more rays are cast after the release, so the hit runs out once the keep time of 0.1 s has
    // passed.
    EXPECT_FALSE(tagged->isRaycastHit);
}

}  // namespace
