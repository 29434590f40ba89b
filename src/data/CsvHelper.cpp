/*
 * Holds the non-template half of the table registry: strict number parsing, text splitting,
 * quoting of written cells and the map from names to tables. Number text is trimmed and its start
 * checked before std::from_chars runs, and it counts only when all of it is consumed. The table
 * map and the output buffer are static and shared by all callers, so calls that change them must
 * not overlap across threads.
 */
#include "data/CsvHelper.h"

#include <cctype>

namespace VellUtils::EasyCSV {

namespace detail {
namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view TrimBlanks(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// Strips the blanks and a leading '+'; false when what is left cannot start a decimal number
// (so "inf", "nan", "+-1" and the empty text are refused before from_chars sees them).
bool PrepareNumber(std::string_view& s, bool allowPoint) {
    s = TrimBlanks(s);
    // Index of the character that must start the digits. A minus stays in the text and moves it to
    // 1; after a dropped '+' it stays 0, so "+-1" fails at its '-'.
    std::size_t digitAt = 0;
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);  // from_chars takes '-' only
    else if (!s.empty() && s[0] == '-') digitAt = 1;
    if (digitAt >= s.size()) return false;
    const char c = s[digitAt];
    // A lone "." passes here for floating kinds and is then refused by from_chars.
    return std::isdigit(static_cast<unsigned char>(c)) || (allowPoint && c == '.');
}

template <class N>
bool ParseWhole(std::string_view text, N& out) {
    if (!PrepareNumber(text, std::is_floating_point_v<N>)) return false;
    N value{};
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<N>) r = std::from_chars(text.data(), end, value, std::chars_format::general);
    else r = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12abc" is caught by r.ptr, while
    // 2147483648 for an int32_t is caught by r.ec. In both cases out keeps its old value.
    if (r.ec != std::errc() || r.ptr != end) return false;
    out = value;
    return true;
}

}  // namespace

bool ParseNumber(std::string_view text, int32_t& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, int64_t& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, float& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, double& out) { return ParseWhole(text, out); }

// The number of pieces is the number of commas plus one, so empty text gives one empty piece. The
// pieces are views into text.
std::vector<std::string_view> SplitComma(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string NumberText(int64_t v) { return std::to_string(v); }

template <class F>
static std::string FloatText(F v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the length comes from r.ptr.
    return std::string(buf, r.ptr);
}
std::string NumberText(float v) { return FloatText(v); }
std::string NumberText(double v) { return FloatText(v); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Without the casts, bytes above 127 could reach tolower as negative values, which is
        // undefined.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

void LogPaddingError(const std::string& error, const std::string& tableName, int row) {
    engine::Log::Error("Csv padding data error! " + error + " At " + tableName + ", row:" + std::to_string(row));
}

}  // namespace detail

void CsvHelper::Init(char16_t separator) {
    CsvTable::Init(separator);
    std::string fresh;
    fresh.reserve(static_cast<std::size_t>(CsvTable::DEFAULT_ROW_COUNT) * CsvTable::DEFAULT_COLUMN_COUNT);
    SharedBuilder() = std::move(fresh);
}

CsvHelper::TablePtr CsvHelper::Create(const std::string& csvName, std::string_view data, bool resolveColumnName,
                                      bool firstColumnIsID) {
    auto table = std::make_shared<CsvTable>(csvName, data, resolveColumnName, firstColumnIsID);
    // Whoever still holds the replaced table's pointer keeps that old table alive.
    tableDict.insert_or_assign(csvName, table);
    return table;
}

bool CsvHelper::Contains(std::string_view csvName) { return tableDict.find(csvName) != tableDict.end(); }

CsvHelper::TablePtr CsvHelper::Get(std::string_view csvName) {
    const auto it = tableDict.find(csvName);
    return it == tableDict.end() ? nullptr : it->second;
}

void CsvHelper::Clear() { tableDict.clear(); }

void CsvHelper::AppendQuoted(std::string& line, const std::string& value, std::string_view split) {
    // An empty split would be found in every value, so it is excluded first.
    const bool quote = (!split.empty() && value.find(split) != std::string::npos) ||
                       value.find_first_of("\"\r\n") != std::string::npos;
    if (!quote) {
        line += value;
        return;
    }
    line += '"';
    for (const char c : value) {
        // Doubles inner quotes: a"b is written as "a""b".
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

std::vector<std::string_view> CsvHelper::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Takes CRLF as one break; otherwise its LF would add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// ConvertToCsvString clears this buffer, fills it and returns a copy, so later calls can reuse its
// capacity.
std::string& CsvHelper::SharedBuilder() {
    static std::string builder;
    return builder;
}

}  // namespace VellUtils::EasyCSV
