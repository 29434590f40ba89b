/*
 * Turns delimited text into a grid of string cells and back, and keeps two lookup maps over that
 * grid. Text enters through Parse, called by Append and InsertData; rows are stored first and
 * indexed afterwards, because the indexing reads the stored grid. Lookups by name or ID become
 * numbers, with -1 for unknown, and the numeric overloads check the bounds. Edits that move whole
 * rows or columns must shift the numbers in the maps too. Parse and GetData share one scratch
 * buffer, which each clears before use.
 */
#include "data/CsvTable.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>

namespace VellUtils::EasyCSV {

namespace detail {
// The size of the value picks a form of one, two or three bytes, with six bits in each
// continuation byte: U+00A7 becomes C2 A7 and U+FF0C becomes EF BC 8C. Even 0 gives one byte, so
// Parse can read separator[0].
std::string EncodeUtf8(char16_t c) {
    std::string out;
    const auto u = static_cast<uint32_t>(c);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}
}  // namespace detail

namespace {

// Built on first use and kept for the whole run, so GetLinkBreak can return references into it.
const std::map<CsvTable::LineBreak, std::string>& LineBreakDict() {
    static const std::map<CsvTable::LineBreak, std::string> dict{
        {CsvTable::LineBreak::CRLF, "\r\n"},
        {CsvTable::LineBreak::LF, "\n"},
        {CsvTable::LineBreak::CR, "\r"},
    };
    return dict;
}

// Read and GetLinkBreak return references, so a miss needs a string that outlives the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

// The separator is compared in its encoded form and as a whole, so a cell sharing just some of its
// bytes stays unquoted.
bool NeedsQuotes(std::string_view cell, std::string_view separator) {
    return cell.find(separator) != std::string_view::npos ||
           cell.find_first_of("\r\n\"") != std::string_view::npos;
}

}  // namespace

// Affects only text parsed afterwards. The constructor already parses its data, so set the
// separator before building the table.
void CsvTable::Init(char16_t separator) { s_Separator = separator; }

const std::string& CsvTable::GetLinkBreak(LineBreak lineBreak) {
    const auto& dict = LineBreakDict();
    const auto it = dict.find(lineBreak);
    return it == dict.end() ? EmptyText() : it->second;
}

CsvTable::CsvTable(std::string name, std::string_view data, bool resolveColumnName, bool firstColumnIsID)
    : m_Name(std::move(name)), m_ResolveColumnName(resolveColumnName), m_FirstColumnIsID(firstColumnIsID) {
    m_RawDataList.reserve(DEFAULT_ROW_COUNT);
    columnNameDict.reserve(DEFAULT_COLUMN_COUNT);
    rowIdDict.reserve(DEFAULT_ROW_COUNT);
    stringBuilder.reserve(static_cast<std::size_t>(DEFAULT_ROW_COUNT) * DEFAULT_COLUMN_COUNT);
    // Must come before ResolveColumnName, which reads the header from row 0 of the stored grid.
    Append(data);
    ResolveColumnName();
}

// Walks the text once, building each cell in the shared buffer, and returns the rows without
// touching the grid or the maps. The only table state it settles is the line break.
std::vector<CsvTable::Row> CsvTable::Parse(std::string_view data) {
    std::vector<Row> rows;
    if (data.empty()) return rows;

    // The first text with a line break decides what GetData writes by default; later texts don't
    // change it. CRLF is tested first because it contains both others. Parsing itself accepts all
    // three, whatever is found here.
    if (m_LineBreak == LineBreak::None) {
        if (data.find(CRLF) != std::string_view::npos) m_LineBreak = LineBreak::CRLF;
        else if (data.find(CR) != std::string_view::npos) m_LineBreak = LineBreak::CR;
        else if (data.find(LF) != std::string_view::npos) m_LineBreak = LineBreak::LF;
    }

    const std::string separator = detail::EncodeUtf8(s_Separator);
    const char sepFirst = separator[0];
    std::string& cell = stringBuilder;
    cell.clear();
    Row row;
    row.reserve(DEFAULT_COLUMN_COUNT);
    // Only the parity and whether any quote was seen matter, so a count that wraps would be
    // harmless; size_t keeps it exact for any text that fits in memory.
    std::size_t quotes = 0;

    auto endCell = [&] {
        row.emplace_back(cell);
        cell.clear();
        // Quote state belongs to one cell; an odd count carried over would make the next cell
        // start inside quotes.
        quotes = 0;
    };
    auto endRow = [&] {
        // The working row keeps its capacity; the stored row is only as long as it needs to be.
        rows.emplace_back(std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
        row.clear();
    };

    // Bytes that can end a run of plain text; everything between them is appended at once.
    std::array<bool, 256> special{};
    // The cast matters where char is signed: a byte from 0x80 up would otherwise give a negative
    // index.
    for (const char c : {ESCAPE_CHAR, CR, LF, sepFirst}) special[static_cast<unsigned char>(c)] = true;

    const std::size_t n = data.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = data[i];
        if (c == ESCAPE_CHAR) {
            // An earlier even count means a quoted stretch has just closed, so this quote reopens
            // it and stands for a literal one. In "a""b" the third quote sees a count of 2 and is
            // added, giving a"b, while the first, second and fourth add nothing.
            if (quotes != 0 && quotes % 2 == 0) cell += ESCAPE_CHAR;
            ++quotes;
            continue;
        }
        if (quotes % 2 == 1) {
            // Inside quotes only a quote matters.
            std::size_t end = data.find(ESCAPE_CHAR, i);
            // A quote that is never closed takes the rest of the text into this cell.
            if (end == std::string_view::npos) end = n;
            cell.append(data.data() + i, end - i);
            // The loop's ++i then lands on the closing quote, or on n.
            i = end - 1;
            continue;
        }
        // Other characters can share the first byte of a multi-byte separator, so the whole
        // sequence is compared. On a mismatch the byte falls through to the plain run below.
        if (c == sepFirst && data.compare(i, separator.size(), separator) == 0) {
            endCell();
            i += separator.size() - 1;
            continue;
        }
        if (c == LF || c == CR) {
            // Takes CR LF as one break; otherwise the LF would end a second row holding one empty
            // cell.
            if (c == CR && i + 1 < n && data[i + 1] == LF) ++i;
            endCell();
            endRow();
            continue;
        }
        // Starts one past i, so a first separator byte that failed the full match is still
        // consumed and the loop moves on.
        std::size_t end = i + 1;
        while (end < n && !special[static_cast<unsigned char>(data[end])]) ++end;
        cell.append(data.data() + i, end - i);
        i = end - 1;
    }
    // Closes a last row that has no line break. After "a," the row already holds a cell, so the
    // empty second one is kept too.
    if (!row.empty() || !cell.empty()) {
        endCell();
        endRow();
    }
    return rows;
}

// Rows are indexed in order, so when an ID repeats, the last row with it wins. Row 0 is indexed
// like the others, header or not.
void CsvTable::Append(std::string_view data) {
    std::vector<Row> rows = Parse(data);
    for (Row& r : rows) {
        m_RawDataList.push_back(std::move(r));
        ResolveRowID(RowCount() - 1);
    }
}

void CsvTable::InsertData(int row, std::string_view data) {
    if (data.empty()) return;
    std::vector<Row> rows = Parse(data);
    if (rows.empty()) return;
    // Positions outside the table become an insert at the top or the end.
    row = std::clamp(row, 0, RowCount());
    const int added = static_cast<int>(rows.size());
    // Rows after the insertion point move down; their IDs follow them.
    for (auto& [id, index] : rowIdDict) {
        if (index >= row) index += added;
    }
    m_RawDataList.insert(m_RawDataList.begin() + row, std::make_move_iterator(rows.begin()),
                         std::make_move_iterator(rows.end()));
    // Runs after the insert because it reads the new rows in place; an ID that another row already
    // held now points at the inserted one.
    for (int i = row; i < row + added; ++i) ResolveRowID(i);
}

// Empty header cells get no name, and of repeated names the rightmost column wins.
void CsvTable::ResolveColumnName() {
    if (!m_ResolveColumnName || m_RawDataList.empty()) return;
    const Row& header = m_RawDataList[0];
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (!header[i].empty()) columnNameDict.insert_or_assign(header[i], static_cast<int>(i));
    }
}

