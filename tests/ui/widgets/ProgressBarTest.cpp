// Bar widgets: child switches and the segmented bar, the trailing two-layer bars, the width bar,
// the health-style bar with its danger pulse, the scrolling bar and the slider pin; and one
// picture of them drawn at a few values.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/RenderTestSupport.h"
#include "engine/UITestSupport.h"
#include "ui/widgets/UIAmountBar.h"
#include "ui/widgets/UIAmountLerpBar.h"
#include "ui/widgets/UIAnimateBar.h"
#include "ui/widgets/UIColorIndex.h"
#include "ui/widgets/UIFrameIndex.h"
#include "ui/widgets/UIProgressAmount.h"
#include "ui/widgets/UISliceLerpBar.h"
#include "ui/widgets/UISlicedProgressBar.h"
#include "ui/widgets/UISliderPin.h"
#include "ui/widgets/UISwitchChild.h"

using namespace engine;

namespace {

// Builds small widget trees under a plain root rect, drives them through their setters and a
// stepped clock, and reads back child flags, sizes, fills and colours. The bars that move keep two
// values: a target that the tests write and a shown value that covers part of the gap each frame,
// so expected numbers depend on the step handed to Frames. A parameterised fixture hides two
// trailing bars behind one set of callbacks and runs the same tests on both. The last test checks
// the same widgets by pixel, in a screenshot that is written to disk and loaded again. The step
// below makes a bar of speed 2 cover 2/60 of its gap per frame.
constexpr float kDt = 1.f / 60.f;

class ProgressBarTest : public jjtest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        root_ = UIFactory::CreateRect("Root", nullptr, {0, 0}, {1080, 1920});
    }
    // A null parent means the shared root, so a test needs to name a parent only when it nests
    // objects.
    RectTransform* Rect(const std::string& name, Transform* parent = nullptr, Vector2 pos = {0, 0},
                        Vector2 size = {100, 40}) {
        return UIFactory::CreateRect(name, parent ? parent : root_, pos, size);
    }
    // Uses a horizontal fill, so fillAmount() can be read directly as the share of the bar that is
    // drawn.
    Image* Filled(const std::string& name, Transform* parent) {
        Image* img = UIFactory::CreateImage(name, parent, {0, 0}, {400, 40});
        img->type = Image::Type::Filled;
        img->fillMethod = Image::FillMethod::Horizontal;
        return img;
    }
    // A switch over `n` children named "c0".."c<n-1>" of its own object.
    UISwitchChild* Switch(int n, UISwitchChild::MODE mode, Transform* parent = nullptr) {
        // The host takes its children before the component is added, so the switch finds them in
        // sibling order from its first use. They sit 40 units apart, which gives each one a
        // different position for the GetChildPosition checks.
        RectTransform* host = Rect("Switch", parent);
        for (int k = 0; k < n; ++k) Rect("c" + std::to_string(k), host, {static_cast<float>(k) * 40.f, 0});
        auto* s = host->gameObject()->AddComponent<UISwitchChild>();
        s->mode = mode;
        return s;
    }
    // Reads each child's own flag and not its state in the hierarchy, so the result does not
    // depend on whether the parents are active.
    static std::vector<bool> Active(const UISwitchChild& s) {
        std::vector<bool> out;
        for (Transform* c : s.transform()->children()) out.push_back(c->gameObject()->activeSelf());
        return out;
    }
    RectTransform* root_ = nullptr;
};

// ---- child switches ----

