// Canned motions: first-record-wins records, the three phases of every timed motion (start
// state, hidden or not during the delay, tween, callback), missing records, the Bezier tag
// flights and the stamp-in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/framework/WindowTestSupport.h"
#include "services/MyRandom.h"
#include "services/pool/BhvEasyPool.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;
using VellUtils::MyRandom;

namespace {

// The routines run on this component's object and not on the object they animate, so a target that
// a motion deactivates or a test destroys is never the one carrying the routine.
class Host : public Component {};

// Counts deactivations. The tests read activeSelf only at chosen moments, so a hide that was
// undone in between would go unnoticed without this count.
class DisableCounter : public Component {
public:
    void OnDisable() override { ++disabled; }
    int disabled = 0;
};

// The members the motion table needs are public: its lambdas reach them through an AmnCommonTest
// reference, and C++ refuses protected access through a base reference from inside a derived test
// class.
class AmnCommonTest : public jjtest::WindowTest {
public:
    AmnCommon& Amn() { return AmnCommon::I(); }
    GameObject* Obj(const std::string& name) { return UIFactory::CreateRect(name, canvas->transform())->gameObject(); }
    Transform* Layer() const { return canvas->transform(); }

protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The base SetUp has to run first, and the host gets an object of its own outside the
        // canvas.
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// Every value is changed between the two recordings, so each check below tells the first record
// from the second.
TEST_F(AmnCommonTest, TheFirstRecordWinsAndOffsetsNeedBothRecords) {
    Transform* a = Obj("a")->transform();
    Transform* b = Obj("b")->transform();
    a->SetLocalPosition({10, 20, 0});
    a->SetLocalScale({2, 2, 2});
    a->SetLocalEulerAngles({0, 0, 30});
    Amn().RecordInitTransformInformation(a);
    a->SetLocalPosition({-5, -5, 0});
    a->SetLocalScale({3, 3, 3});
    a->SetLocalEulerAngles({0, 0, 60});
    Amn().RecordInitTransformInformation(a);
    // The recorder for the scale alone must respect the earlier record too, although that one was
    // made by the combined call.
    Amn().RecordInitLocalScale(a);
    // Records are keyed by instance id and not by pointer or name, so the id is the way to look
    // them up.
    const int id = a->gameObject()->GetInstanceID();
    EXPECT_EQ(Amn().mPos.at(id), Vector3(10, 20, 0));
    EXPECT_EQ(Amn().mScale.at(id), Vector3(2));
    EXPECT_NEAR(Amn().mRotation.at(id).z, 30, 1e-3);
    EXPECT_EQ(Amn().GetInitLocalPos(a), Vector3(10, 20, 0));

    // Not recorded: the current position; offsets are zero until both ends are recorded.
    b->SetLocalPosition({100, 50, 0});
    EXPECT_EQ(Amn().GetInitLocalPos(b), Vector3(100, 50, 0));
    // Only a has a record here, so the offset is zero, although GetInitLocalPos already answers
    // for both.
    EXPECT_EQ(Amn().GetPosOffset(a, b), Vector3(0));
    Amn().RecordInitLocalPos(b);
    // The offset is second minus first: (100 - 10, 50 - 20) gives (90, 30), and swapping the
    // arguments flips the sign.
    EXPECT_EQ(Amn().GetPosOffset(a, b), Vector3(90, 30, 0));
    EXPECT_EQ(Amn().GetPosOffset(b, a), Vector3(-90, -30, 0));

    // A destroyed object keeps its record.
    DestroyImmediate(b->gameObject());
    EXPECT_EQ(Amn().mPos.size(), 2u);
}

// The start scale is the recorded scale times the factor, 2 * 0.8 = 1.6, and the motion ends at
// the record. The two times add up to 0.7 s, so the samples at 0.25, 0.5 and 0.75 s fall in the
// delay, in the tween and after the end.
TEST_F(AmnCommonTest, ScaleByRecordShowsTheStartScaleHiddenThenGrowsBackAndCallsBack) {
    GameObject* go = Obj("Container");
    go->transform()->SetLocalScale({2, 2, 2});
    Amn().RecordInitLocalScale(go->transform());
    int called = 0;
    host->StartRoutine(
        Amn().ScaleLocalOffsetByRecord(go->transform(), 0.8f, 0.4f, Ease::Linear, 0.3f, [&] { ++called; }));
    // No frame has run yet: the start scale and the hiding are applied inside StartRoutine, so the
    // object is never drawn at its full size first.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.6f);
    EXPECT_FALSE(go->activeSelf());
    RunFor(0.25);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.6f);
    EXPECT_FALSE(go->activeSelf());
    RunFor(0.25);  // 0.5 s: growing
    EXPECT_TRUE(go->activeSelf());
    EXPECT_GT(go->transform()->localScale().x, 1.6f);
    EXPECT_LT(go->transform()->localScale().x, 2.f);
    // The callback belongs to the end of the tween, not to the moment the object is shown.
    EXPECT_EQ(called, 0);
    RunFor(0.25);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f);
    EXPECT_EQ(called, 1);
}

