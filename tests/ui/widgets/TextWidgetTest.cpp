// Text widgets: the typewriter with speed markers and tags, the countdown text, letter spacing,
// the vertical marquee, the number input and the value roller driving a slider.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/RenderTestSupport.h"
#include "engine/UITestSupport.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UIHorseRaceLamp.h"
#include "ui/widgets/UIInputCounter.h"
#include "ui/widgets/UIRollCustom.h"
#include "ui/widgets/UITextSpacing.h"
#include "ui/widgets/UITextTimer.h"
#include "ui/widgets/UITextType.h"

using namespace engine;

namespace {

// Checks six text-related widgets by building small UI trees on a canvas, stepping simulated time
// and comparing the text, positions or values that result. A shared base fixture supplies the
// canvas, and the widget fixtures derived from it add factory helpers plus event listeners that
// write into fixture members, which the tests then compare. Widgets whose settings matter at start
// are added while their object is inactive, configured, and then activated, and that order must be
// kept. Time advances only through the frame-stepping helpers, so expected times are worked out in
// frames of 1/60 s. One test draws to an offscreen target and measures the saved picture instead.
class TextWidgetTest : public jjtest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = UIFactory::CreateCanvas("Canvas");
    }
    Text* MakeText(const std::string& s, Vector2 size = {800, 200}) {
        return UIFactory::CreateText("Text", canvas->transform(), s, {0, 0}, size, 40);
    }
    Canvas* canvas = nullptr;
};

// ---------------------------------------------------------------- UITextType

class TextTypeTest : public TextWidgetTest {
protected:
    // A typewriter that waits to be told, recording every text shown and when.
    UITextType* MakeTyper() {
        label = MakeText("");
        // The object sleeps while the component is added, because a typewriter added to an active
        // object blanks the label and starts typing its old text. With activeAtStart cleared
        // before waking, nothing is typed until SetText is called.
        label->gameObject()->SetActive(false);
        UITextType* t = label->gameObject()->AddComponent<UITextType>();
        t->activeAtStart = false;
        label->gameObject()->SetActive(true);
        // Each typing step stores the current time with the whole label text, so a test can check
        // both the sequence and its pacing. The event and the callback below have separate
        // counters because skipping fires only one of them.
        t->OnTyping.AddListener([this] { shown.emplace_back(Time::time(), label->text()); });
        t->OnTypeComplete.AddListener([this] { ++completes; });
        t->SetOnComplete([this] { ++callbacks; });
        return t;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.second);
        return out;
    }
    Text* label = nullptr;
    std::vector<std::pair<double, std::string>> shown;
    int completes = 0;
    int callbacks = 0;
};

// The marker stands before c, so the wait after b is still 0.05 s and the first 0.2 s wait follows
// c: a at 0, b at 0.05, c at 0.10, d at 0.30. With the wait after d the typing ends near 0.50 s,
// inside the 0.55 s run.
TEST_F(TextTypeTest, SpeedMarkersChangeTheWaitAfterTheNextCharacter) {
    UITextType* t = MakeTyper();
    const double t0 = Time::time();
    t->SetText("ab[speed=0.2]cd", -1);
    EXPECT_EQ(t->finalText, "abcd");
    EXPECT_TRUE(t->IsSkipable());
    RunFor(0.55);
    ASSERT_EQ(Texts(), (std::vector<std::string>{"a", "ab", "abc", "abcd"}));
    const double expected[] = {0, 0.05, 0.10, 0.30};
    // Characters can only appear on frame boundaries, so a time may be off by up to one frame; the
    // tiny extra absorbs floating-point error.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(shown[i].first - t0, expected[i], 1.0 / 60 + 1e-6) << i;
    // d is followed by its own 0.2 s wait before the end.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(t->IsSkipable());
    EXPECT_EQ(label->text(), "abcd");
}

