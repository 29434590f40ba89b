/*
 * Checks how records that list their members with JJ_FIELDS are turned into JSON text and back.
 * Saved has a member of each kind under test, and its non-zero defaults show whether a member was
 * read or left alone. ToJson and FromJson are tested apart and then as a round trip, and
 * FromJsonInto reads over a record that already exists. A member of the wrong kind costs only that
 * member and a warning, while text that is not an object gives no record.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"

namespace {

enum class Kind { Red = 0, Green = 1, Purple = 2 };

struct Task {
    int typeId = 0;
    int needNum = 0;
    bool operator==(const Task&) const = default;
    // The names listed here become the JSON keys, in this order; a field left out would be neither
    // written nor read.
    JJ_FIELDS(Task, typeId, needNum)
};

struct Saved {
    long long lastTime = -1;
    int days = 0;
    float rate = 0.1f;
    double ratio = 0.25;
    bool isComplete = false;
    std::string name = "default";
    Kind kind = Kind::Red;
    std::vector<int> counts{1, 2, 3};
    Task task;
    std::vector<Task> tasks;
    std::map<std::string, int> tags;
    std::optional<int> maybe;
    unsigned char small = 7;
    bool operator==(const Saved&) const = default;
    JJ_FIELDS(Saved, lastTime, days, rate, ratio, isComplete, name, kind, counts, task, tasks, tags, maybe, small)
};

TEST(Json, WritesCompactMembersInDeclarationOrder) {
    Saved s;
    // Too large for 32 bits, so a narrowing on the way out would show.
    s.lastTime = 1700000000123;
    s.name = "中文 \"q\"\n";
    s.kind = Kind::Purple;
    s.task = {101, 20};
    s.tasks = {{1, 2}, {3, 4}};
    // Given as b, a but expected as a, b: the map sorts its keys, so the text does not depend on
    // insertion order.
    s.tags = {{"b", 2}, {"a", 1}};
    EXPECT_EQ(engine::Json::ToJson(s),
              "{\"lastTime\":1700000000123,\"days\":0,\"rate\":0.1,\"ratio\":0.25,\"isComplete\":false,"
              "\"name\":\"中文 \\\"q\\\"\\n\",\"kind\":2,\"counts\":[1,2,3],\"task\":{\"typeId\":101,\"needNum\":20},"
              "\"tasks\":[{\"typeId\":1,\"needNum\":2},{\"typeId\":3,\"needNum\":4}],\"tags\":{\"a\":1,\"b\":2},"
              "\"maybe\":null,\"small\":7}");
}

TEST(Json, RoundTripsEveryFieldKind) {
    Saved s;
    s.lastTime = -5;
    s.days = 12;
    s.rate = 3.14159f;
    s.ratio = 1e-300;
    s.isComplete = true;
    s.name = "";
    s.kind = Kind::Green;
    // An empty list must come back empty and not as the default 1, 2, 3.
    s.counts = {};
    s.task = {7, 8};
    s.tasks = {{9, 10}};
    s.tags = {{"x", -1}};
    s.maybe = 42;
    s.small = 255;
    const auto back = engine::Json::FromJson<Saved>(engine::Json::ToJson(s));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s);
}

TEST(Json, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    engine::LogCapture capture;
    const auto r = engine::Json::FromJson<Saved>(R"({"days":3,"unknown":{"deep":[1,2]},"task":{"needNum":5}})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->days, 3);
    EXPECT_EQ(r->lastTime, -1);
    EXPECT_EQ(r->name, "default");
    EXPECT_EQ(r->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r->task, (Task{0, 5}));
    // Neither a missing nor an unknown member is worth a warning.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(Json, WrongKindsKeepTheirDefaults) {
    // A text with one bad member, and the path the warning must name. 4294967296 is 2^32, which
    // would wrap to 0 in an int, and 256 is one past what an unsigned char holds.
    struct Case {
        const char* text;
        const char* member;
    };
    const Case cases[] = {
        {R"({"days":"3"})", "days"},          {R"({"days":2.5})", "days"},
        {R"({"days":4294967296})", "days"},    {R"({"small":-1})", "small"},
        {R"({"small":256})", "small"},         {R"({"isComplete":1})", "isComplete"},
        {R"({"name":5})", "name"},             {R"({"counts":[1,"x"]})", "counts[1]"},
        {R"({"task":[1]})", "task"},           {R"({"task":{"typeId":true}})", "task.typeId"},
        {R"({"rate":"fast"})", "rate"},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        const auto r = engine::Json::FromJson<Saved>(c.text);
        ASSERT_TRUE(r.has_value()) << c.text;
        // The whole record equals the defaults: for counts, one bad element rejects the list, so
        // it stays 1, 2, 3.
        EXPECT_EQ(*r, Saved{}) << c.text;
        EXPECT_TRUE(capture.Contains(std::string("member '") + c.member + "'", engine::LogLevel::Warning)) << c.text;
    }
}

TEST(Json, TextThatIsNoObjectYieldsNoRecord) {
    Saved kept;
    kept.days = 99;
    for (const char* text : {"", "   ", "{", "[1,2]", "5", "\"s\"", "null", "{\"days\":1} trailing"}) {
        engine::LogCapture capture;
        EXPECT_FALSE(engine::Json::FromJson<Saved>(text).has_value()) << text;
        EXPECT_FALSE(engine::Json::FromJsonInto(text, kept)) << text;
        // A failed read leaves the record it was given untouched.
        EXPECT_EQ(kept.days, 99);
        // Only the empty text, a missing record, passes without a warning.
        EXPECT_EQ(capture.Entries().empty(), std::string_view(text).find_first_not_of(' ') == std::string_view::npos)
            << text;
    }
    EXPECT_TRUE(engine::Json::FromJsonInto(R"({"lastTime":4})", kept));
    // Only members present in the text are overwritten; days keeps the value it had before the
    // call.
    EXPECT_EQ(kept.days, 99);
    EXPECT_EQ(kept.lastTime, 4);
}

TEST(Json, InvalidUtf8IsReplacedNotThrown) {
    Task t;
    struct Named {
        // The literal is split because b is a hex digit and would otherwise join the escape before
        // it.
        std::string s = std::string("a\xff" "b");
        JJ_FIELDS(Named, s)
    } n;
    // The single bad byte becomes the three bytes of U+FFFD, and its neighbours survive.
    EXPECT_EQ(engine::Json::ToJson(n), "{\"s\":\"a\xEF\xBF\xBD" "b\"}");
    EXPECT_EQ(engine::Json::ToJson(t), "{\"typeId\":0,\"needNum\":0}");
}

}  // namespace