// In this motion isActive true means the object is hidden during the delay, and false leaves it
// visible at its start scale.
TEST_F(AmnCommonTest, ScaleLocalHidesOnlyWhenAsked) {
    for (const bool isActive : {false, true}) {
        SCOPED_TRACE(isActive);
        GameObject* go = Obj("Panel");
        auto* probe = go->AddComponent<DisableCounter>();
        host->StartRoutine(Amn().ScaleLocal(go->transform(), Vector3(0.5f), Vector3(1.5f), 0.2f, Ease::Linear, 0.2f,
                                            isActive));
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.5f);
        EXPECT_EQ(go->activeSelf(), !isActive);
        RunFor(0.5);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.5f);
        EXPECT_TRUE(go->activeSelf());
        // One deactivation when hiding was asked for, none otherwise. This also catches a motion
        // that switches the object off and on again between the samples above.
        EXPECT_EQ(probe->disabled, isActive ? 1 : 0);
    }
}

// One motion of the table. build makes the object, make creates the routine for it, and read gives
// the single number that is compared with start and end. hidden says whether the object is
// inactive until the delay is over.
struct MotionRow {
    const char* name;
    bool hidden;
    float start, end;
    std::function<GameObject*(AmnCommonTest&)> build;
    std::function<Routine(AmnCommon&, GameObject*)> make;
    std::function<float(GameObject*)> read;
};

