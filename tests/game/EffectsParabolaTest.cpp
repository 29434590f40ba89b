// The parabolic flight of ParabolaBomb: its curve, its top, its arrival and the return to the pool.
#include <cmath>

#include "EffectsTestSupport.h"
#include "engine/core/Log.h"
#include "game/props/Parabola.h"
#include "services/pool/E_EasyPollType.h"

using namespace engine;
using namespace fxtest;

namespace {

class ParabolaTest : public EffectsTest {
protected:
    ParabolaBomb* Bomb() {
        MakePools({{E_EasyPollType::PropItemBombCircle, [](GameObject& g) { g.AddComponent<ParabolaBomb>(); }}});
        return EasyPoolMgr::I->GetTarget(E_EasyPollType::PropItemBombCircle)->GetComponent<ParabolaBomb>();
    }
};

TEST_F(ParabolaTest, FliesTheCurveOverTheTopAndArrivesHOffsetBelowItsStart) {
    ParabolaBomb* bomb = Bomb();
    GameObject* go = bomb->gameObject();
    int calls = 0;
    // From (1, 2): up at 6 units/s, right at 2, gravity 10, ending 3 below the start.
    bomb->init({1, 2, 5}, 2, 6, 10, 3, [&] { ++calls; });
    EXPECT_TRUE(bomb->mIsParabola);
    EXPECT_FLOAT_EQ(bomb->mT_up, 0.6f);
    EXPECT_FLOAT_EQ(bomb->mY_top, 3.8f);
    EXPECT_FLOAT_EQ(bomb->mX_top, 2.2f);
    EXPECT_FLOAT_EQ(bomb->mA, -1.25f);
    EXPECT_FLOAT_EQ(bomb->mH_max, 4.8f);
    const float total = 0.6f + std::sqrt(2 * 4.8f / 10);
    EXPECT_FLOAT_EQ(bomb->mT_total, total);

    float highest = -1e9f;
    while (bomb->mIsParabola && bomb->mT_cur < total - 0.02f) {
        Frames(1);
        const Vector3 p = go->transform()->position();
        // On the curve y = y_top + a (x_top - x)^2, in the plane z = 0.
        EXPECT_NEAR(p.y, 3.8f + -1.25f * (2.2f - p.x) * (2.2f - p.x), 1e-3f);
        EXPECT_FLOAT_EQ(p.z, 0.f);
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(highest, 3.8f, 0.01f);
    EXPECT_EQ(calls, 0);
    RunFor(0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bomb->mIsParabola);
    const Vector3 end = go->transform()->position();
    EXPECT_NEAR(end.x, 1 + 2 * total, 1e-4f);
    EXPECT_NEAR(end.y, -1.f, 1e-4f);
    EXPECT_TRUE(Pool(E_EasyPollType::PropItemBombCircle)->IsFree(go));
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ParabolaTest, VerticalAndFlatThrowsStayFiniteAndBadGravityIsRefused) {
    ParabolaBomb* bomb = Bomb();
    GameObject* go = bomb->gameObject();
    bomb->init({0, 0, 0}, 0, 5, 10, 0);  // straight up and back down
    RunFor(0.5);
    EXPECT_NEAR(go->transform()->position().y, 1.25f, 0.1f);
    RunFor(0.6);
    EXPECT_FALSE(bomb->mIsParabola);
    EXPECT_TRUE(std::isfinite(go->transform()->position().y));
    EXPECT_NEAR(go->transform()->position().y, 0.f, 1e-4f);

    go = EasyPoolMgr::I->GetTarget(E_EasyPollType::PropItemBombCircle);
    bomb = go->GetComponent<ParabolaBomb>();
    bomb->init({0, 0, 0}, 3, 0, 10, 5);  // thrown level off a ledge
    RunFor(0.5);
    EXPECT_TRUE(std::isfinite(go->transform()->position().y));
    EXPECT_NEAR(go->transform()->position().y, -1.25f, 0.1f);
    RunFor(0.6);
    EXPECT_NEAR(go->transform()->position().y, -5.f, 1e-4f);

    // An end above the top of the curve: the flight ends at the top instead of never.
    go = EasyPoolMgr::I->GetTarget(E_EasyPollType::PropItemBombCircle);
    bomb = go->GetComponent<ParabolaBomb>();
    bomb->init({0, 0, 0}, 1, 2, 10, -5);
    EXPECT_FLOAT_EQ(bomb->mT_total, 0.2f);
    RunFor(0.3);
    EXPECT_FALSE(bomb->mIsParabola);

    LogCapture log;
    bomb->init({0, 0, 0}, 1, 2, 0, 1);
    EXPECT_FALSE(bomb->mIsParabola);
    EXPECT_TRUE(log.Contains("Parabola: no flight", LogLevel::Warning));
}

}  // namespace
