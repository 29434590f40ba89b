// Looking components up by type answers exactly as dynamic_cast does, however many classes the
// lookups meet: bases and interfaces at other offsets in the object, classes that are not the
// one asked for, components being destroyed, and more classes than the remembered answers hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// An interface that is not a Component, placed after the Component base in its users.
struct Knock {
    virtual ~Knock() = default;
    virtual int knocks() const = 0;
    std::int64_t pad = 0;
};

struct Plain : Component {};
struct Door : Component, Knock {
    int knocks() const override { return 1; }
};
struct BigDoor : Door {
    int knocks() const override { return 2; }
};
// The interface first: its base sits at offset 0 and the Component base behind it.
struct Gate : Knock, Component {
    int knocks() const override { return 3; }
};

// Many distinct classes, so the lookups of one type meet more classes than it remembers.
template <int N>
struct Filler : Component {
    char bytes[N % 7 + 1] = {};
};

template <int... N>
void AddFillers(GameObject* g, std::integer_sequence<int, N...>) {
    (g->AddComponent<Filler<N>>(), ...);
}

// Interfaces are found by walking the components (contact and tap receivers are).
std::vector<Knock*> Knockers(const GameObject* g) {
    std::vector<Knock*> out;
    for (const auto& c : g->components()) {
        if (Knock* k = detail::CastComponent<Knock>(c.get()); k && !c->IsDestroying()) out.push_back(k);
    }
    return out;
}

class ComponentLookupTest : public jjtest::EngineTest {};

TEST_F(ComponentLookupTest, AnswersAsDynamicCastAcrossOffsetsAndManyClasses) {
    GameObject* a = GameObject::Create("a");
    AddFillers(a, std::make_integer_sequence<int, 150>{});
    auto* door = a->AddComponent<Door>();
    auto* big = a->AddComponent<BigDoor>();
    auto* gate = a->AddComponent<Gate>();
    a->AddComponent<Plain>();

    // Twice: the first pass fills the remembered answers, the second reads them.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        for (const auto& c : a->components()) {
            EXPECT_EQ(detail::CastComponent<Knock>(c.get()), dynamic_cast<Knock*>(c.get()));
            EXPECT_EQ(detail::CastComponent<Door>(c.get()), dynamic_cast<Door*>(c.get()));
            EXPECT_EQ(detail::CastComponent<const Gate>(c.get()), dynamic_cast<const Gate*>(c.get()));
            EXPECT_EQ(detail::CastComponent<Transform>(c.get()), dynamic_cast<Transform*>(c.get()));
        }
        EXPECT_EQ(a->GetComponent<Door>(), door);
        EXPECT_EQ(a->GetComponent<BigDoor>(), big);
        EXPECT_EQ(a->GetComponent<Gate>(), gate);
        const std::vector<Knock*> knockers = Knockers(a);
        ASSERT_EQ(knockers.size(), 3u);
        EXPECT_EQ(knockers[0]->knocks(), 1);
        EXPECT_EQ(knockers[1]->knocks(), 2);
        EXPECT_EQ(knockers[2]->knocks(), 3);
        EXPECT_EQ(a->GetComponents<Door>().size(), 2u);
        EXPECT_EQ(a->GetComponents<Filler<42>>().size(), 1u);
        EXPECT_EQ(detail::CastComponent<Knock>(nullptr), nullptr);
    }

    // A second object of the same classes gets its own components, not the first one's.
    GameObject* b = GameObject::Create("b", a->transform());
    auto* gate2 = b->AddComponent<Gate>();
    ASSERT_EQ(Knockers(b).size(), 1u);
    EXPECT_EQ(Knockers(b)[0], static_cast<Knock*>(gate2));
    EXPECT_EQ(a->GetComponentInChildren<Gate>(), gate);
    EXPECT_EQ(b->GetComponentInParent<Door>(), door);
    EXPECT_EQ(a->GetComponentsInChildren<Gate>().size(), 2u);

    // A component on its way out is no longer found.
    Destroy(gate);
    EXPECT_EQ(a->GetComponent<Gate>(), nullptr);
    EXPECT_EQ(Knockers(a).size(), 2u);
}

}  // namespace