TEST_F(AmnCommonTest, EveryMotionSetsItsStartAtOnceWaitsThenTweens) {
    const auto y = [](GameObject* g) { return g->transform()->localPosition().y; };
    const auto sx = [](GameObject* g) { return g->transform()->localScale().x; };
    const auto plain = [](AmnCommonTest& t) { return t.Obj("Obj"); };
    // The object is moved and scaled away after recording, so the expected numbers can only come
    // from the record. With an offset of -100 the move has to start at 20 - 100 = -80 and end at
    // 20; the live position would give -100 and 0.
    const auto recorded = [](AmnCommonTest& t) {
        GameObject* g = t.Obj("Obj");
        g->transform()->SetLocalPosition({10, 20, 0});
        g->transform()->SetLocalScale({2, 2, 2});
        t.Amn().RecordInitTransformInformation(g->transform());
        g->transform()->SetLocalPosition({0, 0, 0});
        g->transform()->SetLocalScale({1, 1, 1});
        return g;
    };
    const Color tint(0.2f, 0.4f, 0.6f, 1);
    // Alpha of a graphic, checking its colour is kept.
    const auto graphicAlpha = [tint](GameObject* g) {
        const Color c = g->GetComponent<Graphic>()->color();
        EXPECT_FLOAT_EQ(c.r, tint.r);
        EXPECT_FLOAT_EQ(c.b, tint.b);
        return c.a;
    };
    const MotionRow rows[] = {
        {"MoveLocal", true, -100, 300, plain,
         [](AmnCommon& a, GameObject* g) {
             return a.MoveLocal(g->transform(), {0, -100, 0}, {0, 300, 0}, 0.3f, Ease::Linear, 0.2f);
         },
         y},
        {"MoveLocalOffsetByRecord", true, -80, 20, recorded,
         [](AmnCommon& a, GameObject* g) {
             return a.MoveLocalOffsetByRecord(g->transform(), {0, -100, 0}, 0.3f, Ease::Linear, 0.2f);
         },
         y},
        {"MoveScaleLocal", true, 0.5f, 3, plain,
         [](AmnCommon& a, GameObject* g) {
             // Only the scale is read for this row; the move from 0 to 50 is passed along but not
             // compared.
             return a.MoveScaleLocal(g->transform(), {0, 0, 0}, {0, 50, 0}, Vector3(0.5f), Vector3(3), 0.3f,
                                     Ease::Linear, 0.2f);
         },
         sx},
        {"MoveScaleLocalByRecord", true, 1, 2, recorded,
         [](AmnCommon& a, GameObject* g) {
             // The recorded scale of 2 times 0.5 gives the start of 1, and the tween returns to 2.
             return a.MoveScaleLocalByRecord(g->transform(), {0, 40, 0}, 0.5f, 0.3f, Ease::Linear, 0.2f);
         },
         sx},
        {"FadeCanvasGroup", false, 0.1f, 0.9f,
         [](AmnCommonTest& t) {
             GameObject* g = t.Obj("Group");
             g->AddComponent<CanvasGroup>();
             return g;
         },
         [](AmnCommon& a, GameObject* g) {
             return a.FadeCanvasGroup(g->GetComponent<CanvasGroup>(), 0.1f, 0.9f, 0.3f, Ease::Linear, 0.2f);
         },
         [](GameObject* g) { return g->GetComponent<CanvasGroup>()->alpha(); }},
        {"FadeText", false, 0, 1,
         [tint](AmnCommonTest& t) {
             return UIFactory::CreateText("Label", t.Layer(), "3", {0, 0}, {100, 100}, 36, tint)
                 ->gameObject();
         },
         [](AmnCommon& a, GameObject* g) {
             return a.FadeText(g->GetComponent<Text>(), 0, 1, 0.3f, Ease::Linear, 0.2f);
         },
         graphicAlpha},
        {"FadeImage", false, 1, 0.25f,
         [tint](AmnCommonTest& t) {
             return UIFactory::CreateImage("Img", t.Layer(), {0, 0}, {100, 100}, tint)->gameObject();
         },
         [](AmnCommon& a, GameObject* g) {
             return a.FadeImage(g->GetComponent<Image>(), 1, 0.25f, 0.3f, Ease::Linear, 0.2f);
         },
         graphicAlpha},
        {"FadeImageWithActive", true, 0, 0.6f,
         [tint](AmnCommonTest& t) {
             return UIFactory::CreateImage("Img", t.Layer(), {0, 0}, {100, 100}, tint)->gameObject();
         },
         [](AmnCommon& a, GameObject* g) {
             // The one fade in the table that hides its object while it waits; the other three
             // leave it active.
             return a.FadeImageWithActive(g->GetComponent<Image>(), 0, 0.6f, 0.3f, Ease::Linear, 0.2f);
         },
         graphicAlpha},
    };
    // Each row runs for 0.5 s in all, a delay and a tween, and is sampled at 0, 0.15, 0.35 and
    // 0.65 s.
    for (const MotionRow& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* g = row.build(*this);
        host->StartRoutine(row.make(Amn(), g));
        EXPECT_NEAR(row.read(g), row.start, 1e-4f);
        EXPECT_EQ(g->activeSelf(), !row.hidden);
        RunFor(0.15);
        EXPECT_NEAR(row.read(g), row.start, 1e-4f);
        EXPECT_EQ(g->activeSelf(), !row.hidden);
        RunFor(0.2);  // 0.35 s: under way
        EXPECT_TRUE(g->activeSelf());
        const float mid = row.read(g);
        // The value must differ from both ends, which a motion that jumps straight to its end
        // would fail.
        EXPECT_GT(std::fabs(mid - row.start), 1e-3f);
        EXPECT_GT(std::fabs(mid - row.end), 1e-3f);
        RunFor(0.3);
        EXPECT_NEAR(row.read(g), row.end, 1e-4f);
        DestroyImmediate(g);
    }
}