TEST_F(TextTypeTest, AMarkerThatDoesNotParseFallsBackToTheBaseSpeed) {
    UITextType* t = MakeTyper();
    t->SetText("x[speed=fast]yz", 0.5f);
    // The speed passed in is stored as defaultSpeed, yet it is not what a bad marker falls back
    // to: the gap after y is 0.05 s, not 0.5 s. With a 0.5 s gap, z would come at 1.0 s and be
    // missing from the list below.
    EXPECT_FLOAT_EQ(t->defaultSpeed, 0.5f);
    RunFor(0.65);  // 0.5 after x, then 0.05 after y
    EXPECT_EQ(Texts(), (std::vector<std::string>{"x", "xy", "xyz"}));
}

// A tag costs no typing step, and a tag that is open at the current character is closed in the
// shown text. For <b>xy</b>z the steps are x, y and z, and the first already reads <b>x</b>, so a
// half-typed label never shows raw markup.
TEST_F(TextTypeTest, TagsAreWrittenWholeAndTheShownTextIsAlwaysClosed) {
    struct Case {
        const char* text;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"<b>xy</b>z", {"<b>x</b>", "<b>xy</b>", "<b>xy</b>z"}},
        {"<i>k</i>", {"<i>k</i>"}},
        {"<size=50>s</size>!", {"<size=50>s</size>", "<size=50>s</size>!"}},
        // The colour tag's ">" is typed as a character of its own.
        {"<color=#FF0000FF>r</color>", {"<color=#FF0000FF></color>", "<color=#FF0000FF>r</color>"}},
        // Eight characters in brackets are one unit.
        {"[abcdef]q", {"[abcdef]q"}},
    };
    UITextType* t = MakeTyper();
    for (const Case& c : cases) {
        // One typewriter serves all the cases, so the record is emptied before each text;
        // otherwise the steps of the previous case would lead the list.
        shown.clear();
        t->SetText(c.text, 0.01f);
        RunFor(0.5);
        EXPECT_EQ(Texts(), c.shown) << c.text;
    }
}

// A marker is recognised by its full opening, so [spe] stays as ordinary text while [speed=] goes
// even with no value. Without a closing bracket everything from the marker onwards is dropped,
// which turns a[speed=1 into a.
TEST_F(TextTypeTest, ReplaceSpeedRemovesMarkersAndAnUnclosedOneTakesTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"a[speed=1]b[speed=0.3]c", "abc"},
        {"a[speed=1", "a"},
        {"[speed=]x", "x"},
        {"[spe]x", "[spe]x"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UITextType::ReplaceSpeed(in), out) << in;
}

TEST_F(TextTypeTest, SkipShowsTheWholeTextAndCallsOnlyTheCallback) {
    UITextType* t = MakeTyper();
    t->SetText("<b>long</b>[speed=0.5] text", 0.1f);
    // Two frames are far less than the 0.1 s wait between characters, so the skip comes while the
    // typing is still near its beginning.
    Frames(2);
    t->SkipTypeText();
    EXPECT_EQ(label->text(), "<b>long</b> text");
    EXPECT_FALSE(t->IsSkipable());
    EXPECT_EQ(callbacks, 1);
    // At 0.1 s a character the rest of the first word alone needs under half a second, so typing
    // that was still alive would have overwritten the full text by now.
    RunFor(2);
    EXPECT_EQ(label->text(), "<b>long</b> text") << "the stopped typing does not come back";
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(callbacks, 1);
}

// The component is added to an active object here, so it starts by itself: it takes the label's
// text, blanks the label at once and types after a delay. The checks at 0.08 s and 0.11 s bracket
// that delay, with h appearing between them.
TEST_F(TextTypeTest, OnCreationItTypesItsOwnTextAfterTheDelay) {
    Text* own = MakeText("hi");
    UITextType* t = own->gameObject()->AddComponent<UITextType>();
    EXPECT_EQ(own->text(), "");
    RunFor(0.08);
    EXPECT_EQ(own->text(), "");
    RunFor(0.03);
    EXPECT_EQ(own->text(), "h");
    RunFor(0.1);
    EXPECT_EQ(own->text(), "hi");
    EXPECT_EQ(t->finalText, "hi");
}

