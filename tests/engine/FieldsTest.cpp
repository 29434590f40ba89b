/*
 * Checks that fields and enum members declared by macro can be walked and named, some of it at
 * compile time, and that Euler angles survive a trip through a quaternion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace sample {
// The values differ from the positions 0, 1, 2, so a lookup by position would give the wrong name.
enum class Kind { Zero = 0, Two = 2, Five = 5 };
JJ_ENUM(Kind, Zero, Two, Five)

struct Record {
    int id = 0;
    std::string name;
    std::vector<float> weights;
    Kind kind = Kind::Zero;
    // An unscoped enum nested in the class, which is declared with the in-class macro instead of
    // JJ_ENUM.
    enum Inner { A = 1, B = 3 };
    Inner inner = A;
    JJ_ENUM_IN_CLASS(Inner, A, B)
    JJ_FIELDS(Record, id, name, weights, kind, inner)
};
}  // namespace sample

TEST(Fields, VisitsDeclaredFieldsInOrderAndWrites) {
    sample::Record r;
    std::vector<std::string> names;
    engine::ForEachField(r, [&](std::string_view name, auto& value) {
        names.emplace_back(name);
        // The lambda is compiled once for each field type, and 42 cannot be assigned to the vector
        // or the enums, so the test must be if constexpr. Only id is an int, and value is a
        // reference, so the write reaches r.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int>) value = 42;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"id", "name", "weights", "kind", "inner"}));
    EXPECT_EQ(r.id, 42);
    static_assert(engine::FieldCount<sample::Record>() == 5);
}

TEST(Fields, EnumMembersByNameAndValue) {
    constexpr auto members = engine::EnumMembers<sample::Kind>();
    static_assert(members.size() == 3);
    EXPECT_EQ(engine::EnumName(sample::Kind::Five), "Five");
    EXPECT_EQ(engine::EnumName(sample::Record::B), "B");
    // A value that no enumerator has gives an empty name.
    EXPECT_EQ(engine::EnumName(static_cast<sample::Kind>(9)), "");
}

TEST(Math, EulerRoundTrips) {
    const engine::Vector3 cases[] = {{0, 0, 0}, {0, 0, 90}, {30, 45, 60}, {0, 270, 0}, {10, 200, 350}};
    for (auto e : cases) {
        const engine::Vector3 back = engine::EulerAngles(engine::Euler(e));
        const engine::Quaternion a = engine::Euler(e), b = engine::Euler(back);
        // Rotations are compared, not angles, because different angle triples can describe one
        // turn. The absolute value is needed since q and -q are the same rotation, with a dot
        // product of -1.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // A pure Z turn reads back as that Z angle.
    EXPECT_NEAR(engine::EulerAngles(engine::Euler(0, 0, 90)).z, 90.f, 1e-3f);
    // Rotating the X axis by 90 about Z gives Y.
    const engine::Vector3 v = engine::Euler(0, 0, 90) * engine::Vector3(1, 0, 0);
    EXPECT_NEAR(v.y, 1.f, 1e-5f);
}
