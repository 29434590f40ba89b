#pragma once
// The registry of parsed tables by name, and the conversion between table rows and records.
//
// A record is a plain struct that declares its public fields with JJ_FIELDS; a row becomes a
// record by matching each declared field's name against the header row (row 0). Row 1 holds
// the column type names and data starts at row 2, hence the default startRow of 2.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/CsvTable.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace VellUtils::EasyCSV {

// A field handed to onConvertFieldValue: enough to recognise its type and write it.
struct CsvField {
    std::string_view name;
    std::type_index type;        // the field's C++ type; `value` points to one of these
    std::type_index recordType;  // the record that declares it
    void* value;
};

namespace detail {

enum class CsvKind {
    Int32, Int64, Single, Double, String, Boolean,
    Int32Array, Int64Array, SingleArray, DoubleArray, StringArray,
    Enum, Other
};

template <class V>
constexpr CsvKind KindOf() {
    if constexpr (std::is_same_v<V, bool>) return CsvKind::Boolean;
    else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) == 4) return CsvKind::Int32;
    else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) == 8) return CsvKind::Int64;
    else if constexpr (std::is_same_v<V, float>) return CsvKind::Single;
    else if constexpr (std::is_same_v<V, double>) return CsvKind::Double;
    else if constexpr (std::is_same_v<V, std::string>) return CsvKind::String;
    else if constexpr (engine::IsVector<V>::value) {
        using E = typename engine::IsVector<V>::element_type;
        constexpr CsvKind element = KindOf<E>();
        if constexpr (element == CsvKind::Int32) return CsvKind::Int32Array;
        else if constexpr (element == CsvKind::Int64) return CsvKind::Int64Array;
        else if constexpr (element == CsvKind::Single) return CsvKind::SingleArray;
        else if constexpr (element == CsvKind::Double) return CsvKind::DoubleArray;
        else if constexpr (element == CsvKind::String) return CsvKind::StringArray;
        else return CsvKind::Other;
    } else if constexpr (engine::HasEnumEntries<V>) return CsvKind::Enum;
    else return CsvKind::Other;
}

// The eight kinds the writer and the validator know by their short type names.
constexpr bool IsWrittenKind(CsvKind k) {
    switch (k) {
        case CsvKind::Int32: case CsvKind::Int64: case CsvKind::Single: case CsvKind::String:
        case CsvKind::Int32Array: case CsvKind::Int64Array: case CsvKind::SingleArray: case CsvKind::StringArray:
            return true;
        default:
            return false;
    }
}

// Whole-text numbers: optional blanks around, an optional sign, decimal digits; the floating
// kinds also take a '.' fraction and an exponent. Anything else (hex, "inf", thousands
// separators, trailing text) is rejected.
bool ParseNumber(std::string_view text, int32_t& out);
bool ParseNumber(std::string_view text, int64_t& out);
bool ParseNumber(std::string_view text, float& out);
bool ParseNumber(std::string_view text, double& out);

// Splits at every ','; "a,,b" gives three pieces, the middle one empty.
std::vector<std::string_view> SplitComma(std::string_view text);

// Shortest text that reads back as the same number.
std::string NumberText(int64_t v);
std::string NumberText(float v);
std::string NumberText(double v);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

void LogPaddingError(const std::string& error, const std::string& tableName, int row);

template <class V>
constexpr std::string_view KindLabel() {
    constexpr CsvKind k = KindOf<V>();
    if constexpr (k == CsvKind::Int32 || k == CsvKind::Int32Array) return "Int32";
    else if constexpr (k == CsvKind::Int64 || k == CsvKind::Int64Array) return "Int64";
    else if constexpr (k == CsvKind::Single || k == CsvKind::SingleArray) return "Single";
    else return "Double";
}

}  // namespace detail

class CsvHelper {
public:
    using TablePtr = std::shared_ptr<CsvTable>;
    using ConvertFieldValueHook = std::function<void(const CsvField& field, void* record, const std::string& valueStr)>;

    // Called for fields of a kind the converter does not know; unset, such fields stay as they are.
    static inline ConvertFieldValueHook onConvertFieldValue;

    static void Init(char16_t separator = CsvTable::DEFAULT_SEPARATOR);

    // Parses data into a table registered under csvName, replacing any table of that name.
    static TablePtr Create(const std::string& csvName, std::string_view data = {}, bool resolveColumnName = true,
                           bool firstColumnIsID = true);
    static bool Contains(std::string_view csvName);
    static TablePtr Get(std::string_view csvName);
    static void Clear();

