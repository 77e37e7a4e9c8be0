// Number texts under the en-US culture, as the original platform (.NET Framework /
// Mono) writes and reads them: every expected text below is what that platform gives.
#include "engine/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <limits>
#include <string>
#include <vector>

namespace fmt = engine::fmt;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct DoubleCase {
    double value;
    const char* expected;
};

struct FloatCase {
    float value;
    const char* expected;
};

struct FormatCase {
    double value;
    const char* format;
    const char* expected;
};

}  // namespace

// Plain notation holds while the exponent is from -5 up to 14, exclusive at the lower end: 1e14 is
// written out and 1e15 becomes 1E+15, 0.0001 stays and 0.00001 becomes 1E-05. Rounding to 15
// digits hides binary noise, so 0.30000000000000004 prints as 0.3. Negative zero loses its sign.
TEST(FormatGeneral, DoubleToStringUsesFifteenSignificantDigits) {
    const std::vector<DoubleCase> cases = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {-0.5, "-0.5"},
        {100.0, "100"},
        {1234.5, "1234.5"},
        {-1234.5678, "-1234.5678"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {-2.5e9, "-2500000000"},
        {0.0001, "0.0001"},
        {0.000123, "0.000123"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e-300, "1E-300"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        // An exact tie at the 16th digit goes away from zero.
        {100000000000000.5, "100000000000001"},
        {1234567890123445.0, "1.23456789012345E+15"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fmt::General(c.value), c.expected) << c.value;
        // The buffer starts with text so that an append which overwrites or clears it is caught.
        std::string buffer = "x=";
        fmt::AppendGeneral(buffer, c.value);
        EXPECT_EQ(buffer, std::string("x=") + c.expected);
    }
}

// Floats need their own digit count: widened to double, 0.1f would show as 0.100000001490116 at 15
// digits. Eight whole digits are already too many, so 12345678 turns into 1.234568E+07.
TEST(FormatGeneral, FloatToStringUsesSevenSignificantDigits) {
    const std::vector<FloatCase> cases = {
        {0.0f, "0"},
        {0.1f, "0.1"},
        {0.05f, "0.05"},
        {2.0f, "2"},
        {-1.5f, "-1.5"},
        {1.0f / 3.0f, "0.3333333"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {16777216.0f, "1.677722E+07"},
        {1e-5f, "1E-05"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt::General(c.value), c.expected) << c.value;
}

namespace {

// Independent reference: glibc prints the exact binary value with 800 digits, then
// the text is rounded to `precision` digits by hand, halves away from zero, and
// written as "E" format with precision - 1 decimals.
std::string ReferenceScientific(double v, int precision) {
    // The exact decimal form of a double has at most 767 significant digits, so 800 decimals lose
    // nothing and a tie shows up as a true tie. The text needs about 810 bytes. Being static, the
    // buffer is shared between calls.
    static char buf[1024];
    std::snprintf(buf, sizeof buf, "%.800e", std::fabs(v));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    int exp10 = std::atoi(p + 1);
    // The first dropped digit decides alone, since halves go away from zero and later digits
    // cannot change that. The precision must be from 1 to 800 for this index to exist.
    const bool up = digits[static_cast<size_t>(precision)] >= '5';
    digits.resize(static_cast<size_t>(precision));
    if (up) {
        // Carries through trailing nines. For 9996 at three digits, 999 turns into 000, i reaches
        // -1, and the result becomes 100 with the exponent raised by one.
        int i = precision - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            digits[0] = '1';
            ++exp10;
        }
    }
    if (v == 0) exp10 = 0;
    std::string out = v < 0 && v != 0 ? "-" : "";
    out += digits[0];
    out += '.';
    out += digits.substr(1);
    char e[16];
    // The exponent has a sign and at least three digits, as the E format writes it: 5 becomes
    // E+005.
    std::snprintf(e, sizeof e, "E%c%03d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    return out + e;
}

}  // namespace

TEST(FormatGeneral, DigitsAreExactlyRoundedForAnyDouble) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    std::vector<double> values;
    for (int i = 0; i < 8000; ++i) {
        // Random bit patterns reach every exponent, including the smallest subnormal numbers,
        // which random amounts would hardly touch. Infinities and NaN also come up and are
        // dropped.
        uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    // Money-like amounts and exact ties at the 16th digit.
    for (int i = 0; i < 2000; ++i) {
        // Shifting by 11 leaves 53 bits, which a double holds exactly, and ldexp only moves the
        // exponent, so no rounding creeps into the input.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 40)));
        // Builds a 15-digit number followed by a 5, such as 1234567890123445. Up to 2^53 the sum
        // is exact, so the value lies precisely halfway between two 15-digit results.
        values.push_back(static_cast<double>(random() % 900000000000000 + 100000000000000) * 10 + 5);
        // Fourteen whole digits and a half are exactly 15 significant digits, so these must come
        // through unrounded: 10000000000000.5 gives 1.00000000000005E+013.
        values.push_back(static_cast<double>(random() % 90000000000000 + 10000000000000) + 0.5);
    }
    for (const double v : values) {
        std::string out;
        // E14 writes one digit before the point and 14 after it, which is why the reference is
        // asked for 15 digits.
        ASSERT_TRUE(fmt::AppendNumber(out, v, "E14"));
        ASSERT_EQ(out, ReferenceScientific(v, 15)) << v;
    }
    for (int i = 0; i < 8000; ++i) {
        const auto bits = static_cast<uint32_t>(random());
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        std::string out;
        ASSERT_TRUE(fmt::AppendNumber(out, f, "E6"));
        // Widening a float to double is exact, so the same reference serves here, with 7 digits to
        // match E6.
        ASSERT_EQ(out, ReferenceScientific(f, 7)) << f;
    }
}

// A value is rounded twice, which matters near a half. The exponent form starts once there are
// more than four whole digits: 999.96 carries to 1000, but 12345 becomes 1.235E+04.
TEST(FormatG4, RoundsTheFifteenDigitTextToFourDigits) {
    const std::vector<DoubleCase> cases = {
        {1.0, "1"},
        {1.5, "1.5"},
        {1.234, "1.234"},
        {7.77, "7.77"},
        // 1.2345 is 1.23449999999999993... in binary, but reads 1.23450000000000 at
        // 15 digits, and the platform rounds that text: 1.235.
        {1.2345, "1.235"},
        {123.456, "123.5"},
        {999.96, "1000"},
        {12345.0, "1.235E+04"},
        {0.00012345, "0.0001235"},
        {-2.5, "-2.5"},
        {kNaN, "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt::G4(c.value), c.expected) << c.value;
    EXPECT_EQ(fmt::G4(1.2345f), "1.235");
}

// Never uses an exponent: digits past the fifteenth are filled with zeros, so 1234567890123456789
// ends in 460000. A value that rounds to zero drops its minus, so -0.4 gives 0 while -0.5 gives
// -1.
TEST(FormatZero, WholeNumberWithHalvesAwayFromZero) {
    const std::vector<DoubleCase> cases = {
        {0.0, "0"},
        {2.4, "2"},
        {2.5, "3"},
        {2.6, "3"},
        {0.5, "1"},
        {-0.5, "-1"},
        {-2.5, "-3"},
        {-0.4, "0"},
        {-1e-10, "0"},
        {123456.7, "123457"},
        {999999999999999.9, "1000000000000000"},
        {1234567890123456789.0, "1234567890123460000"},
        {1e20, "100000000000000000000"},
        {-1e20, "-100000000000000000000"},
        // Reads 0.500000000000000 at 15 digits, so the platform shows 1.
        {0.49999999999999994, "1"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fmt::Zero(c.value), c.expected) << c.value;
        // Zero and the custom format "0" are two ways to the same text, and they must agree for
        // every case, including NaN and the infinities.
        std::string custom;
        ASSERT_TRUE(fmt::AppendNumber(custom, c.value, "0"));
        EXPECT_EQ(custom, c.expected) << "custom path " << c.value;
    }
}

// The minus does not count towards the width, so -5 gives -05, and longer numbers are not cut.
// Doubles are rounded before padding: 5.5 gives 06, and -0.4 gives 00 without a sign.
TEST(FormatTwoDigits, PadsToTwoDigits) {
    EXPECT_EQ(fmt::TwoDigits(0), "00");
    EXPECT_EQ(fmt::TwoDigits(5), "05");
    EXPECT_EQ(fmt::TwoDigits(59), "59");
    EXPECT_EQ(fmt::TwoDigits(123), "123");
    EXPECT_EQ(fmt::TwoDigits(-5), "-05");
    EXPECT_EQ(fmt::TwoDigits(5.0), "05");
    EXPECT_EQ(fmt::TwoDigits(5.5), "06");
    EXPECT_EQ(fmt::TwoDigits(-0.4), "00");
    EXPECT_EQ(fmt::TwoDigits(123.4), "123");
}

// The value is multiplied by 100 and then rounded with halves away from zero: 0.125 is 12.5 and
// shows 13%. Thousands are grouped, so 12.3456 shows 1,235%.
TEST(FormatPercent0, EnUsPercentHasNoSpace) {
    const std::vector<DoubleCase> cases = {
        {0.25, "25%"},
        {-0.25, "-25%"},
        {0.05, "5%"},
        {0.0, "0%"},
        {0.125, "13%"},
        {0.004, "0%"},
        {-0.004, "0%"},
        {12.3456, "1,235%"},
        {kNaN, "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt::Percent0(c.value), c.expected) << c.value;
    EXPECT_EQ(fmt::Percent0(0.05f), "5%");
    EXPECT_EQ(fmt::Percent0(0.1f), "10%");
    EXPECT_EQ(fmt::Percent0(0.05f * 2), "10%");
    // 0.005f is 0.00499999988... as a double, but 0.005000000 at the float's 7 digits.
    EXPECT_EQ(fmt::Percent0(0.005f), "1%");
}

// In custom formats, semicolons part the positive, negative and zero sections. The negative
// section writes its own sign, so -5 with "0;(0)" is (5). The section follows the rounded value:
// -0.2 rounds to zero and takes the third one. Two commas after the digits divide by a million,
// and # leaves out a zero, so 0.4 with "#" is empty.
TEST(FormatNumber, StandardAndCustomFormatsOfDoubles) {
    // The case of the letter carries over to the exponent, as in g2 and e3. G writes at least two
    // exponent digits and E at least three. R keeps 15 digits when they read back to the same
    // double and uses 17 otherwise, which is why 0.1 stays short and 0.1 + 0.2 does not.
    const std::vector<FormatCase> cases = {
        {1234.5, "", "1234.5"},
        {1234.5, "G", "1234.5"},
        {1234.5, "g2", "1.2e+03"},
        {0.1, "G17", "0.10000000000000001"},
        {59.96, "0.0", "60.0"},
        {1.25, "0.0", "1.3"},
        {0.0, "0.0", "0.0"},
        {-0.04, "0.0", "0.0"},
        {1.5, "00.00", "01.50"},
        {1234567.891, "N0", "1,234,568"},
        {1234.5, "N", "1,234.50"},
        {-1234.5, "N1", "-1,234.5"},
        {0.5, "N0", "1"},
        {1234.5678, "F2", "1234.57"},
        {0.001, "F2", "0.00"},
        {-0.001, "F2", "0.00"},
        {1234.5678, "F", "1234.57"},
        {1234.5678, "E2", "1.23E+003"},
        {0.0, "E", "0.000000E+000"},
        {-1234.5678, "e3", "-1.235e+003"},
        {0.1, "R", "0.1"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1.0 / 3.0, "R", "0.33333333333333331"},
        {1234.5, "C", "$1,234.50"},
        {-1234.5, "C", "($1,234.50)"},
        {0.256, "P", "25.60%"},
        {1234567.0, "#,##0", "1,234,567"},
        {123.0, "#,##0", "123"},
        {0.0, "#,##0", "0"},
        {12.0, "#,##0.00", "12.00"},
        {0.5, "#", "1"},
        {0.4, "#", ""},
        {1.5, "0.##", "1.5"},
        {2.0, "0.##", "2"},
        {1234567.0, "0,,", "1"},
        {0.256, "0%", "26%"},
        {5.0, "'$'0", "$5"},
        {5.0, "\"n=\"0", "n=5"},
        {5.0, "\\#0", "#5"},
        {-5.0, "0;(0)", "(5)"},
        {5.0, "0;(0)", "5"},
        {0.0, "0;(0);zero", "zero"},
        {-0.2, "0;(0);zero", "zero"},
        {kNaN, "0.0", "NaN"},
        {-kInf, "N0", "-Infinity"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(fmt::AppendNumber(out, c.value, c.format)) << c.format;
        EXPECT_EQ(out, c.expected) << c.value << " with \"" << c.format << "\"";
    }
}

TEST(FormatNumber, IntegerFormats) {
    // The value parameter is generic so that its exact type reaches AppendNumber. The width
    // matters: -1 as X is eight F digits for 32 bits and sixteen for 64.
    const auto text = [](auto value, const char* format) {
        std::string out;
        EXPECT_TRUE(fmt::AppendNumber(out, value, format)) << format;
        return out;
    };
    EXPECT_EQ(text(int32_t{5}, "D3"), "005");
    EXPECT_EQ(text(int32_t{-5}, "D3"), "-005");
    EXPECT_EQ(text(int32_t{255}, "X"), "FF");
    EXPECT_EQ(text(int32_t{255}, "x4"), "00ff");
    EXPECT_EQ(text(int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(text(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(text(int32_t{12345}, "G4"), "1.235E+04");
    EXPECT_EQ(text(int32_t{12345}, "N0"), "12,345");
    EXPECT_EQ(text(int32_t{5}, "p0"), "500%");
    EXPECT_EQ(text(int32_t{1234567}, "0"), "1234567");
    EXPECT_EQ(text(int32_t{-7}, "00"), "-07");
    EXPECT_EQ(text(int32_t{0}, ""), "0");
    EXPECT_EQ(text(std::numeric_limits<int64_t>::max(), ""), "9223372036854775807");
    // The magnitude of this value is one more than the largest int64_t, so it cannot simply be
    // negated before its digits are written.
    EXPECT_EQ(text(std::numeric_limits<int64_t>::min(), ""), "-9223372036854775808");
    EXPECT_EQ(text(std::numeric_limits<int64_t>::min(), "0"), "-9223372036854775808");
    // Needs all 20 digits, so large integers must not pass through a double or the 15-digit
    // rounding.
    EXPECT_EQ(text(std::numeric_limits<uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
    EXPECT_EQ(fmt::Int(-42), "-42");
    EXPECT_EQ(fmt::Int(637134336000000000), "637134336000000000");
}

// A rejected format must leave no partial output behind, because callers append to a buffer that
// already holds text. D and X accept integers only, and R accepts floating-point values only.
TEST(FormatNumber, UnsupportedFormatLeavesTheBufferUnchanged) {
    const std::vector<std::pair<double, const char*>> cases = {
        {1.0, "D"}, {1.0, "X2"}, {1.0, "Q"}, {1.0, "0E+0"}, {1.0, "#.##e-00"},
    };
    for (const auto& [value, format] : cases) {
        std::string out = "keep";
        EXPECT_FALSE(fmt::AppendNumber(out, value, format)) << format;
        EXPECT_EQ(out, "keep");
    }
    std::string out;
    EXPECT_FALSE(fmt::AppendNumber(out, int32_t{5}, "R"));
    EXPECT_EQ(out, "");
    // NaN prints its symbol whatever the format, as on the platform.
    EXPECT_TRUE(fmt::AppendNumber(out, kNaN, "D"));
    EXPECT_EQ(out, "NaN");
}

// The argument's type picks its default text and its digit count, so 0.05f is formatted as a float
// and gives 5%. A positive width pads on the left and a negative one on the right. Width counts
// characters, not bytes: the three-byte character with width 3 gets two spaces.
TEST(FormatComposite, FillsPlaceholdersFromTheTables) {
    EXPECT_EQ(fmt::Format("{0}m{1}s", 5, 9), "5m9s");
    EXPECT_EQ(fmt::Format("{0:00}:{1:00}:{2:00}", 1, 5, 9), "01:05:09");
    EXPECT_EQ(fmt::Format("{0:p0}", 0.05f), "5%");
    EXPECT_EQ(fmt::Format("-{0:p0}", 0.05f * 2), "-10%");
    EXPECT_EQ(fmt::Format("+{0:p0}", 0.3), "+30%");
    EXPECT_EQ(fmt::Format("{0} min", 2.0f), "2 min");
    EXPECT_EQ(fmt::Format("+{0} min", 6.0f), "+6 min");
    EXPECT_EQ(fmt::Format("{1}", "a", "b"), "b");
    EXPECT_EQ(fmt::Format("LEVEL {0}", 3), "LEVEL 3");
    EXPECT_EQ(fmt::Format("\xC3\x97{0}", 5), "\xC3\x97" "5");
    EXPECT_EQ(fmt::Format("AWARD:income x {0}", 1.5f), "AWARD:income x 1.5");
    EXPECT_EQ(fmt::Format("{0}/{1}", 200.0, 200.0), "200/200");
    // The second placeholder is added after formatting has finished, so it stays as it is for a
    // later call.
    EXPECT_EQ(fmt::Format("WorkShop_{0}", 12) + "_{0}", "WorkShop_12_{0}");
    EXPECT_EQ(fmt::Format("UpgradeInfo_{0}_{1}", "GoldOil", 1), "UpgradeInfo_GoldOil_1");
    EXPECT_EQ(fmt::Format("{0}{1}", 1.5, "K"), "1.5K");
    EXPECT_EQ(fmt::Format("{0}", 1e20), "1E+20");
    EXPECT_EQ(fmt::Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(fmt::Format("{0}", true), "True");
    EXPECT_EQ(fmt::Format("{0}", 'x'), "x");
    EXPECT_EQ(fmt::Format("{0}", std::string("abc")), "abc");
    EXPECT_EQ(fmt::Format("{0}", std::string_view("view")), "view");
    EXPECT_EQ(fmt::Format("{0}", int64_t{637134336000000000}), "637134336000000000");
    EXPECT_EQ(fmt::Format("{0}", 4000000000u), "4000000000");
    EXPECT_EQ(fmt::Format("{0:G4}", 1234.5), "1235");
    EXPECT_EQ(fmt::Format("{0:N0}", 1234567), "1,234,567");
    EXPECT_EQ(fmt::Format("{0:0}", 2.5), "3");
    EXPECT_EQ(fmt::Format("{0:0;(0)}", -3), "(3)");
    EXPECT_EQ(fmt::Format("{0 }", 1), "1");
    EXPECT_EQ(fmt::Format("{0,5}|", 42), "   42|");
    EXPECT_EQ(fmt::Format("{0,-5}|", 42), "42   |");
    EXPECT_EQ(fmt::Format("{0,3}", "\xE4\xB8\xAD"), "  \xE4\xB8\xAD");
    EXPECT_EQ(fmt::Format("{0:0.0}", 59.96), "60.0");
}

// In "{{0}}" both pairs turn into single braces, so the 0 between them is plain text and the
// argument is not used.
TEST(FormatComposite, BracesEscapeByDoubling) {
    EXPECT_EQ(fmt::Format("{{0}}", 1), "{0}");
    EXPECT_EQ(fmt::Format("{0}{{", 1), "1{");
    EXPECT_EQ(fmt::Format("{{}}"), "{}");
    EXPECT_EQ(fmt::Format("plain"), "plain");
    EXPECT_EQ(fmt::Format(""), "");
}

// A bad placeholder is copied through while the good ones around it are still filled, and the
// false result reports it. With 1.5 and 2, "{0}{5}{1}" gives 1.5{5}2. A format that the argument's
// type rejects counts as bad too, as D does for 1.5.
TEST(FormatComposite, MalformedPlaceholdersStayAsWritten) {
    struct Case {
        const char* composite;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"{0", "{0"},
        {"a{2}b", "a{2}b"},
        {"{0}{5}{1}", "1.5{5}2"},
        {"{x}", "{x}"},
        {"a}b", "a}b"},
        {"{", "{"},
        {"{}", "{}"},
        {"{0,}", "{0,}"},
        {"{0,x}", "{0,x}"},
        {"{0:0.0", "{0:0.0"},
        {"{0:D}|{1}", "{0:D}|2"},
        {"{0 x}", "{0 x}"},
        {"{-1}", "{-1}"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_FALSE(fmt::AppendFormat(out, c.composite, 1.5, 2)) << c.composite;
        EXPECT_EQ(out, c.expected) << c.composite;
    }
    // Format returns only the text, so a caller sees a bad placeholder just by its remaining in
    // the result.
    EXPECT_EQ(fmt::Format("{0}{5}{1}", 1, 2), "1{5}2");
}

// The longest line must fit into the 64 reserved bytes. An unchanged data pointer shows that the
// buffer was never reallocated on the way.
TEST(FormatComposite, AppendsIntoAReusedBufferWithoutGrowing) {
    std::string buffer;
    buffer.reserve(64);
    const auto capacity = buffer.capacity();
    const char* data = buffer.data();
    for (int i = 0; i < 100; ++i) {
        buffer.clear();
        EXPECT_TRUE(fmt::AppendFormat(buffer, "{0:00}:{1:00}:{2:00} {3} {4:p0}", i % 24, i % 60, (i * 7) % 60,
                                      1234.5 * i, 0.01f * i));
        fmt::AppendZero(buffer, 1e12 * i);
    }
    EXPECT_EQ(buffer.capacity(), capacity);
    EXPECT_EQ(buffer.data(), data);
    // The last pass has i = 99: 99 % 24 is 3, 99 % 60 is 39 and 693 % 60 is 33. The zero-format
    // number follows the percent sign directly, since nothing is put between them.
    EXPECT_EQ(buffer, "03:39:33 122215.5 99%99000000000000");
}

namespace {

struct ParseCase {
    const char* text;
    double expected;
};

struct ParseFailure {
    std::string_view text;
    std::string_view error;
};

}  // namespace

// Commas are accepted between whole digits. 9007199254740993 is 2^53 + 1, halfway between two
// doubles, and goes to the even one below. Too small a number, such as 1e-400, quietly becomes
// zero and is not an error.
TEST(FormatParseDouble, ReadsEnUsNumbers) {
    const std::vector<ParseCase> cases = {
        {"0", 0.0},
        {"123", 123.0},
        {"-5", -5.0},
        {"+5", 5.0},
        {"  12.5  ", 12.5},
        {"\t7\n", 7.0},
        {"1e3", 1000.0},
        {"1E+3", 1000.0},
        {"1e-3", 0.001},
        {"1.5E10", 1.5e10},
        {".5", 0.5},
        {"5.", 5.0},
        {"1,234.5", 1234.5},
        {"0.1", 0.1},
        {"123456789012345678", 123456789012345678.0},
        {"1234567890123460000", 1234567890123460000.0},
        {"1.23456789012346E+17", 1.23456789012346e17},
        {"9007199254740993", 9007199254740992.0},
        {"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
        {"1e-400", 0.0},
        {"00012", 12.0},
    };
    for (const auto& c : cases) {
        double value = -1;
        // Success must not write to error, so a caller can keep an earlier message in the same
        // string.
        std::string error = "untouched";
        EXPECT_TRUE(fmt::ParseDouble(c.text, value, error)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(error, "untouched");
    }
    double value = 0;
    std::string error;
    ASSERT_TRUE(fmt::ParseDouble("-0", value, error));
    // Compared with ==, negative zero equals zero, so only the sign bit shows that the minus was
    // kept.
    EXPECT_TRUE(std::signbit(value));
    // The explicit length of 3 keeps the two trailing null characters in the view. They are
    // accepted and ignored after the number.
    ASSERT_TRUE(fmt::ParseDouble(std::string_view("5\0\0", 3), value, error));
    EXPECT_EQ(value, 5.0);
    ASSERT_TRUE(fmt::ParseDouble(" Infinity ", value, error));
    EXPECT_EQ(value, kInf);
    ASSERT_TRUE(fmt::ParseDouble("-Infinity", value, error));
    EXPECT_EQ(value, -kInf);
    ASSERT_TRUE(fmt::ParseDouble("NaN", value, error));
    EXPECT_TRUE(std::isnan(value));
    // Very long digit strings still round correctly.
    const std::string longOne = "1" + std::string(1000, '0');
    // This is 10^1000, far above the largest double, so it fails as an overflow. The tiny number
    // below is 10^-1001 and succeeds with zero.
    EXPECT_FALSE(fmt::ParseDouble(longOne, value, error));
    const std::string tiny = "0." + std::string(1000, '0') + "1";
    ASSERT_TRUE(fmt::ParseDouble(tiny, value, error));
    EXPECT_EQ(value, 0.0);
    // 1 + 2^-53 lies exactly halfway between 1 and the next double: it reads as 1
    // (ties to even), but any non-zero digit far behind it tips it upwards.
    const std::string half = "1.00000000000000011102230246251565404236316680908203125";
    ASSERT_TRUE(fmt::ParseDouble(half, value, error));
    EXPECT_EQ(value, 1.0);
    // The deciding digit comes more than 900 places after the halfway point. A parser that stops
    // collecting digits earlier must still remember that something other than zero was dropped.
    ASSERT_TRUE(fmt::ParseDouble(half + std::string(900, '0') + "1", value, error));
    EXPECT_EQ(value, std::nextafter(1.0, 2.0));
    ASSERT_TRUE(fmt::ParseDouble(half + std::string(900, '0'), value, error));
    EXPECT_EQ(value, 1.0);
}

// The texts are compared, not the doubles, because 15 digits do not always restore the same bits:
// 0.333333333333333 is a different double from 1.0 / 3.0, yet it prints the same.
TEST(FormatParseDouble, GeneralAndZeroTextsReadBack) {
    for (const double v : {0.1, 1.0 / 3.0, 123456.789, 1e20, -2.5e-7, 7.77e12}) {
        double back = 0;
        std::string error;
        ASSERT_TRUE(fmt::ParseDouble(fmt::General(v), back, error));
        EXPECT_EQ(fmt::General(back), fmt::General(v));
        ASSERT_TRUE(fmt::ParseDouble(fmt::Zero(v), back, error));
        EXPECT_EQ(fmt::Zero(back), fmt::Zero(v));
    }
}

TEST(FormatParseDouble, FailuresGiveZeroAndThePlatformMessage) {
    const std::string_view format = "Input string was not in a correct format.";
    const std::string_view overflow = "Value was either too large or too small for a Double.";
    // Names of special values are case-sensitive and take no plus sign. A comma may neither lead
    // nor follow the decimal point, so ",5" and "1.000,5" both fail.
    const std::vector<ParseFailure> cases = {
        {"", format},
        {"   ", format},
        {"abc", format},
        {"1.2.3", format},
        {"1e", format},
        {"1e+", format},
        {"- 5", format},
        {"--5", format},
        {"+-5", format},
        {"5-", format},
        {"1 2", format},
        {",5", format},
        {"1.000,5", format},
        {"0x10", format},
        {"$5", format},
        {"(5)", format},
        {".", format},
        {"infinity", format},
        {"+Infinity", format},
        {"Infinity x", format},
        {"nan", format},
        {"1e400", overflow},
        {"-1e400", overflow},
        // double.MaxValue.ToString() does not read back on .NET Framework either.
        {"1.79769313486232E+308", overflow},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, to prove that a failure sets the result to zero
        // instead of leaving it alone.
        double value = 42;
        std::string error;
        EXPECT_FALSE(fmt::ParseDouble(c.text, value, error)) << c.text;
        EXPECT_EQ(value, 0.0) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    EXPECT_EQ(fmt::kFormatErrorText, format);
    EXPECT_EQ(fmt::kDoubleOverflowText, overflow);
}

// Leading zeros do not count towards the size, so 25 digits can still mean 1. The smallest value
// has no positive counterpart in int64_t, so its digits cannot be gathered as a positive number of
// that type and negated afterwards.
TEST(FormatParseLong, ReadsDecimalDigits) {
    const std::vector<std::pair<const char*, int64_t>> cases = {
        {"0", 0},
        {"123", 123},
        {"-123", -123},
        {"+7", 7},
        {" 42 ", 42},
        {"-0", 0},
        {"0000000000000000000000001", 1},
        {"637134336000000000", 637134336000000000},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
    };
    for (const auto& [text, expected] : cases) {
        int64_t value = -1;
        std::string error = "untouched";
        EXPECT_TRUE(fmt::ParseLong(text, value, error)) << text;
        EXPECT_EQ(value, expected) << text;
        EXPECT_EQ(error, "untouched");
    }
}

// Stricter than ParseDouble: no commas, decimal point or exponent. A wrong character outranks
// overflow, so "99999999999999999999x" reports the format message although its digits alone are
// too large. The whole text must therefore be checked before overflow is reported.
TEST(FormatParseLong, FailuresGiveZeroAndThePlatformMessage) {
    const std::string_view format = "Input string was not in a correct format.";
    const std::string_view overflow = "Value was either too large or too small for an Int64.";
    const std::vector<ParseFailure> cases = {
        {"", format},
        {" ", format},
        {"abc", format},
        {"1.0", format},
        {"1e5", format},
        {"1,000", format},
        {"- 1", format},
        {"--1", format},
        {"12a", format},
        {"0x1F", format},
        {"99999999999999999999x", format},
        {"9223372036854775808", overflow},
        {"-9223372036854775809", overflow},
        {"99999999999999999999999", overflow},
    };
    for (const auto& c : cases) {
        int64_t value = 77;
        std::string error;
        EXPECT_FALSE(fmt::ParseLong(c.text, value, error)) << c.text;
        EXPECT_EQ(value, 0) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    EXPECT_EQ(fmt::kInt64OverflowText, overflow);
}
