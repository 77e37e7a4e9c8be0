// The one display rule for money: short unit form and fixed-digit form.
#include "economy/BigNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"

using MathSelf::BigNumber;

namespace {

// Pins the exact text that BigNumber prints for money, from zero to infinity, in both display
// forms. Table-driven tests pair an amount with its short and fixed-digit text; others cover the
// isSave flag that selects the form, the sequence of units, the digit formatter and the
// arithmetic. The last two check storage instead of wording: texts must fit the string object, and
// appending must not reallocate a reserved buffer.
struct FormsCase {
    double amount;
    const char* shortForm;
    const char* fixedForm;
};

// ToValue(true) also switches the object to the fixed-digit form, so a local value is used and the
// mode cannot leak into another check.
std::string FixedForm(double amount) {
    BigNumber n(amount);
    return n.ToValue(true);
}

// libstdc++ keeps up to 15 characters inside the string object.
constexpr size_t kInlineCapacity = 15;

}  // namespace

// The unit index counts the divisions by 1000: 1e15 takes five and lands on aa. In the short form
// 123456 becomes 123.456 and, being above 100, keeps one decimal, while 1234 becomes 1.234 and
// keeps two. The fixed form keeps four digits in total.
TEST(BigNumber, EveryAmountOfTheRuleTablePrintsAsWritten) {
    const std::vector<FormsCase> cases = {
        {0, "0", "0"},
        {5, "5", "5"},
        {999.999, "1000", "1000"},
        {1000, "1K", "1.000K"},
        {1234, "1.23K", "1.234K"},
        {123456, "123.5K", "123.5K"},
        {1500000, "1.5M", "1.500M"},
        {2.5e9, "2.5B", "2.500B"},
        {7.77e12, "7.77T", "7.770T"},
        {1e15, "1aa", "1.000aa"},
        {1e18, "1ab", "1.000ab"},
        {-5000, "-5000", "-5000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigNumber(c.amount).ToString(), c.shortForm) << c.amount;
        EXPECT_EQ(BigNumber(c.amount).ToValue(0, 0), c.shortForm) << c.amount;
        EXPECT_EQ(FixedForm(c.amount), c.fixedForm) << c.amount;
    }
}

// The two forms part ways at 999960. The short form settles on K, rounds 999.96 to one decimal and
// prints 1000K; the fixed form moves on to the next unit and prints 1.000M.
TEST(BigNumber, RoundingAndUnitBoundaries) {
    const std::vector<FormsCase> cases = {
        // Rounding happens after the unit was chosen.
        {999.999, "1000", "1000"},
        {999960, "1000K", "1.000M"},
        {1000, "1K", "1.000K"},
        {999.99, "999.99", "999.99"},
        // Halves to even at two decimals.
        {0.005, "0", "0"},
        {0.015, "0.02", "0.02"},
        // Below 1000 the fixed-digit form is the short unit form.
        {12.34, "12.34", "12.34"},
        {1.5, "1.5", "1.5"},
        // One decimal above 100 of a unit, two up to 100.
        {100000, "100K", "100.0K"},
        {100500, "100.5K", "100.5K"},
        {99999, "100K", "100.0K"},
        {12345678, "12.35M", "12.35M"},
        // Negative amounts never take a unit and keep two decimals.
        {-1234.567, "-1234.57", "-1234.57"},
        {-0.001, "0", "0"},
        {-1e20, "-1E+20", "-1E+20"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigNumber(c.amount).ToString(), c.shortForm) << c.amount;
        EXPECT_EQ(FixedForm(c.amount), c.fixedForm) << c.amount;
    }
}

TEST(BigNumber, FixedDigitFormStaysWithTheValue) {
    BigNumber n(1500000);
    EXPECT_FALSE(n.isSave);
    EXPECT_EQ(n.ToString(), "1.5M");
    EXPECT_EQ(n.ToValue(true), "1.500M");
    EXPECT_TRUE(n.isSave);
    EXPECT_EQ(n.ToString(), "1.500M");
    // A copy takes the display mode along with the amount, whereas a value built anew from the
    // same number starts in the short form.
    const BigNumber copy = n;
    EXPECT_EQ(copy.ToString(), "1.500M");
    EXPECT_EQ(BigNumber(1500000).ToString(), "1.5M");
    EXPECT_EQ(n.ToValue(false), "1.5M");
    EXPECT_EQ(n.ToString(), "1.5M");
}

// For an index above 0 the passed value is printed instead of the object's own 7. It can still
// climb: 2500 at index 1 is divided once more and becomes 2.5 at index 2, which is M.
TEST(BigNumber, ToValueWithAnIndexStartsFromThatUnit) {
    const BigNumber n(7);
    EXPECT_EQ(n.ToValue(0, 123.0), "7");  // index 0 ignores the value
    EXPECT_EQ(n.ToValue(3, 5.0), "5B");
    EXPECT_EQ(n.ToValue(1, 2500.0), "2.5M");
}

// From index 5 on, the unit is index - 5 written as two letters in base 26. Index 102 gives 97 = 3
// * 26 + 19, so d and t; index 680 gives 675 = 25 * 26 + 25, so zz, the last one.
TEST(BigNumber, UnitsByIndex) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, ""}, {1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}, {5, "aa"}, {6, "ab"},
        {30, "az"}, {31, "ba"}, {102, "dt"}, {680, "zz"},
    };
    engine::LogCapture log;
    for (const auto& [index, unit] : cases) EXPECT_EQ(BigNumber::GetUnit(index), unit) << index;
    EXPECT_TRUE(log.Lines().empty());

    ASSERT_EQ(BigNumber::unitList2.size(), 26u);
    EXPECT_EQ(BigNumber::unitList2[0], "a");
    EXPECT_EQ(BigNumber::unitList2[25], "z");
    EXPECT_EQ(BigNumber::unitList[0], "");
    EXPECT_EQ(BigNumber::unitList[4], "T");
    EXPECT_EQ(BigNumber::SaveNumber, 4);
}

