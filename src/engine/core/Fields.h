#pragma once
// Field declarations: a record type lists its public fields, in declaration order, once;
// table readers, JSON records and copy helpers walk that list instead of reflecting.
//
//   struct CSVLevel {
//       int id = 0;
//       std::string fruits;
//       JJ_FIELDS(CSVLevel, id, fruits)
//   };
//   engine::ForEachField(level, [](std::string_view name, auto& value) { ... });
//
// Enumerations publish their members the same way, so they can be read by name or number:
//   enum class E_PropType { Bomb_line = 0, Bomb_cross = 1 };
//   JJ_ENUM(E_PropType, Bomb_line, Bomb_cross)          // at namespace scope
//   JJ_ENUM_IN_CLASS(E_Kind, A, B)                      // inside the class that declares it
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class Owner, class T>
struct FieldInfo {
    using owner_type = Owner;
    using value_type = T;
    std::string_view name;
    T Owner::*ptr;
};

template <class T>
concept HasFields = requires { T::JJFieldList(); };

// Calls f(name, field) for every declared field of obj, in declaration order.
template <HasFields T, class F>
void ForEachField(T& obj, F&& f) {
    std::apply([&](const auto&... info) { (f(info.name, obj.*(info.ptr)), ...); }, T::JJFieldList());
}
template <HasFields T, class F>
void ForEachField(const T& obj, F&& f) {
    std::apply([&](const auto&... info) { (f(info.name, obj.*(info.ptr)), ...); }, T::JJFieldList());
}

template <HasFields T>
constexpr std::size_t FieldCount() {
    return std::tuple_size_v<decltype(T::JJFieldList())>;
}

template <class E>
concept HasEnumEntries = std::is_enum_v<E> && requires { EnumEntries(static_cast<E*>(nullptr)); };

// (name, value) of every member of a published enumeration, in declaration order.
template <HasEnumEntries E>
constexpr auto EnumMembers() {
    return EnumEntries(static_cast<E*>(nullptr));
}

template <HasEnumEntries E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [name, v] : EnumMembers<E>()) {
        if (v == value) return name;
    }
    return {};
}

// The unqualified name of a type as written in code ("CSVLevel" for VellUtils::EasyCSV::CSVLevel);
// resource paths and table headers name record types this way.
template <class T>
constexpr std::string_view TypeName() {
    constexpr std::string_view pretty = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "T = ";
    std::string_view s = pretty.substr(pretty.find(key) + key.size());
    // g++ ends the argument at "; " (further template parameters follow), clang at the last ']'.
    int depth = 0;
    std::size_t end = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '<' || c == '(' || c == '[') ++depth;
        if (c == '>' || c == ')') --depth;
        if (c == ']') {
            if (depth == 0) { end = i; break; }
            --depth;
        }
        if (c == ';' && depth == 0) { end = i; break; }
    }
    s = s.substr(0, end);
    // Drop the namespaces of the outermost name, keep those inside template arguments.
    depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '<') ++depth;
        if (s[i] == '>') --depth;
        if (depth == 0 && s[i] == ':' && s[i + 1] == ':') start = i + 2;
    }
    return s.substr(start);
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using element_type = T;
};

// The kind name of a field's type in the common record vocabulary shared by the table readers and
// the JSON records: "Int32", "Int64", "Single", "Double", "Boolean", "String", a list as its
// element's kind plus "[]", anything else by its TypeName.
template <class T>
std::string KindName() {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<V, bool>) return "Boolean";
    else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) == 4) return "Int32";
    else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) == 8) return "Int64";
    else if constexpr (std::is_same_v<V, float>) return "Single";
    else if constexpr (std::is_same_v<V, double>) return "Double";
    else if constexpr (std::is_same_v<V, std::string>) return "String";
    else if constexpr (IsVector<V>::value) return KindName<typename IsVector<V>::element_type>() + "[]";
    else return std::string(TypeName<V>());
}

}  // namespace engine

#define JJ_PARENS ()
#define JJ_EXPAND(...) JJ_EXPAND4(JJ_EXPAND4(JJ_EXPAND4(JJ_EXPAND4(__VA_ARGS__))))
#define JJ_EXPAND4(...) JJ_EXPAND3(JJ_EXPAND3(JJ_EXPAND3(JJ_EXPAND3(__VA_ARGS__))))
#define JJ_EXPAND3(...) JJ_EXPAND2(JJ_EXPAND2(JJ_EXPAND2(JJ_EXPAND2(__VA_ARGS__))))
#define JJ_EXPAND2(...) JJ_EXPAND1(JJ_EXPAND1(JJ_EXPAND1(JJ_EXPAND1(__VA_ARGS__))))
#define JJ_EXPAND1(...) __VA_ARGS__
#define JJ_FOR_EACH(macro, ctx, ...) __VA_OPT__(JJ_EXPAND(JJ_FOR_EACH_HELPER(macro, ctx, __VA_ARGS__)))
#define JJ_FOR_EACH_HELPER(macro, ctx, a1, ...) \
    macro(ctx, a1) __VA_OPT__(JJ_FOR_EACH_AGAIN JJ_PARENS(macro, ctx, __VA_ARGS__))
#define JJ_FOR_EACH_AGAIN() JJ_FOR_EACH_HELPER

#define JJ_FIELD_ENTRY(Type, f) \
    , std::make_tuple(::engine::FieldInfo<Type, decltype(Type::f)>{#f, &Type::f})
#define JJ_FIELDS(Type, ...) \
    static constexpr auto JJFieldList() { return std::tuple_cat(std::tuple<>{} JJ_FOR_EACH(JJ_FIELD_ENTRY, Type, __VA_ARGS__)); }

#define JJ_ENUM_ENTRY(E, m) std::pair<std::string_view, E>{#m, E::m},
#define JJ_ENUM(E, ...)                                                           \
    [[maybe_unused]] constexpr auto EnumEntries(E*) {                             \
        return std::array{JJ_FOR_EACH(JJ_ENUM_ENTRY, E, __VA_ARGS__)};            \
    }
#define JJ_ENUM_IN_CLASS(E, ...)                                                  \
    friend constexpr auto EnumEntries(E*) {                                       \
        return std::array{JJ_FOR_EACH(JJ_ENUM_ENTRY, E, __VA_ARGS__)};            \
    }
