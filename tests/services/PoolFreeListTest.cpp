// The id table behind "each object at most once among the free objects": long churn of inserts
// and erases (collisions, tombstones, reuse, rehash) must agree with a reference set.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "services/pool/PoolFreeList.h"

namespace {

TEST(PoolIdSet, AgreesWithAReferenceSetThroughLongChurn) {
    pool_detail::IdSet ids;
    std::set<int> ref;
    std::mt19937 rng(12345);
    // Ids spread widely collide in the table's low bits, which exercises probing.
    std::vector<int> universe;
    for (int i = 0; i < 3000; ++i) universe.push_back(1 + static_cast<int>(rng() % (1u << 30)));
    for (int step = 0; step < 60000; ++step) {
        const int id = universe[rng() % (step < 30000 ? 300 : universe.size())];
        if (rng() % 2 == 0) {
            ASSERT_EQ(ids.Insert(id), ref.insert(id).second) << "step " << step;
        } else {
            ids.Erase(id);
            ref.erase(id);
        }
        if (step % 499 == 0) {
            for (int u : universe) ASSERT_EQ(ids.Contains(u), ref.count(u) > 0) << "step " << step;
        }
    }
    ids.Clear();
    EXPECT_FALSE(ids.Contains(universe[0]));
    EXPECT_TRUE(ids.Insert(universe[0]));
}

}  // namespace
