/*
 * Checks the enum tables that config loading relies on to turn text into values and back. A
 * template helper walks the entry list of one enum and converts each entry in both directions, and
 * the first test runs it for ten enums. The other tests pin chosen numbers and list sizes, then
 * cover the input that has no match. They share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ConfigEnums.h"

namespace {

// Every named value reads back from its name and writes back to it, and no
// two entries share a name or a value: a slip in a name list would otherwise
// mismatch a table field or a save key.
template <class E>
void ExpectRoundTrip() {
    std::set<std::string> names;
    // insert().second is false when the element is already in the set, so a repeated name or
    // number fails at its second entry.
    std::set<int> values;
    for (const auto& entry : EnumTraits<E>::entries) {
        EXPECT_TRUE(names.insert(std::string(entry.name)).second) << entry.name;
        EXPECT_TRUE(values.insert(static_cast<int>(entry.value)).second) << entry.name;
        EXPECT_EQ(EnumName(entry.value), entry.name);
        auto parsed = EnumParse<E>(entry.name);
        // ASSERT leaves the helper before an empty optional is dereferenced below; the remaining
        // enums are still checked by the caller.
        ASSERT_TRUE(parsed.has_value()) << entry.name;
        EXPECT_EQ(*parsed, entry.value);
    }
}

TEST(ConfigEnumsTest, NamesAndValuesConvertBothWays) {
    ExpectRoundTrip<RewardEnum>();
    ExpectRoundTrip<AchievementType>();
    ExpectRoundTrip<GuideType>();
    ExpectRoundTrip<PrizeType>();
    ExpectRoundTrip<UpgradeType>();
    ExpectRoundTrip<UpGrades>();
    ExpectRoundTrip<TaskEnum>();
    ExpectRoundTrip<TaskType>();
    ExpectRoundTrip<StoreType>();
    ExpectRoundTrip<PoolType>();
}

// The round trip above would still pass if an enum were renumbered, so the numbers themselves are
// pinned here.
TEST(ConfigEnumsTest, ValuesAreTheFixedNumbers) {
    struct Case {
        std::string name;
        int value;
        int expected;
    };
    const Case cases[] = {
        {"RewardEnum::Diamond", static_cast<int>(RewardEnum::Diamond), 3},
        {"AchievementType::CollectionOil", static_cast<int>(AchievementType::CollectionOil), 1},
        {"GuideType::GoldItem", static_cast<int>(GuideType::GoldItem), 7},
        {"PrizeType::Diamond", static_cast<int>(PrizeType::Diamond), 2},
        {"UpgradeType::GoldOil", static_cast<int>(UpgradeType::GoldOil), 5},
        {"UpgradeType::UpgradeCost", static_cast<int>(UpgradeType::UpgradeCost), 9},
        {"UpGrades::Epic", static_cast<int>(UpGrades::Epic), 2},
        {"TaskEnum::FactoryCount", static_cast<int>(TaskEnum::FactoryCount), 5},
        {"TaskType::Normal", static_cast<int>(TaskType::Normal), 2},
        {"StoreType::TimeSpeedUp", static_cast<int>(StoreType::TimeSpeedUp), 2},
        {"PoolType::Diamond", static_cast<int>(PoolType::Diamond), 5},
        {"PoolType::LuoXuanJiang6", static_cast<int>(PoolType::LuoXuanJiang6), 11},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
    // The sizes catch an added or dropped entry that the samples miss: UpgradeCost is 9 and the
    // list has 10 entries, which fits values running from 0 to 9.
    EXPECT_EQ(EnumTraits<UpgradeType>::entries.size(), 10u);
    EXPECT_EQ(EnumTraits<PoolType>::entries.size(), 12u);
    EXPECT_EQ(EnumTraits<GuideType>::entries.size(), 8u);
}

// Parsing is exact: a different first letter, an empty text or a trailing space gives an empty
// optional, not a near match.
TEST(ConfigEnumsTest, UnknownNamesAndValues) {
    EXPECT_FALSE(EnumParse<TaskEnum>("costGold").has_value());
    EXPECT_FALSE(EnumParse<TaskEnum>("").has_value());
    EXPECT_FALSE(EnumParse<PrizeType>("Diamond ").has_value());
    // A value without a name is written as its number.
    EXPECT_EQ(EnumName(static_cast<PrizeType>(7)), "7");
    // The names come in table order, joined by a comma and a space; the loader's message for an
    // unknown StoreType name carries this same text.
    EXPECT_EQ(EnumChoices<StoreType>(), "None, GetTimeMoney, TimeSpeedUp");
}

}  // namespace
