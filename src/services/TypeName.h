#pragma once
// Readable type names at compile time ("VellUtils::Foo"), for registry keys and object names.
#include <string>
#include <string_view>

namespace VellUtils {

template <class T>
constexpr std::string_view FullTypeName() {
    // g++: "constexpr std::string_view VellUtils::FullTypeName() [with T = X; std::string_view = ...]"
    std::string_view f = __PRETTY_FUNCTION__;
    const auto start = f.find("T = ") + 4;
    const auto end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}

// The name without namespaces or enclosing classes (template arguments kept).
template <class T>
constexpr std::string_view ShortTypeName() {
    std::string_view full = FullTypeName<T>();
    const auto lt = full.find('<');
    const auto colon = full.substr(0, lt).rfind("::");
    return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

}  // namespace VellUtils