// The error is logged as soon as the routine starts, but the motion then gives the record one
// frame to appear before it takes its values.
TEST_F(AmnCommonTest, AMissingRecordIsReportedAndTheRecordMadeWithinAFrameIsUsed) {
    GameObject* go = Obj("Dialog");
    LogCapture log;
    host->StartRoutine(Amn().ScaleLocalOffsetByRecord(go->transform(), 0.5f, 0.2f, Ease::Linear, 0.1f));
    EXPECT_EQ(log.Count("not containsNodeScale == Dialog", LogLevel::Error), 1);
    EXPECT_TRUE(go->activeSelf());  // nothing happens before the frame has passed
    // Recorded after the start and before the first frame, so the motion uses it: 4 * 0.5 = 2 at
    // the start and 4 at the end.
    go->transform()->SetLocalScale({4, 4, 4});
    Amn().RecordInitLocalScale(go->transform());
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f);
    EXPECT_FALSE(go->activeSelf());
    RunFor(0.4);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 4.f);

    // Still missing after the frame: the motion runs from the object's current values.
    GameObject* other = Obj("Panel");
    // This position is never recorded, so it stands in for the record: the start is 30 + 100 = 130
    // and the end is 30 again.
    other->transform()->SetLocalPosition({0, 30, 0});
    host->StartRoutine(Amn().MoveLocalOffsetByRecord(other->transform(), {0, 100, 0}, 0.2f, Ease::Linear, 0.1f));
    EXPECT_EQ(log.Count("not containsNodePos == Panel", LogLevel::Error), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().y, 130.f);
    RunFor(0.4);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().y, 30.f);

    // Both records are needed by MoveScaleLocalByRecord, and it names the position either way.
    GameObject* third = Obj("Badge");
    Amn().RecordInitLocalPos(third->transform());
    host->StartRoutine(Amn().MoveScaleLocalByRecord(third->transform(), {0, 0, 0}, 0.5f, 0.2f, Ease::Linear, 0.1f));
    EXPECT_EQ(log.Count("not containsNodePos == Badge", LogLevel::Error), 1);
    EXPECT_FALSE(log.Contains("not containsNodeScale == Badge"));
}

TEST_F(AmnCommonTest, AMotionWhoseObjectDiesMidwayStopsQuietly) {
    GameObject* go = Obj("Gone");
    int called = 0;
    host->StartRoutine(
        Amn().ScaleLocal(go->transform(), Vector3(0), Vector3(1), 0.2f, Ease::Linear, 0.2f, true, [&] { ++called; }));
    // Destroyed during the delay, after the start scale was set, so the routine next resumes with
    // its target gone.
    DestroyImmediate(go);
    LogCapture log;
    // Longer than the 0.4 s the whole motion takes, so a callback that still came would be
    // counted.
    RunFor(0.6);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(log.Contains("", LogLevel::Error));
}

