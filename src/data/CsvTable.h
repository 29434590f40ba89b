#pragma once
// One parsed CSV table: a grid of text cells, a column index built from the header row and a
// row index built from the first column.
//
// Dialect: cells split at the shared separator; a quote opens a quoted stretch in which
// separators and line breaks are plain text; inside it a doubled quote is one quote, and a quote
// that reopens quoting after a closing one is kept as a literal quote. LF, CR and CRLF all end a
// row; a text ending in a line break adds no empty last row. Cells are never trimmed.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/CsvTableCoords.h"

namespace VellUtils::EasyCSV {

namespace detail {
// Hash that lets the indexes be searched with a string_view without building a string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using TextIndex = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;

// UTF-8 form of a 16-bit separator character.
std::string EncodeUtf8(char16_t c);
}  // namespace detail

class CsvTable {
public:
    using Row = std::vector<std::string>;

    static constexpr char16_t DEFAULT_SEPARATOR = u',';
    static constexpr char ESCAPE_CHAR = '"';
    static constexpr char CR = '\r';
    static constexpr char LF = '\n';
    static constexpr std::string_view CRLF = "\r\n";
    static constexpr int DEFAULT_COLUMN_COUNT = 50;
    static constexpr int DEFAULT_ROW_COUNT = 999;

    enum class LineBreak : int32_t { None = 0, CRLF = 1, LF = 2, CR = 3 };

    // The separator every table parses with; set only through Init.
    static inline char16_t s_Separator = DEFAULT_SEPARATOR;
    static void Init(char16_t separator);
    // Text of a line break; the empty text for None.
    static const std::string& GetLinkBreak(LineBreak lineBreak);

    explicit CsvTable(std::string name, std::string_view data = {}, bool resolveColumnName = true,
                      bool firstColumnIsID = true);

    void Append(std::string_view data);
    void InsertData(int row, std::string_view data);
    void ResolveColumnName();
    void ResolveRowID(int row);

    int GetRowByID(std::string_view id) const;
    int GetColumnByColumnName(std::string_view columnName) const;

    // Cell text, or the empty text outside the grid. The reference stays valid until the table
    // is next changed.
    const std::string& Read(int row, int column) const;
    const std::string& Read(int row, std::string_view columnName) const;
    const std::string& Read(std::string_view id, std::string_view columnName) const;
    const std::string& Read(std::string_view id, int column) const;

    void Write(int row, int column, std::string_view value);
    void Write(int row, std::string_view columnName, std::string_view value);
    void Write(std::string_view id, std::string_view columnName, std::string_view value);
    void Write(std::string_view id, int column, std::string_view value);

    void RemoveValue(int row, int column);
    void RemoveValue(int row, std::string_view columnName);
    void RemoveRow(int row);
    void RemoveColumn(int column);
    void RemoveColumn(std::string_view columnName);

    CsvTableCoords FindValue(std::string_view value, CsvTableCoords start) const;
    CsvTableCoords FindValue(std::string_view value) const { return FindValue(value, {0, 0}); }

    int RowCount() const { return static_cast<int>(m_RawDataList.size()); }
    const std::string& Name() const { return m_Name; }
    const std::vector<Row>& RawDataList() const { return m_RawDataList; }
    LineBreak GetLineBreak() const { return m_LineBreak; }

    // The table as CSV text; every row padded to the widest row and ended by a line break.
    std::string GetData(LineBreak lineBreak = LineBreak::None, char16_t separator = DEFAULT_SEPARATOR) const;

private:
    std::vector<Row> Parse(std::string_view data);

    std::string m_Name;
    std::vector<Row> m_RawDataList;
    LineBreak m_LineBreak = LineBreak::None;
    detail::TextIndex columnNameDict;
    detail::TextIndex rowIdDict;
    bool m_ResolveColumnName = true;
    bool m_FirstColumnIsID = true;
    // Reused for every cell while parsing and for the text GetData builds.
    mutable std::string stringBuilder;
};

}  // namespace VellUtils::EasyCSV
