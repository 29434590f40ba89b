#pragma once
// The shared random generator. Every operation draws from one generator (mt19937_64, whose
// output the C++ standard fixes), by the drawing rules written beside it, so a seeded run
// gives the same results everywhere.
//
// Drawing rules (one "draw" = one 64-bit output of the generator):
//   integer Range: one draw, always (also when min == max): min + floor(draw * (max - min) / 2^64)
//   float Range: one draw: min + (draw >> 40) / 2^24 * (max - min)
//   List/Array: no draw for zero or one element, else one integer Range(0, count)
//   Shuffle, ListMult: one integer Range(0, remaining) per element taken
//   String: one integer Range(0, 60) per character
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "services/Singleton.h"

namespace VellUtils {

class MyRandom : public Singleton<MyRandom> {
public:
    static int Range(int min, int max);
    static float Range(float min, float max);
    static bool Bool() { return Range(0.f, 1.f) > 0.5f; }

    static void SetSeed(std::uint64_t speed);
    static void ResetSeed();

    // Index picked with the given weights (see WeightIndex in MyRandom.cpp); -1 when none.
    static int WeightIndex(const std::vector<int>& weights, int limitCount = 0);

    // A uniformly chosen element; none for an empty list.
    template <class T>
    static std::optional<T> List(const std::vector<T>& list) {
        return Pick(list);
    }
    template <class Container>
    static auto Array(const Container& list) {
        return Pick(list);
    }

    // The element at WeightIndex(weights, count); an index of -1 or past the end gives the last.
    template <class T>
    static std::optional<T> ListWeight(const std::vector<T>& list, const std::vector<int>& weights) {
        if (list.empty()) return std::nullopt;
        int i = WeightIndex(weights, static_cast<int>(list.size()));
        if (i < 0 || i >= static_cast<int>(list.size())) i = static_cast<int>(list.size()) - 1;
        return list[static_cast<std::size_t>(i)];
    }

    // Up to count distinct elements, drawn one by one without replacement, in drawing order.
    template <class T>
    static std::vector<T> ListMult(const std::vector<T>& list, int count = 1) {
        if (list.size() < 2) return list;
        std::vector<T> pool = list, result;
        while (count-- > 0 && !pool.empty()) result.push_back(TakeAt(pool, Range(0, static_cast<int>(pool.size()))));
        return result;
    }

    // The same with weighted draws; a drawn element's weight leaves with it.
    template <class T>
    static std::vector<T> ListMultWeight(const std::vector<T>& list, const std::vector<int>& weights, int count = 1) {
        if (list.size() < 2) return list;
        std::vector<T> pool = list, result;
        std::vector<int> w = weights;
        while (count-- > 0 && !pool.empty()) {
            int i = WeightIndex(w, static_cast<int>(pool.size()));
            if (i < 0 || i >= static_cast<int>(pool.size())) i = static_cast<int>(pool.size()) - 1;
            if (i < static_cast<int>(w.size())) w.erase(w.begin() + i);
            result.push_back(TakeAt(pool, i));
        }
        return result;
    }

    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& inputList) {
        std::vector<T> pool = inputList, result;
        result.reserve(pool.size());
        while (!pool.empty()) result.push_back(TakeAt(pool, Range(0, static_cast<int>(pool.size()))));
        return result;
    }
    template <class T>
    static void ShuffleSelf(std::vector<T>& inputList) {
        inputList = Shuffle(inputList);
    }

    // size distinct integers drawn with Range(min, max), never 0, in drawing order.
    static std::vector<int> GetNoRepeatIdList(int size = 1, int min = 0, int max = INT_MAX);
    // piece parts adding up to sum: (remainder, last part, ..., first part).
    static std::vector<int> SplitInt(int sum, int piece = 2);
    static std::vector<float> SplitFloat(float sum, int piece = 2);

    static engine::Vector2 Circle2D(float radius) { return Circle2D(0.f, radius); }
    static engine::Vector2 Circle2D(float rMin, float rMax);
    static engine::Vector3 Circle3D(float rMin, float rMax, const engine::Vector3& direction);

    // A code of codeLength characters from 0-9, a-z and A-Z without 'o' and 'O'; "" for 0 or less.
    static std::string String(int codeLength);

private:
    friend class Singleton<MyRandom>;
    MyRandom();
    static std::uint64_t Draw();

    template <class Container>
    static auto Pick(const Container& list) -> std::optional<std::decay_t<decltype(*std::begin(list))>> {
        const auto n = static_cast<int>(std::size(list));
        if (n == 0) return std::nullopt;
        if (n == 1) return *std::begin(list);
        return *(std::begin(list) + Range(0, n));
    }
    template <class T>
    static T TakeAt(std::vector<T>& pool, int i) {
        T v = std::move(pool[static_cast<std::size_t>(i)]);
        pool.erase(pool.begin() + i);
        return v;
    }

    std::mt19937_64 random_;
};

}  // namespace VellUtils