// Adds what the tag flights need: a pool with a coin tag in it, a layer for the flying tags, and a
// silent audio output whose play history can be read.
class FlyTagTest : public AmnCommonTest {
protected:
    void SetUp() override {
        AmnCommonTest::SetUp();
        GameObject* mgr = GameObject::Create("EasyPoolMgr");
        // The manager stays inactive while the pool gets its cache size and its tag, so its
        // components wake only when everything is in place.
        mgr->SetActive(false);
        mgr->AddComponent<EasyPoolMgr>();
        // The pool object's name is the pool type. No pool for money tags is made, which a test
        // below depends on.
        GameObject* pool = GameObject::Create(E_EasyPollType::UICoinTag, mgr->transform());
        // One fewer than the three tags flown below, so the pool must also supply a tag beyond its
        // initial cache.
        pool->AddComponent<BhvEasyPool>()->initCacheSize = 2;
        UIFactory::CreateImage("CoinTag", pool->transform(), {0, 0}, {64, 64});
        mgr->SetActive(true);
        poolObj = pool;
        parent = UIFactory::CreateRect("FlyLayer", canvas->transform())->transform();
        Audio::Init(AudioMode::Silent);
        Audio::ClearPlayHistory();
        AudioClip::ClearCache();
    }
    // Audio is shut down after the base fixture, so whatever the base still does in its teardown
    // finds it running.
    void TearDown() override {
        AmnCommonTest::TearDown();
        Audio::Shutdown();
        AudioClip::ClearCache();
    }
    // What the silent output started, by clip name.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& r : Audio::PlayHistory()) out.push_back(r.clip);
        return out;
    }
    GameObject* poolObj = nullptr;
    Transform* parent = nullptr;
};

// The flight is random, so the test seeds the generator, lets FlyTag draw, then seeds it alike and
// repeats the draws to know each path. The number and order of draws in FlyTag are therefore fixed
// by this test: an extra or moved draw shifts every later value.
TEST_F(FlyTagTest, TagsRiseToTheirStartThenFlyACubicBezierAndGoBackToThePool) {
    // The different z values must be dropped: all expected points lie at z 0.
    const Vector3 begin(100, 200, 5), aim(900, 1500, 7);
    const Vector2 spread(40, 60);
    MyRandom::SetSeed(11);
    const double dt = 1.0 / 64;  // exact in binary: the flight's frames land on whole steps
    Amn().FlyTag(3, begin, aim, parent, spread, host, E_CoinType::Coin, 0.5f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"CoinFly"});
    ASSERT_EQ(parent->childCount(), 3);

    // The same draws again: per tag its offset, then the two control points.
    MyRandom::SetSeed(11);
    struct Expect {
        Vector3 start, c1, c2;
    };
    std::vector<Expect> expect;
    const Vector3 b0(begin.x, begin.y, 0), a0(aim.x, aim.y, 0);
    for (int i = 0; i < 3; ++i) {
        Expect e;
        // Half the spread to either side: 40 gives -20 to 20, and 60 gives -30 to 30. Each draw
        // goes into its own variable because C++ leaves the order in which constructor arguments
        // are evaluated open.
        const float dx = MyRandom::Range(-20.f, 20.f);
        const float dy = MyRandom::Range(-30.f, 30.f);
        e.start = b0 + Vector3(dx, dy, 0);
        for (Vector3* c : {&e.c1, &e.c2}) {
            // The control point's x is built on the common begin point, its y on the tag's own
            // start. With a start of (110, 190) and both factors 1, x is 900 - 110 + 100 = 890 and
            // y is 1500 - 190 + 190 = 1500.
            const float r1 = MyRandom::Range(0.5f, 1.3f);
            const float r2 = MyRandom::Range(0.5f, 1.3f);
            *c = {(a0.x - e.start.x) * r1 + b0.x, (a0.y - e.start.y) * r2 + e.start.y, 0};
        }
        expect.push_back(e);
    }
    // The pointers are kept because the tags leave this parent when they return to the pool.
    std::vector<GameObject*> tags;
    for (Transform* t : parent->children()) tags.push_back(t->gameObject());
    for (GameObject* t : tags) {
        EXPECT_TRUE(t->activeSelf());
        EXPECT_EQ(t->transform()->localScale(), Vector3(0.5f));
        // At first all tags sit on the begin point; the random offsets are only reached by the
        // rise.
        EXPECT_NEAR(glm::length(t->transform()->position() - b0), 0, 1e-3f);
    }

    Frames(26, dt);  // 0.406 s: at their start points, the flights begin
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(glm::length(tags[i]->transform()->position() - expect[i].start), 0, 1e-3f) << i;
    }
    Frames(32, dt);  // half the flight: (P0 + 3 C1 + 3 C2 + P3) / 8, whichever control point is first
    for (std::size_t i = 0; i < 3; ++i) {
        const Expect& e = expect[i];
        const Vector3 half = (e.start + 3.f * e.c1 + 3.f * e.c2 + a0) / 8.f;
        EXPECT_NEAR(glm::length(tags[i]->transform()->position() - half), 0, 0.05f) << i;
    }
    Frames(32, dt);  // the end of the flight
    for (GameObject* t : tags) {
        EXPECT_NEAR(glm::length(t->transform()->position() - a0), 0, 1e-3f);
        // Arriving does not yet release the tag; it stays visible at the aim for a moment.
        EXPECT_TRUE(t->activeSelf());
    }
    // 72 frames of 1/64 s since the rise ended, which is 1.125 s.
    Frames(8, dt);  // 1.1 s after the flight began: back in the pool
    for (GameObject* t : tags) {
        EXPECT_FALSE(t->activeSelf());
        EXPECT_EQ(t->transform()->parent(), poolObj->transform());
    }
}

