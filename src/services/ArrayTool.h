#pragma once
// 2-D array transforms. A 2-D array is a vector of rows of equal length, a[row][column];
// the turns refuse rows of unequal length (logged, input returned) instead of reading past a row.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace VellUtils {

template <class T>
using Array2D = std::vector<std::vector<T>>;

class ArrayTool {
public:
    template <class T>
    static void Exchange(std::vector<T>& array, int a, int b) {
        const int n = static_cast<int>(array.size());
        if (a < 0 || b < 0 || a >= n || b >= n) {
            engine::Log::Error("ArrayTool.Exchange: index out of range");
            return;
        }
        std::swap(array[static_cast<std::size_t>(a)], array[static_cast<std::size_t>(b)]);
    }

    // Rows in reverse order, in place.
    template <class T>
    static void Flip2D(Array2D<T>& array2d) {
        std::reverse(array2d.begin(), array2d.end());
    }
    // Every row reversed, in place.
    template <class T>
    static void Mirror2D(Array2D<T>& array2d) {
        for (auto& row : array2d) std::reverse(row.begin(), row.end());
    }

    // A quarter clockwise: new[i][j] = a[rows - 1 - j][i].
    template <class T>
    static Array2D<T> Turn90d(const Array2D<T>& a) {
        if (!Rectangular(a)) return a;
        const std::size_t rows = a.size(), cols = rows ? a[0].size() : 0;
        Array2D<T> out(cols, std::vector<T>());
        for (std::size_t i = 0; i < cols; ++i) {
            out[i].reserve(rows);
            for (std::size_t j = 0; j < rows; ++j) out[i].push_back(a[rows - 1 - j][i]);
        }
        return out;
    }
    // Half a turn: new[rows - 1 - i][columns - 1 - j] = a[i][j].
    template <class T>
    static Array2D<T> Turn180d(const Array2D<T>& a) {
        if (!Rectangular(a)) return a;
        Array2D<T> out(a.rbegin(), a.rend());
        Mirror2D(out);
        return out;
    }
    // A quarter anticlockwise: new[i][j] = a[j][columns - 1 - i].
    template <class T>
    static Array2D<T> Turn270d(const Array2D<T>& a) {
        if (!Rectangular(a)) return a;
        const std::size_t rows = a.size(), cols = rows ? a[0].size() : 0;
        Array2D<T> out(cols, std::vector<T>());
        for (std::size_t i = 0; i < cols; ++i) {
            out[i].reserve(rows);
            for (std::size_t j = 0; j < rows; ++j) out[i].push_back(a[j][cols - 1 - i]);
        }
        return out;
    }

    // deg must be a multiple of 90; it is taken modulo 360 (so -90 is 270).
    template <class T>
    static Array2D<T> Rotate2D(const Array2D<T>& a, int deg = 0) {
        if (deg % 90 != 0) {
            engine::Log::Error("Invalid input; degrees must be a multiple of 90");
            return a;
        }
        switch (((deg % 360) + 360) % 360) {
            case 90: return Turn90d(a);
            case 180: return Turn180d(a);
            case 270: return Turn270d(a);
            default: return a;
        }
    }

    template <class T>
    static Array2D<T> DeepCopyArray2D(const Array2D<T>& arr) {
        return arr;
    }

    // Consecutive pieces of divideCount elements, the last one shorter.
    template <class T>
    static Array2D<T> DivideArray(const std::vector<T>& arr, int divideCount = 5) {
        if (divideCount <= 0) {
            engine::Log::Error("ArrayTool.DivideArray: divideCount must be positive, got " +
                               std::to_string(divideCount));
            return arr.empty() ? Array2D<T>{} : Array2D<T>{arr};
        }
        Array2D<T> pieces;
        const auto n = static_cast<std::size_t>(divideCount);
        for (std::size_t i = 0; i < arr.size(); i += n)
            pieces.emplace_back(arr.begin() + static_cast<std::ptrdiff_t>(i),
                                arr.begin() + static_cast<std::ptrdiff_t>(std::min(arr.size(), i + n)));
        return pieces;
    }

    template <class T>
    static std::string ToText2D(const Array2D<T>& array2d) {
        std::ostringstream out;
        out << "__________________\n";
        for (const auto& row : array2d) {
            for (std::size_t j = 0; j < row.size(); ++j) out << (j ? "," : "") << row[j];
            out << "\n";
        }
        return out.str();
    }
    template <class T>
    static void LogArray2D(const Array2D<T>& array2d) {
        engine::Log::Info(ToText2D(array2d));
    }

private:
    template <class T>
    static bool Rectangular(const Array2D<T>& a) {
        for (const auto& row : a)
            if (row.size() != a[0].size()) {
                engine::Log::Error("ArrayTool: the rows of a 2-D array must have equal lengths");
                return false;
            }
        return true;
    }
};

}  // namespace VellUtils
