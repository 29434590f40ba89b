#include "services/MyRandom.h"

#include <chrono>
#include <cmath>
#include <unordered_set>

#include "engine/core/Log.h"

namespace VellUtils {
namespace {

__extension__ typedef unsigned __int128 U128;

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// 60 characters: the listed 0-9, a-z without 'o', A-Z without 'O'. The list this comes from
// names 'P' twice; it is kept once so every character is equally likely.
constexpr std::string_view kCodeChars = "0123456789abcdefghijklmnpqrstuvwxyzABCDEFGHIJKLMNPQRSTUVWXYZ";
static_assert(kCodeChars.size() == 60);

}  // namespace

MyRandom::MyRandom() : random_(ClockSeed()) {}

std::uint64_t MyRandom::Draw() { return Instance().random_(); }

void MyRandom::SetSeed(std::uint64_t speed) { Instance().random_.seed(speed); }
void MyRandom::ResetSeed() { Instance().random_.seed(ClockSeed()); }

int MyRandom::Range(int min, int max) {
    const std::uint64_t d = Draw();
    if (max < min) {
        engine::Log::Error("MyRandom.Range: max " + std::to_string(max) + " is below min " + std::to_string(min));
        return min;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>((static_cast<U128>(d) * span) >> 64));
}

float MyRandom::Range(float min, float max) {
    const float unit = static_cast<float>(Draw() >> 40) * (1.f / 16777216.f);
    return min + unit * (max - min);
}

// Uses the first count weights (count = limitCount when above 0, at most the list's size).
// Draws r in 1..sum and returns the first index whose running total reaches r; weights of 0
// are never picked (the total already reached r one index earlier). With no weights the result is -1, after one draw of Range(1, 1).
int MyRandom::WeightIndex(const std::vector<int>& weights, int limitCount) {
    std::size_t n = weights.size();
    if (limitCount > 0 && static_cast<std::size_t>(limitCount) < n) n = static_cast<std::size_t>(limitCount);
    if (n == 0) {
        Range(1, 1);
        return -1;
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += weights[i];
    // Sums beyond the integer range cannot be drawn from; such weights are unusable anyway.
    if (sum >= INT_MAX) {
        engine::Log::Error("MyRandom.WeightIndex: the weights add up past the integer range");
        return -1;
    }
    const int r = Range(1, static_cast<int>(sum) + 1);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        total += weights[i];
        if (total >= r) return static_cast<int>(i);
    }
    return -1;
}

std::vector<int> MyRandom::GetNoRepeatIdList(int size, int min, int max) {
    std::vector<int> result;
    if (size <= 0) return result;
    std::int64_t room = static_cast<std::int64_t>(max) - min;
    if (room < 0) room = 0;
    if (min <= 0 && 0 < max) --room;  // 0 is never part of the result
    if (size > room) {
        // Drawing for more distinct values than the range holds would never end.
        engine::Log::Error("MyRandom.GetNoRepeatIdList: [" + std::to_string(min) + ", " + std::to_string(max) +
                           ") holds only " + std::to_string(room) + " non-zero integers, " + std::to_string(size) +
                           " asked");
        size = static_cast<int>(room);
    }
    std::unordered_set<int> seen;
    result.reserve(static_cast<std::size_t>(size));
    while (static_cast<int>(result.size()) < size) {
        const int v = Range(min, max);
        if (v != 0 && seen.insert(v).second) result.push_back(v);
    }
    return result;
}

std::vector<int> MyRandom::SplitInt(int sum, int piece) {
    if (piece <= 1) return {sum};
    std::vector<int> parts;  // filled back to front
    parts.reserve(static_cast<std::size_t>(piece));
    int left = sum;
    for (int i = 0; i < piece - 1; ++i) {
        const int b = static_cast<int>(std::ceil(static_cast<double>(Range(0.f, 1.f)) * (left / 2)));
        parts.push_back(b);
        left -= b;
    }
    parts.push_back(left);
    return {parts.rbegin(), parts.rend()};
}

std::vector<float> MyRandom::SplitFloat(float sum, int piece) {
    if (piece <= 1) return {sum};
    std::vector<float> weights(static_cast<std::size_t>(piece));
    float total = 0;
    for (float& w : weights) total += (w = Range(0.f, 1.f));
    for (float& w : weights) w = total > 0 ? w * sum / total : sum / static_cast<float>(piece);
    return weights;
}

engine::Vector2 MyRandom::Circle2D(float rMin, float rMax) {
    const float r = Range(rMin, rMax);
    const float a = Range(0.f, 6.2831855f);
    return {r * std::cos(a), r * std::sin(a)};
}

engine::Vector3 MyRandom::Circle3D(float rMin, float rMax, const engine::Vector3& direction) {
    const engine::Vector2 p = Circle2D(rMin, rMax);
    constexpr float eps = 1e-5f;
    const bool vertical = std::fabs(direction.x) < eps && std::fabs(direction.z) < eps && std::fabs(direction.y) > eps;
    return vertical ? engine::Vector3(p.x, 0.f, p.y) : engine::Vector3(p.x, p.y, 0.f);
}

std::string MyRandom::String(int codeLength) {
    std::string code;
    if (codeLength <= 0) return code;
    code.reserve(static_cast<std::size_t>(codeLength));
    for (int i = 0; i < codeLength; ++i)
        code.push_back(kCodeChars[static_cast<std::size_t>(Range(0, static_cast<int>(kCodeChars.size())))]);
    return code;
}

}  // namespace VellUtils