    // One record from one row; a missing table or row gives a record with every field at its default.
    template <engine::HasFields T>
    static T PaddingData(const CsvTable* table, int row) {
        T record{};
        if (table == nullptr || row < 0 || row > table->RowCount()) return record;
        PadRow(*table, row, ColumnsOf<T>(*table), record);
        return record;
    }
    template <engine::HasFields T>
    static T PaddingData(std::string_view csvName, int row) {
        return PaddingData<T>(Get(csvName).get(), row);
    }
    template <engine::HasFields T>
    static T PaddingData(const CsvTable* table, std::string_view id) {
        return PaddingData<T>(table, table ? table->GetRowByID(id) : -1);
    }
    template <engine::HasFields T>
    static T PaddingData(std::string_view csvName, std::string_view id) {
        return PaddingData<T>(Get(csvName).get(), id);
    }

    // One record per row from startRow on whose first cell is not empty, in row order.
    template <engine::HasFields T>
    static std::vector<T> ConvertToList(const CsvTable* table, int startRow = 2) {
        std::vector<T> list;
        if (table == nullptr) return list;
        const auto columns = ColumnsOf<T>(*table);
        for (int row = std::max(startRow, 0); row < table->RowCount(); ++row) {
            if (table->Read(row, 0).empty()) continue;
            T record{};
            PadRow(*table, row, columns, record);
            list.push_back(std::move(record));
        }
        return list;
    }
    template <engine::HasFields T>
    static std::vector<T> ConvertToList(std::string_view csvName, int startRow = 2) {
        return ConvertToList<T>(Get(csvName).get(), startRow);
    }

    // Records keyed by their row's first cell. An ID that occurs twice is an error: it is logged
    // and no map is returned, since one of the two rows would otherwise be lost silently.
    template <engine::HasFields T>
    static std::optional<std::unordered_map<std::string, T>> ConvertToDictionary(const CsvTable* table,
                                                                                 int startRow = 2) {
        std::unordered_map<std::string, T> map;
        if (table == nullptr) return map;
        const auto columns = ColumnsOf<T>(*table);
        for (int row = std::max(startRow, 0); row < table->RowCount(); ++row) {
            const std::string& id = table->Read(row, 0);
            if (id.empty()) continue;
            if (map.contains(id)) {
                engine::Log::Error("Csv ConvertToDictionary error! duplicate key " + id + " At " + table->Name() +
                                   ", row:" + std::to_string(row));
                return std::nullopt;
            }
            T record{};
            PadRow(*table, row, columns, record);
            map.emplace(id, std::move(record));
        }
        return map;
    }
    template <engine::HasFields T>
    static std::optional<std::unordered_map<std::string, T>> ConvertToDictionary(std::string_view csvName,
                                                                                 int startRow = 2) {
        return ConvertToDictionary<T>(Get(csvName).get(), startRow);
    }