void CsvTable::ResolveRowID(int row) {
    if (row < 0 || row >= RowCount()) return;
    const Row& r = m_RawDataList[static_cast<std::size_t>(row)];
    if (r.empty() || r[0].empty()) return;
    rowIdDict.insert_or_assign(r[0], row);
}

// The map is filled whatever the flag says; the flag is applied here, so with it off each lookup
// by ID misses.
int CsvTable::GetRowByID(std::string_view id) const {
    if (!m_FirstColumnIsID) return -1;
    const auto it = rowIdDict.find(id);
    return it == rowIdDict.end() ? -1 : it->second;
}

int CsvTable::GetColumnByColumnName(std::string_view columnName) const {
    if (columnName.empty()) return -1;
    const auto it = columnNameDict.find(columnName);
    return it == columnNameDict.end() ? -1 : it->second;
}

// Rows may differ in length, so the column is checked against this row and not against the widest
// one.
const std::string& CsvTable::Read(int row, int column) const {
    if (row < 0 || column < 0 || row >= RowCount()) return EmptyText();
    const Row& r = m_RawDataList[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= r.size()) return EmptyText();
    return r[static_cast<std::size_t>(column)];
}

const std::string& CsvTable::Read(int row, std::string_view columnName) const {
    return Read(row, GetColumnByColumnName(columnName));
}

