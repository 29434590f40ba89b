#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/UITestSupport.h"

using namespace engine;

namespace {

class UIControlsTest : public jjtest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = UIFactory::CreateCanvas("Canvas");
        root = canvas->rectTransform();
    }
    // Presses at `from`, moves in `steps` frames to `to`, releases there.
    void Drag(Vector2 from, Vector2 to, int steps, int pointer = 0) {
        EventSystem& es = EventSystem::Get();
        es.PointerDown(pointer, from);
        for (int i = 1; i <= steps; ++i) {
            es.PointerMove(pointer, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
        es.PointerUp(pointer, to);
    }
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
};

TEST_F(UIControlsTest, SliderFollowsADragAlongItsDirection) {
    // 800 wide at the screen's centre: x 140 .. 940.
    Slider* s = UIFactory::CreateSlider("Slider", root, {0, 0}, {800, 60});
    std::vector<float> seen;
    s->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    Drag({340, 960}, {740, 960}, 4);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.front(), 0.25f, 1e-4f);  // the press itself sets the value
    // The fill ends at the value; the handle sits there.
    auto* fill = dynamic_cast<RectTransform*>(s->transform()->Find("Fill Area/Fill"));
    EXPECT_NEAR(ScreenRect(*fill).xMax(), 140 + 0.75f * 800, 0.01f);
    auto* handle = dynamic_cast<RectTransform*>(s->transform()->Find("Handle Slide Area/Handle"));
    EXPECT_NEAR(ScreenRect(*handle).center().x, 740, 0.01f);
    // Past the end clamps; whole numbers round; the other way round reverses.
    Drag({740, 960}, {1070, 960}, 2);
    EXPECT_FLOAT_EQ(s->value(), 1.f);
    s->maxValue = 10;
    s->wholeNumbers = true;
    s->direction = Slider::Direction::RightToLeft;
    Drag({540, 960}, {430, 960}, 2);  // 0.6375 from the right
    EXPECT_FLOAT_EQ(s->value(), 6.f);
    // Not interactable: no change.
    s->SetInteractable(false);
    Drag({200, 960}, {900, 960}, 2);
    EXPECT_FLOAT_EQ(s->value(), 6.f);
    s->SetValueWithoutNotify(3);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.3f);
}

TEST_F(UIControlsTest, TogglesSwitchAndAGroupKeepsOneOn) {
    auto* group = root->gameObject()->AddComponent<ToggleGroup>();
    Toggle* a = UIFactory::CreateToggle("A", root, "A", {0, 200}, {400, 80});
    Toggle* b = UIFactory::CreateToggle("B", root, "B", {0, 0}, {400, 80});
    a->SetGroup(group);
    b->SetIsOnWithoutNotify(false);
    b->SetGroup(group);
    int changes = 0;
    a->onValueChanged.AddListener([&changes](bool) { ++changes; });
    // The box takes the taps (the label does not).
    GameObject* box = b->transform()->Find("Background")->gameObject();
    Tap(box);
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(changes, 1);
    Tap(box);  // the only one on stays on
    EXPECT_TRUE(b->isOn());
    group->allowSwitchOff = true;
    Tap(box);
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(b->checkGraphic.Get(b->gameObject())->tint().a, 1.f);  // fading out over 0.1 s
    RunFor(0.2);
    EXPECT_EQ(b->checkGraphic.Get(b->gameObject())->tint().a, 0.f);
}

TEST_F(UIControlsTest, IntegerFieldTakesWholeNumbersOnly) {
    InputField* f = UIFactory::CreateInputField("Field", root, {0, 0}, {400, 80});
    f->contentType = InputField::ContentType::IntegerNumber;
    f->characterLimit = 5;
    std::vector<std::string> ended;
    f->onEndEdit.AddListener([&ended](const std::string& s) { ended.push_back(s); });
    EventSystem& es = EventSystem::Get();
    Tap(f->gameObject());
    EXPECT_TRUE(f->isFocused());
    es.TextInput("-1a2");
    es.TextInput("-");
    es.TextInput("34567");
    EXPECT_EQ(f->text(), "-1234");
    es.KeyInput(UIKey::Backspace);
    EXPECT_EQ(f->text(), "-123");
    Frames(2);  // the caret shows
    es.KeyInput(UIKey::Enter);
    EXPECT_FALSE(f->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "-123");
    es.TextInput("9");  // not focused: ignored
    EXPECT_EQ(f->text(), "-123");
    // Escape puts the text back; a tap elsewhere ends the edit too.
    Tap(f->gameObject());
    es.TextInput("9");
    es.KeyInput(UIKey::Escape);
    EXPECT_EQ(f->text(), "-123");
    Tap(f->gameObject());
    Tap({10, 10});
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended.size(), 3u);
    f->SetText("<b>7</b>");
    EXPECT_EQ(f->text(), "7");
}