    // Fills one record from a key/value table: one row per field, its ID the field's name, the
    // value in the column named "value".
    template <engine::HasFields T>
    static T ConvertToObject(const CsvTable* table, T record = T{}) {
        if (table == nullptr) return record;
        const int valueColumn = table->GetColumnByColumnName("value");
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        const std::string& cell = table->Read(table->GetRowByID(field.name), valueColumn);
                        if (cell.empty()) return;
                        std::string error;
                        if (!ConvertFieldValue(field, record, cell, &error)) {
                            engine::Log::Error("Filed Error:" + std::string(field.name) + " param:" + cell);
                            engine::Log::Error("Csv padding data error! " + error);
                        }
                    }(),
                    ...);
            },
            T::JJFieldList());
        return record;
    }
    template <engine::HasFields T>
    static T ConvertToObject(std::string_view csvName, T record = T{}) {
        return ConvertToObject<T>(Get(csvName).get(), std::move(record));
    }

    // Converts one cell text into one field. Returns false, with the reason in *error, when the
    // text is not a value of the field's kind; the field is then left as it was.
    template <class Owner, class V>
    static bool ConvertFieldValue(const engine::FieldInfo<Owner, V>& field, Owner& record, const std::string& valueStr,
                                  std::string* error = nullptr) {
        V& value = record.*(field.ptr);
        constexpr detail::CsvKind kind = detail::KindOf<V>();
        using detail::CsvKind;
        if constexpr (kind == CsvKind::Int32 || kind == CsvKind::Int64 || kind == CsvKind::Single ||
                      kind == CsvKind::Double) {
            using Parsed = std::conditional_t<kind == CsvKind::Int32, int32_t,
                           std::conditional_t<kind == CsvKind::Int64, int64_t, V>>;
            Parsed parsed{};
            if (!detail::ParseNumber(valueStr, parsed)) {
                if (error) {
                    *error = "Field " + std::string(field.name) + ": \"" + valueStr + "\" is not a valid " +
                             std::string(detail::KindLabel<V>());
                }
                return false;
            }
            value = static_cast<V>(parsed);
        } else if constexpr (kind == CsvKind::String) {
            value = valueStr;
        } else if constexpr (kind == CsvKind::Boolean) {
            value = valueStr == "1" || valueStr == "true";
        } else if constexpr (kind == CsvKind::Int32Array || kind == CsvKind::Int64Array ||
                             kind == CsvKind::SingleArray || kind == CsvKind::DoubleArray) {
            using E = typename V::value_type;
            using Parsed = std::conditional_t<kind == CsvKind::Int32Array, int32_t,
                           std::conditional_t<kind == CsvKind::Int64Array, int64_t, E>>;
            V list;
            for (std::string_view piece : detail::SplitComma(valueStr)) {
                Parsed parsed{};
                if (!detail::ParseNumber(piece, parsed)) parsed = Parsed{};
                list.push_back(static_cast<E>(parsed));
            }
            value = std::move(list);
        } else if constexpr (kind == CsvKind::StringArray) {
            V list;
            for (std::string_view piece : detail::SplitComma(valueStr)) list.emplace_back(piece);
            value = std::move(list);
        } else if constexpr (kind == CsvKind::Enum) {
            ConvertEnum(value, valueStr);
        } else {
            if (!onConvertFieldValue) return true;
            try {
                onConvertFieldValue(CsvField{field.name, typeid(V), typeid(Owner), &value}, &record, valueStr);
            } catch (const std::exception& e) {
                if (error) *error = e.what();
                return false;
            }
        }
        return true;
    }

    // CSV text of a list of records: the field-name line, the type-name line, then one line per
    // record, lines joined by "\r\n" with no line break after the last.
    template <engine::HasFields T>
    static std::string ConvertToCsvString(const std::vector<T>& listData, std::string_view split = ",",
                                          std::string_view filterString = {}) {
        if (listData.empty()) return {};
        std::string& out = SharedBuilder();
        out.clear();
        out += ConvertToCsvStringLineFields(listData.front(), split, filterString);
        for (const T& record : listData) {
            out += "\r\n";
            out += ConvertToCsvStringLineValue(record, split, filterString);
        }
        return out;
    }

    // Field names, "\r\n", type names ("int", "string", "int[]", ...; other kinds by their own name).
    // A field is left out when its name occurs in filterString.
    template <engine::HasFields T>
    static std::string ConvertToCsvStringLineFields(const T& obj, std::string_view split = ",",
                                                    std::string_view filterString = {}) {
        std::string names, types;
        bool first = true;
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        if (Filtered(field.name, filterString)) return;
                        using V = typename std::decay_t<decltype(field)>::value_type;
                        if (!first) {
                            names += split;
                            types += split;
                        }
                        first = false;
                        names += field.name;
                        types += ShortTypeName<V>();
                    }(),
                    ...);
            },
            T::JJFieldList());
        (void)obj;
        return names + "\r\n" + types;
    }

    // One value line. A value containing the split text, a quote or a line break is quoted with
    // its quotes doubled, so the line reads back as written.
    template <engine::HasFields T>
    static std::string ConvertToCsvStringLineValue(const T& obj, std::string_view split = ",",
                                                   std::string_view filterString = {}) {
        std::string line;
        bool first = true;
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        if (Filtered(field.name, filterString)) return;
                        if (!first) line += split;
                        first = false;
                        AppendQuoted(line, ValueText(obj.*(field.ptr)), split);
                    }(),
                    ...);
            },
            T::JJFieldList());
        return line;
    }

    // Checks that CSV text has at least three lines and that its first line names every field of
    // T whose kind is one of the eight written kinds. Lines end at CR, LF or CRLF.
    template <engine::HasFields T>
    static bool IsCsvStringValid(std::string_view csvData, std::string& errorReason) {
        const std::vector<std::string_view> lines = SplitLines(csvData);
        if (lines.size() < 3) {
            errorReason = "数据数量不够";
            return false;
        }
        bool ok = true;
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        using V = typename std::decay_t<decltype(field)>::value_type;
                        if (!ok || !detail::IsWrittenKind(detail::KindOf<V>())) return;
                        if (lines[0].find(field.name) == std::string_view::npos) {
                            errorReason = "缺少字段" + std::string(field.name);
                            ok = false;
                        }
                    }(),
                    ...);
            },
            T::JJFieldList());
        if (ok) errorReason.clear();
        return ok;
    }

