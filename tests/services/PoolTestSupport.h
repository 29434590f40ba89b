#pragma once
// Shared pieces of the pool tests: a copyable marker, a recorder of lifecycle and recycle calls,
// placement comparisons and a builder of a pool with a placed template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "services/pool/BhvEasyPool.h"
#include "support/EngineFixture.h"

namespace pooltest {

using namespace engine;

// Carries a value so a test can tell that copies are real copies of the template.
struct Tag : Component {
    int value = 0;
    JJ_COPYABLE(Tag)
};

inline std::vector<std::string>* gCalls = nullptr;

// Records lifecycle and recycle calls, with the object's state at the time of each recycle call.
struct Recorder : Component, BhvEasyPool::IPoolRecycle {
    JJ_COPYABLE(Recorder)
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnRecycleGet() override { Note(std::string("Get active=") + (gameObject()->activeSelf() ? "1" : "0")); }
    void OnRecyclePut() override { Note(std::string("Put active=") + (gameObject()->activeSelf() ? "1" : "0")); }
    void Note(const std::string& s) {
        if (gCalls) gCalls->push_back(s);
    }
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-4f);
}

class PoolTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gCalls = &calls;
    }
    void TearDown() override {
        EngineTest::TearDown();
        gCalls = nullptr;
    }

    // A pool object placed away from the origin whose first child is a placed, tagged template;
    // extraChildren more plain children are added before the pool starts with initCacheSize.
    BhvEasyPool* MakePool(const std::string& name, int initCacheSize, int extraChildren = 0,
                          Transform* parent = nullptr) {
        GameObject* holder = GameObject::Create(name, parent);
        holder->SetActive(false);
        holder->transform()->SetPosition({10, -3, 0});
        holder->transform()->SetLocalEulerAngles({0, 0, 30});
        holder->transform()->SetLocalScale({2, 2, 1});
        GameObject* templ = GameObject::Create("fruitItem", holder->transform());
        templ->transform()->SetLocalPosition({1, 2, 0});
        templ->transform()->SetLocalEulerAngles({0, 0, 45});
        templ->transform()->SetLocalScale({0.5f, 0.75f, 1});
        templ->AddComponent<Tag>()->value = 42;
        for (int i = 0; i < extraChildren; ++i) GameObject::Create("extra", holder->transform());
        auto* pool = holder->AddComponent<BhvEasyPool>();
        pool->initCacheSize = initCacheSize;
        holder->SetActive(true);
        return pool;
    }

    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

}  // namespace pooltest