const std::string& CsvTable::Read(std::string_view id, std::string_view columnName) const {
    return Read(GetRowByID(id), GetColumnByColumnName(columnName));
}

const std::string& CsvTable::Read(std::string_view id, int column) const { return Read(GetRowByID(id), column); }

// Only a non-empty value grows the grid. Writing to row 5, column 2 of a three-row table adds rows
// 3 to 5, of which only row 5 gets cells, three of them. An empty value clears an existing cell
// and otherwise changes nothing.
void CsvTable::Write(int row, int column, std::string_view value) {
    if (row < 0 || column < 0) return;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    if (!value.empty()) {
        while (m_RawDataList.size() <= r) {
            Row fresh;
            fresh.reserve(DEFAULT_COLUMN_COUNT);
            m_RawDataList.push_back(std::move(fresh));
        }
        Row& cells = m_RawDataList[r];
        if (cells.size() <= c) cells.resize(c + 1);
        cells[c].assign(value);
    } else if (r < m_RawDataList.size() && c < m_RawDataList[r].size()) {
        m_RawDataList[r][c].clear();
    }
    // The first cell may have changed, so the row's ID is indexed again; a row beyond the grid is
    // ignored there.
    ResolveRowID(row);
}

void CsvTable::Write(int row, std::string_view columnName, std::string_view value) {
    const int column = GetColumnByColumnName(columnName);
    if (column < 0) return;
    Write(row, column, value);
}

void CsvTable::Write(std::string_view id, std::string_view columnName, std::string_view value) {
    const int row = GetRowByID(id);
    if (row < 0) return;
    Write(row, columnName, value);
}

void CsvTable::Write(std::string_view id, int column, std::string_view value) {
    const int row = GetRowByID(id);
    if (row < 0) return;
    Write(row, column, value);
}

// Takes the cell out, so later cells of this row move one column left: removing column 1 from a,
// b, c leaves a, c. Writing an empty value keeps the positions instead.
void CsvTable::RemoveValue(int row, int column) {
    if (row < 0 || column < 0 || row >= RowCount()) return;
    Row& r = m_RawDataList[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= r.size()) return;
    r.erase(r.begin() + column);
}

void CsvTable::RemoveValue(int row, std::string_view columnName) { RemoveValue(row, GetColumnByColumnName(columnName)); }