private:
    template <class T>
    using ColumnArray = std::array<int, engine::FieldCount<T>()>;

    template <class T>
    static ColumnArray<T> ColumnsOf(const CsvTable& table) {
        ColumnArray<T> columns{};
        std::size_t i = 0;
        std::apply([&](const auto&... field) { ((columns[i++] = table.GetColumnByColumnName(field.name)), ...); },
                   T::JJFieldList());
        return columns;
    }

    template <class T>
    static void PadRow(const CsvTable& table, int row, const ColumnArray<T>& columns, T& record) {
        std::size_t i = 0;
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        const std::string& cell = table.Read(row, columns[i++]);
                        if (cell.empty()) return;
                        std::string error;
                        if (!ConvertFieldValue(field, record, cell, &error)) {
                            detail::LogPaddingError(error, table.Name(), row);
                        }
                    }(),
                    ...);
            },
            T::JJFieldList());
    }

    template <class E>
    static void ConvertEnum(E& value, std::string_view text) {
        using U = std::underlying_type_t<E>;
        auto members = engine::EnumMembers<E>();
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return static_cast<U>(a.second) < static_cast<U>(b.second); });
        int64_t number = 0;
        const bool isNumber = detail::ParseNumber(text, number);
        bool matched = false;
        for (const auto& [name, member] : members) {
            if (detail::EqualsIgnoreCase(name, text) ||
                (isNumber && number == static_cast<int64_t>(static_cast<U>(member)))) {
                value = member;
                matched = true;
            }
        }
        if (matched || isNumber) return;
        for (const auto& [name, member] : members) {
            if (static_cast<U>(member) == 0) {
                value = member;
                return;
            }
        }
    }

    template <class V>
    static std::string ShortTypeName() {
        using detail::CsvKind;
        constexpr CsvKind k = detail::KindOf<V>();
        if constexpr (k == CsvKind::Int32) return "int";
        else if constexpr (k == CsvKind::Int64) return "long";
        else if constexpr (k == CsvKind::Single) return "float";
        else if constexpr (k == CsvKind::String) return "string";
        else if constexpr (k == CsvKind::Int32Array) return "int[]";
        else if constexpr (k == CsvKind::Int64Array) return "long[]";
        else if constexpr (k == CsvKind::SingleArray) return "float[]";
        else if constexpr (k == CsvKind::StringArray) return "string[]";
        else return engine::KindName<V>();
    }

    // The written text of a value. Besides the eight written kinds, Boolean, Double and
    // enumerations are written in the form the reader takes back; other kinds give an empty
    // cell so the value line keeps one cell per header column.
    template <class V>
    static std::string ValueText(const V& v) {
        using detail::CsvKind;
        constexpr CsvKind k = detail::KindOf<V>();
        if constexpr (k == CsvKind::Int32 || k == CsvKind::Int64) return detail::NumberText(static_cast<int64_t>(v));
        else if constexpr (k == CsvKind::Single || k == CsvKind::Double) return detail::NumberText(v);
        else if constexpr (k == CsvKind::String) return v;
        else if constexpr (k == CsvKind::Boolean) return v ? "true" : "false";
        else if constexpr (k == CsvKind::Enum) {
            const std::string_view name = engine::EnumName(v);
            if (!name.empty()) return std::string(name);
            return detail::NumberText(static_cast<int64_t>(static_cast<std::underlying_type_t<V>>(v)));
        } else if constexpr (k == CsvKind::Int32Array || k == CsvKind::Int64Array || k == CsvKind::SingleArray ||
                             k == CsvKind::DoubleArray || k == CsvKind::StringArray) {
            std::string joined;
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i > 0) joined += ',';
                joined += ValueText(v[i]);
            }
            return joined;
        } else {
            return {};
        }
    }

    static bool Filtered(std::string_view name, std::string_view filterString) {
        return !filterString.empty() && filterString.find(name) != std::string_view::npos;
    }
    static void AppendQuoted(std::string& line, const std::string& value, std::string_view split);
    static std::vector<std::string_view> SplitLines(std::string_view text);
    static std::string& SharedBuilder();

    static inline std::unordered_map<std::string, TablePtr, detail::TextHash, std::equal_to<>> tableDict;
};

}  // namespace VellUtils::EasyCSV
