/*
 * Stores five untyped values and converts one of them on request. Each conversion picks the slot
 * with GetObject, returns the zero value if it is empty, then tries bool, number and text by exact
 * stored type. NumberOf and TextOf do that sorting, so the public methods differ only in how they
 * turn a number or text into their result. What fits none of these ends in Fail, which logs the
 * slot and its type.
 */
#include "services/EventData.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace VellEvents {
namespace {

// Numbers a slot may hold, widened.
struct Number {
    bool isInteger = true;
    long double value = 0;
};

// Tries the listed types in turn. Once one matches, out is set and the rest are skipped. The match
// is on the exact type, so a type outside the list, such as an enum, gives nullopt.
template <class... T>
std::optional<Number> IntegerOf(const std::any& a) {
    std::optional<Number> out;
    ((!out && a.type() == typeid(T) ? (out = Number{true, static_cast<long double>(std::any_cast<T>(a))}, 0) : 0), ...);
    return out;
}

// Bool is not among these types, so callers test for it first. A char counts as its code: 'A'
// reads as 65 in ASCII.
std::optional<Number> NumberOf(const std::any& a) {
    if (auto n = IntegerOf<int, long, long long, short, signed char, char, unsigned, unsigned long, unsigned long long,
                           unsigned short, unsigned char>(a))
        return n;
    if (a.type() == typeid(float)) return Number{false, std::any_cast<float>(a)};
    if (a.type() == typeid(double)) return Number{false, std::any_cast<double>(a)};
    if (a.type() == typeid(long double)) return Number{false, std::any_cast<long double>(a)};
    return std::nullopt;
}

std::optional<std::string_view> TextOf(const std::any& a) {
    // The cast through a pointer reaches the string inside the any. A cast by value would make a
    // temporary and leave the view dangling. The view holds only while the slot keeps its value.
    if (a.type() == typeid(std::string)) return std::string_view(*std::any_cast<std::string>(&a));
    if (a.type() == typeid(const char*)) {
        const char* s = std::any_cast<const char*>(a);
        // A null pointer counts as empty text, since building a string_view from null is
        // undefined.
        return s ? std::string_view(s) : std::string_view();
    }
    if (a.type() == typeid(std::string_view)) return std::any_cast<std::string_view>(a);
    return std::nullopt;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void Fail(int id, const char* target, const std::any& a) {
    engine::Log::Error("EventData: slot " + std::to_string(id) + " (" + a.type().name() + ") cannot be read as " +
                       target);
}

}  // namespace

// Overwrites all five slots: an argument left out arrives as an empty any and clears what its slot
// held before.
void EventData::SetData(std::any p0, std::any p1, std::any p2, std::any p3, std::any p4) {
    param0 = std::move(p0);
    param1 = std::move(p1);
    param2 = std::move(p2);
    param3 = std::move(p3);
    param4 = std::move(p4);
}

const std::any& EventData::GetObject(int id) const {
    switch (id) {
        case 1: return param1;
        case 2: return param2;
        case 3: return param3;
        case 4: return param4;
        default: return param0;
    }
}

std::string EventData::CorventToString(int id) const {
    const std::any& a = GetObject(id);
    if (!a.has_value()) return "";
    if (auto t = TextOf(a)) return std::string(*t);
    if (a.type() == typeid(bool)) return std::any_cast<bool>(a) ? "true" : "false";
    if (auto n = NumberOf(a)) {
        char buf[64];
        std::to_chars_result r;
        // A float is printed from its own type, because to_chars writes the shortest text that
        // reads back the same: 0.1f gives "0.1", while widened to double it would give
        // "0.10000000149011612".
        if (n->isInteger)
            r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(n->value));
        else if (a.type() == typeid(float))
            r = std::to_chars(buf, buf + sizeof buf, std::any_cast<float>(a));
        else
            r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(n->value));
        return std::string(buf, r.ptr);
    }
    Fail(id, "text", a);
    return "";
}

int EventData::CorventToInt(int id) const {
    const std::any& a = GetObject(id);
    if (!a.has_value()) return 0;
    if (a.type() == typeid(bool)) return std::any_cast<bool>(a) ? 1 : 0;
    long double v = 0;
    if (auto n = NumberOf(a)) {
        // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
        v = n->isInteger ? n->value : std::nearbyint(n->value);
    } else if (auto t = TextOf(a)) {
        std::string_view s = Trim(*t);
        // from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
        if (!s.empty() && s[0] == '+') s.remove_prefix(1);
        long long parsed = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), parsed);
        // The whole text must be used up: "12" passes, while "12a" and "1.5" stop early and are
        // refused.
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) {
            Fail(id, "an integer", a);
            return 0;
        }
        v = static_cast<long double>(parsed);
    } else {
        Fail(id, "an integer", a);
        return 0;
    }
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // 2147483648 is one past INT_MAX and gives 0.
    if (!(v >= INT_MIN && v <= INT_MAX)) {
        Fail(id, "a 32-bit integer (out of range)", a);
        return 0;
    }
    return static_cast<int>(v);
}

float EventData::CorventToFloat(int id) const {
    const std::any& a = GetObject(id);
    if (!a.has_value()) return 0;
    if (a.type() == typeid(bool)) return std::any_cast<bool>(a) ? 1.f : 0.f;
    if (auto n = NumberOf(a)) return static_cast<float>(n->value);
    if (auto t = TextOf(a)) {
        std::string_view s = Trim(*t);
        if (!s.empty() && s[0] == '+') s.remove_prefix(1);
        float parsed = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), parsed);
        if (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size()) return parsed;
    }
    Fail(id, "a number", a);
    return 0;
}

bool EventData::CorventToBool(int id) const {
    const std::any& a = GetObject(id);
    if (!a.has_value()) return false;
    if (a.type() == typeid(bool)) return std::any_cast<bool>(a);
    // No rounding here: 0.5 is true, although CorventToInt gives 0 for it.
    if (auto n = NumberOf(a)) return n->value != 0;
    if (auto t = TextOf(a)) {
        const std::string_view s = Trim(*t);
        // These two words, in any letter case, are the only texts accepted. The text "1" is logged
        // and gives false, unlike the number 1.
        if (EqualsNoCase(s, "true")) return true;
        if (EqualsNoCase(s, "false")) return false;
    }
    Fail(id, "a bool", a);
    return false;
}

}  // namespace VellEvents
