// JJ_ASSERT as a release build has it: the condition is not evaluated and nothing is called.
// (This file includes nothing else that uses JJ_ASSERT, so both forms can live in one binary.)
#define JJ_ASSERTS 0
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

namespace {

TEST(AssertOff, CompiledOutChecksDoNothing) {
    static int handled = 0;
    const auto previous = engine::SetAssertHandler([](const engine::AssertFailure&) { ++handled; });
    int evaluated = 0;
    JJ_ASSERT(++evaluated == 0, "never checked");
    EXPECT_EQ(evaluated, 0);
    EXPECT_EQ(handled, 0);
    engine::SetAssertHandler(previous);
}

}  // namespace