TEST(BigNumber, IndexBeyondZzLogsAndGivesAaa) {
    for (const int index : {681, 5000, -1}) {
        // A new capture for each index, so the count of one error belongs to that call alone.
        engine::LogCapture log;
        EXPECT_EQ(BigNumber::GetUnit(index), "aaa") << index;
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "数值超出范围");
    }
    engine::LogCapture log;
    EXPECT_EQ(BigNumber(7).ToValue(681, 5.0), "5aaa");
    EXPECT_EQ(log.Count("数值超出范围"), 1);
}

// 1.7e308 is 170 times 1000 to the power 102, which is why dt is the highest unit a double can
// need below the limit.
TEST(BigNumber, AmountsBelowTheDoubleLimitNeedOnlyDtTheLimitReadsMax) {
    engine::LogCapture log;
    EXPECT_EQ(BigNumber(1.7e308).ToString(), "170dt");
    EXPECT_EQ(FixedForm(1.7e308), "170.0dt");
    EXPECT_EQ(BigNumber(BigNumber::MaxAmount).ToString(), "max");
    EXPECT_EQ(FixedForm(BigNumber::MaxAmount), "max");
    EXPECT_EQ(BigNumber(std::numeric_limits<double>::max()).ToString(), "max");
    EXPECT_TRUE(log.Errors().empty());
}

TEST(BigNumber, InfinityReadsMaxOtherNonFiniteAmountsPrintThePlatformSymbols) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(BigNumber(inf).ToString(), "max");
    EXPECT_EQ(FixedForm(inf), "max");
    // Negative amounts never enter the unit path, so only positive infinity reads as max.
    EXPECT_EQ(BigNumber(-inf).ToString(), "-Infinity");
    EXPECT_EQ(FixedForm(-inf), "-Infinity");
    EXPECT_EQ(BigNumber(nan).ToString(), "NaN");
    EXPECT_EQ(FixedForm(nan), "NaN");
    EXPECT_EQ(BigNumber(7).ToValue(2, inf), "max");
}

// A leading zero is not counted, so 0.5 prints four decimals, while a minus sign uses up one of
// the four places, as -5.00 shows. Halves go away from zero here, 1234.5 to 1235, unlike the
// halves to even of the short form. Numbers with more integer digits than asked for switch to
// exponent notation.
TEST(BigNumber, SaveNumStrShowsFourSignificantDigits) {
    const std::vector<std::pair<double, const char*>> cases = {
        {1, "1.000"},     {12, "12.00"},   {1.5, "1.500"},         {123.4, "123.4"},
        {7.77, "7.770"},  {0.5, "0.5000"}, {0, "0.000"},           {1234.5, "1235"},
        {999.96, "1000"}, {-5, "-5.00"},   {12345, "1.235E+04"},
    };
    for (const auto& [number, expected] : cases) EXPECT_EQ(BigNumber::SaveNumStr(number, 4), expected) << number;
    EXPECT_EQ(BigNumber::SaveNumStr(1.5, 2), "1.5");
    EXPECT_EQ(BigNumber::SaveNumStr(1, 6), "1.00000");
}

TEST(BigNumber, OperatorsGiveAFreshValue) {
    BigNumber a(6);
    // Puts the left operand in the fixed-digit form, so the last check proves that a result does
    // not inherit the mode.
    a.ToValue(true);
    const BigNumber b(3);
    EXPECT_EQ((a + b).num, 9);
    EXPECT_EQ((a - b).num, 3);
    EXPECT_EQ((a * b).num, 18);
    EXPECT_EQ((a / b).num, 2);
    EXPECT_FALSE((a + b).isSave);
}

// A capacity above the inline limit would mean that the text had moved to the heap. The limit is
// that of libstdc++; another standard library has its own.
TEST(BigNumber, ShortTextsStayInsideTheStringObject) {
    for (const double amount : {0.0, 5.0, 999.99, 1234.0, 123456.0, 7.77e12, 1e15, 1.23e200, -5000.0,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()}) {
        const std::string shortForm = BigNumber(amount).ToString();
        EXPECT_LE(shortForm.capacity(), kInlineCapacity) << amount;
        const std::string fixedForm = FixedForm(amount);
        EXPECT_LE(fixedForm.capacity(), kInlineCapacity) << amount;
    }
}

TEST(BigNumber, AppendsIntoAReusedBuffer) {
    std::string buffer;
    buffer.reserve(32);
    // The address is kept to detect a reallocation. The longest text has 23 characters, within the
    // reserved 32, and clear() keeps the capacity, so the pointer must be unchanged after all
    // rounds.
    const char* data = buffer.data();
    BigNumber fixed(7.77e12);
    fixed.isSave = true;
    for (int i = 0; i < 50; ++i) {
        buffer.clear();
        buffer += "<sprite=0>";
        BigNumber(1234.0 * i).AppendTo(buffer);
        buffer += ' ';
        fixed.AppendTo(buffer);
    }
    EXPECT_EQ(buffer.data(), data);
    // The last round has i = 49, and 1234 * 49 = 60466 prints as 60.47K. The prefix is still there
    // because AppendTo adds to the buffer and does not overwrite it.
    EXPECT_EQ(buffer, "<sprite=0>60.47K 7.770T");
}
