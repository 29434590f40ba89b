/*
 * Checks the conversion between CSV text and C++ records in both directions: a cell to a field, a
 * row to a record, a table to a list, a map or one record, and records back to text. Record types
 * name their fields with JJ_FIELDS, and those names are matched with the header row. Row 0 holds
 * names and row 1 types, so data starts at row 2. A bad cell is logged and the row goes on, which
 * is why many tests read the captured log next to the result. The table registry and the
 * conversion hook are static, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/CsvHelper.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using VellUtils::EasyCSV::CsvField;
using VellUtils::EasyCSV::CsvHelper;
using VellUtils::EasyCSV::CsvTable;

namespace kinds {

// The values have gaps, so a number in a cell means the value and not the position: 2 is Happy, 5
// is Angry, and 1 or 7 name nothing.
enum class Mood { Calm = 0, Happy = 2, Angry = 5 };
JJ_ENUM(Mood, Calm, Happy, Angry)

enum class Size { Small = 1, Large = 3 };  // no member of value 0
JJ_ENUM(Size, Small, Large)

struct Point {
    // Has no field list and no built-in conversion, which makes it the kind that only the hook can
    // fill.
    int x = 0, y = 0;
};

// One field of every kind the converter knows, plus one it does not.
struct Everything {
    int32_t i32 = 0;
    int64_t i64 = 0;
    float f32 = 0;
    double f64 = 0;
    std::string text;
    bool flag = false;
    std::vector<int32_t> i32s;
    std::vector<int64_t> i64s;
    std::vector<float> f32s;
    std::vector<double> f64s;
    std::vector<std::string> texts;
    Mood mood = Mood::Calm;
    Size size = Size::Small;
    Point point;
    // This order is also the column order of written text and the tuple index used with std::get
    // further down: counted from 0, mood is 11 and size is 12. Inserting a field before them
    // shifts both.
    JJ_FIELDS(Everything, i32, i64, f32, f64, text, flag, i32s, i64s, f32s, f64s, texts, mood, size, point)
};

// Stays an aggregate, since a test below builds it as {id, name, count} in member order.
struct Item {
    int id = 0;
    std::string name;
    int count = 0;
    JJ_FIELDS(Item, id, name, count)
};

}  // namespace kinds

using kinds::Everything;
using kinds::Item;
using kinds::Mood;
using kinds::Size;

namespace {

class CsvHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        CsvHelper::Clear();
        CsvHelper::Init();
    }
    void TearDown() override {
        CsvHelper::Clear();
        // The hook is static and one test stores a lambda that refers to its local variables. Left
        // in place, it would be called with dangling references.
        CsvHelper::onConvertFieldValue = nullptr;
    }

    // One converted row of Everything with a single column filled.
    static Everything Convert(const std::string& column, const std::string& cell) {
        // Gives three rows, for example i32, type and \"-42\". The outer quotes keep a list such
        // as 3,x,5 in one cell, and the word \"type\" in row 1 shows that the conversion follows
        // the C++ field and not the type row.
        CsvTable table("kinds", column + "\ntype\n\"" + Quote(cell) + "\"");
        // Row 2 is the first data row. The table is passed by pointer, so nothing is registered.
        return CsvHelper::PaddingData<Everything>(&table, 2);
    }
    // Doubles each quote, so a\"b becomes a\"\"b; a single one would end the quoted cell that
    // Convert wraps around it.
    static std::string Quote(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '"') out += '"';
            out += c;
        }
        return out;
    }
};

}  // namespace

TEST_F(CsvHelperTest, ScalarKinds) {
    struct Case {
        std::string column, cell;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        bool (*check)(const Everything&);
    };
    // Numbers may have blanks around them and a leading plus, while text is taken over exactly as
    // it stands. A flag is true only for \"1\" and lowercase \"true\"; other texts give false.
    const Case cases[] = {
        {"i32", "-42", [](const Everything& e) { return e.i32 == -42; }},
        {"i32", " +17 ", [](const Everything& e) { return e.i32 == 17; }},
        {"i32", "2147483647", [](const Everything& e) { return e.i32 == 2147483647; }},
        {"i64", "-9000000000", [](const Everything& e) { return e.i64 == -9000000000LL; }},
        {"f32", "1.5", [](const Everything& e) { return e.f32 == 1.5f; }},
        {"f32", "-.25", [](const Everything& e) { return e.f32 == -0.25f; }},
        {"f64", "2.5e3", [](const Everything& e) { return e.f64 == 2500.0; }},
        {"text", " as is, \"quoted\" ", [](const Everything& e) { return e.text == " as is, \"quoted\" "; }},
        {"flag", "1", [](const Everything& e) { return e.flag; }},
        {"flag", "true", [](const Everything& e) { return e.flag; }},
        {"flag", "TRUE", [](const Everything& e) { return !e.flag; }},
        {"flag", "True", [](const Everything& e) { return !e.flag; }},
        {"flag", "yes", [](const Everything& e) { return !e.flag; }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_TRUE(c.check(Convert(c.column, c.cell))) << c.column << " <- " << c.cell;
        // Nothing may be logged, which also covers the flags: \"yes\" quietly becomes false
        // instead of an error.
        EXPECT_TRUE(log.Entries().empty()) << c.column << " <- " << c.cell;
    }
}

TEST_F(CsvHelperTest, NumbersThatDoNotParseAreLoggedAndLeaveTheDefault) {
    // The whole cell has to be a number in range. 12abc has a tail, 99999999999 exceeds the 32-bit
    // maximum of 2147483647, 1e999 exceeds what a double can hold, and integers accept neither hex
    // nor exponents. Infinity, NaN and a blank cell are refused as well.
    const std::pair<std::string, std::string> bad[] = {
        {"i32", "abc"}, {"i32", "12abc"}, {"i32", "1.5"}, {"i32", "99999999999"}, {"i32", "0x10"},
        {"i32", "+-1"}, {"i64", "1e3"},   {"f32", "inf"}, {"f32", "nan"},         {"f64", "1,5"},
        {"f64", "1e999"}, {"f32", " "},
    };
    for (const auto& [column, cell] : bad) {
        LogCapture log;
        const Everything e = Convert(column, cell);
        // Checks the four numeric fields whichever column was filled, so a value landing in the
        // wrong field would show too.
        EXPECT_EQ(e.i32, 0);
        EXPECT_EQ(e.i64, 0);
        EXPECT_EQ(e.f32, 0.f);
        EXPECT_EQ(e.f64, 0.0);
        EXPECT_TRUE(log.Contains("Csv padding data error! ", engine::LogLevel::Error)) << column << " <- " << cell;
    }
}

TEST_F(CsvHelperTest, AFailedCellIsLoggedWithTableAndRowAndTheRestOfTheRowConverts) {
    // The bad count sits between two good cells, so name shows that conversion goes on after the
    // failure.
    CsvHelper::Create("items", "id,count,name\nint,int,string\n1,abc,Apple");
    LogCapture log;
    const Item item = CsvHelper::PaddingData<Item>("items", 2);
    EXPECT_EQ(item.id, 1);
    EXPECT_EQ(item.count, 0);
    EXPECT_EQ(item.name, "Apple");
    ASSERT_EQ(log.Entries().size(), 1u);
    // The row in the message is the zero-based grid row, header rows included.
    EXPECT_EQ(log.Entries()[0].text,
              "Csv padding data error! Field count: \"abc\" is not a valid Int32 At items, row:2");
}

TEST_F(CsvHelperTest, ListKinds) {
    // A bad element becomes 0 and keeps its place, so later elements do not shift. Empty pieces
    // count as elements, even after a final comma: \"1,,2,\" has four.
    EXPECT_EQ(Convert("i32s", "3,x,5").i32s, (std::vector<int32_t>{3, 0, 5}));
    EXPECT_EQ(Convert("i32s", "7").i32s, (std::vector<int32_t>{7}));
    EXPECT_EQ(Convert("i32s", "1,,2,").i32s, (std::vector<int32_t>{1, 0, 2, 0}));
    EXPECT_EQ(Convert("i64s", "9000000000,-1").i64s, (std::vector<int64_t>{9000000000LL, -1}));
    EXPECT_EQ(Convert("f32s", "0.5,bad,2").f32s, (std::vector<float>{0.5f, 0.f, 2.f}));
    EXPECT_EQ(Convert("f64s", "1e2,3").f64s, (std::vector<double>{100.0, 3.0}));
    // Text elements keep their blanks, so \" b\" stays as it is.
    EXPECT_EQ(Convert("texts", "a, b,,c").texts, (std::vector<std::string>{"a", " b", "", "c"}));
}

TEST_F(CsvHelperTest, EnumerationsByNameNumberAndTheZeroRule) {
    // The name is tried first, then the number, and text that is neither falls back to the member
    // of value 0 if the enumeration has one.
    EXPECT_EQ(Convert("mood", "happy").mood, Mood::Happy);   // names ignore case
    EXPECT_EQ(Convert("mood", "ANGRY").mood, Mood::Angry);
    EXPECT_EQ(Convert("mood", "5").mood, Mood::Angry);       // or give the value
    EXPECT_EQ(Convert("mood", "banana").mood, Mood::Calm);   // neither: the member of value 0
    EXPECT_EQ(Convert("size", "large").size, Size::Large);
    EXPECT_EQ(Convert("size", "banana").size, Size::Small);  // no zero member: left as it was

    // A number that names no member leaves the field as it was, even where a zero member exists.
    CsvTable table("kinds", "mood,size\ntype,type\n7,0");
    // Convert starts from a default record, where an unchanged field looks the same as a reset
    // one. Here the fields begin with other values so the two can be told apart.
    Everything e;
    e.mood = Mood::Happy;
    e.size = Size::Large;
    std::string error;
    // Field 11 is mood. The call returns true although 7 names no member: the field is left alone
    // and this does not count as a failure.
    EXPECT_TRUE(CsvHelper::ConvertFieldValue(std::get<11>(Everything::JJFieldList()), e, "7", &error));
    EXPECT_EQ(e.mood, Mood::Happy);
    // Field 12 is size. The text 0 is a valid number without a member, so Large stays.
    EXPECT_TRUE(CsvHelper::ConvertFieldValue(std::get<12>(Everything::JJFieldList()), e, "0", &error));
    EXPECT_EQ(e.size, Size::Large);
}

TEST_F(CsvHelperTest, OtherKindsGoThroughTheHookWhenOneIsSet) {
    EXPECT_EQ(Convert("point", "3;4").point.x, 0);  // no hook: unchanged, no error

    std::vector<std::string> seen;
    CsvHelper::onConvertFieldValue = [&](const CsvField& field, void* record, const std::string& text) {
        seen.push_back(std::string(field.name) + "=" + text);
        // ASSERT_EQ leaves only the lambda, not the test, and needs the lambda to return void. It
        // has to come before the cast below, which is valid only if the field really is a Point.
        ASSERT_EQ(field.type, std::type_index(typeid(kinds::Point)));
        ASSERT_EQ(field.recordType, std::type_index(typeid(Everything)));
        auto* point = static_cast<kinds::Point*>(field.value);
        // Reads one digit on each side of the separator, so \"3;4\" gives 3 and 4.
        point->x = text[0] - '0';
        point->y = text[2] - '0';
        // The value pointer refers to the member inside the record itself, so writing through it
        // fills the result directly.
        EXPECT_EQ(&static_cast<Everything*>(record)->point, point);
    };
    const Everything e = Convert("point", "3;4");
    EXPECT_EQ(e.point.x, 3);
    EXPECT_EQ(e.point.y, 4);
    EXPECT_EQ(seen, (std::vector<std::string>{"point=3;4"}));

    CsvHelper::onConvertFieldValue = [](const CsvField&, void*, const std::string&) {
        // An exception from the hook is caught and its text becomes the reason in the usual
        // conversion message.
        throw std::runtime_error("not a point");
    };
    LogCapture log;
    Convert("point", "x");
    EXPECT_TRUE(log.Contains("Csv padding data error! not a point At kinds, row:2"));
}

TEST_F(CsvHelperTest, RowsBecomeRecordsByColumnName) {
    // Column order does not matter, extra columns are ignored, a missing column keeps the default.
    CsvHelper::Create("items", "name,extra,id\nstring,int,int\nPear,zzz,4\n,,\nPlum,,5\n\n6\n");
    // The grid is row 2 Pear, row 3 only empty cells, row 4 Plum, row 5 blank and row 6 the short
    // row \"6\". Rows 3 and 5 have an empty first cell and drop out.
    const auto list = CsvHelper::ConvertToList<Item>("items");
    ASSERT_EQ(list.size(), 3u);  // rows with an empty first cell are skipped
    EXPECT_EQ(list[0].name, "Pear");
    EXPECT_EQ(list[0].id, 4);
    EXPECT_EQ(list[0].count, 0);
    EXPECT_EQ(list[1].name, "Plum");
    EXPECT_EQ(list[2].name, "6");  // the ID column is whichever comes first, here "name"
    EXPECT_EQ(list[2].id, 0);
    // Starting at row 4 passes over Pear and leaves Plum and \"6\".
    EXPECT_EQ(CsvHelper::ConvertToList<Item>("items", 4).size(), 2u);
    EXPECT_TRUE(CsvHelper::ConvertToList<Item>("missing").empty());

    const auto table = CsvHelper::Get("items");
    // Text selects a row by its ID, a number by its position. An unknown ID, a row outside the
    // table or an unknown table each give a default record, as the lines below show.
    EXPECT_EQ(CsvHelper::PaddingData<Item>(table.get(), "Plum").id, 5);
    EXPECT_EQ(CsvHelper::PaddingData<Item>("items", "nope").id, 0);
    EXPECT_EQ(CsvHelper::PaddingData<Item>("items", 99).name, "");
    EXPECT_EQ(CsvHelper::PaddingData<Item>("items", -1).name, "");
    EXPECT_EQ(CsvHelper::PaddingData<Item>("missing", 2).name, "");
}

TEST_F(CsvHelperTest, DictionaryRefusesADuplicateKey) {
    CsvHelper::Create("items", "id,name\nint,string\n1,a\n2,b\n\n3,c");
    // Keys are the text of the first cell, so id 2 is found under \"2\" and not under a number.
    const auto map = CsvHelper::ConvertToDictionary<Item>("items");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->size(), 3u);
    EXPECT_EQ(map->at("2").name, "b");

    // A missing table gives an empty map, while a duplicate key gives no map at all; callers have
    // to tell the two apart.
    ASSERT_TRUE(CsvHelper::ConvertToDictionary<Item>("missing").has_value());
    EXPECT_TRUE(CsvHelper::ConvertToDictionary<Item>("missing")->empty());

    CsvHelper::Create("dup", "id,name\nint,string\n1,a\n2,b\n1,c");
    LogCapture log;
    // Key 1 stands in rows 2 and 4. The whole result is refused, including the entry for 2, which
    // is not in conflict.
    EXPECT_FALSE(CsvHelper::ConvertToDictionary<Item>("dup").has_value());
    EXPECT_TRUE(log.Contains("duplicate key 1 At dup, row:4", engine::LogLevel::Error));
}

TEST_F(CsvHelperTest, KeyValueTableFillsOneRecord) {
    // Each data row names a field in its first cell and gives the value in its second. The row
    // \"unused\" matches no field of Item and is passed over without a log line.
    CsvHelper::Create("settings", "key,value\nstring,string\nname,Jar\ncount,oops\nid,12\nunused,1");
    LogCapture log;
    Item base;
    // Set to 9 because a kept value could not be told from the default of 0.
    base.count = 9;
    const Item item = CsvHelper::ConvertToObject<Item>("settings", base);
    EXPECT_EQ(item.id, 12);
    EXPECT_EQ(item.name, "Jar");
    EXPECT_EQ(item.count, 9);  // failed conversion keeps what the record had
    // One bad row logs twice, first the field with its raw text, then the reason, which here
    // carries no table name or row.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "Filed Error:count param:oops");
    EXPECT_EQ(log.Entries()[1].text, "Csv padding data error! Field count: \"oops\" is not a valid Int32");
    EXPECT_EQ(CsvHelper::ConvertToObject<Item>("missing").id, 0);
}

TEST_F(CsvHelperTest, RegistryReplacesByName) {
    const auto first = CsvHelper::Create("t", "a\n1");
    EXPECT_TRUE(CsvHelper::Contains("t"));
    const auto second = CsvHelper::Create("t", "b\n2");
    // Create returns the same handle that Get hands out afterwards; replacing a name changes only
    // what the registry holds.
    EXPECT_EQ(CsvHelper::Get("t"), second);
    EXPECT_EQ(first->Read(1, 0), "1");  // an earlier holder keeps a live table
    EXPECT_EQ(CsvHelper::Get("nope"), nullptr);
    CsvHelper::Clear();
    EXPECT_FALSE(CsvHelper::Contains("t"));
}

TEST_F(CsvHelperTest, RecordsToTextAndBack) {
    Everything a;
    a.i32 = 7;
    a.i64 = -3;
    a.f32 = 0.1f;
    a.f64 = 2.5;
    a.text = "say \"hi\", bye";
    a.flag = true;
    a.i32s = {1, 2};
    a.texts = {"x", "y"};
    a.mood = Mood::Angry;
    Everything b;
    b.text = "two\nlines";

    // Lists are joined with commas and therefore quoted, an empty list gives an empty cell, and
    // the point, which has no text form, leaves the last cell empty. The break stands between
    // rows, so the text does not end with one.
    const std::string text = CsvHelper::ConvertToCsvString(std::vector<Everything>{a, b});
    const std::string header =
        "i32,i64,f32,f64,text,flag,i32s,i64s,f32s,f64s,texts,mood,size,point\r\n"
        "int,long,float,Double,string,Boolean,int[],long[],float[],Double[],string[],Mood,Size,Point";
    EXPECT_EQ(text, header +
                        "\r\n7,-3,0.1,2.5,\"say \"\"hi\"\", bye\",true,\"1,2\",,,,\"x,y\",Angry,Small,"
                        "\r\n0,0,0,0,\"two\nlines\",false,,,,,,Calm,Small,");

    CsvHelper::Create("back", text);
    const auto back = CsvHelper::ConvertToList<Everything>("back");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].text, a.text);
    // Exact comparison on purpose: the written 0.1 must read back as the same float.
    EXPECT_EQ(back[0].f32, a.f32);
    EXPECT_EQ(back[0].i32s, a.i32s);
    EXPECT_EQ(back[0].texts, a.texts);
    EXPECT_TRUE(back[0].flag);
    EXPECT_EQ(back[0].mood, Mood::Angry);
    EXPECT_EQ(back[1].text, b.text);

    // Without records not even the header rows are written.
    EXPECT_EQ(CsvHelper::ConvertToCsvString(std::vector<Item>{}), "");
    Item item{1, "a;b", 2};
    // The last argument names a field to leave out, in the header rows as in the value row.
    EXPECT_EQ(CsvHelper::ConvertToCsvStringLineFields(item, ";", "count"), "id;name\r\nint;string");
    // Quoting follows the separator in use: a;b needs quotes here but would not with a comma.
    EXPECT_EQ(CsvHelper::ConvertToCsvStringLineValue(item, ";", "count"), "1;\"a;b\"");
}

TEST_F(CsvHelperTest, TextValidation) {
    // Starts out filled, so the empty string checked below proves that a success clears the
    // reason.
    std::string reason = "stale";
    EXPECT_TRUE(CsvHelper::IsCsvStringValid<Item>("id,name,count\r\nint,string,int\r\n1,a,2", reason));
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(CsvHelper::IsCsvStringValid<Item>("id,name,count\nint,string,int\n1,a,2", reason));
    // The two header rows alone are not enough; at least one data row is needed.
    EXPECT_FALSE(CsvHelper::IsCsvStringValid<Item>("id,name,count\r\nint,string,int", reason));
    EXPECT_EQ(reason, "数据数量不够");
    EXPECT_FALSE(CsvHelper::IsCsvStringValid<Item>("id,count\r\nint,int\r\n1,2", reason));
    // The reason ends with the name of the missing field.
    EXPECT_EQ(reason, "缺少字段name");
    // Only the eight written kinds are required: Boolean, Double, enumerations and others are not.
    EXPECT_TRUE(CsvHelper::IsCsvStringValid<Everything>(
        "i32,i64,f32,text,i32s,i64s,f32s,texts\r\n-\r\n-", reason));
}
