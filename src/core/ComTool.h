#pragma once
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"

// Random choices and a deep copy. Declared as a singleton like the other
// helpers, but it holds no state and is used through its static operations.
class ComTool : public Singleton<ComTool> {
public:
    // True at once for a probability of 1 or more (nothing is drawn); otherwise
    // a draw in [0, 1] below the probability, so 0 or less never succeeds.
    static bool IsSuccess(float probability);

    // Weighted choice: each element comes with the probability weight / sum of
    // the weights. Mismatched lengths log an error and give the first element;
    // so do weights that are all 0. An empty array gives a default T.
    template <class T>
    static T RandomList(std::span<const T> arr, std::span<const int> weightArr) {
        if (arr.size() != weightArr.size()) {
            ReportLengthMismatch(arr.size(), weightArr.size());
            return First(arr);
        }
        int total = 0;
        for (int w : weightArr) total += w;
        int r = DrawBelow(total);
        for (std::size_t i = 0; i < arr.size(); ++i) {
            if (r < weightArr[i]) return arr[i];
            r -= weightArr[i];
        }
        return First(arr);
    }
    template <class T>
    static T RandomList(const std::vector<T>& arr, const std::vector<int>& weightArr) {
        return RandomList(std::span<const T>(arr), std::span<const int>(weightArr));
    }

    // Shuffles in place and returns the same array: for every index i, a draw
    // j in [0, n) and a swap of the two elements.
    template <class T>
    static std::span<T> RandomArr(std::span<T> arr) {
        auto gen = FreshGenerator();
        const int n = static_cast<int>(arr.size());
        for (int i = 0; i < n; ++i) {
            std::uniform_int_distribution<int> pick(0, n - 1);
            const int j = pick(gen);
            using std::swap;
            swap(arr[i], arr[j]);
        }
        return arr;
    }
    template <class T>
    static std::vector<T>& RandomArr(std::vector<T>& arr) {
        RandomArr(std::span<T>(arr));
        return arr;
    }

    // An independent copy made through the JSON form of the object (every
    // field that its to_json/from_json pair names). Collections are rebuilt
    // from the text, never merged into what a default object holds.
    template <class T>
    static T DeepCopy(const T& obj) {
        const nlohmann::json text = obj;
        return text.template get<T>();
    }
    // None gives none; otherwise a new object that shares nothing with `obj`.
    template <class T>
    static std::unique_ptr<T> DeepCopy(const std::unique_ptr<T>& obj) {
        if (!obj) return nullptr;
        return std::make_unique<T>(DeepCopy(*obj));
    }
    template <class T>
    static std::shared_ptr<T> DeepCopy(const std::shared_ptr<T>& obj) {
        if (!obj) return nullptr;
        return std::make_shared<T>(DeepCopy(*obj));
    }
    template <class T>
    static std::optional<T> DeepCopy(const std::optional<T>& obj) {
        if (!obj) return std::nullopt;
        return DeepCopy(*obj);
    }

private:
    template <class T>
    static T First(std::span<const T> arr) {
        return arr.empty() ? T{} : arr[0];
    }
    static void ReportLengthMismatch(std::size_t count, std::size_t weightCount);
    // Uniform in [0, total); 0 when total is 0 or less.
    static int DrawBelow(int total);
    // A generator of its own for each shuffle, seeded from the shared source
    // so that a run started with a fixed seed shuffles the same way again.
    static std::mt19937 FreshGenerator();
};