TEST_F(ProgressBarTest, SwitchChildClampsByModeAndSetsEachChildFromTheRightEnd) {
    using M = UISwitchChild::MODE;
    // One call of SetIndex: the index asked for, the index kept after clamping, and the expected
    // flags in sibling order.
    struct Case {
        M mode;
        bool reverse;
        int index, stored;
        std::vector<bool> on;
    };
    // The upper limit depends on the mode. With four children, a count may reach 4, so 9 is stored
    // as 4, while a selection ends at the last position, so 9 is stored as 3. Reverse changes
    // which end is counted from and not the stored number: -2 is stored as 0 and then lights the
    // last child.
    const std::vector<Case> cases = {
        {M::DISPLAY_COUNT, false, 2, 2, {true, true, false, false}},
        {M::DISPLAY_COUNT, true, 2, 2, {false, false, true, true}},
        {M::DISPLAY_COUNT, false, 9, 4, {true, true, true, true}},
        {M::HIDE_COUNT, false, 1, 1, {false, true, true, true}},
        {M::SELECT_ONE, false, 9, 3, {false, false, false, true}},
        {M::SELECT_ONE, true, -2, 0, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        UISwitchChild* s = Switch(4, c.mode);
        s->isReverse = c.reverse;
        s->SetIndex(c.index);
        EXPECT_EQ(s->index(), c.stored) << "index " << c.index;
        EXPECT_EQ(Active(*s), c.on) << "index " << c.index << " reverse " << c.reverse;
    }
}

TEST_F(ProgressBarTest, SwitchChildActionsPositionsAndAnEmptyParent) {
    // Scale and the children's own frame and colour indexes.
    UISwitchChild* scale = Switch(3, UISwitchChild::MODE::DISPLAY_COUNT);
    // SCALE_ZERO shows and hides through the local scale: with a count of 1, the first child has
    // scale 1 and the third has scale 0.
    scale->action = UISwitchChild::ACTION::SCALE_ZERO;
    scale->SetIndex(1);
    EXPECT_EQ(scale->transform()->GetChild(0)->localScale(), Vector3(1));
    EXPECT_EQ(scale->transform()->GetChild(2)->localScale(), Vector3(0));

    UISwitchChild* looks = Switch(2, UISwitchChild::MODE::SELECT_ONE);
    auto on = Sprite::Create(Texture::Solid(Color::White())), off = Sprite::Create(Texture::Solid(Color::Black()));
    std::vector<UIFrameIndex*> frames;
    std::vector<UIColorIndex*> colours;
    for (Transform* c : looks->transform()->children()) {
        c->gameObject()->AddComponent<Image>();
        frames.push_back(c->gameObject()->AddComponent<UIFrameIndex>());
        // The order matters: a child that is off gets index 0 and one that is on gets index 1, so
        // the "off" look comes first. The colours below follow the same order.
        frames.back()->sprites = {off, on};
        frames.back()->lockedSize = true;
        colours.push_back(c->gameObject()->AddComponent<UIColorIndex>());
        colours.back()->colors = {Color::Black(), Color::Red()};
    }
    looks->action = UISwitchChild::ACTION::FRAME_INDEX;
    // Selecting position 1 hands index 1 to the second child and 0 to the first, and each child's
    // UIFrameIndex then picks its own sprite.
    looks->SetIndex(1);
    EXPECT_EQ(frames[0]->index(), 0);
    EXPECT_EQ(frames[1]->index(), 1);
    EXPECT_EQ(frames[1]->gameObject()->GetComponent<Image>()->sprite, on);
    looks->action = UISwitchChild::ACTION::COLOR_INDEX;
    looks->SetIndex(0);
    EXPECT_EQ(colours[0]->gameObject()->GetComponent<Image>()->color(), Color::Red());
    EXPECT_EQ(colours[1]->gameObject()->GetComponent<Image>()->color(), Color::Black());

    // Positions: clamped, reverse order honoured; the active child is found by its own flag.
    UISwitchChild* s = Switch(3, UISwitchChild::MODE::SELECT_ONE);
    // With three children, position 7 is clamped to 2, the last one. Once isReverse is set,
    // position 0 leads to that same child.
    EXPECT_EQ(s->GetChildPosition(7), s->transform()->GetChild(2)->position());
    s->isReverse = true;
    EXPECT_EQ(s->GetChildPosition(0), s->transform()->GetChild(2)->position());
    // Position 1 of three is the middle child from either end, so reverse does not change the
    // answer here.
    s->SetIndex(1);
    EXPECT_EQ(s->GetActiveChild(), s->transform()->GetChild(1)->gameObject());
    // The maximum is the child count, 3, and not the last valid position, 2.
    EXPECT_EQ(s->GetMaxIndex(), 3);

    // A switch of another object's children, and one with no children at all.
    UISwitchChild* remote = Switch(0, UISwitchChild::MODE::DISPLAY_COUNT);
    // This switch has no children of its own. Index 2 survives the clamp because the limit comes
    // from the three children of the assigned parent.
    remote->parent = s->transform();
    remote->SetIndex(2);
    EXPECT_EQ(remote->index(), 2);
    UISwitchChild* empty = Switch(0, UISwitchChild::MODE::SELECT_ONE);
    empty->SetIndex(5);
    // With nothing to select, any index ends as 0, the position falls back to the zero vector and
    // the active child is null.
    EXPECT_EQ(empty->index(), 0);
    EXPECT_EQ(empty->GetChildPosition(0), Vector3(0));
    EXPECT_EQ(empty->GetActiveChild(), nullptr);
}

TEST_F(ProgressBarTest, ColorIndexColoursShadowsOrTellsListeners) {
    Image* img = UIFactory::CreateImage("Img", root_, {0, 0}, {10, 10});
    Image* child = UIFactory::CreateImage("Child", img->transform(), {0, 0}, {10, 10});
    auto* shadow = child->gameObject()->AddComponent<Shadow>();
    auto* ci = img->gameObject()->AddComponent<UIColorIndex>();
    ci->colors = {Color::Blue(), Color::Green()};
    ci->forEachChild = true;
    // Index 4 is past the two colours and is clamped to 1, the last entry. With forEachChild set,
    // the child image is coloured along with the object's own.
    ci->SetIndex(4);
    EXPECT_EQ(ci->index(), 1);
    EXPECT_EQ(img->color(), Color::Green());
    EXPECT_EQ(child->color(), Color::Green());
    // In this mode the colour goes to the effect colour of the Shadow component. It sits on the
    // child, so it is reached through forEachChild, which is still on.
    ci->type = UIColorIndex::TYPE::Shadow;
    ci->SetIndex(0);
    EXPECT_EQ(shadow->effectColor(), Color::Blue());
    ci->type = UIColorIndex::TYPE::Event;
    Color heard = Color::Clear();
    // In Event mode the colour is handed to the listeners and kept in curColor, so whoever listens
    // decides what to paint.
    ci->colorEvent.AddListener([&](Color c) { heard = c; });
    ci->SetIndex(1);
    EXPECT_EQ(heard, Color::Green());
    EXPECT_EQ(ci->curColor, Color::Green());
    EXPECT_EQ(img->color(), Color::Green());
}

// ---- segmented bar ----

TEST_F(ProgressBarTest, AmountBarClampsCountsSizesItselfAndLightsSlots) {
    RectTransform* barRect = Rect("Bar", nullptr, {0, 0}, {300, 50});
    auto* bar = barRect->gameObject()->AddComponent<UIAmountBar>();
    UISwitchChild* slots = Switch(10, UISwitchChild::MODE::DISPLAY_COUNT, barRect);
    UISwitchChild* lit = Switch(10, UISwitchChild::MODE::DISPLAY_COUNT, barRect);
    // Two switches share the bar: one shows as many slots as the maximum count, the other lights
    // as many as the current count.
    bar->amountSwitchChild = slots;
    bar->indexSwitchChild = lit;

    bar->SetMaxCount(12);  // unchanged after clamping: nothing applied
    EXPECT_EQ(bar->maxCount(), 10);
    // The untouched width is the proof that nothing was applied: a maximum of 10 would have made
    // the bar 100 + 40 * 10 = 500 wide.
    EXPECT_FLOAT_EQ(barRect->size().x, 300);

    bar->SetMaxCount(4);
    EXPECT_EQ(slots->index(), 4);
    // The width is a fixed 100 plus 40 for each slot, so four slots give 260. The height is left
    // as it was.
    EXPECT_FLOAT_EQ(barRect->size().x, 100 + 40 * 4);
    EXPECT_FLOAT_EQ(barRect->size().y, 50);
    // The lit count may not exceed the slots.
    EXPECT_EQ(bar->curCount(), 4);
    EXPECT_EQ(lit->index(), 4);

    // The limit is the current maximum of 4, not the ten children that the switch has.
    bar->SetCurCount(9);
    EXPECT_EQ(bar->curCount(), 4);
    bar->SetCurCount(2);
    EXPECT_EQ(lit->index(), 2);
    EXPECT_EQ(Active(*lit), (std::vector<bool>{true, true, false, false, false, false, false, false, false, false}));

    // A negative maximum becomes 0 and pulls the current count down from 2 with it. The bar keeps
    // its fixed 100 units of width.
    bar->SetMaxCount(-1);
    EXPECT_EQ(bar->maxCount(), 0);
    EXPECT_EQ(bar->curCount(), 0);
    EXPECT_FLOAT_EQ(barRect->size().x, 100);

    // The position comes from the slot switch and is clamped by its children, not by the bar's
    // counts, so slot 3 still has a position while the maximum is 0. Without that switch the
    // answer is the zero vector.
    EXPECT_EQ(bar->GetChildPosition(3), slots->transform()->GetChild(3)->position());
    bar->amountSwitchChild = nullptr;
    EXPECT_EQ(bar->GetChildPosition(3), Vector3(0));
    bar->indexSwitchChild = nullptr;
    bar->SetMaxCount(3);  // no switches: only the size follows
    EXPECT_FLOAT_EQ(barRect->size().x, 220);
}

// ---- trailing bars ----

// The filled-image bar and the sliced bar share their rules; each is driven through this view.
struct LerpView {
    // Writes the target alone. The layers follow on the next frame, so a test has to call Frames
    // before it reads them.
    std::function<void(float)> set;
    std::function<void(float)> force;
    std::function<void(float)> speed;
    std::function<void()> validate;
    // The animated value, which lags behind the target. On a drop the trailing layer shows it, on
    // a rise the front layer does.
    std::function<float()> shown;
    std::function<float()> trailing, front;  // as progress 0..1
    std::function<Color()> trailingColor, frontColor;
};

// The parameter picks the widget: false builds the filled-image bar, true the sliced one. A rule
// tested here therefore has to hold for both.
class TrailingBarTest : public ProgressBarTest, public ::testing::WithParamInterface<bool> {
protected:
    // The sliced branch sets no base colour, so kBase has to match the colour its front layer has
    // without one. Changing it for the filled bar alone would break the shared checks.
    const Color kBase = Color::White(), kDamage = Color::Red(), kHeal = Color::Green();

    // Builds the bar and returns callbacks that capture plain pointers to its parts, so the view
    // may be used only while those objects exist. The host stays inactive until every field is
    // set, because the bar takes its starting state from them when it is activated.
    LerpView Make(bool startFillAnimate = false) {
        LerpView v;
        if (!GetParam()) {
            RectTransform* host = Rect("AmountLerp");
            Image* bg = Filled("Bg", host);
            Image* b1 = Filled("Bar1", host);
            Image* b2 = Filled("Bar2", host);
            host->gameObject()->SetActive(false);  // settings in place before it is created
            auto* bar = host->gameObject()->AddComponent<UIAmountLerpBar>();
            bar->mBgBar = bg;
            bar->mColorBar1 = b1;
            bar->mColorBar2 = b2;
            bar->damageColor = kDamage;
            bar->healColor = kHeal;
            bar->baseColor = kBase;
            bar->startFillAnimate = startFillAnimate;
            host->gameObject()->SetActive(true);
            v.set = [bar](float p) { bar->progress = p; };
            v.force = [bar](float p) { bar->ForceSetProgress(p); };
            v.speed = [bar](float k) { bar->lerpSpeed = k; };
            v.validate = [bar] { bar->OnValidate(); };
            v.shown = [bar] { return bar->shownProgress(); };
            v.trailing = [b1] { return b1->fillAmount(); };
            v.front = [b2] { return b2->fillAmount(); };
            v.trailingColor = [b1] { return b1->color(); };
            v.frontColor = [b2] { return b2->color(); };
        } else {
            // The bar components are added once the bars exist, as a scene is built.
            GameObject* host = Rect("SliceLerp")->gameObject();
            host->SetActive(false);
            std::vector<UISlicedProgressBar*> bars;
            for (const char* n : {"Bg", "Bar1", "Bar2"}) {
                Image* img = UIFactory::CreateImage(n, host->transform(), {0, 0}, {256, 30});
                img->type = Image::Type::Sliced;
                bars.push_back(img->gameObject()->AddComponent<UISlicedProgressBar>());
            }
            auto* bar = host->AddComponent<UISliceLerpBar>();
            bar->mBgBar = bars[0];
            bar->mBar1 = bars[1];
            bar->mBar2 = bars[2];
            bar->decreaseColor = kDamage;
            bar->increseColor = kHeal;
            bar->startFillAnimate = startFillAnimate;
            // Both layers start at half on purpose. The tests expect 1 straight after Make, so it
            // must be the bar's own start that moves them there.
            bars[1]->SetProgress(0.5f);
            bars[2]->SetProgress(0.5f);
            host->SetActive(true);
            // The test never assigns mImageBar1; the bar has to find the Image next to its first
            // bar component by itself.
            EXPECT_EQ(bar->mImageBar1.Get(), bars[1]->gameObject()->GetComponent<Image>());
            // Turns a width back into progress by dividing by the full 256 units. This holds down
            // to 8 / 256, about 0.03; below that the minimum visible width takes over and the
            // result would no longer match the progress.
            auto width = [](UISlicedProgressBar* b) {
                return dynamic_cast<RectTransform*>(b->transform())->size().x / 256.f;
            };
            UISlicedProgressBar* b1 = bars[1];
            UISlicedProgressBar* b2 = bars[2];
            v.set = [bar](float p) { bar->progress = p; };
            v.force = [bar](float p) { bar->ForceSetProgress(p); };
            v.speed = [bar](float k) { bar->lerpSpeed = k; };
            v.validate = [bar] { bar->OnValidate(); };
            v.shown = [bar] { return bar->shownProgress(); };
            v.trailing = [=] { return width(b1); };
            v.front = [=] { return width(b2); };
            v.trailingColor = [b1] { return b1->gameObject()->GetComponent<Image>()->color(); };
            v.frontColor = [b2] { return b2->gameObject()->GetComponent<Image>()->color(); };
        }
        return v;
    }
};

TEST_P(TrailingBarTest, ADropShowsTheNewValueInFrontAndTheDamageTrailCatchesUp) {
    LerpView v = Make();
    EXPECT_FLOAT_EQ(v.shown(), 1.f);
    EXPECT_NEAR(v.trailing(), 1.f, 1e-5);
    EXPECT_NEAR(v.front(), 1.f, 1e-5);

    v.set(0.4f);
    Frames(1, kDt);
    // One step of the catch-up: 1 + (0.4 - 1) * 2/60.
    EXPECT_NEAR(v.shown(), 0.98f, 1e-5);
    EXPECT_NEAR(v.front(), 0.4f, 1e-5);
    EXPECT_NEAR(v.trailing(), 0.98f, 1e-5);
    EXPECT_EQ(v.trailingColor(), kDamage);
    EXPECT_EQ(v.frontColor(), kBase);
    float last = v.trailing();
    // Each frame keeps 29/30 of the gap, so the trail must fall on every step and stay above the
    // target. After these frames about 0.21 of the first 0.6 is left; the 300 that follow bring it
    // far below the 0.001 allowed.
    for (int i = 0; i < 30; ++i) {
        Frames(1, kDt);
        EXPECT_LT(v.trailing(), last);
        EXPECT_GT(v.trailing(), 0.4f);
        last = v.trailing();
    }
    Frames(300, kDt);
    EXPECT_NEAR(v.trailing(), 0.4f, 1e-3);
    EXPECT_NEAR(v.front(), 0.4f, 1e-5);

    // Edited settings put both layers at the target at once, the front in the base colour.
    v.set(0.3f);
    // No frame runs between the new target and the checks, so it is this call itself that moves
    // both layers.
    v.validate();
    EXPECT_FLOAT_EQ(v.shown(), 0.3f);
    EXPECT_NEAR(v.trailing(), 0.3f, 1e-5);
    EXPECT_NEAR(v.front(), 0.3f, 1e-5);
    EXPECT_EQ(v.frontColor(), kBase);
}

TEST_P(TrailingBarTest, ARiseShowsTheTargetBehindInTheHealColourWhileTheFrontFills) {
    LerpView v = Make();
    // Forcing a value skips the animation: both layers are at 0.2 without a frame having run.
    v.force(0.2f);
    EXPECT_NEAR(v.trailing(), 0.2f, 1e-5);
    EXPECT_NEAR(v.front(), 0.2f, 1e-5);
    v.set(0.8f);
    Frames(1, kDt);
    EXPECT_NEAR(v.trailing(), 0.8f, 1e-5);
    EXPECT_EQ(v.trailingColor(), kHeal);
    // The front has covered 2/60 of the way from 0.2 to 0.8, which is 0.02, while the layer behind
    // is already at the target.
    EXPECT_NEAR(v.front(), 0.22f, 1e-5);
    EXPECT_EQ(v.frontColor(), kBase);
    // A fast bar's share of the way is capped at all of it: no overshoot.
    v.speed(100);
    // Speed 100 over 1/60 s would be 1.67 times the gap. Capped at 1, the front lands exactly on
    // 0.8.
    Frames(1, kDt);
    EXPECT_NEAR(v.front(), 0.8f, 1e-5);
    EXPECT_NEAR(v.shown(), 0.8f, 1e-5);
    // With the shown value level with the target there is no rise left, and the trailing layer
    // goes back to the damage colour.
    EXPECT_EQ(v.trailingColor(), kDamage);
}

TEST_P(TrailingBarTest, AStartFillAnimationGrowsFromEmpty) {
    LerpView v = Make(true);
    EXPECT_FLOAT_EQ(v.shown(), 0.f);
    Frames(1, kDt);
    // From 0 towards the default target of 1, one frame covers 2/60, or 1/30. The layer behind
    // already shows the full target in the heal colour, as for any rise.
    EXPECT_NEAR(v.shown(), 1.f / 30.f, 1e-5);
    EXPECT_NEAR(v.trailing(), 1.f, 1e-5);
    EXPECT_EQ(v.trailingColor(), kHeal);
}

INSTANTIATE_TEST_SUITE_P(Bars, TrailingBarTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sliced" : "Filled"; });

// ---- width bar ----

TEST_F(ProgressBarTest, SlicedBarGrowsRightByProgressWithAMinimumVisibleWidth) {
    RectTransform* r = Rect("Sliced", nullptr, {0, 0}, {50, 30});
    auto* bar = r->gameObject()->AddComponent<UISlicedProgressBar>();
    // Adding the component moves the pivot to the middle of the left edge. From then on
    // position().x is the left edge itself, so it is read only after this.
    EXPECT_EQ(r->pivot(), Vector2(0, 0.5f));
    const float left = r->position().x;
    // The minimum of 8 units affects the width and not the stored progress. 0.03 * 256 is 7.68 and
    // is raised to 8, while 0.04 * 256 = 10.24 is kept. Exactly 0 is exempt and gives no width at
    // all. Values outside 0 to 1 are clamped before they are stored.
    const struct {
        float set, stored, width;
    } cases[] = {{0.01f, 0.01f, 8}, {0, 0, 0}, {0.5f, 0.5f, 128}, {1.5f, 1, 256}, {-2, 0, 0}, {0.03f, 0.03f, 8},
                 {0.04f, 0.04f, 10.24f}};
    for (const auto& c : cases) {
        bar->SetProgress(c.set);
        EXPECT_FLOAT_EQ(bar->progress(), c.stored) << c.set;
        EXPECT_NEAR(r->size().x, c.width, 1e-4) << c.set;
        EXPECT_FLOAT_EQ(r->size().y, 30);
        EXPECT_FLOAT_EQ(r->position().x, left) << "the left edge stays put";
    }
}

// ---- health-style bar ----

class ProgressAmountTest : public ProgressBarTest {
protected:
    // The starting progress is set before the first frame, so the bar begins level with it and
    // does not animate up to it.
    UIProgressAmount* Make(float progress) {
        RectTransform* host = Rect("Health");
        bg = UIFactory::CreateImage("Bg", host, {0, 0}, {400, 40});
        bottom = Filled("Bottom", host);
        top = Filled("Top", host);
        auto* p = host->gameObject()->AddComponent<UIProgressAmount>();
        p->imageBg = bg;
        p->imageBottom = bottom;
        p->imageTop = top;
        // Black and pure red are chosen so that the red channel of the background equals the share
        // of the way to the danger colour.
        p->colorBg = Color::Black();
        p->colorDanger = Color::Red();
        p->colorHeal = Color::Green();
        p->colorReduce = Color::Yellow();
        p->colorIncrease = Color::Blue();
        p->progress = progress;
        return p;
    }
    Image *bg = nullptr, *bottom = nullptr, *top = nullptr;
};

TEST_F(ProgressAmountTest, LayersShowTheLowerAndHigherValueWhileTheShownValueFollows) {
    UIProgressAmount* p = Make(0.8f);
    Frames(1, kDt);  // Start, then the first frame
    EXPECT_EQ(top->color(), Color::Green());
    EXPECT_FLOAT_EQ(top->fillAmount(), 0.8f);
    EXPECT_FLOAT_EQ(bottom->fillAmount(), 0.8f);
    EXPECT_EQ(bottom->color(), Color::Blue());

    p->progress = 0.5f;
    Frames(1, kDt);
    // On a drop the shown value covers 2/60 of the 0.3 gap and reaches 0.79. The top layer takes
    // the lower value, here the target, and the bottom layer the higher one in the reduce colour.
    EXPECT_NEAR(p->shownProgress(), 0.8f - 0.3f / 30.f, 1e-5);
    EXPECT_FLOAT_EQ(top->fillAmount(), 0.5f);
    EXPECT_NEAR(bottom->fillAmount(), p->shownProgress(), 1e-6);
    EXPECT_EQ(bottom->color(), Color::Yellow());

    p->progress = 0.9f;
    Frames(1, kDt);
    // On a rise the roles swap: the bottom jumps to the target in the increase colour and the top
    // follows with the shown value.
    EXPECT_FLOAT_EQ(bottom->fillAmount(), 0.9f);
    EXPECT_EQ(bottom->color(), Color::Blue());
    EXPECT_NEAR(top->fillAmount(), p->shownProgress(), 1e-6);
    // Within 0.01 the shown value snaps to the target instead of creeping forever.
    Frames(240, kDt);
    // The gap falls below 0.01 after about 70 frames. Without the snap it would still be about
    // 0.00003 after 240, which this near-exact comparison would reject.
    EXPECT_FLOAT_EQ(p->shownProgress(), 0.9f);
}

TEST_F(ProgressAmountTest, AtTheDangerRangeTheBackgroundPulsesEveryHalfSecond) {
    UIProgressAmount* p = Make(0.2f);
    // Frames of 1/16 s move the phase by 1/8: a triangle from the background colour to the danger
    // colour at 0.25 s and back at 0.5 s.
    const float towardsDanger[] = {0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.25f};
    for (float share : towardsDanger) {
        // A step of 1/16 s is exact in binary, so the phase gathers no rounding error over the
        // nine frames.
        Frames(1, 0.0625);
        EXPECT_NEAR(bg->color().r, share, 1e-4) << "phase " << p->dangerPhase();
    }

    // Leaving the range fades back to the background colour by 10 * dt a frame.
    ASSERT_GT(bg->color().r, 0.2f);
    // 0.2 still counts as danger and 0.21 does not, so the limit lies between the two.
    p->progress = 0.21f;
    const float before = bg->color().r;
    Frames(1, 0.05);
    // 10 * 0.05 is 0.5, so one frame halves the remaining red, from 0.25 to 0.125.
    EXPECT_NEAR(bg->color().r, before * 0.5f, 1e-4);
    Frames(30, kDt);
    EXPECT_LT(bg->color().r, 0.01f);
    const float phase = p->dangerPhase();
    Frames(5, kDt);
    // Outside the danger range the phase stands still, so five more frames leave it unchanged.
    EXPECT_FLOAT_EQ(p->dangerPhase(), phase);
}

// ---- scrolling bar ----

TEST_F(ProgressBarTest, AnimateBarScalesItsWidthCutsItsTextureAndScrollsPerFrame) {
    RectTransform* r = Rect("Scroll", nullptr, {0, 0}, {400, 40});
    auto* raw = r->gameObject()->AddComponent<RawImage>();
    raw->SetUVRect({0, 0, 4, 1});
    auto* bar = r->gameObject()->AddComponent<UIAnimateBar>();
    bar->m_barUI = raw;
    bar->m_speed = 0.05f;

    bar->SetFillAmount(0.5f);
    // The scale and the texture width shrink by the same share, 4 to 2 here, so the pattern is cut
    // off and not squeezed.
    EXPECT_FLOAT_EQ(r->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(raw->uvRect().width, 2.f);
    bar->SetFillAmount(1.5f);  // cut from the first width, not the last one
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.f);
    EXPECT_FLOAT_EQ(raw->uvRect().width, 4.f);
    bar->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(r->localScale().x, 0.f);
    EXPECT_FLOAT_EQ(r->localScale().y, 1.f);

    // Per frame, whatever the frame's length.
    Frames(1, 0.01);
    Frames(1, 0.1);
    // Two frames of very different length each move the texture by m_speed: 2 * 0.05 = 0.1 to the
    // left.
    EXPECT_NEAR(raw->uvRect().x, -0.1f, 1e-6);

    // No image: a warning, nothing else.
    bar->m_barUI = nullptr;
    LogCapture log;
    bar->SetFillAmount(0.3f);
    EXPECT_TRUE(log.Contains("UIAnimateBar on Scroll has no bar image"));
    // The per-frame scrolling also has to cope with the missing image.
    Frames(1);
}

// ---- slider pin ----

TEST_F(ProgressBarTest, SliderPinRidesTheFillEdgeInEachDirectionOnAScaledCanvas) {
    using D = Slider::Direction;
    // A scaled parent stands for a canvas drawn at another screen size.
    RectTransform* scaled = Rect("Scaled", nullptr, {0, 0}, {1080, 1920});
    scaled->SetLocalScale({0.5f, 0.5f, 1});
    for (D dir : {D::LeftToRight, D::RightToLeft, D::BottomToTop, D::TopToBottom}) {
        Slider* slider = UIFactory::CreateSlider("Slider", scaled, {100, 200}, {400, 400});
        slider->direction = dir;
        slider->SetValue(0.25f);
        RectTransform* pin = Rect("Pin", scaled, {0, 0}, {10, 10});
        // Far from the slider and with its own depth, so a coordinate that moves when it should
        // not shows up in the checks below.
        pin->SetLocalPosition({-300, -500, 7});
        const Vector3 start = pin->position();
        pin->gameObject()->AddComponent<UISliderPin>()->slider = slider;
        Frames(1);

        Vector3 c[4];
        // Corner 0 gives the left and bottom edges of the fill, corner 2 the right and top ones.
        // The edge that moves with the value is the one opposite the side where the fill starts.
        slider->fillRect.Get(slider->gameObject())->GetWorldCorners(c);
        const Vector3 p = pin->position();
        switch (dir) {
            case D::LeftToRight: EXPECT_NEAR(p.x, c[2].x, 1e-3); break;
            case D::RightToLeft: EXPECT_NEAR(p.x, c[0].x, 1e-3); break;
            case D::BottomToTop: EXPECT_NEAR(p.y, c[2].y, 1e-3); break;
            case D::TopToBottom: EXPECT_NEAR(p.y, c[0].y, 1e-3); break;
        }
        const bool horizontal = dir == D::LeftToRight || dir == D::RightToLeft;
        // The pin follows the slider along its own axis alone; the other axis and the depth keep
        // their starting values.
        EXPECT_FLOAT_EQ(horizontal ? p.y : p.x, horizontal ? start.y : start.x);
        EXPECT_FLOAT_EQ(p.z, start.z);
        DestroyImmediate(slider->gameObject());
        Frames(1);  // a pin whose slider is gone stays where it is
        EXPECT_EQ(pin->position(), p);
        DestroyImmediate(pin->gameObject());
    }
}

// ---- a picture ----

TEST_F(ProgressBarTest, BarsAtAFewValuesDrawnOffscreen) {
    // Half of the 1080 x 1920 canvas in each direction, so one canvas unit is half a pixel in the
    // picture.
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(540, 960));
    Camera* cam = MakeCamera();
    cam->backgroundColor = Color::FromBytes(40, 60, 90);
    Canvas* canvas = UIFactory::CreateCanvas("Canvas", cam);
    Transform* c = canvas->rectTransform();
    const float values[] = {0.f, 0.01f, 0.4f, 1.f};
    const Color green = Color::FromBytes(60, 190, 90);

    // Width bars at four values, left edges lined up.
    std::vector<RectTransform*> sliced;
    for (int i = 0; i < 4; ++i) {
        const float y = 700.f - 110.f * static_cast<float>(i);
        UIFactory::CreateImage("Back" + std::to_string(i), c, {0, y}, {800, 60}, Color::FromBytes(200, 200, 200));
        Image* img = UIFactory::CreateImage("Sliced" + std::to_string(i), c, {-400, y}, {800, 60}, green);
        auto* bar = img->gameObject()->AddComponent<UISlicedProgressBar>();
        // Must be set before SetProgress, which computes the width from it: 0.4 gives 320 units
        // and 0.01 gives 8.
        bar->maxWidth = 800;
        bar->SetProgress(values[i]);
        sliced.push_back(img->rectTransform());
    }

    // A trailing bar half-way through a drop from 1 to 0.4.
    RectTransform* host = UIFactory::CreateRect("Trailing", c, {0, 150}, {800, 60});
    UIFactory::CreateImage("Bg", host, {0, 0}, {800, 60}, Color::FromBytes(60, 60, 60));
    auto filled = [&](const std::string& n) {
        Image* img = UIFactory::CreateImage(n, host, {0, 0}, {800, 60});
        img->type = Image::Type::Filled;
        img->fillMethod = Image::FillMethod::Horizontal;
        img->fillOrigin = Image::Left;
        return img;
    };
    // The trail is created before the front because later siblings are drawn on top; the other way
    // round it would cover the green part.
    Image* trail = filled("Trail");
    Image* front = filled("Front");
    auto* lerp = host->gameObject()->AddComponent<UIAmountLerpBar>();
    lerp->mColorBar1 = trail;
    lerp->mColorBar2 = front;
    lerp->damageColor = Color::Red();
    lerp->baseColor = green;
    lerp->progress = 0.4f;
    // Each frame of 0.1 s covers 0.2 of the gap and keeps 0.8 of it, so six frames bring the shown
    // value from 1 to about 0.56.
    Frames(6, 0.1);

    // A health bar in danger.
    RectTransform* hp = UIFactory::CreateRect("Health", c, {0, -50}, {800, 60});
    Image* hpBg = UIFactory::CreateImage("Bg", hp, {0, 0}, {800, 60}, Color::Black());
    Image* hpBottom = UIFactory::CreateImage("Bottom", hp, {0, 0}, {800, 60});
    Image* hpTop = UIFactory::CreateImage("Top", hp, {0, 0}, {800, 60});
    for (Image* i : {hpBottom, hpTop}) {
        i->type = Image::Type::Filled;
        i->fillMethod = Image::FillMethod::Horizontal;
    }
    auto* amount = hp->gameObject()->AddComponent<UIProgressAmount>();
    amount->imageBg = hpBg;
    amount->imageBottom = hpBottom;
    amount->imageTop = hpTop;
    amount->colorBg = Color::FromBytes(30, 30, 30);
    amount->colorDanger = Color::FromBytes(200, 0, 0);
    amount->colorHeal = green;
    amount->progress = 0.15f;
    Frames(2, 0.0625);  // phase 0.25: half-way to the danger colour; the trailing bar's shown
                        // value is now 0.4 + 0.6 * 0.8^6 * 0.875^2 = 0.52

    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "progress_bars.png").string();
    RenderSystem::Get().RequestScreenshot(file);
    // The screenshot is taken while a frame is drawn, so one has to run after the request. It is a
    // very short one, to leave the animated bars almost where they were.
    Frames(1, 0.001);
    ASSERT_EQ(RenderSystem::Get().lastScreenshot(), file);
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_NE(raw, nullptr);
    // Converting to one fixed pixel layout lets PixelAt read the channels the same way whatever
    // format the PNG was loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    const float k = static_cast<float>(s->w) / 1080.f;
    // Takes canvas units from the centre with y upwards and turns them into pixels from the top
    // left. For example (-396, 700) becomes pixel (72, 130) at half scale.
    auto at = [&](float cx, float cy) {
        return jjtest::PixelAt(s, static_cast<int>(s->w / 2 + cx * k), static_cast<int>(s->h / 2 - cy * k));
    };
    // The bar colour is (60, 190, 90). The grey backing has enough green but too much red, and the
    // red and dark layers have too little green.
    auto isGreen = [](SDL_Color p) { return p.g > 150 && p.r < 120; };
    // Width bars: empty, an 8-unit sliver, 40 %, full.
    EXPECT_FALSE(isGreen(at(-396, 700)));
    // The sliver reaches from -400 to -392, so -398 is inside it and -380 beyond it. The 40 % bar
    // ends at -80 and is probed on both sides, at -120 and -40.
    EXPECT_TRUE(isGreen(at(-398, 590)));
    EXPECT_FALSE(isGreen(at(-380, 590)));
    EXPECT_TRUE(isGreen(at(-400 + 800 * 0.35f, 480)));
    EXPECT_FALSE(isGreen(at(-400 + 800 * 0.45f, 480)));
    EXPECT_TRUE(isGreen(at(390, 370)));
    // Trailing bar: green to 0.4, red from there to the shown value, dark beyond.
    EXPECT_TRUE(isGreen(at(-400 + 800 * 0.3f, 150)));
    // 0.46 lies between the front's 0.4 and the shown 0.52, where the trail is uncovered. 0.85 is
    // well past both and shows the background.
    const SDL_Color red = at(-400 + 800 * 0.46f, 150);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    const SDL_Color dark = at(-400 + 800 * 0.85f, 150);
    EXPECT_LT(dark.r, 90);
    // Health bar: green to 0.15, its background half-way to the danger red.
    EXPECT_TRUE(isGreen(at(-400 + 800 * 0.1f, -50)));
    // Measured at 0.6 of the width, clear of both fills. The tolerance of 12 covers rounding and
    // the little the pulse moves on during the screenshot frame.
    EXPECT_NEAR(at(-400 + 800 * 0.6f, -50).r, (30 + 200) / 2, 12);
    SDL_FreeSurface(s);
}

}  // namespace
