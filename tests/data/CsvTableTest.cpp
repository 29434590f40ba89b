/*
 * Pins down how CsvTable reads text into a grid, edits the grid and writes it back. Reading also
 * records a line break style, which GetData uses by default. Beside the cells the table keeps two
 * indexes, names from row 0 to columns and IDs from column 0 to rows, so the tests that write,
 * insert or remove check lookups as well as cells. The separator is static and shared between
 * tables, so a test that changes it relies on the fixture to put it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CsvTable.h"

using VellUtils::EasyCSV::CsvTable;
using VellUtils::EasyCSV::CsvTableCoords;
using Grid = std::vector<std::vector<std::string>>;
using LineBreak = CsvTable::LineBreak;

namespace {

// Every test leaves the shared separator as it found it.
class CsvTableTest : public ::testing::Test {
protected:
    void TearDown() override { CsvTable::Init(CsvTable::DEFAULT_SEPARATOR); }
};

// The text goes in, and the complete grid and the recorded line break are what must come out; what
// labels a failing case.
struct DialectCase {
    const char* what;
    std::string text;
    Grid rows;
    LineBreak lineBreak;
};

}  // namespace

TEST_F(CsvTableTest, DialectCases) {
    // A quote opens quoting anywhere in a cell: in ab\"c,d\"e,f the comma between c and d is text,
    // giving abc,de and f. When quoting opens a second time in the same cell, that opening quote
    // is kept, so \"a\"x\"b\" reads as ax\"b. A break ends a row rather than starting one, so a
    // final break adds no empty row.
    const DialectCase cases[] = {
        {"CRLF, quoted comma", "id,name\r\n1,\"a,b\"", {{"id", "name"}, {"1", "a,b"}}, LineBreak::CRLF},
        {"last line without break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, LineBreak::LF},
        {"last line ends with a separator", "a,b\nc,", {{"a", "b"}, {"c", ""}}, LineBreak::LF},
        {"lone CR ends a row; CRLF anywhere wins", "a\rb\r\nc\n", {{"a"}, {"b"}, {"c"}}, LineBreak::CRLF},
        {"lone CR only", "a\rb", {{"a"}, {"b"}}, LineBreak::CR},
        {"no empty last row after CRLF", "a\r\n", {{"a"}}, LineBreak::CRLF},
        {"empty line in the middle", "a\r\n\r\nb", {{"a"}, {""}, {"b"}}, LineBreak::CRLF},
        {"a lone line break is one empty row", "\n", {{""}}, LineBreak::LF},
        {"doubled quotes", "\"he said \"\"hi\"\"\",x", {{"he said \"hi\"", "x"}}, LineBreak::None},
        {"quote mid-cell opens quoting", "ab\"c,d\"e,f", {{"abc,de", "f"}}, LineBreak::None},
        {"reopened quoting keeps a quote", "\"a\"x\"b\"", {{"ax\"b"}}, LineBreak::None},
        {"line breaks inside quotes", "\"a\r\nb\",c\nd", {{"a\r\nb", "c"}, {"d"}}, LineBreak::CRLF},
        {"unclosed quote swallows the rest", "\"open,x\ny", {{"open,x\ny"}}, LineBreak::LF},
        {"empty cells between separators", "a,,b", {{"a", "", "b"}}, LineBreak::None},
        {"cells are not trimmed", " a , b ", {{" a ", " b "}}, LineBreak::None},
        {"empty quoted cell", "\"\",x", {{"", "x"}}, LineBreak::None},
        {"UTF-8 text", "名字,说明\n苹果,\"红,甜\"", {{"名字", "说明"}, {"苹果", "红,甜"}}, LineBreak::LF},
        {"rows of different lengths", "a\nb,c,d", {{"a"}, {"b", "c", "d"}}, LineBreak::LF},
    };
    for (const auto& c : cases) {
        CsvTable table("t", c.text);
        EXPECT_EQ(table.RawDataList(), c.rows) << c.what;
        // The style is judged from the whole text, quoted parts included: \"a\\r\\nb\",c\\nd
        // counts as CRLF although its rows are split by LF.
        EXPECT_EQ(table.GetLineBreak(), c.lineBreak) << c.what;
    }
}

TEST_F(CsvTableTest, EmptyTextAddsNothingAndLaterTextKeepsTheFirstLineBreak) {
    CsvTable table("t", "");
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.GetLineBreak(), LineBreak::None);
    // No style is recorded yet, so this text sets LF. The CRLF in the next one still splits rows
    // but does not change the record.
    table.Append("a\nb");
    table.Append("c\r\nd");
    EXPECT_EQ(table.GetLineBreak(), LineBreak::LF);
    EXPECT_EQ(table.RawDataList(), (Grid{{"a"}, {"b"}, {"c"}, {"d"}}));
}

TEST_F(CsvTableTest, SeparatorIsSharedAndMayBeMultiByte) {
    CsvTable::Init(u';');
    // With another separator the comma is ordinary text, so b,c is one cell without quotes.
    EXPECT_EQ(CsvTable("t", "a;b,c\n\"x;y\";z").RawDataList(), (Grid{{"a", "b,c"}, {"x;y", "z"}}));
    CsvTable::Init(u'，');  // full-width comma, three bytes in UTF-8
    // The separator has to match as a whole sequence of bytes, both between cells and inside
    // quotes, where it is kept as text.
    EXPECT_EQ(CsvTable("t", "苹果，梨,桃\n\"a，b\"，c").RawDataList(), (Grid{{"苹果", "梨,桃"}, {"a，b", "c"}}));
}

TEST_F(CsvTableTest, HeaderAndRowIndexes) {
    CsvTable table("t", "id,name,name\nint,string,string\n7,a,b\n8,c,d\n7,e,f\n,g,h");
    EXPECT_EQ(table.GetColumnByColumnName("name"), 2);  // a repeated name maps to the later column
    EXPECT_EQ(table.GetColumnByColumnName("id"), 0);
    EXPECT_EQ(table.GetColumnByColumnName(""), -1);
    EXPECT_EQ(table.GetColumnByColumnName("Name"), -1);  // case-sensitive
    EXPECT_EQ(table.GetRowByID("id"), 0);               // header rows are indexed like data rows
    EXPECT_EQ(table.GetRowByID("7"), 4);                // a repeated ID maps to the later row
    EXPECT_EQ(table.GetRowByID("8"), 3);
    EXPECT_EQ(table.GetRowByID(""), -1);
    // By name this reads the later of the two name columns, cell (3, 2); the next line asks for
    // column 1 and gets \"c\".
    EXPECT_EQ(table.Read("8", "name"), "d");
    EXPECT_EQ(table.Read("8", 1), "c");
    // Row 5 has an empty ID and can only be reached by its position.
    EXPECT_EQ(table.Read(5, "name"), "h");

    // The two flags switch the column index and the row index separately; a lookup in an index
    // that is off gives -1.
    CsvTable noIds("t", "id,name\n1,a", true, false);
    EXPECT_EQ(noIds.GetRowByID("1"), -1);
    CsvTable noNames("t", "id,name\n1,a", false, true);
    EXPECT_EQ(noNames.GetColumnByColumnName("name"), -1);
}

TEST_F(CsvTableTest, ReadsOutsideTheGridGiveEmptyText) {
    CsvTable table("t", "a,b\nc");
    // Row 1 has one cell, so column 1 is outside it even though row 0 is longer. Rows are not
    // padded when read.
    EXPECT_EQ(table.Read(1, 1), "");
    EXPECT_EQ(table.Read(9, 0), "");
    EXPECT_EQ(table.Read(0, 9), "");
    EXPECT_EQ(table.Read(-1, 0), "");
    EXPECT_EQ(table.Read(0, -1), "");
    EXPECT_EQ(table.Read("nope", "a"), "");
    EXPECT_EQ(table.Read(0, "nope"), "");
}

TEST_F(CsvTableTest, WriteGrowsOnlyForNonEmptyValuesAndReindexes) {
    CsvTable table("t", "id,v\n1,a");
    // Adds rows 2 and 3. Row 3 gets empty cells up to column 2, while row 2 is only a gap and
    // stays without cells.
    table.Write(3, 2, "x");
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.RawDataList()[3], (std::vector<std::string>{"", "", "x"}));
    EXPECT_TRUE(table.RawDataList()[2].empty());

    table.Write(6, 0, "");  // empty value: nothing is added
    EXPECT_EQ(table.RowCount(), 4);
    table.Write(1, 1, "");  // ... but an existing cell is cleared
    EXPECT_EQ(table.Read(1, 1), "");

    table.Write(3, 0, "9");  // the written row's ID is indexed
    EXPECT_EQ(table.GetRowByID("9"), 3);
    // Works only because the write above put \"9\" into the row index.
    table.Write("9", "v", "by id");
    EXPECT_EQ(table.Read(3, 1), "by id");
    // Column 4 has no name in the header; the row simply grows to five cells.
    table.Write("9", 4, "col");
    EXPECT_EQ(table.Read(3, 4), "col");

    // Negative positions and unknown names are ignored. An unknown ID or column name does not
    // create a row or column.
    table.Write(-1, 0, "x");
    table.Write(0, -1, "x");
    table.Write("unknown", "v", "x");
    table.Write(0, "unknown", "x");
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.RawDataList()[0], (std::vector<std::string>{"id", "v"}));
}

TEST_F(CsvTableTest, InsertAndRemoveRowsKeepTheRowIndexTrue) {
    CsvTable table("t", "id\na\nb\nc");
    // The text is parsed like any other and becomes rows 2 and 3, which pushes b from row 2 to row
    // 4.
    table.InsertData(2, "x\ny");
    EXPECT_EQ(table.RawDataList(), (Grid{{"id"}, {"a"}, {"x"}, {"y"}, {"b"}, {"c"}}));
    EXPECT_EQ(table.GetRowByID("x"), 2);
    EXPECT_EQ(table.GetRowByID("b"), 4);
    table.InsertData(99, "z");  // clamped to the end
    table.InsertData(-5, "h");  // clamped to the start
    EXPECT_EQ(table.Read(0, 0), "h");
    EXPECT_EQ(table.Read(7, 0), "z");
    // The rows are now h, id, a, x, y, b, c, z, so the row put in at the start moved each known ID
    // down by one.
    EXPECT_EQ(table.GetRowByID("c"), 6);
    // Empty text holds no rows, so nothing is inserted, not even a blank row.
    table.InsertData(1, "");
    EXPECT_EQ(table.RowCount(), 8);

    table.RemoveRow(3);  // "x"
    EXPECT_EQ(table.GetRowByID("x"), -1);
    EXPECT_EQ(table.GetRowByID("c"), 5);
    EXPECT_EQ(table.Read(table.GetRowByID("b"), 0), "b");
    table.RemoveRow(42);
    EXPECT_EQ(table.RowCount(), 7);

    // Removing the row an ID pointed at falls back to another row with that ID.
    CsvTable dup("t", "id\nk\nm\nk");
    dup.RemoveRow(3);
    // Dropping only the index entry would lose k, which row 1 still carries.
    EXPECT_EQ(dup.GetRowByID("k"), 1);
}

TEST_F(CsvTableTest, RemoveCellsAndColumns) {
    CsvTable table("t", "id,a,b,c\n1,x,y,z\n2,p");
    // Takes the cell out and moves the rest of the row left, whereas writing \"\" leaves an empty
    // cell. From here on y stands under a and z under b.
    table.RemoveValue(1, 1);
    EXPECT_EQ(table.RawDataList()[1], (std::vector<std::string>{"1", "y", "z"}));
    table.RemoveValue(2, 5);  // no such cell
    EXPECT_EQ(table.RawDataList()[2], (std::vector<std::string>{"2", "p"}));

    // Removes column 2 by position from each row that reaches it: row 1 loses z, row 2 is too
    // short and stays as it is.
    table.RemoveColumn("b");
    EXPECT_EQ(table.RawDataList(), (Grid{{"id", "a", "c"}, {"1", "y"}, {"2", "p"}}));
    EXPECT_EQ(table.GetColumnByColumnName("b"), -1);
    EXPECT_EQ(table.GetColumnByColumnName("c"), 2);  // later names move left with their cells
    table.RemoveColumn(1);
    EXPECT_EQ(table.RawDataList(), (Grid{{"id", "c"}, {"1"}, {"2"}}));
    EXPECT_EQ(table.GetColumnByColumnName("c"), 1);
    EXPECT_EQ(table.GetColumnByColumnName("a"), -1);
    // Given a row, this removes a single cell, here from the header only.
    table.RemoveValue(0, "c");
    EXPECT_EQ(table.RawDataList()[0], (std::vector<std::string>{"id"}));
}

TEST_F(CsvTableTest, FindValue) {
    CsvTable table("t", "a,b,a\nb,a\nc");
    EXPECT_EQ(table.FindValue("a"), CsvTableCoords(0, 0));
    // Coordinates are row, then column. The start cell is part of the search, which runs along the
    // row and then down.
    EXPECT_EQ(table.FindValue("a", {0, 1}), CsvTableCoords(0, 2));
    EXPECT_EQ(table.FindValue("a", {0, 3}), CsvTableCoords(1, 1));  // later rows from column 0
    // The only b from row 1 on is at (1, 0), before the start; the search does not wrap round.
    EXPECT_EQ(table.FindValue("b", {1, 1}), CsvTableCoords(-1, -1));
    EXPECT_EQ(table.FindValue("c", {-4, -2}), CsvTableCoords(2, 0));  // start clamped into the grid
    EXPECT_EQ(table.FindValue("a", {3, 0}), CsvTableCoords(-1, -1));
    EXPECT_EQ(table.FindValue("A"), CsvTableCoords(-1, -1));
    EXPECT_EQ(CsvTable("t").FindValue(""), CsvTableCoords(-1, -1));
}

TEST_F(CsvTableTest, GetDataPadsQuotesAndEndsEveryRow) {
    CsvTable table("t", "a,b,c\nd");
    // The short row is padded to three cells, and the last row gets a break too, which reading
    // does not take for another row.
    EXPECT_EQ(table.GetData(), "a,b,c\nd,,\n");  // the recorded break
    EXPECT_EQ(table.GetData(LineBreak::CRLF), "a,b,c\r\nd,,\r\n");
    EXPECT_EQ(table.GetData(LineBreak::CR, u';'), "a;b;c\rd;;\r");
    EXPECT_EQ(CsvTable("t", "x").GetData(), "x\r\n");  // no break recorded: CRLF

    CsvTable tricky("t", "\"a,b\",\"q\"\"q\",\"l\nl\",\"c\rc\",plain");
    EXPECT_EQ(tricky.GetData(LineBreak::LF), "\"a,b\",\"q\"\"q\",\"l\nl\",\"c\rc\",plain\n");
    // Only the cell with the comma changes: with ';' as separator it needs no quotes, while quotes
    // and line breaks inside a cell still do.
    EXPECT_EQ(tricky.GetData(LineBreak::LF, u';'), "a,b;\"q\"\"q\";\"l\nl\";\"c\rc\";plain\n");
    EXPECT_EQ(CsvTable::GetLinkBreak(LineBreak::LF), "\n");
    // None maps to no text here, although GetData falls back to CRLF when no break was recorded.
    EXPECT_EQ(CsvTable::GetLinkBreak(LineBreak::None), "");
}

TEST_F(CsvTableTest, GetDataReadsBackAsTheSameGrid) {
    // Each row has three cells, because padding a shorter one would change the grid. The break
    // inside the quotes makes CRLF the recorded style, and the cell written as four quotes holds a
    // single one.
    const std::string text = "id,\"say \"\"hi\"\"\",x\n\"multi\r\nline\",,\n,,\n\"a,b\",\"\"\"\",end";
    CsvTable original("t", text);
    CsvTable copy("t", original.GetData());
    EXPECT_EQ(copy.RawDataList(), original.RawDataList());
}
