#pragma once
#include <cstdint>

namespace VellUtils::EasyCSV {

// A cell position found by a search; (-1, -1) means not found.
struct CsvTableCoords {
    int32_t row = 0;
    int32_t column = 0;

    constexpr CsvTableCoords() = default;
    constexpr CsvTableCoords(int32_t inRow, int32_t inColumn) : row(inRow), column(inColumn) {}
    friend constexpr bool operator==(const CsvTableCoords&, const CsvTableCoords&) = default;
};

}  // namespace VellUtils::EasyCSV
