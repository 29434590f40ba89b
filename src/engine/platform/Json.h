#pragma once
// JSON records: a type that declares its public fields with JJ_FIELDS is written as one compact
// object whose members are those fields, named as the fields, in declaration order; reading starts
// from the type's constructor defaults and sets each member present, ignoring unknown ones.
//
//   struct TimeData { long long lastTime = -1; int days = 0; JJ_FIELDS(TimeData, lastTime, days) };
//   std::string text = engine::Json::ToJson(record);          // {"lastTime":-1,"days":0}
//   std::optional<TimeData> back = engine::Json::FromJson<TimeData>(text);
//
// Field kinds: bool, integers, float/double, std::string, enumerations (as their number),
// std::vector, std::map with string keys, std::optional (null when empty) and nested records.
// A member of the wrong kind keeps its default and logs a warning, as does one bad entry of a map
// (the other entries are kept); text that is not a JSON object yields no record.
#include <cmath>
#include <charconv>
#include <concepts>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine::Json {
namespace detail {

using Ordered = nlohmann::ordered_json;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
// Maps keyed by integers or enumerations are written as objects whose member names are the
// decimal key numbers ({"3":2,"5":1}); a member name that is not such a number is skipped.
template <class T>
struct IsNumberKeyMap : std::false_type {};
template <class K, class T, class C, class A>
    requires(std::is_integral_v<K> || std::is_enum_v<K>)
struct IsNumberKeyMap<std::map<K, T, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
inline constexpr bool kSupported = std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                   std::is_same_v<T, std::string> || IsVector<T>::value || IsStringMap<T>::value || IsNumberKeyMap<T>::value ||
                                   IsOptional<T>::value || HasFields<T>;

// A float is written with the fewest digits that read back as the same float (0.1f as 0.1).
inline double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    double out = 0;
    std::from_chars(buf, end, out);
    return out;
}

template <class T>
Ordered ToValue(const T& value) {
    static_assert(kSupported<T>, "this field type has no JSON form");
    if constexpr (HasFields<T>) {
        Ordered obj = Ordered::object();
        ForEachField(value, [&](std::string_view name, const auto& field) { obj[std::string(name)] = ToValue(field); });
        return obj;
    } else if constexpr (IsOptional<T>::value) {
        return value ? ToValue(*value) : Ordered(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Ordered arr = Ordered::array();
        for (const auto& item : value) arr.push_back(ToValue(item));
        return arr;
    } else if constexpr (IsStringMap<T>::value) {
        Ordered obj = Ordered::object();
        for (const auto& [key, item] : value) obj[key] = ToValue(item);
        return obj;
    } else if constexpr (IsNumberKeyMap<T>::value) {
        Ordered obj = Ordered::object();
        for (const auto& [key, item] : value) {
            obj[std::to_string(static_cast<long long>(key))] = ToValue(item);
        }
        return obj;
    } else if constexpr (std::is_enum_v<T>) {
        return Ordered(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return Ordered(ShortestDouble(value));
    } else {
        return Ordered(value);
    }
}

// Members that could not be read during the current FromJsonInto (each keeps its default).
inline thread_local int tUnread = 0;

inline void Mismatch(const std::string& path, const char* expected) {
    ++tUnread;
    Log::Warning("Json: member '" + path + "' is not " + expected + "; it keeps its default");
}

// Reads j into out; on a mismatch out is untouched and false is returned.
template <class T>
bool FromValue(const nlohmann::json& j, T& out, const std::string& path) {
    static_assert(kSupported<T>, "this field type has no JSON form");
    if constexpr (HasFields<T>) {
        if (!j.is_object()) return Mismatch(path, "an object"), false;
        ForEachField(out, [&](std::string_view name, auto& field) {
            const auto it = j.find(name);
            if (it == j.end()) return;
            std::decay_t<decltype(field)> parsed = field;
            if (FromValue(*it, parsed, path.empty() ? std::string(name) : path + "." + std::string(name))) {
                field = std::move(parsed);
            }
        });
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) return out.reset(), true;
        typename T::value_type inner{};
        if (!FromValue(j, inner, path)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return Mismatch(path, "an array"), false;
        T items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            if (!FromValue(j[i], item, path + "[" + std::to_string(i) + "]")) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) return Mismatch(path, "an object"), false;
        // One bad entry takes its default; the others are kept.
        T items;
        for (const auto& [key, value] : j.items()) {
            typename T::mapped_type item{};
            if (!FromValue(value, item, path + "." + key)) item = typename T::mapped_type{};
            items.emplace(key, std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (IsNumberKeyMap<T>::value) {
        if (!j.is_object()) return Mismatch(path, "an object"), false;
        using K = typename T::key_type;
        using Raw = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>, std::type_identity<K>>::type;
        T items;
        for (const auto& [key, value] : j.items()) {
            Raw k{};
            const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
            if (ec != std::errc() || ptr != key.data() + key.size()) {
                ++tUnread;
                Log::Warning("Json: member '" + path + "." + key + "' is not a number key; skipped");
                continue;
            }
            // One bad entry takes its default; the others are kept.
            typename T::mapped_type item{};
            if (!FromValue(value, item, path + "." + key)) item = typename T::mapped_type{};
            items.emplace(static_cast<K>(k), std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return Mismatch(path, "true or false"), false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return Mismatch(path, "a string"), false;
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!FromValue(j, raw, path)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return Mismatch(path, "a number"), false;
        const double v = j.get<double>();
        // Narrowing a double beyond the float range is undefined; such a value is not this field's.
        if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
            return Mismatch(path, "a number in range"), false;
        }
        out = static_cast<T>(v);
        return true;
    } else {
        static_assert(std::is_integral_v<T>);
        bool fits = false;
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            fits = v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            if (fits) out = static_cast<T>(v);
        } else if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                fits = v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
            } else {
                fits = v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<T>::max();
            }
            if (fits) out = static_cast<T>(v);
        }
        if (!fits) Mismatch(path, "an integer in range");
        return fits;
    }
}

// Parses text as one JSON object; logs and answers nothing for anything else.
std::optional<nlohmann::json> ParseObject(std::string_view text);

}  // namespace detail

// The compact JSON text of record, members in declaration order.
template <HasFields T>
std::string ToJson(const T& record) {
    return detail::ToValue(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Sets every member present in text on record. False (record untouched) when text is not an object.
// *unread, when given, counts the members and entries that could not be read and kept defaults.
template <HasFields T>
bool FromJsonInto(std::string_view text, T& record, int* unread = nullptr) {
    if (unread) *unread = 0;
    auto parsed = detail::ParseObject(text);
    if (!parsed) return false;
    T copy = record;
    const int before = detail::tUnread;
    detail::FromValue(*parsed, copy, "");
    if (unread) *unread = detail::tUnread - before;
    record = std::move(copy);
    return true;
}

// A new record from text: constructor defaults, then the members present. Empty text or text that is
// not a JSON object yields nothing.
template <HasFields T>
std::optional<T> FromJson(std::string_view text, int* unread = nullptr) {
    T record{};
    if (!FromJsonInto(text, record, unread)) return std::nullopt;
    return record;
}

}  // namespace engine::Json
