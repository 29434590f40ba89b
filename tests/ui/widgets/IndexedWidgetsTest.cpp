// The indexed widgets that place things by number: pivot, position, a custom child switch built
// on the switch base, and the stepping toggle (clicked through the event system).
#include <gtest/gtest.h>

#include <vector>

#include "engine/UITestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "ui/widgets/UIPivotIndex.h"
#include "ui/widgets/UIPositionIndex.h"
#include "ui/widgets/UISwitchBase.h"
#include "ui/widgets/UIToggle.h"

using namespace engine;

namespace {

// Checks how widgets driven by an index turn a requested number into a valid one, and what they
// then do to the scene. The tests build their own small object tree, configure a widget, call
// SetIndex with values inside and outside the range, then compare the stored index with the
// resulting pivot, position or child states. The toggle is also driven by taps, so its callbacks
// and the wrap from the last state to the first are covered as well. The fixture adds nothing to
// the shared UI test base.
class IndexedWidgetsTest : public jjtest::UITest {};

TEST_F(IndexedWidgetsTest, PivotIndexClampsToItsList) {
    RectTransform* rt = UIFactory::CreateRect("r", nullptr);
    auto* p = Woken<UIPivotIndex>(rt->gameObject(), [](UIPivotIndex& w) { w.pivots = {{0, 0}, {0.5f, 1}, {1, 1}}; });
    EXPECT_EQ(p->rect.Get(), rt);
    // Three pivots allow indices 0 to 2, so 7 ends at 2, -4 ends at 0 and 1 passes unchanged.
    for (auto [in, out, pivot] : std::vector<std::tuple<int, int, Vector2>>{{1, 1, {0.5f, 1}}, {7, 2, {1, 1}}, {-4, 0, {0, 0}}}) {
        p->SetIndex(in);
        EXPECT_EQ(p->index(), out) << in;
        EXPECT_EQ(rt->pivot(), pivot) << in;
    }
}

TEST_F(IndexedWidgetsTest, PositionIndexMovesItsTargetOnlyOnceCreated) {
    auto* go = GameObject::Create("host");
    auto* target = GameObject::Create("target", go->transform());
    // The host must be inactive before the component is added, otherwise the widget would be
    // created at once and the early SetIndex could move the target.
    go->SetActive(false);
    auto* p = go->AddComponent<UIPositionIndex>();
    p->postions = {{1, 2, 0}, {5, 6, 7}};
    p->targetTransform = target->transform();
    p->SetIndex(9);
    EXPECT_EQ(p->index(), 1);
    EXPECT_EQ(target->transform()->localPosition(), Vector3(0)) << "moved before it was created";
    go->SetActive(true);
    // The stored index is already 1 here, so asking for 9 again must still leave the target at the
    // second position although the index does not change.
    p->SetIndex(9);
    EXPECT_EQ(target->transform()->localPosition(), Vector3(5, 6, 7));
    p->SetIndex(-1);
    EXPECT_EQ(target->transform()->localPosition(), Vector3(1, 2, 0));
    // Without a target it moves its own object.
    p->targetTransform = nullptr;
    p->SetIndex(1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 6, 7));
}

// A switch that only records what it is told.
class RecordingSwitch : public UISwitchBase {
public:
    std::vector<std::pair<std::string, bool>> told;

protected:
    // Entries keep the order of the calls, so the expectations check the sequence of children as
    // well as their states.
    void UpdateChild(Transform* child, bool state) override { told.emplace_back(child->gameObject()->name(), state); }
};

TEST_F(IndexedWidgetsTest, SwitchBaseHandsEveryChildItsStateInTheOrderOfItsMode) {
    auto* go = GameObject::Create("switch");
    for (int k = 0; k < 4; ++k) GameObject::Create("c" + std::to_string(k), go->transform());
    auto* s = go->AddComponent<RecordingSwitch>();
    s->mode = UISwitchBase::MODE::DISPLAY_COUNT;
    s->isReverse = true;
    s->SetIndex(2);
    using Told = std::vector<std::pair<std::string, bool>>;
    // A count of 2 with the order reversed switches on the last two children, c3 and c2, and
    // reports them first.
    EXPECT_EQ(s->told, (Told{{"c3", true}, {"c2", true}, {"c1", false}, {"c0", false}}));
    s->told.clear();
    s->SetIndex(9);
    // In count mode the index is a number of children, so with four of them 9 becomes 4; selecting
    // one child stops at 3, the last position.
    EXPECT_EQ(s->index(), 4);
    s->mode = UISwitchBase::MODE::SELECT_ONE;
    s->isReverse = false;
    // Drops what the count-mode call recorded, so the comparison below sees a single pass over the
    // children.
    s->told.clear();
    s->SetIndex(9);
    EXPECT_EQ(s->index(), 3);
    EXPECT_EQ(s->told, (Told{{"c0", false}, {"c1", false}, {"c2", false}, {"c3", true}}));
    EXPECT_EQ(s->GetMaxIndex(), 4);
}

TEST_F(IndexedWidgetsTest, ToggleStepsThroughItsStatesOnClicksAndShowsTheMarkPastTheFirst) {
    MakeCamera();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    Image* bg = UIFactory::CreateImage("toggle", canvas->transform(), {0, 0}, {300, 120});
    Image* mark = UIFactory::CreateImage("mark", bg->transform(), {0, 0}, {300, 120});
    Image* handle = UIFactory::CreateImage("handle", bg->transform(), {-80, 0}, {100, 100});
    // Both images lie over the background, so they must let pointer hits through for a tap to
    // reach the toggle.
    mark->raycastTarget = handle->raycastTarget = false;
    auto off = Sprite::Create(Texture::Solid(Color::Black()));
    auto on = Sprite::Create(Texture::Solid(Color::White()));
    auto* t = Woken<UIToggle>(bg->gameObject(), [&](UIToggle& w) {
        w.background = bg;
        w.mark = mark;
        w.handle = handle;
    });
    // Empty: a click changes nothing but still reports index 0.
    std::vector<int> seen;
    int events = 0;
    t->onToggle = [&](int i) { seen.push_back(i); };
    t->onEventToggle.AddListener([&] { ++events; });
    t->Toggle();
    EXPECT_EQ(t->index(), 0);
    EXPECT_EQ(handle->transform()->localPosition(), Vector3(-80, 0, 0));
    // The states are laid out by saving the handle where it stands.
    handle->sprite = off;
    t->SaveHandleState();
    handle->sprite = on;
    handle->transform()->SetLocalPosition({80, 0, 0});
    t->SaveHandleState();
    ASSERT_EQ(t->handleStates.size(), 2u);
    t->SetIndex(0);
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    EXPECT_EQ(handle->sprite, off);
    EXPECT_EQ(handle->transform()->localPosition(), Vector3(-80, 0, 0));

    Frames(1);
    for (int expected : {1, 0, 1}) {
        Tap(bg->gameObject());
        EXPECT_EQ(t->index(), expected);
        EXPECT_EQ(mark->gameObject()->activeSelf(), expected == 1);
        EXPECT_EQ(handle->sprite, expected ? on : off);
    }
    // The leading 0 comes from the Toggle call without states and the rest from the three taps;
    // SetIndex(0) added nothing.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(events, 4);
    t->SetIndex(5);
    EXPECT_EQ(t->index(), 1);
}

}  // namespace
