// JJ_ASSERT in a debug build: a broken invariant reaches the replaceable handler with what
// failed and where.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// Swaps the engine's assertion handler for one that throws, so that a test can catch a failed
// check and read its details from copied strings. The fixture installs it once the engine is set
// up and restores the earlier handler before the engine is torn down. The last test installs a
// handler that returns instead, to see how the code carries on.
struct Failed {
    std::string condition, message, file;
};

void Throw(const AssertFailure& f) {
    throw Failed{std::string(f.condition), std::string(f.message), std::string(f.file)};
}

class AssertTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previous = SetAssertHandler(&Throw);
    }
    void TearDown() override {
        SetAssertHandler(previous);
        EngineTest::TearDown();
    }
    AssertHandler previous = nullptr;
};

static_assert(JJ_ASSERTS, "the test build checks its invariants");

TEST_F(AssertTest, AnEmptyHandleDereferencedReachesTheHandler) {
    GameObject* g = GameObject::Create("gone");
    Ref<GameObject> ref(g);
    EXPECT_EQ(&*ref, g);  // set: no failure
    DestroyImmediate(g);
    try {
        (void)*ref;
        FAIL() << "no assertion";
    } catch (const Failed& f) {
        EXPECT_EQ(f.condition, "t");
        EXPECT_EQ(f.message, "an empty handle dereferenced");
        EXPECT_TRUE(f.file.ends_with("Object.h")) << f.file;
    }
    EXPECT_THROW((void)ref->name(), Failed);
    EXPECT_EQ(ref.Get(), nullptr);  // the checked way stays quiet
}

TEST_F(AssertTest, AHandlerThatReturnsLetsTheCodeGoOnToItsFallback) {
    static int seen = 0;
    // The lambda captures nothing, so the counter is static and needs resetting in case the test
    // is repeated in one process.
    seen = 0;
    SetAssertHandler([](const AssertFailure&) { ++seen; });
    Ref<GameObject> empty;
    EXPECT_EQ(empty.operator->(), nullptr);
    EXPECT_EQ(seen, 1);
}

}  // namespace