void CsvTable::RemoveRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    m_RawDataList.erase(m_RawDataList.begin() + row);
    // Keep the index pointing at the rows that moved up. An ID that named the removed row falls
    // back to the last remaining row with that ID, if any.
    std::vector<std::string> orphaned;
    for (auto it = rowIdDict.begin(); it != rowIdDict.end();) {
        if (it->second == row) {
            orphaned.push_back(it->first);
            it = rowIdDict.erase(it);
            continue;
        }
        if (it->second > row) --it->second;
        ++it;
    }
    // Done after the loop above because adding to the map may rehash it and invalidate the
    // iterator. The search runs upwards from the last row, matching the rule in Append that the
    // last duplicate wins.
    for (const std::string& id : orphaned) {
        for (int i = RowCount() - 1; i >= 0; --i) {
            const Row& r = m_RawDataList[static_cast<std::size_t>(i)];
            if (!r.empty() && r[0] == id) {
                rowIdDict.emplace(id, i);
                break;
            }
        }
    }
}

void CsvTable::RemoveColumn(int column) {
    if (column < 0) return;
    for (Row& r : m_RawDataList) {
        // Rows too short to have this column stay as they are.
        if (static_cast<std::size_t>(column) < r.size()) r.erase(r.begin() + column);
    }
    // Names of later columns follow their cells one column left.
    for (auto it = columnNameDict.begin(); it != columnNameDict.end();) {
        if (it->second == column) {
            it = columnNameDict.erase(it);
            continue;
        }
        if (it->second > column) --it->second;
        ++it;
    }
}

void CsvTable::RemoveColumn(std::string_view columnName) {
    const int column = GetColumnByColumnName(columnName);
    if (column < 0) return;
    RemoveColumn(column);
}

// The start cell is included, and its column counts only for the first row searched. To go on
// after a match, pass its column plus one; past the row's end the search moves to the next row. An
// empty value matches stored empty cells, not cells a short row lacks.
CsvTableCoords CsvTable::FindValue(std::string_view value, CsvTableCoords start) const {
    const int startRow = std::max(0, start.row);
    if (startRow >= RowCount()) return {-1, -1};
    std::size_t startColumn = static_cast<std::size_t>(std::max(0, start.column));
    for (int i = startRow; i < RowCount(); ++i) {
        const Row& r = m_RawDataList[static_cast<std::size_t>(i)];
        for (std::size_t j = startColumn; j < r.size(); ++j) {
            if (r[j] == value) return {i, static_cast<int32_t>(j)};
        }
        startColumn = 0;
    }
    return {-1, -1};
}

// The separator is the caller's and not the shared one Parse uses, so quoting is decided against
// the one being written.
std::string CsvTable::GetData(LineBreak lineBreak, char16_t separator) const {
    LineBreak chosen = lineBreak;
    if (chosen == LineBreak::None) chosen = m_LineBreak;
    if (chosen == LineBreak::None) chosen = LineBreak::CRLF;
    const std::string& ending = GetLinkBreak(chosen);
    const std::string sep = detail::EncodeUtf8(separator);

    std::size_t width = 0;
    for (const Row& r : m_RawDataList) width = std::max(width, r.size());

    std::string& out = stringBuilder;
    out.clear();
    for (const Row& r : m_RawDataList) {
        for (std::size_t j = 0; j < width; ++j) {
            if (j > 0) out += sep;
            // The separator is already out, so a short row is padded: a lone a at width 3 becomes
            // a,, before its line break.
            if (j >= r.size()) continue;
            const std::string& cell = r[j];
            if (!cell.empty() && NeedsQuotes(cell, sep)) {
                out += ESCAPE_CHAR;
                for (const char ch : cell) {
                    // Doubles the quote so that Parse reads it back as one: a"b is written as
                    // "a""b".
                    if (ch == ESCAPE_CHAR) out += ESCAPE_CHAR;
                    out += ch;
                }
                out += ESCAPE_CHAR;
            } else {
                out += cell;
            }
        }
        out += ending;
    }
    return out;
}

}  // namespace VellUtils::EasyCSV