TEST_F(TextTypeTest, TheUtilityAddsATypewriterWhoseOwnStartDoesNotOverrideTheCall) {
    Text* plain = MakeText("old");
    int done = 0;
    // The label is active, so the typewriter added by this call would normally type "old" by
    // itself. The text and the single callback checked below show that the requested text wins.
    UITextTypeUtility::TypeText(plain, "new", 0.02f, [&done] { ++done; });
    ASSERT_NE(plain->gameObject()->GetComponent<UITextType>(), nullptr);
    EXPECT_TRUE(UITextTypeUtility::IsSkipable(plain));
    RunFor(0.5);
    EXPECT_EQ(plain->text(), "new");
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(UITextTypeUtility::IsSkipable(plain));

    // Each call adds a different amount to done, so the total tells which callbacks ran: 1, then 1
    // + 10 = 11, then 11 + 100 = 111. A stale callback fired again would give another sum.
    UITextTypeUtility::TypeText(plain, "again", 0.1f, [&done] { done += 10; });
    UITextTypeUtility::SkipTypeText(plain);
    EXPECT_EQ(plain->text(), "again");
    EXPECT_EQ(done, 11);
    // An empty text completes at once, with the new callback.
    UITextTypeUtility::TypeText(plain, "", 0.1f, [&done] { done += 100; });
    EXPECT_EQ(done, 111);
    // Three calls on the same label must share one typewriter; a second one would write to the
    // same text in competition.
    EXPECT_EQ(plain->gameObject()->GetComponents<UITextType>().size(), 1u);
}

// ---------------------------------------------------------------- UITextTimer

using TT = UITextTimer::TIMER_TYPE;