TEST_F(FlyTagTest, NoTagsStillSoundsAndAMissingPoolIsReported) {
    Amn().FlyTag(0, {0, 0, 0}, {1, 1, 0}, parent, {0, 0}, host, E_CoinType::Coin, 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"CoinFly"});
    // Not restarted while it plays.
    Amn().FlyTag(0, {0, 0, 0}, {1, 1, 0}, parent, {0, 0}, host, E_CoinType::Coin, 1);
    EXPECT_EQ(Sounds().size(), 1u);
    LogCapture log;
    // Money tags come from another pool, which the fixture does not build: the call logs an error
    // and puts nothing in the layer.
    Amn().FlyTag(2, {0, 0, 0}, {1, 1, 0}, parent, {0, 0}, host, E_CoinType::Money, 1);
    EXPECT_TRUE(log.Contains("AmnCommon.FlyTag: no pool UIRBTag", LogLevel::Error));
    EXPECT_EQ(parent->childCount(), 0);
    // Long enough for the clip to end, so the next call may sound again and becomes the second
    // entry.
    RunFor(3);
    Amn().FlyTag(0, {0, 0, 0}, {1, 1, 0}, parent, {0, 0}, host, E_CoinType::Coin, 1);
    EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(FlyTagTest, ActSignedStampsTheTagInFromAboveLeftAtTwoAndAHalfTimesItsScale) {
    GameObject* tag = UIFactory::CreateImage("Signed", parent, {0, 0}, {64, 64})->gameObject();
    tag->transform()->SetPosition({300, 400, 0});
    tag->transform()->SetLocalScale(Vector3(0.8f));
    tag->SetActive(false);
    // The return value is the length of the motion in seconds, the same time that is run below.
    EXPECT_FLOAT_EQ(Amn().ActSigned(tag->transform()), 0.35f);
    EXPECT_TRUE(tag->activeSelf());
    // The start is 36 left of and 100 above the tag's place: (300 - 36, 400 + 100). The scale
    // starts at 0.8 * 2.5 = 2.
    EXPECT_NEAR(glm::length(tag->transform()->position() - Vector3(264, 500, 0)), 0, 1e-3f);
    EXPECT_FLOAT_EQ(tag->transform()->localScale().x, 2.f);
    RunFor(0.35);
    // Place and scale return to what the tag had when the call was made; nothing was recorded for
    // it beforehand.
    EXPECT_NEAR(glm::length(tag->transform()->position() - Vector3(300, 400, 0)), 0, 1e-3f);
    EXPECT_FLOAT_EQ(tag->transform()->localScale().x, 0.8f);
}

}  // namespace
