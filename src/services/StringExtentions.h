#pragma once
// Text helpers on strings. Results are fresh values; nothing is shared between calls.
#include <string>
#include <string_view>
#include <vector>

namespace VellUtils {

class StringExtentions {
public:
    // First character upper case, the rest lower case (ASCII letters; other bytes unchanged).
    static std::string ToFirstCharUpper(std::string_view s);
    // Rows at every split2, elements of a row at every split1; "" gives no rows, empty pieces stay.
    static std::vector<std::vector<std::string>> Split2DArray(std::string_view s, char split1 = ',',
                                                              char split2 = ';');
    // Rows at split1, elements at split2.
    static std::vector<std::vector<std::string>> SplitTwice(std::string_view s, char split1, char split2) {
        return Split2DArray(s, split2, split1);
    }
    static std::vector<std::string> Split(std::string_view s, char separator);
};

}  // namespace VellUtils
