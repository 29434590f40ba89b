/*
 * Splits text at separator characters into lists or rows, and changes the case of ASCII letters
 * byte by byte.
 */
#include "services/StringExtentions.h"

#include <cctype>

namespace VellUtils {

std::string StringExtentions::ToFirstCharUpper(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // Bytes of multi-byte UTF-8 characters are skipped, so they never reach the
        // locale-dependent case functions.
        if (c >= 0x80) continue;
        out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

std::vector<std::string> StringExtentions::Split(std::string_view s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest is added even when empty: "a,,b," gives "a", "", "b", "".
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::vector<std::string>> StringExtentions::Split2DArray(std::string_view s, char split1, char split2) {
    std::vector<std::vector<std::string>> rows;
    // Split turns "" into one empty piece, which would otherwise become a row.
    if (s.empty()) return rows;
    for (const std::string& row : Split(s, split2)) rows.push_back(Split(row, split1));
    return rows;
}

}  // namespace VellUtils
