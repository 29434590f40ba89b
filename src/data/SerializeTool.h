/*
 * Matches the declared fields of two records by comparing every pair of names, and turns a vector
 * of vectors into text with one separator between cells and another between rows. Nothing is
 * escaped, so Load2DFromString restores what Save2DToString wrote only if no cell's text contains
 * a separator and the converter can read the cells back.
 */
#pragma once
// Copying between record types by field name, and jagged arrays to and from text.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"

class SerializeTool {
public:
    // For every declared field of output, copies input's field of the same name when its type
    // converts; fields without a match keep their values.
    template <engine::HasFields In, engine::HasFields Out>
    static void CopyObjectFields(const In* input, Out* output) {
        if (!input || !output) return;
        engine::ForEachField(*output, [&](std::string_view outName, auto& outField) {
            using O = std::decay_t<decltype(outField)>;
            engine::ForEachField(*input, [&](std::string_view inName, const auto& inField) {
                using I = std::decay_t<decltype(inField)>;
                // The type test must happen at compile time, because an assignment between
                // unrelated types would not compile even where the names differ. Names are
                // compared at run time. Assignable includes narrowing: a double 2.7 copied to an
                // int field becomes 2.
                if constexpr (std::is_assignable_v<O&, const I&>) {
                    if (inName == outName) outField = inField;
                }
            });
        });
    }

    template <engine::HasFields TIn, engine::HasFields TOut>
    static TOut CloneObject(const TIn& tIn) {
        // Fields of TOut that find no match keep the defaults set here.
        TOut out{};
        CopyObjectFields(&tIn, &out);
        return out;
    }

    // Rows {1,2} and {3} give "1,2;3" with the default separators.
    template <class T>
    static std::string Save2DToString(const std::vector<std::vector<T>>& array2d,
                                      const std::function<std::string(const T&)>& converter = {}, char split0 = ',',
                                      char split1 = ';') {
        std::string out;
        for (std::size_t r = 0; r < array2d.size(); ++r) {
            if (r) out += split1;
            for (std::size_t c = 0; c < array2d[r].size(); ++c) {
                if (c) out += split0;
                // The choice is made at run time, so both branches are compiled and T needs an
                // operator<< even when a converter is passed.
                if (converter) {
                    out += converter(array2d[r][c]);
                } else {
                    std::ostringstream ss;
                    ss << array2d[r][c];
                    out += ss.str();
                }
            }
        }
        return out;
    }

    // Without a converter every element is a default T.
    template <class T>
    static std::vector<std::vector<T>> Load2DFromString(std::string_view array2dStr,
                                                        const std::function<T(std::string_view)>& converter = {},
                                                        char split0 = ',', char split1 = ';') {
        std::vector<std::vector<T>> rows;
        // Split gives one empty part for an empty text, so without this exit the result would be
        // one row with one cell.
        if (array2dStr.empty()) return rows;
        for (std::string_view rowText : Split(array2dStr, split1)) {
            std::vector<T> row;
            for (std::string_view cell : Split(rowText, split0)) row.push_back(converter ? converter(cell) : T{});
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    // Returns one part more than there are separators: "a,,b" gives three, the middle one empty.
    // The parts are views into s and must not outlive its text.
    static std::vector<std::string_view> Split(std::string_view s, char sep) {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = s.find(sep, start);
            parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos) return parts;
            start = at + 1;
        }
    }
};
