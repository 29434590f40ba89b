/*
 * Loads JSON assets into a struct and checks both the values that arrive and what happens when the
 * JSON does not fit. JJ_FIELDS and JJ_ENUM declare the members, and the loader and the name
 * functions work from the same types. One bad field costs a warning and keeps that field's
 * default, while a broken or absent file yields no asset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "support/TempAssets.h"

namespace outer::inner {
// The gap between 0 and 4 shows that a number in JSON is taken as the enumerator's value: as a
// position in the list, 4 would match nothing.
enum class Shade { Light = 0, Dark = 4 };
JJ_ENUM(Shade, Light, Dark)

struct Part {
    int n = 0;
    JJ_FIELDS(Part, n)
};

// Count, scale and label start at something other than zero or empty, so a kept default can be
// told from a cleared field.
struct Asset {
    int count = 1;
    float scale = 1;
    bool on = false;
    std::string label = "x";
    Shade shade = Shade::Light;
    std::vector<int> numbers;
    Part part;
    std::vector<Part> parts;
    engine::TextAsset text;
    JJ_FIELDS(Asset, count, scale, on, label, shade, numbers, part, parts, text)
};
}  // namespace outer::inner

using outer::inner::Asset;

// Namespaces are dropped, and a list is its element's name plus "[]". The loader's warnings below
// use these kind names.
TEST(FieldKinds, TypeAndKindNames) {
    EXPECT_EQ(engine::TypeName<Asset>(), "Asset");
    EXPECT_EQ(engine::TypeName<outer::inner::Shade>(), "Shade");
    EXPECT_EQ(engine::KindName<int>(), "Int32");
    EXPECT_EQ(engine::KindName<long long>(), "Int64");
    EXPECT_EQ(engine::KindName<float>(), "Single");
    EXPECT_EQ(engine::KindName<double>(), "Double");
    EXPECT_EQ(engine::KindName<bool>(), "Boolean");
    EXPECT_EQ(engine::KindName<std::string>(), "String");
    EXPECT_EQ(engine::KindName<std::vector<std::string>>(), "String[]");
    EXPECT_EQ(engine::KindName<std::vector<outer::inner::Part>>(), "Part[]");
}

TEST(DataAsset, ReadsEveryFieldKindAndKeepsDefaultsForWrongOnes) {
    TempAssets assets;
    assets.Write("t/Words.txt", "hello");
    // "extra" matches no field and does not stop the load. The text path has no extension:
    // "t/Words" finds t/Words.txt and is named by its last part.
    assets.Write("config/A.json", R"({"count": 3, "scale": 2, "on": true, "label": "jar", "shade": "Dark",
        "numbers": [1, 2], "part": {"n": 5}, "parts": [{"n": 1}, {"n": 2}], "text": "t/Words", "extra": 1})");
    const auto a = engine::LoadDataAsset<Asset>("config/A");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(a->scale, 2.f);
    EXPECT_TRUE(a->on);
    EXPECT_EQ(a->label, "jar");
    EXPECT_EQ(a->shade, outer::inner::Shade::Dark);
    EXPECT_EQ(a->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(a->part.n, 5);
    ASSERT_EQ(a->parts.size(), 2u);
    EXPECT_EQ(a->parts[1].n, 2);
    EXPECT_EQ(a->text.name, "Words");
    EXPECT_EQ(a->text.text, "hello");

    // Only the shade fits here: 4 is Dark's value. The 1 is not turned into true.
    assets.Write("config/B.json", R"({"count": "three", "shade": 4, "on": 1, "numbers": {}})");
    engine::LogCapture log;
    const auto b = engine::LoadDataAsset<Asset>("config/B");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->count, 1);
    EXPECT_EQ(b->shade, outer::inner::Shade::Dark);
    EXPECT_FALSE(b->on);
    EXPECT_TRUE(log.Contains("DataAsset config/B.count: expected Int32", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("DataAsset config/B.numbers: expected Int32[]", engine::LogLevel::Warning));

    // The unclosed array is neither valid JSON nor an object, so the whole load fails instead of
    // giving an Asset full of defaults.
    assets.Write("config/C.json", "[1, 2");
    EXPECT_FALSE(engine::LoadDataAsset<Asset>("config/C").has_value());
    EXPECT_TRUE(log.Contains("config/C is not a JSON object", engine::LogLevel::Error));
    EXPECT_FALSE(engine::LoadDataAsset<Asset>("config/None").has_value());
}
