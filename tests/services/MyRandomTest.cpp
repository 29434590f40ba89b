/*
 * Checks MyRandom by replaying seeded sequences and by drawing many values and testing the
 * properties they must share: bounds, reachable results, weights, sums and distinct picks. The
 * generator is static state shared by its callers, so the fixture reseeds it before each test and
 * destroys it afterwards. Within a test the number and order of draws matter, because each draw
 * moves the sequence on. Tests that compare two sequences therefore reseed between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "engine/core/Log.h"
#include "services/MyRandom.h"

using VellUtils::MyRandom;

namespace {

class Random : public ::testing::Test {
protected:
    // With a fixed seed the loops that wait for an outcome to turn up give the same result on each
    // run, instead of failing once in a while.
    void SetUp() override { MyRandom::SetSeed(12345); }
    void TearDown() override { MyRandom::Destroy(); }
};

TEST_F(Random, SeededSequencesRepeat) {
    std::vector<int> a, b;
    for (int i = 0; i < 20; ++i) a.push_back(MyRandom::Range(0, 1000));
    MyRandom::SetSeed(12345);
    for (int i = 0; i < 20; ++i) b.push_back(MyRandom::Range(0, 1000));
    EXPECT_EQ(a, b);
    // A SetSeed that restarted one fixed sequence whatever its argument would pass the comparison
    // above, so another seed has to give other values.
    MyRandom::SetSeed(54321);
    std::vector<int> c;
    for (int i = 0; i < 20; ++i) c.push_back(MyRandom::Range(0, 1000));
    EXPECT_NE(a, c);
}

TEST_F(Random, IntegerRangeBounds) {
    // The upper bound is exclusive for integers, yet an empty span is valid input and gives the
    // lower bound.
    EXPECT_EQ(MyRandom::Range(3, 3), 3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = MyRandom::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);  // 0 and 9 both reachable
    // The widest span does not overflow.
    for (int i = 0; i < 100; ++i) {
        // The span here is 2^32 - 1, more than an int can hold, so the width cannot be computed in
        // plain int arithmetic. Only the upper bound is asserted, since no int lies below INT_MIN.
        const int v = MyRandom::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
    engine::LogCapture log;
    EXPECT_EQ(MyRandom::Range(5, 2), 5);
    EXPECT_TRUE(log.Contains("below min", engine::LogLevel::Error));
}

TEST_F(Random, EqualBoundsStillTakeOneDraw) {
    // WeightIndex of no weights relies on Range(1, 1) consuming a draw, keeping seeded runs aligned.
    MyRandom::Range(1, 1);
    // This is the second value of the sequence if Range(1, 1) drew one, and the first if it
    // returned early. The replay puts an ordinary Range(0, 5) in its place, so equal results show
    // both runs at the same position. The wide range makes a chance match very unlikely.
    const int afterEqual = MyRandom::Range(0, 1 << 30);
    MyRandom::SetSeed(12345);
    MyRandom::Range(0, 5);
    EXPECT_EQ(MyRandom::Range(0, 1 << 30), afterEqual);
}

TEST_F(Random, FloatRangeAndBool) {
    bool sawTrue = false, sawFalse = false;
    for (int i = 0; i < 500; ++i) {
        const float f = MyRandom::Range(2.f, 4.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LT(f, 4.f);
        (MyRandom::Bool() ? sawTrue : sawFalse) = true;
    }
    EXPECT_TRUE(sawTrue && sawFalse);
}

TEST_F(Random, WeightIndexCases) {
    struct Case {
        std::vector<int> weights;
        // Number of leading weights that take part, with 0 meaning no limit. For {1, 1, 1} and
        // limit 2, index 2 cannot come up.
        int limit;
        // Compared as an exact set after 300 draws, so an index that does not turn up fails just
        // like an unexpected one. -1 means that there was no positive weight to pick.
        std::set<int> allowed;
    };
    const std::vector<Case> cases = {
        {{0, 5, 5}, 0, {1, 2}},
        {{1, 1, 1}, 2, {0, 1}},
        {{1, 1, 1}, 9, {0, 1, 2}},  // a limit above the count uses them all
        {{0, 0, 7}, 0, {2}},
        {{}, 0, {-1}},
        {{0, 0}, 0, {-1}},
        {{3, 4}, 0, {0, 1}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) seen.insert(MyRandom::WeightIndex(c.weights, c.limit));
        EXPECT_EQ(seen, c.allowed) << "weights of size " << c.weights.size() << " limit " << c.limit;
    }
}

TEST_F(Random, WeightIndexFollowsTheWeights) {
    std::map<int, int> hits;
    // Index 1 holds 3 of the total weight 4, hence 0.75. Over 10000 draws the standard deviation
    // of that share is about 0.0043, so the tolerance of 0.03 is roughly seven deviations.
    for (int i = 0; i < 10000; ++i) ++hits[MyRandom::WeightIndex({1, 3})];
    EXPECT_NEAR(hits[1] / 10000.0, 0.75, 0.03);
}

TEST_F(Random, ElementPicks) {
    EXPECT_FALSE(MyRandom::List(std::vector<int>{}).has_value());
    EXPECT_EQ(MyRandom::List(std::vector<int>{42}), 42);
    const std::array<int, 3> arr{1, 2, 3};
    for (int i = 0; i < 50; ++i) {
        auto v = MyRandom::Array(arr);
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(*v >= 1 && *v <= 3);
    }
    // ListWeight: -1 (all zero) or an index past the end gives the last element.
    EXPECT_EQ(MyRandom::ListWeight(std::vector<int>{7, 8, 9}, {0, 0, 0}), 9);
    // Elements without a weight cannot be picked: {5} covers index 0 alone.
    EXPECT_EQ(MyRandom::ListWeight(std::vector<int>{7, 8, 9}, {5}), 7);
    EXPECT_EQ(MyRandom::ListWeight(std::vector<int>{7, 8}, {0, 0, 5}), 8);  // weights past the list unused
    EXPECT_FALSE(MyRandom::ListWeight(std::vector<int>{}, {1}).has_value());
}

TEST_F(Random, MultiplePicksAreDistinct) {
    const std::vector<int> list{1, 2, 3, 4, 5};
    for (int i = 0; i < 50; ++i) {
        auto picked = MyRandom::ListMult(list, 3);
        ASSERT_EQ(picked.size(), 3u);
        EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 3u);
    }
    // A count above the list size is cut down to the size, not filled up with repeats.
    EXPECT_EQ(MyRandom::ListMult(list, 9).size(), 5u);
    EXPECT_EQ(MyRandom::ListMult(std::vector<int>{4}, 3), std::vector<int>{4});
    EXPECT_TRUE(MyRandom::ListMult(list, 0).empty());

    // Weighted: a zero-weight element comes only once the others are gone (as the last).
    for (int i = 0; i < 50; ++i) {
        auto picked = MyRandom::ListMultWeight(std::vector<char>{'a', 'b', 'c'}, {0, 1, 1}, 3);
        ASSERT_EQ(picked.size(), 3u);
        EXPECT_EQ(picked[2], 'a');
    }
}

TEST_F(Random, ShuffleGivesEitherOrderOfTwo) {
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 100; ++i) orders.insert(MyRandom::Shuffle(std::vector<int>{1, 2}));
    EXPECT_EQ(orders.size(), 2u);
    std::vector<int> self{1, 2, 3, 4, 5, 6};
    MyRandom::ShuffleSelf(self);
    // Sorting hides the order, so this checks only that shuffling in place neither loses nor
    // duplicates elements.
    std::sort(self.begin(), self.end());
    EXPECT_EQ(self, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Random, NoRepeatIdsSkipZeroAndStopWhenTheRangeRunsOut) {
    auto ids = MyRandom::GetNoRepeatIdList(4, -2, 3);  // -2..2 without 0: exactly four
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{-2, -1, 1, 2}));
    engine::LogCapture log;
    EXPECT_EQ(MyRandom::GetNoRepeatIdList(5, 0, 3).size(), 2u);  // would never finish otherwise
    EXPECT_TRUE(log.Contains("holds only 2 non-zero integers", engine::LogLevel::Error));
    EXPECT_EQ(MyRandom::GetNoRepeatIdList().size(), 1u);
}

TEST_F(Random, SplitsAddUp) {
    // The sums include 1 split into 5, where the parts cannot all be positive integers, and a
    // negative total.
    for (int sum : {0, 1, 7, 100, -9}) {
        for (int piece : {1, 2, 5}) {
            auto parts = MyRandom::SplitInt(sum, piece);
            ASSERT_EQ(parts.size(), static_cast<std::size_t>(piece));
            EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), 0), sum);
        }
    }
    // The first part drawn (last in the result) is at most half the sum.
    for (int i = 0; i < 50; ++i) EXPECT_LE(MyRandom::SplitInt(100, 2)[1], 50);
    auto f = MyRandom::SplitFloat(10.f, 4);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_NEAR(std::accumulate(f.begin(), f.end(), 0.f), 10.f, 1e-4f);
    EXPECT_EQ(MyRandom::SplitFloat(3.f, 0), std::vector<float>{3.f});
}

TEST_F(Random, CirclePoints) {
    for (int i = 0; i < 100; ++i) {
        const auto p = MyRandom::Circle2D(1.f, 2.f);
        const float r = glm::length(p);
        ASSERT_GE(r, 1.f - 1e-5f);
        ASSERT_LT(r, 2.f + 1e-5f);
    }
    // The third argument chooses the plane: {0, -1, 0} leaves y at zero and {1, 0, 0} leaves z at
    // zero. Both are compared exactly, so rounding residue would fail.
    const auto up = MyRandom::Circle3D(1.f, 2.f, {0, -1, 0});
    EXPECT_EQ(up.y, 0.f);
    const auto side = MyRandom::Circle3D(1.f, 2.f, {1, 0, 0});
    EXPECT_EQ(side.z, 0.f);
}

TEST_F(Random, CodesUseTheCodeAlphabet) {
    EXPECT_EQ(MyRandom::String(0), "");
    EXPECT_EQ(MyRandom::String(-3), "");
    const std::string code = MyRandom::String(2000);
    ASSERT_EQ(code.size(), 2000u);
    EXPECT_EQ(code.find_first_of("oO"), std::string::npos);
    // A given character out of 60 is absent from 2000 uniform draws with a chance of (59/60)^2000,
    // about 2.5e-15, so the whole alphabet should show up.
    EXPECT_EQ(std::set<char>(code.begin(), code.end()).size(), 60u);
}

}  // namespace
