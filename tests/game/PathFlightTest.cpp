// The pooled flight the juice drops and the light trails share: it passes its swing point, ends
// on the last point, goes back to its pool before the arrival runs, and arrives without a flyer.
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectsTestSupport.h"
#include "game/level/PathFlight.h"

namespace {

using namespace engine;
using namespace fxtest;

class PathFlightTest : public EffectsTest {};

TEST_F(PathFlightTest, FlyerFollowsThePathAndIsBackInItsPoolWhenItArrives) {
    MakePools({{"Trail", [](GameObject&) {}}});
    GameObject* parent = GameObject::Create("themeRoot");
    GameObject* flyer = EasyPoolMgr::TryTake("Trail");
    ASSERT_NE(flyer, nullptr);
    bool arrived = false, backFirst = false;
    PathFlight f;
    f.pool = "Trail";
    f.parent = parent->transform();
    f.startAt = {0, 0, 0};
    f.path = {Vector3(0, 0, 0), Vector3(2, 4, 0), Vector3(4, 0, 0)};
    f.duration = 0.5f;
    f.arrived = [&] {
        arrived = true;
        backFirst = !flyer->activeSelf();
    };
    FlyAlongPath(flyer, f);
    EXPECT_EQ(flyer->transform()->parent(), parent->transform());
    float highest = 0;
    for (int i = 0; i < 60 && !arrived; ++i) {
        Frames(1);
        highest = std::max(highest, flyer->transform()->position().y);
        if (!arrived) {
            EXPECT_TRUE(flyer->activeSelf());
        }
    }
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(backFirst);
    EXPECT_GT(highest, 3.5f);  // through the swing point, not straight along the ground
    EXPECT_EQ(EasyPoolMgr::TryTake("Trail"), flyer);
}

TEST_F(PathFlightTest, WithoutAFlyerTheArrivalStillComesAfterTheDuration) {
    int arrivals = 0;
    PathFlight f;
    f.duration = 0.3f;
    f.arrived = [&] { ++arrivals; };
    FlyAlongPath(nullptr, f);
    RunFor(0.25);
    EXPECT_EQ(arrivals, 0);
    RunFor(0.1);
    EXPECT_EQ(arrivals, 1);
}

}  // namespace
