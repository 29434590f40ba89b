// libFuzzer target for the JSON records of the preference store (preset "fuzz").
// Input: any text, read as each saved record and as a record with every field kind. Besides not
// crashing, it checks that a record read from any text writes a text that reads back to itself,
// and that one unreadable map entry never drops the other entries.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataSave.h"
#include "data/TimeData.h"
#include "engine/core/Log.h"
#include "engine/platform/Json.h"

namespace {

struct Inner {
    int a = 0;
    std::string s;
    JJ_FIELDS(Inner, a, s)
};

enum class Kind { A = 0, B = 5 };

struct Everything {
    bool flag = false;
    std::int8_t small = 0;
    std::uint16_t half = 0;
    int whole = -1;
    std::int64_t big = -1;
    std::uint64_t ubig = 0;
    float f = 0;
    double d = 0;
    std::string text;
    Kind kind = Kind::A;
    std::vector<int> ints;
    std::vector<std::string> texts;
    std::map<std::string, double> named;
    std::map<int, std::int64_t> numbered;
    std::optional<Inner> maybe;
    std::vector<Inner> inners;
    JJ_FIELDS(Everything, flag, small, half, whole, big, ubig, f, d, text, kind, ints, texts, named, numbered, maybe,
              inners)
};

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

template <class T>
void RoundTrip(std::string_view text) {
    int unread = 0;
    const std::optional<T> record = engine::Json::FromJson<T>(text, &unread);
    Check(unread >= 0, "unread count is never negative");
    if (!record) {
        Check(unread == 0, "a text that is no record counts no unread members");
        return;
    }
    const std::string written = engine::Json::ToJson(*record);
    int again = 0;
    const std::optional<T> back = engine::Json::FromJson<T>(written, &again);
    Check(back.has_value(), "a written record reads back");
    Check(again == 0, "a written record reads back whole");
    Check(engine::Json::ToJson(*back) == written, "a written record writes the same text again");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<DataSave>(text);
    RoundTrip<TimeData>(text);
    RoundTrip<Everything>(text);

    // Whatever the map holds, every entry whose key and value read keeps its count.
    if (const auto parsed = nlohmann::json::parse(text, nullptr, false); parsed.is_object()) {
        const auto inventory = engine::Json::FromJson<DataSave>(text);
        const auto it = parsed.find("propData");
        if (inventory && it != parsed.end() && it->is_object()) {
            for (const auto& [key, value] : it->items()) {
                int kind = 0;
                const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), kind);
                if (ec != std::errc() || end != key.data() + key.size()) continue;
                if (!value.is_number_integer()) continue;
                const auto v = value.get<std::int64_t>();
                if (v < INT32_MIN || v > INT32_MAX) continue;
                // Names naming the same number ("3", "03") keep the first read; only a lone one is checked.
                int seen = 0;
                for (const auto& [k2, v2] : it->items()) {
                    int other = 0;
                    const auto [e2, ec2] = std::from_chars(k2.data(), k2.data() + k2.size(), other);
                    seen += ec2 == std::errc() && e2 == k2.data() + k2.size() && other == kind;
                }
                if (seen != 1) continue;
                const auto found = inventory->propData.find(static_cast<E_PropType>(kind));
                Check(found != inventory->propData.end() && found->second == v, "a readable entry is kept");
            }
        }
    }
    return 0;
}