TEST_F(UIControlsTest, ScrollInertiaSettlesInsideTheContent) {
    // A 600 high view over 3000 of content.
    ScrollRect* sr = UIFactory::CreateScrollView("Scroll", root, {0, 0}, {500, 600});
    RectTransform* content = sr->content.Get(sr->gameObject());
    content->SetSizeDelta({0, 3000});
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1.f, 1e-4f);  // at the top
    // A quick upward flick: 300 pixels in 5 frames (the first 60, before the drag starts, do not move it).
    Drag({540, 800}, {540, 1100}, 5);
    const float released = content->anchoredPosition().y;
    EXPECT_NEAR(released, 240.f, 0.01f);
    EXPECT_GT(sr->velocity().y, 1000.f);
    Frames(1);
    EXPECT_GT(content->anchoredPosition().y, released);  // it keeps going
    RunFor(6.0);
    const float settled = content->anchoredPosition().y;
    EXPECT_EQ(sr->velocity(), Vector2(0, 0));
    Frames(10);
    EXPECT_EQ(content->anchoredPosition().y, settled);
    EXPECT_GT(settled, released);
    EXPECT_LE(settled, 2400.f + 0.01f);
    EXPECT_EQ(content->anchoredPosition().x, 0.f);  // vertical only

    // Dragged past the top, it springs back to the edge.
    sr->SetVerticalNormalizedPosition(1.f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 0.01f);
    Drag({540, 1000}, {540, 700}, 3);
    EXPECT_LT(content->anchoredPosition().y, 0.f);
    EXPECT_GT(content->anchoredPosition().y, -300.f);  // rubber band: less than the drag
    RunFor(2.0);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 0.5f);
    sr->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(content->anchoredPosition().y, 2400.f, 0.01f);
}

TEST_F(UIControlsTest, ADragInAScrollViewDoesNotClickTheRowUnderIt) {
    ScrollRect* sr = UIFactory::CreateScrollView("Scroll", root, {0, 0}, {500, 600});
    RectTransform* content = sr->content.Get(sr->gameObject());
    content->SetSizeDelta({0, 2000});
    int clicks = 0;
    Button* row = UIFactory::CreateButton("Row", content, "row", {0, 0}, {480, 200});
    auto* rowRect = dynamic_cast<RectTransform*>(row->transform());
    rowRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rowRect->SetAnchoredPosition({0, -150});
    row->onClick.AddListener([&clicks] { ++clicks; });
    const Vector2 c = CenterOf(row->gameObject());
    Drag(c, c + Vector2(0, 200), 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(content->anchoredPosition().y, 100.f);
    Tap(CenterOf(row->gameObject()));
    EXPECT_EQ(clicks, 1);
    // Rows scrolled out of the viewport are not hit where they would be.
    sr->SetVerticalNormalizedPosition(0.f);
    RaycastResult r;
    EventSystem::Get().Raycast(CenterOf(row->gameObject()), r);
    EXPECT_NE(r.gameObject.Get(), row->gameObject());
}

struct Row {
    int id;
    std::string name;
};

// A row of the list: shows what it was given.
class RowView : public Component {
public:
    JJ_COPYABLE(RowView)
    RowView() = default;
    RowView(const RowView& o) : Component(o) {}
    int shownId = -1;
    void Awake() override {
        RegisterHandlerOf<Row>("ScrollCellContent", [this](Row r) {
            shownId = r.id;
            if (Text* t = gameObject()->GetComponentInChildren<Text>()) t->SetText(r.name);
        });
    }
};

TEST_F(UIControlsTest, RecyclingListReusesRowsAsItScrolls) {
    // 600 high with rows of 100 + 4 spacing: about 6 rows in view.
    LoopScrollRect* list = UIFactory::CreateLoopList("List", root, {0, 0}, {500, 600}, 100);
    list->cellTemplate->AddComponent<RowView>();
    std::vector<Row> rows;
    for (int i = 0; i < 100; ++i) rows.push_back({i, "row " + std::to_string(i)});
    list->ClearCells();
    list->dataSource = std::make_shared<LoopScrollArraySource<Row>>(rows);
    list->totalCount = static_cast<int>(rows.size());
    list->RefillCells(0);
    const auto shownIds = [&] {
        std::set<int> ids;
        for (const auto& [index, cell] : list->activeCells()) {
            const int id = cell->GetComponent<RowView>()->shownId;
            EXPECT_EQ(id, index);
            ids.insert(id);
        }
        return ids;
    };
    EXPECT_EQ(*shownIds().begin(), 0);
    EXPECT_EQ(list->activeCells().size(), 6u);
    const int made = list->createdCells();

    // Scroll through the whole list: the rows in view follow, no new row objects are made.
    for (int k = 0; k < 30; ++k) Drag({540, 700}, {540, 1100}, 4);
    RunFor(5.0);
    const auto ids = shownIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(*ids.rbegin(), 99);
    EXPECT_LE(list->createdCells(), made + 1);
    // The template stays hidden, and the row of a given id shows its name.
    EXPECT_FALSE(list->cellTemplate->activeSelf());
    Text* label = list->activeCells().at(99)->GetComponentInChildren<Text>();
    EXPECT_EQ(label->text(), "row 99");

    // Refilled from the start with fewer rows: the extra rows go back to the pool.
    list->ClearCells();
    EXPECT_TRUE(list->activeCells().empty());
    list->dataSource = std::make_shared<LoopScrollArraySource<Row>>(std::vector<Row>{{7, "a"}, {8, "b"}});
    list->totalCount = 2;
    list->RefillCells(0);
    EXPECT_EQ(list->activeCells().size(), 2u);
    EXPECT_EQ(list->activeCells().at(1)->GetComponent<RowView>()->shownId, 8);
    EXPECT_LE(list->createdCells(), made + 1);
}

}  // namespace
