/*
 * Checks the chance, weighted choice, shuffle and deep copy helpers of ComTool. The random helpers
 * draw from the shared engine::Random source, which the fixture seeds before each test so that the
 * frequency checks repeat from run to run. Those checks compare counted shares with the expected
 * ones within a tolerance. The copy tests use local record types with generated JSON conversions.
 */
#include "core/ComTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Random.h"

namespace {

class ComToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::Seed(777);
        engine::Log::SetEcho(false);
    }
    // The echo setting is shared by the whole process, so it is switched back on for the tests
    // that follow.
    void TearDown() override { engine::Log::SetEcho(true); }
};

// ------------------------------------------------------------ IsSuccess

struct SuccessCase {
    float probability;
    double expectedShare;  // of 4000 draws
    // Zero where the outcome must be the same on every draw; 0.03 allows 120 hits either way out
    // of 4000.
    double tolerance;
};

TEST_F(ComToolTest, IsSuccessSucceedsInProportionToTheProbability) {
    const SuccessCase cases[] = {
        {1.0f, 1.0, 0.0}, {1.5f, 1.0, 0.0}, {0.0f, 0.0, 0.0}, {-0.5f, 0.0, 0.0}, {0.25f, 0.25, 0.03}, {0.9f, 0.9, 0.03},
    };
    for (const SuccessCase& c : cases) {
        int hits = 0;
        for (int i = 0; i < 4000; ++i) hits += ComTool::IsSuccess(c.probability) ? 1 : 0;
        EXPECT_NEAR(hits / 4000.0, c.expectedShare, c.tolerance) << "probability " << c.probability;
    }
}

TEST_F(ComToolTest, CertainSuccessDrawsNothingFromTheSharedSource) {
    engine::Random::Seed(42);
    // The first value after seed 42 serves as a probe: if IsSuccess had drawn a number, the next
    // Value() would be a later one in the sequence.
    const float expected = engine::Random::Value();
    for (float certain : {1.0f, 2.0f}) {
        engine::Random::Seed(42);
        EXPECT_TRUE(ComTool::IsSuccess(certain));
        EXPECT_EQ(engine::Random::Value(), expected) << certain;
    }
    // Anything below 1 draws once.
    engine::Random::Seed(42);
    ComTool::IsSuccess(0.5f);
    EXPECT_NE(engine::Random::Value(), expected);
}

// ------------------------------------------------------------ RandomList

struct WeightCase {
    std::vector<int> weights;
    std::vector<double> expectedShares;  // per element, of 6000 draws
};

TEST_F(ComToolTest, RandomListChoosesByWeight) {
    const std::vector<std::string> three = {"a", "b", "c"};
    const WeightCase cases[] = {
        {{0, 5, 0}, {0.0, 1.0, 0.0}},
        {{3, 3, 0}, {0.5, 0.5, 0.0}},
        {{1, 1, 2}, {0.25, 0.25, 0.5}},
        {{0, 0, 7}, {0.0, 0.0, 1.0}},
        {{0, 0, 0}, {1.0, 0.0, 0.0}},  // nothing to weigh: the first element
    };
    for (const WeightCase& c : cases) {
        std::map<std::string, int> counts;
        for (int i = 0; i < 6000; ++i) ++counts[ComTool::RandomList(three, c.weights)];
        for (std::size_t k = 0; k < three.size(); ++k) {
            // The map's operator[] supplies 0 for an element that was never drawn, so it still
            // gets a share.
            const double share = counts[three[k]] / 6000.0;
            // Shares of exactly 0 or 1 are compared without tolerance: an element that should be
            // excluded must not turn up even once in 6000 draws.
            if (c.expectedShares[k] == 0.0 || c.expectedShares[k] == 1.0)
                EXPECT_EQ(share, c.expectedShares[k]) << "element " << k << " weights case " << &c - cases;
            else
                EXPECT_NEAR(share, c.expectedShares[k], 0.03) << "element " << k << " weights case " << &c - cases;
        }
    }
}

TEST_F(ComToolTest, RandomListWithMismatchedWeightsGivesTheFirstAndSaysSo) {
    engine::LogCapture log;
    const std::vector<int> arr = {10, 20, 30};
    const std::vector<int> weights = {0, 1};
    // The first element has weight 0 and would be excluded by a normal draw, so getting 10 each
    // time shows that mismatched weights are not used. Every call logs its own error, hence 20.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ComTool::RandomList(arr, weights), 10);
    ASSERT_EQ(log.Errors().size(), 20u);
    EXPECT_EQ(log.Errors()[0], "[ComTool]:随机列表数量:3和权重列表数量:2不一");
}

