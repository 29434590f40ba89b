// The UI sequence player: start values set at once, appended and joined steps, the returned
// wait, and the callback at the sequence's end.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "support/EngineFixture.h"
#include "ui/screens/UIBhvAmn.h"

namespace {

using namespace engine;

// Fills bhvItemArr by hand, starts it with Act, then steps the clock and compares transforms,
// colour and callback time with the values worked out from the items. The returned wait and the
// real length are checked apart, because they agree for joined steps but not for appended ones.
class ScreenBhvAmnTest : public jjtest::EngineTest {};

TEST_F(ScreenBhvAmnTest, NoItemsRunsTheCallbackAtOnceAndReturnsZero) {
    auto* amn = GameObject::Create("star")->AddComponent<UIBhvAmn>();
    int calls = 0;
    EXPECT_FLOAT_EQ(amn->Act([&] { ++calls; }), 0.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(amn->Act(nullptr), 0.f);
}

TEST_F(ScreenBhvAmnTest, AppendedStepsReturnTheLongestButLastTheirSum) {
    auto* go = GameObject::Create("star");
    auto* amn = go->AddComponent<UIBhvAmn>();
    // Listed out of order: priority puts the move first.
    amn->bhvItemArr = {{E_ActionType::Scale, false, {0, 0, 0}, {2, 2, 2}, E_UIBhvAmn::Append, 0.5f, 2},
                       {E_ActionType::Move, false, {1, 0, 0}, {3, 0, 0}, E_UIBhvAmn::Append, 0.3f, 1}};
    // Negative until the callback runs, so one variable tells both whether and when the sequence
    // ended.
    double endedAt = -1;
    EXPECT_FLOAT_EQ(amn->Act([&] { endedAt = Time::time(); }), 0.5f);
    // Start values are set at once.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1.f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.f);
    const double start = Time::time();
    RunFor(0.3);
    EXPECT_NEAR(go->transform()->localPosition().x, 3.f, 1e-3);
    EXPECT_NEAR(go->transform()->localScale().x, 0.f, 0.1);
    EXPECT_LT(endedAt, 0);
    // 0.3 + 0.55 = 0.85 s in total, just past the 0.3 + 0.5 = 0.8 s the two steps take in turn.
    RunFor(0.55);
    EXPECT_NEAR(go->transform()->localScale().x, 2.f, 1e-3);
    ASSERT_GE(endedAt, 0);
    EXPECT_NEAR(endedAt - start, 0.8, 0.03);
}

TEST_F(ScreenBhvAmnTest, JoinedStepsRunTogetherAndAlphaFadesTheImage) {
    Canvas* canvas = UIFactory::CreateCanvas("c");
    Image* img = UIFactory::CreateImage("star", canvas->transform(), {0, 0}, {10, 10});
    auto* amn = img->gameObject()->AddComponent<UIBhvAmn>();
    // Alpha reads its values from z: 0.2 at the start, 1 at the end.
    amn->bhvItemArr = {{E_ActionType::Alpha, false, {0, 0, 0.2f}, {0, 0, 1}, E_UIBhvAmn::Join, 0.4f, 1},
                       {E_ActionType::Rotate, false, {0, 0, 10}, {0, 0, 80}, E_UIBhvAmn::Join, 0.4f, 2}};
    double endedAt = -1;
    const double start = Time::time();
    EXPECT_FLOAT_EQ(amn->Act([&] { endedAt = Time::time(); }), 0.4f);
    EXPECT_FLOAT_EQ(img->color().a, 0.2f);
    RunFor(0.5);
    EXPECT_NEAR(img->color().a, 1.f, 1e-3);
    // A rotation's end value is added to its start, 10 + 80 = 90 degrees, while the move above
    // ends at its end value, 3.
    EXPECT_NEAR(img->transform()->localEulerAngles().z, 90.f, 0.1);
    EXPECT_NEAR(endedAt - start, 0.4, 0.03);
}

}  // namespace