TEST(UITextTimerFormat, ClockFormats) {
    struct Case {
        float t;
        TT type;
        const char* text;
    };
    // 3725 s is 1 h 2 min 5 s, so the minute and second form counts 62 whole minutes and leaves
    // them unpadded. Milliseconds are cut, not rounded, and padded to two digits only: 7.8 ms
    // gives 07. The fractional inputs there are exact in binary, so float error cannot shift the
    // cut. INTER goes to the nearest whole number, with 2.5 giving 2, and negative time reads as
    // zero.
    const Case cases[] = {
        {3725, TT::TIMER_SECOND, "01:02:05"},
        {3725, TT::TIMER_MINUTE_SECOND, "62:05"},
        {3725, TT::TIMER_MINUTE, "01:02"},
        {59, TT::TIMER_MINUTE_SECOND, "0:59"},
        {90000 + 61, TT::TIMER_SECOND, "01:01:01"},  // hours wrap at a day
        {3725.5f, TT::TIMER_MS, "01:02:05:500"},
        {0.0625f, TT::TIMER_MS, "00:00:00:062"},
        {0.0078125f, TT::TIMER_MS, "00:00:00:07"},
        {2.5f, TT::INTER, "2"},
        {3.6f, TT::INTER, "4"},
        {-4, TT::TIMER_SECOND, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(UITextTimer::FormatClock(c.t, c.type), c.text) << c.t;
}

class TextTimerTest : public TextWidgetTest {
protected:
    // Every timer made here adds to the same finished counter, so a test with several timers
    // cannot tell from it which one ended.
    UITextTimer* MakeTimer(const std::string& name = "Timer", Transform* parent = nullptr) {
        Text* t = UIFactory::CreateText(name, parent ? parent : canvas->transform(), "", {0, 0}, {400, 100});
        UITextTimer* timer = t->gameObject()->AddComponent<UITextTimer>();
        timer->finishEvents.AddListener([this] { ++finished; });
        return timer;
    }
    int finished = 0;
};

TEST_F(TextTimerTest, CountsDownWritingEachFrameAndFinishesOnce) {
    UITextTimer* timer = MakeTimer();
    // Frames pass before the start to show that a new timer stays paused by itself.
    Frames(3);
    EXPECT_TRUE(timer->isPause) << "paused until started";
    timer->timeType = TT::INTER;
    timer->StartTimer(1.f, "done", "t1");
    EXPECT_EQ(timer->timerTag, "t1");
    EXPECT_EQ(timer->finishLabelString, "done");
    RunFor(0.25);
    EXPECT_EQ(timer->textLabel->text(), "1");
    // The format can change while the timer runs and applies from the next written frame. After 16
    // frames 16/60 = 26.67 % has gone, and the expected 26% shows that the share is cut, not
    // rounded.
    timer->timeType = TT::PERCENTAGE;
    Frames(1);
    EXPECT_EQ(timer->textLabel->text(), "26%");  // 16 frames gone
    // This brings the total to about 1.07 s, just past the 1 s length, so the finish falls inside
    // this run.
    RunFor(0.8);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(timer->isPause);
    EXPECT_NE(timer->textLabel->text(), "100%") << "the finishing frame writes no text";
    RunFor(0.5);
    EXPECT_EQ(finished, 1);

    // Empty texts keep what was stored.
    timer->StartTimer(5.f);
    EXPECT_EQ(timer->timerTag, "t1");
    EXPECT_EQ(timer->finishLabelString, "done");
    // No frame has passed since the restart, so the timer still holds exactly 5 s. Stopping with
    // false freezes it without the finish event, while the later stop with true raises that event
    // even though time is left.
    timer->StopTimer(false);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(timer->timer, 5.f);
    EXPECT_EQ(finished, 1);
    timer->StopTimer(true);
    EXPECT_EQ(finished, 2);
}

TEST_F(TextTimerTest, PercentageIsClampedAndAZeroLengthCountsAsDone) {
    UITextTimer* timer = MakeTimer();
    timer->targetTimer = 10;
    // The share is the elapsed part, 1 - left / target: 2.5 of 10 left gives 0.75. Overrun (-1
    // left would give 1.1) and excess time (20 left would give -1) are held to 1 and 0.
    const std::pair<float, float> cases[] = {{10, 0}, {2.5f, 0.75f}, {-1, 1}, {20, 0}};
    for (const auto& [left, share] : cases) {
        timer->timer = left;
        EXPECT_FLOAT_EQ(timer->getPercentage(), share) << left;
    }
    // With both values zero the division would be 0 / 0, which is not a number, so a zero length
    // has to be handled apart and reads as finished.
    timer->targetTimer = 0;
    timer->timer = 0;
    EXPECT_FLOAT_EQ(timer->getPercentage(), 1.f);
}

TEST_F(TextTimerTest, StartsByItselfWhenAskedAndFindSkipsInactiveTimers) {
    Text* t = MakeText("");
    t->gameObject()->SetActive(false);
    auto* own = t->gameObject()->AddComponent<UITextTimer>();
    own->activeAtStart = true;
    // The half second keeps the reading clear of a whole-second edge: one frame later about
    // 3725.48 s are left, which still shows 05 seconds.
    own->targetTimer = 3725.5f;
    t->gameObject()->SetActive(true);
    EXPECT_FALSE(own->isPause);
    Frames(1);
    EXPECT_EQ(t->text(), "01:02:05");

    RectTransform* group = UIFactory::CreateRect("Group", canvas->transform());
    // The inactive timer carries the same tag and is created before the active one, so a search
    // that ignored activity could return it instead.
    UITextTimer* hidden = MakeTimer("Hidden", group);
    hidden->timerTag = "a";
    hidden->gameObject()->SetActive(false);
    UITextTimer* shownA = MakeTimer("A", group);
    shownA->timerTag = "a";
    MakeTimer("B", group)->timerTag = "b";
    EXPECT_EQ(UITextTimer::Find(group->gameObject(), "a"), shownA);
    EXPECT_EQ(UITextTimer::Find(group->gameObject(), "c"), nullptr);
    EXPECT_EQ(UITextTimer::Find(nullptr, "a"), nullptr);
}

// ---------------------------------------------------------------- UITextSpacing

TEST_F(TextWidgetTest, SpacingMovesCharactersFromTheAlignmentPoint) {
    struct Case {
        TextAnchor alignment;
        const char* text;
        std::vector<float> shifts;
    };
    // The shift of character i in a line of n is spacing times i from the left, i - (n - 1) from
    // the right, and i - (n - 1) / 2 from the centre. With spacing 2, the centred abc moves by -2,
    // 0, 2 and de by -1, 1. Each line is counted on its own, and the line break yields no quad and
    // so no entry.
    const Case cases[] = {
        {TextAnchor::MiddleCenter, "abcd", {-3, -1, 1, 3}},
        {TextAnchor::UpperCenter, "abc\nde", {-2, 0, 2, -1, 1}},
        {TextAnchor::LowerLeft, "abcd", {0, 2, 4, 6}},
        {TextAnchor::UpperRight, "ab\ncde", {-2, 0, -4, -2, 0}},
    };
    for (const Case& c : cases) {
        Text* t = MakeText(c.text);
        t->alignment = c.alignment;
        UIMesh plain;
        // The reference mesh must be built before the spacing component is added, since from then
        // on building the same text gives shifted vertices.
        t->BuildMesh(plain);
        auto* spacing = t->gameObject()->AddComponent<UITextSpacing>();
        spacing->Spacing = 2;
        UIMesh spaced;
        t->BuildMesh(spaced);
        ASSERT_EQ(spaced.quads.size(), c.shifts.size()) << c.text;
        for (std::size_t q = 0; q < c.shifts.size(); ++q) {
            // All four corners must move by the same amount and only sideways; unequal shifts
            // would stretch the glyph.
            for (int k = 0; k < 4; ++k) {
                const auto v = static_cast<std::size_t>(spaced.quads[q].firstVertex + k);
                EXPECT_NEAR(spaced.vertices[v].position.x - plain.vertices[v].position.x, c.shifts[q], 1e-3f)
                    << c.text << " char " << q;
                EXPECT_FLOAT_EQ(spaced.vertices[v].position.y, plain.vertices[v].position.y);
            }
        }
    }
}

TEST_F(TextWidgetTest, SpacingWithoutATextLogsOnce) {
    LogCapture log;
    Image* image = UIFactory::CreateImage("Image", canvas->transform(), {0, 0}, {100, 100});
    image->gameObject()->AddComponent<UITextSpacing>();
    UIMesh m;
    image->BuildMesh(m);
    // The second build meets the same missing text, and the count below shows that the error is
    // not logged again on each rebuild.
    image->BuildMesh(m);
    EXPECT_EQ(log.Count("Missing Text component", LogLevel::Error), 1);
    EXPECT_FALSE(m.empty()) << "the image's mesh is left as it is";
}

// Drawn, a spaced line is wider than the same line without spacing by the spacing between its
// first and last characters. The picture goes to $JJ_SCREENSHOT_DIR (else the temp folder) as
// text_spacing.png.
TEST_F(TextWidgetTest, SpacingWidensTheDrawnLine) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(1080, 1920));
    // A black background over the whole canvas lets the scan below treat any bright pixel as part
    // of a letter.
    Image* back = UIFactory::CreateImage("Back", canvas->transform(), {0, 0}, {0, 0}, Color::Black());
    back->rectTransform()->Stretch();
    auto line = [&](float y, float spacing) {
        Text* t = UIFactory::CreateText("Line", canvas->transform(), "<b>JUICE</b>", {0, y}, {1000, 160}, 96, Color::White());
        t->alignment = TextAnchor::MiddleCenter;
        if (spacing != 0) t->gameObject()->AddComponent<UITextSpacing>()->Spacing = spacing;
    };
    line(300, 0);
    line(-300, 40);
    const char* dir = std::getenv("JJ_SCREENSHOT_DIR");
    const std::string file =
        ((dir && *dir) ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / "text_spacing.png";
    RenderSystem::Get().RequestScreenshot(file);
    Frames(1);
    // The file name is the same on every run, so without this check a failed capture could go
    // unnoticed and a picture left by an earlier run be measured.
    ASSERT_EQ(RenderSystem::Get().lastScreenshot(), file);
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_TRUE(raw);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Lit columns of the band around a line's centre (screen y, from the bottom).
    auto extent = [&](int centreY) {
        // The limits start crossed, so a band with no lit pixel returns 1080 and -1 and trips the
        // order check after the scan rather than passing as a width.
        int lo = 1080, hi = -1;
        for (int y = centreY - 50; y <= centreY + 50; ++y) {
            for (int x = 0; x < 1080; ++x) {
                // Image rows count from the top while y counts from the bottom, so row 1919 - y is
                // read in the 1920-row picture.
                if (jjtest::PixelAt(shot, x, 1919 - y).r > 128) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        return std::pair{lo, hi};
    };
    // Line positions are relative to the canvas centre, which lies at 960 of 1920. The bands, 1210
    // to 1310 and 610 to 710, do not overlap, so each holds a single line.
    const auto [plainLo, plainHi] = extent(960 + 300);
    const auto [wideLo, wideHi] = extent(960 - 300);
    SDL_FreeSurface(shot);
    ASSERT_LT(plainLo, plainHi);
    // Five letters have four gaps of 40, so the spaced line must be 160 pixels wider; the
    // tolerance covers the soft edges of the glyphs.
    EXPECT_NEAR((wideHi - wideLo) - (plainHi - plainLo), 40 * 4, 4);
    EXPECT_NEAR((wideLo + wideHi) / 2.0, (plainLo + plainHi) / 2.0, 3) << "centred lines stay centred";
}

// ---------------------------------------------------------------- UIHorseRaceLamp

class HorseRaceLampTest : public TextWidgetTest {
protected:
    // The lamp is added to an active object, but its Start only runs with the next frame, so a
    // test can still set fields such as transitionTime after this returns.
    UIHorseRaceLamp* MakeLamp(int children) {
        RectTransform* root = UIFactory::CreateRect("Lamp", canvas->transform(), {0, 0}, {600, 60});
        for (int i = 0; i < children; ++i) UIFactory::CreateText("Line" + std::to_string(i), root, "news", {0, 0}, {600, 60});
        return root->gameObject()->AddComponent<UIHorseRaceLamp>();
    }
    static float Y(UIHorseRaceLamp* lamp, int k) { return lamp->transform()->GetChild(k)->localPosition().y; }
};

TEST_F(HorseRaceLampTest, ChildrenTakeTurnsSlidingUpIntoView) {
    UIHorseRaceLamp* lamp = MakeLamp(3);
    // A slide of 0.5 s ends well before the next turn, as turns are 1 s apart. That lets the test
    // look once in mid-slide, about 0.05 s in, and once at rest.
    lamp->transitionTime = 0.5f;
    Frames(1);  // Start: stacked, then the first turn
    EXPECT_FLOAT_EQ(Y(lamp, 0), 0);
    EXPECT_FLOAT_EQ(Y(lamp, 1), -60);
    EXPECT_FLOAT_EQ(Y(lamp, 2), -60);
    // Second turn at 1 s: child 1 rises from below, child 0 rises out.
    RunFor(1.05);
    EXPECT_EQ(lamp->index, 1);
    EXPECT_GT(Y(lamp, 1), -60.f);
    EXPECT_LT(Y(lamp, 1), 0.f);
    EXPECT_GT(Y(lamp, 0), 0.f);
    EXPECT_LT(Y(lamp, 0), 60.f);
    EXPECT_FLOAT_EQ(Y(lamp, 2), -60);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(Y(lamp, 1), 0);
    EXPECT_FLOAT_EQ(Y(lamp, 0), 60);
    // Third turn: child 0, two turns back, drops below at once; then it wraps round.
    RunFor(1.0);
    EXPECT_EQ(lamp->index, 2);
    EXPECT_FLOAT_EQ(Y(lamp, 0), -60);
    EXPECT_FLOAT_EQ(Y(lamp, 1), 60);
    EXPECT_FLOAT_EQ(Y(lamp, 2), 0);
    RunFor(1.0);
    // The index keeps counting instead of returning to 0; the child shown is the index modulo the
    // number of children, so 3 brings back child 0.
    EXPECT_EQ(lamp->index, 3);
    EXPECT_FLOAT_EQ(Y(lamp, 0), 0);
    EXPECT_FLOAT_EQ(Y(lamp, 1), -60);
    EXPECT_FLOAT_EQ(Y(lamp, 2), 60);

    lamp->SetEnabled(false);
    RunFor(3);
    EXPECT_EQ(lamp->index, 3) << "disabled: no more turns";
    lamp->SetEnabled(true);
    // Three seconds were spent disabled, yet no missed turn is made up on enabling; the next one
    // comes only within the following second.
    RunFor(0.05);
    EXPECT_EQ(lamp->index, 3);
    RunFor(1.0);
    EXPECT_EQ(lamp->index, 4);
}

TEST_F(HorseRaceLampTest, StartStacksTheChildrenAndAnEmptyLampJustCounts) {
    RectTransform* root = UIFactory::CreateRect("Lamp", canvas->transform(), {0, 0}, {600, 60});
    for (int i = 0; i < 3; ++i) UIFactory::CreateRect("L", root, {0, 0}, {600, 60});
    root->gameObject()->SetActive(false);
    auto* lamp = root->gameObject()->AddComponent<UIHorseRaceLamp>();
    lamp->height = 40;
    // The stacked place of child k is k times the height, so with height 40 child 1 starts at 40
    // and child 2 at 80. Starting at index 2 makes child 2 slide to 0 while child 0, neither
    // entering nor leaving, goes straight to -40.
    lamp->index = 2;  // child 2 shows first, child 1 leaves upwards
    root->gameObject()->SetActive(true);
    Frames(2);  // Start, then the first step of the moves
    EXPECT_FLOAT_EQ(Y(lamp, 0), -40);
    EXPECT_FLOAT_EQ(Y(lamp, 1), 40) << "from its stacked place (40) up to 40";
    EXPECT_LT(Y(lamp, 2), 80.f) << "from its stacked place (80) down";
    EXPECT_GT(Y(lamp, 2), 0.f);

    UIHorseRaceLamp* empty = MakeLamp(0);
    // With no children there is nothing to pick or move, but turns still pass at 1 s and 2 s,
    // giving index 2.
    RunFor(2.5);
    EXPECT_EQ(empty->index, 2);
}

// ---------------------------------------------------------------- UIInputCounter

class InputCounterTest : public TextWidgetTest {
protected:
    UIInputCounter* MakeCounter(int min, int max) {
        RectTransform* root = UIFactory::CreateRect("Counter", canvas->transform(), {0, 0}, {600, 100});
        // The counter gets its bounds, buttons and field while inactive, so they are all in place
        // when it wakes and first writes the field.
        root->gameObject()->SetActive(false);
        minus = UIFactory::CreateButton("btnMinus", root, "-", {-250, 0}, {100, 100});
        plus = UIFactory::CreateButton("btnPlus", root, "+", {250, 0}, {100, 100});
        field = UIFactory::CreateInputField("Number", root, {0, 0}, {300, 100});
        auto* c = root->gameObject()->AddComponent<UIInputCounter>();
        c->min = min;
        c->max = max;
        c->buttonLeft = minus;
        c->buttonRight = plus;
        c->numberField = field;
        root->gameObject()->SetActive(true);
        // The listener joins after activation, so the list holds only changes made from here on
        // and not anything raised while waking.
        c->onCounterChange.AddListener([this](int v) { changes.push_back(v); });
        return c;
    }
    Button* minus = nullptr;
    Button* plus = nullptr;
    InputField* field = nullptr;
    std::vector<int> changes;
};

TEST_F(InputCounterTest, ButtonsStepWithinTheBoundsAndTheFieldFollows) {
    UIInputCounter* c = MakeCounter(0, 2);
    EXPECT_EQ(field->text(), "0");
    plus->Press();
    plus->Press();
    plus->Press();  // at max: ignored
    EXPECT_EQ(c->counter(), 2);
    EXPECT_EQ(field->text(), "2");
    minus->Press();
    // Four presses give three events: the third plus at the upper bound changes nothing and so
    // reports nothing.
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));
    c->SetCounter(1);
    EXPECT_EQ(changes.size(), 3u) << "no change, no event";
}

TEST_F(InputCounterTest, EditedTextIsReadAsAWholeNumberAndClamped) {
    UIInputCounter* c = MakeCounter(5, 100);
    c->SetCounter(50);
    // Surrounding spaces and a plus sign are accepted, but text with trailing letters is refused
    // as a whole and does not read as 12. Unreadable input ends at the minimum, and so does a
    // number too large for an int: 99999999999 gives 5, while 99999 is readable and is held to
    // 100.
    const std::pair<const char*, int> cases[] = {
        {"abc", 5}, {" 42 ", 42}, {"+7", 7}, {"99999", 100}, {"-3", 5}, {"12x", 5}, {"", 5}, {"99999999999", 5},
    };
    for (const auto& [typed, value] : cases) {
        // Returning to 50, which no case expects, makes sure that each result comes from the text
        // just entered.
        c->SetCounter(50);
        field->SetText(typed);
        // Setting the text alone does not stand for finished editing, so the end-of-edit event is
        // raised by hand. The field is then rewritten in plain form, for instance 42 without its
        // spaces.
        field->onEndEdit.Invoke(field->text());
        EXPECT_EQ(c->counter(), value) << typed;
        EXPECT_EQ(field->text(), std::to_string(value)) << typed;
    }
}

// With bounds at the limits of int, adding one before comparing would be signed overflow, which is
// undefined in C++; the step must leave the value where it is.
TEST_F(InputCounterTest, StepsNearTheIntegerLimitsDoNotOverflow) {
    UIInputCounter* c = MakeCounter(INT32_MIN, INT32_MAX);
    c->SetCounter(INT32_MAX);
    c->AddCount();
    EXPECT_EQ(c->counter(), INT32_MAX);
    c->SetCounter(INT32_MIN);
    c->SubCount();
    EXPECT_EQ(c->counter(), INT32_MIN);
}

// ---------------------------------------------------------------- UIRollCustom

TEST_F(TextWidgetTest, RollCustomDrivesItsSliderAndEndsOnce) {
    Slider* slider = UIFactory::CreateSlider("Slider", canvas->transform(), {0, 0}, {600, 40});
    slider->maxValue = 100;
    // A value other than 0 is set first, so the 0 read after activation can only come from the
    // roller.
    slider->SetValue(30);
    slider->gameObject()->SetActive(false);
    auto* roll = slider->gameObject()->AddComponent<UIRollCustom>();
    roll->compType = UIRollCustom::ComponentType::Slider;
    roll->runWaitTimer = 0.5f;
    slider->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 0) << "written when created";
    int ends = 0;
    roll->scrollEndEvent.AddListener([&ends] { ++ends; });
    roll->ScrollTo(40);
    // The second call comes during the 0.5 s wait and replaces the first target: the slider stops
    // at 80 and the end event fires once, not once per call.
    roll->ScrollTo(80);
    // The two short runs sit on either side of the wait: at 0.45 s nothing has moved, and at 0.55
    // s the value is on its way between 0 and 80.
    RunFor(0.45);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    RunFor(0.1);
    EXPECT_GT(slider->value(), 0.f);
    EXPECT_LT(slider->value(), 80.f);
    RunFor(3);
    EXPECT_FLOAT_EQ(slider->value(), 80);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(roll->TypeName(), "UIRollCustom");
}

TEST_F(TextWidgetTest, RollCustomOnATextShowsTheValueAndLeavesSlidersAlone) {
    Text* t = MakeText("old");
    // This slider is a child of the text object, so it would change if the roller searched below
    // its own object or drove sliders in text mode.
    Slider* stranger = UIFactory::CreateSlider("Other", t->transform(), {0, 0}, {100, 20});
    stranger->maxValue = 100;
    auto* roll = t->gameObject()->AddComponent<UIRollCustom>();
    EXPECT_EQ(t->text(), "0");
    roll->ScrollTo(12);
    RunFor(2);
    EXPECT_EQ(t->text(), "12");
    EXPECT_FLOAT_EQ(stranger->value(), 0);
    roll->compType = UIRollCustom::ComponentType::Slider;
    roll->ScrollTo(20);
    RunFor(2);
    EXPECT_EQ(t->text(), "12") << "a slider target writes no text, and there is no slider here";
}

}  // namespace