TEST_F(ComToolTest, RandomListWorksOnFixedArrays) {
    const std::array<int, 2> arr{1, 2};
    const std::array<int, 2> weights{0, 1};
    // Weights 0 and 1 leave a single possible result, so one draw is enough.
    EXPECT_EQ(ComTool::RandomList<int>(arr, weights), 2);
}

// ------------------------------------------------------------ RandomArr

TEST_F(ComToolTest, RandomArrLeavesEmptyAndSingleArraysAlone) {
    std::vector<int> empty;
    EXPECT_TRUE(ComTool::RandomArr(empty).empty());
    std::vector<int> one = {5};
    std::vector<int>& same = ComTool::RandomArr(one);
    // Comparing addresses shows that the caller's own vector is returned and not a copy.
    EXPECT_EQ(&same, &one);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST_F(ComToolTest, RandomArrShufflesInPlaceKeepingEveryElement) {
    std::set<std::vector<int>> orders;
    // A fair shuffle misses one given order in all 300 rounds with probability (5/6)^300, which is
    // negligible.
    for (int round = 0; round < 300; ++round) {
        std::vector<int> arr = {1, 2, 3};
        std::vector<int>& result = ComTool::RandomArr(arr);
        EXPECT_EQ(&result, &arr);
        // Sorting a copy checks that nothing was lost or repeated, while arr keeps its shuffled
        // order for the set.
        std::vector<int> sorted = arr;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        orders.insert(arr);
    }
    // Every one of the six orders turns up.
    EXPECT_EQ(orders.size(), 6u);
}

TEST_F(ComToolTest, RandomArrRepeatsUnderTheSameSeed) {
    // The lambda's deduced return type drops the reference, so it returns a copy and not a
    // dangling reference to the local vector.
    auto shuffled = [] {
        std::vector<int> arr = {1, 2, 3, 4, 5, 6, 7, 8};
        return ComTool::RandomArr(arr);
    };
    engine::Random::Seed(9);
    const std::vector<int> first = shuffled();
    engine::Random::Seed(9);
    EXPECT_EQ(shuffled(), first);
}

// ------------------------------------------------------------ DeepCopy

struct Part {
    std::string name;
    std::vector<int> values;
    bool operator==(const Part&) const = default;
};
// Placed in the same namespace as Part so that argument-dependent lookup finds the conversions.
// Only the members listed here are converted, so a new field has to be added to the list.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Part, name, values)

// A record whose default already holds list entries: a copy must not keep
// them next to the copied ones.
struct Record {
    int id = 0;
    std::vector<int> list{1, 2, 3};
    std::vector<Part> parts;
    std::map<std::string, double> table;
    bool operator==(const Record&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, id, list, parts, table)

TEST_F(ComToolTest, DeepCopyRebuildsCollectionsAndSharesNothing) {
    Record original;
    original.id = 7;
    original.list = {9};
    original.parts = {{"pipe", {4, 5}}};
    original.table = {{"gold", 2.5}};

    Record copy = ComTool::DeepCopy(original);
    EXPECT_EQ(copy, original);
    // Had the copied entries been appended to the default list, this would hold 1, 2, 3, 9.
    EXPECT_EQ(copy.list, std::vector<int>{9});

    // Changes a nested vector and a map entry in the copy; the original must keep its values,
    // which a shallow copy of either would not ensure.
    copy.parts[0].values.push_back(6);
    copy.table["gold"] = 1;
    EXPECT_EQ(original.parts[0].values, (std::vector<int>{4, 5}));
    EXPECT_EQ(original.table.at("gold"), 2.5);
}

TEST_F(ComToolTest, DeepCopyOfNoneIsNone) {
    EXPECT_EQ(ComTool::DeepCopy(std::unique_ptr<Record>()), nullptr);
    EXPECT_EQ(ComTool::DeepCopy(std::shared_ptr<Record>()), nullptr);
    EXPECT_FALSE(ComTool::DeepCopy(std::optional<Record>()).has_value());

    auto shared = std::make_shared<Record>();
    shared->id = 3;
    const std::shared_ptr<Record> copy = ComTool::DeepCopy(shared);
    ASSERT_NE(copy, nullptr);
    // The addresses must differ while the contents match: copying only the shared_ptr would pass
    // the equality check but still share the record.
    EXPECT_NE(copy.get(), shared.get());
    EXPECT_EQ(*copy, *shared);
}

}  // namespace
