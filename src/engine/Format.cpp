/*
 * Turns numbers into text under .NET format strings, fills composite texts such as "{0,5:F2}" and
 * parses text back into doubles and 64-bit integers. A value that needs rounding first becomes a
 * decimal Number, which RoundNumber cuts to the digits the format asks for before a writer lays it
 * out. That order matters: rounding can clear the sign and shift the scale, so both are read only
 * afterwards. Text is appended to the caller's string; a numeric format that is not supported
 * restores its former length and returns false.
 */
#include "engine/Format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine::fmt {
namespace {

// Significant digits kept from each type before a format rounds further, as the
// .NET Framework number formatter keeps them.
constexpr int kDoublePrecision = 15;
// Cutting a float to 7 digits before formatting hides its binary tail: 0.1f widened to double is
// 0.10000000149..., yet prints as "0.1".
constexpr int kFloatPrecision = 7;
// The widest value of each integer type has exactly this many digits, so no integer needs more.
constexpr int kInt32Precision = 10;
constexpr int kInt64Precision = 19;
constexpr int kUInt64Precision = 20;

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kPositiveInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

// The .NET NUMBER: value = 0.d1d2d3... x 10^scale, digits without trailing zeros.
struct Number {
    // Count of digits before the decimal point; a negative one counts zeros after it. 123.45 is
    // "12345" with scale 3, 0.00123 is "123" with scale -2.
    int scale = 0;
    // Digits the value was converted with; "G" without a digit count falls back to it.
    int precision = 0;
    // Held apart from the digits, so -0.0 arrives as negative with no digits; RoundNumber clears
    // the flag for zero.
    bool negative = false;
    // NUL-terminated, and empty for zero. The longest contents are the 20 digits of a uint64_t and
    // the 18 that DoubleToNumber asks for when it takes one digit beyond 17, so the terminator
    // fits.
    char digits[24] = {};
};

// True when a (finite, > 0) lies exactly halfway between two numbers of
// `precision` significant digits whose first digit has the decimal exponent exp10,
// that is when 2 * a * 10^k is an odd integer with k = precision - 1 - exp10.
bool IsExactTie(double a, int precision, int exp10) {
    // With a = m * 2^q, the product 2 * a * 10^k equals m * 2^(q + 1 + k) * 5^k. It is an odd
    // integer only if the twos cancel exactly and, for negative k, 5^-k divides m. Working on the
    // bits keeps the test exact. For 1234566.5 at 7 digits k is 0 and the product is 2469133, a
    // tie.
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    // Needs no mask for the sign bit because a is positive.
    const int biased = static_cast<int>(bits >> 52);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    // Subnormal values have this fixed exponent and no implicit leading bit; normal ones get bit
    // 52 added below.
    int q = -1074;
    if (biased != 0) {
        m |= uint64_t{1} << 52;
        q = biased - 1075;
    }
    const int k = precision - 1 - exp10;
    // The total count of twos in the product: above zero it is even, below zero it is a fraction.
    if (std::countr_zero(m) + q + 1 + k != 0) return false;
    if (k >= 0) return true;
    const int j = -k;
    if (j > 22) return false;  // 5^23 exceeds any 53-bit significand
    uint64_t p5 = 1;
    for (int i = 0; i < j; ++i) p5 *= 5;
    return m % p5 == 0;
}

// Writes the digits of a in scientific form with `precision` significant digits
// into digits[], returns the decimal exponent of the first digit.
int ScientificDigits(double a, int precision, char* digits) {
    // 123.45 at 7 digits is written as "1.234500e+02", which yields the digits "1234500" and the
    // return value 2.
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision - 1);
    const char* p = buf;
    int nd = 0;
    digits[nd++] = *p++;
    // With a single significant digit to_chars writes no point.
    if (*p == '.') {
        ++p;
        while (*p != 'e') digits[nd++] = *p++;
    }
    ++p;  // 'e'
    // to_chars writes a sign before every exponent, so one character can be skipped whichever it
    // is.
    const bool expNegative = *p == '-';
    ++p;
    int e = 0;
    while (p < res.ptr) e = e * 10 + (*p++ - '0');
    digits[nd] = 0;
    return expNegative ? -e : e;
}

// v must be finite: the callers send NaN and infinities through AppendNonFinite first, since their
// text has no digits to split. Zero returns early with its sign kept and no digits.
void DoubleToNumber(double v, int precision, Number& n) {
    n.precision = precision;
    n.negative = std::signbit(v);
    if (v == 0) {
        n.scale = 0;
        n.digits[0] = 0;
        return;
    }
    const double a = std::fabs(v);
    int e = ScientificDigits(a, precision, n.digits);
    // to_chars breaks exact ties towards the even digit; the platform goes away
    // from zero. An exact tie has precision + 1 exact digits ending in 5.
    if (IsExactTie(a, precision, e)) {
        // The extra digit is the exact final 5; it is dropped and the digit before it raised,
        // carrying through nines. 1234566.5 at 7 digits comes from to_chars as 1234566 and leaves
        // here as 1234567.
        e = ScientificDigits(a, precision + 1, n.digits);
        int i = precision - 1;
        while (i >= 0 && n.digits[i] == '9') n.digits[i--] = '0';
        if (i >= 0) {
            ++n.digits[i];
        } else {
            n.digits[0] = '1';
            ++e;
        }
        n.digits[precision] = 0;
    }
    // Trailing zeros go, so that writers can take the end of the digits as "only zeros from here
    // on".
    int len = static_cast<int>(std::strlen(n.digits));
    while (len > 0 && n.digits[len - 1] == '0') --len;
    n.digits[len] = 0;
    // e counts from a point after the first digit, scale from a point before it, hence one more:
    // 123.45 has e 2 and scale 3.
    n.scale = e + 1;
}

// The scale is taken before trailing zeros are stripped, so 1200 becomes "12" with scale 4. Zero
// gives no digits and scale 0.
void IntToNumber(uint64_t magnitude, bool negative, int precision, Number& n) {
    n.precision = precision;
    n.negative = negative;
    char buf[24];
    int len = 0;
    while (magnitude != 0) {
        buf[len++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    n.scale = len;
    int k = 0;
    while (len > 0) n.digits[k++] = buf[--len];
    while (k > 0 && n.digits[k - 1] == '0') --k;
    n.digits[k] = 0;
}

// .NET RoundNumber: keeps `pos` digits, the next digit decides (halves up).
void RoundNumber(Number& n, int pos) {
    // pos may exceed the digit count, which leaves the value as it is, or be negative, which means
    // even the first digit lies too far right to matter and the result is zero.
    char* dig = n.digits;
    int i = 0;
    while (i < pos && dig[i] != 0) ++i;
    // Nines before the cut are dropped while the carry moves left. If it passes the first digit,
    // the number becomes a 1 one place higher: "999" with scale 0 kept to 2 digits turns into "1"
    // with scale 1, that is 1.00.
    if (i == pos && dig[i] >= '5') {
        while (i > 0 && dig[i - 1] == '9') --i;
        if (i > 0) {
            ++dig[i - 1];
        } else {
            ++n.scale;
            dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && dig[i - 1] == '0') --i;
    }
    // Nothing left means zero, and zero loses its sign: -0.001 in "F2" prints "0.00", not "-0.00".
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
    dig[i] = 0;
}

// minDigits does not count the sign: exponent 5 becomes "E+05" with 2 and "E+005" with 3.
void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
    out += expChar;
    if (value < 0) {
        out += '-';
        value = -value;
    } else if (positiveSign) {
        out += '+';
    }
    char buf[12];
    int len = 0;
    do {
        buf[len++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = len; i < minDigits; ++i) out += '0';
    while (len > 0) out += buf[--len];
}

void FormatGeneral(std::string& out, const Number& n, int digits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // Scientific form starts when the integer part has more digits than are kept, or when more
    // than three zeros follow the point. 0.0001 has scale -3 and stays as it is, 0.00001 becomes
    // "1E-05", and 1e15 at 15 digits has scale 16 and becomes "1E+15".
    if (digPos > digits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    const char* dig = n.digits;
    if (digPos > 0) {
        do {
            out += *dig != 0 ? *dig++ : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    // The point appears only if digits remain, so 5 prints as "5" and 0.05 as "0.05".
    if (*dig != 0 || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        while (*dig != 0) out += *dig++;
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true);
}

// Cuts off digits beyond `decimals` without rounding, so the caller must have run RoundNumber for
// the same count. Places past the stored digits are filled with zeros.
void FormatFixed(std::string& out, const Number& n, int decimals, bool grouped) {
    int digPos = n.scale;
    const char* dig = n.digits;
    if (digPos > 0) {
        for (int pos = digPos; pos > 0; --pos) {
            out += *dig != 0 ? *dig++ : '0';
            // pos counts the integer digits left including this one, so a comma follows when a
            // multiple of three remains: in 1234567 after the 1 (pos 7) and the 4 (pos 4).
            if (grouped && pos > 1 && (pos - 1) % 3 == 0) out += ',';
        }
        digPos = 0;
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        if (digPos < 0) {
            // A negative scale is the run of zeros after the point: 0.05 has scale -1 and writes
            // one zero before its 5. The minimum stops the run at the requested decimals.
            const int zeroes = std::min(-digPos, decimals);
            out.append(static_cast<size_t>(zeroes), '0');
            decimals -= zeroes;
        }
        for (; decimals > 0; --decimals) out += *dig != 0 ? *dig++ : '0';
    }
}

// `digits` includes the one before the point, so 1 means no point at all.
void FormatScientific(std::string& out, const Number& n, int digits, char expChar) {
    const char* dig = n.digits;
    out += *dig != 0 ? *dig++ : '0';
    if (digits != 1) out += '.';
    while (--digits > 0) out += *dig != 0 ? *dig++ : '0';
    // Zero has scale 0, which would otherwise print an exponent of -1.
    const int e = n.digits[0] == 0 ? 0 : n.scale - 1;
    AppendExponent(out, e, expChar, 3, true);
}

// Standard numeric formats on a NUMBER (.NET NumberToString). False: unsupported.
bool NumberToString(std::string& out, Number& n, char fmt, int digits) {
    // A negative `digits` means the format gave none. Each case rounds before it looks at
    // n.negative, because rounding to zero clears it.
    switch (fmt) {
        case 'C':
        case 'c':
            if (digits < 0) digits = 2;
            // Scale plus decimals is the number of significant digits to keep: 123.456 with two
            // decimals keeps 3 + 2 and becomes 123.46.
            RoundNumber(n, n.scale + digits);
            if (n.negative) out += '(';
            out += '$';
            FormatFixed(out, n, digits, true);
            if (n.negative) out += ')';
            return true;
        case 'F':
        case 'f':
            if (digits < 0) digits = 2;
            RoundNumber(n, n.scale + digits);
            if (n.negative) out += '-';
            FormatFixed(out, n, digits, false);
            return true;
        case 'N':
        case 'n':
            if (digits < 0) digits = 2;
            RoundNumber(n, n.scale + digits);
            if (n.negative) out += '-';
            FormatFixed(out, n, digits, true);
            return true;
        case 'E':
        case 'e':
            if (digits < 0) digits = 6;
            // The precision of "E" counts decimals only; the digit before the point is added for
            // rounding and writing.
            ++digits;
            RoundNumber(n, digits);
            if (n.negative) out += '-';
            FormatScientific(out, n, digits, fmt);
            return true;
        case 'G':
        case 'g':
            if (digits < 1) digits = n.precision;
            RoundNumber(n, digits);
            if (n.negative) out += '-';
            // Maps 'G' to 'E' and 'g' to 'e', so the exponent letter follows the case of the
            // format.
            FormatGeneral(out, n, digits, static_cast<char>(fmt - ('G' - 'E')));
            return true;
        case 'P':
        case 'p':
            if (digits < 0) digits = 2;
            // Moving the point multiplies by 100 without floating-point error: 0.256 becomes 25.6
            // and prints as "26%" with "P0".
            n.scale += 2;
            RoundNumber(n, n.scale + digits);
            if (n.negative) out += '-';
            FormatFixed(out, n, digits, true);
            out += '%';
            return true;
        default:
            return false;
    }
}

// Standard specifier: one letter and at most two digits; anything else is a custom
// format (returns 0). An empty format is "G".
char ParseFormatSpecifier(std::string_view format, int& digits) {
    // -1 tells the formatters to use their default. The letter itself is not checked here: "Q" is
    // returned as a specifier and NumberToString turns it down. "E5" is specifier E with 5 digits,
    // while "E123" counts as a custom format.
    digits = -1;
    if (format.empty()) return 'G';
    const char ch = format[0];
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return 0;
    size_t p = 1;
    int n = -1;
    if (p < format.size() && format[p] >= '0' && format[p] <= '9') {
        n = format[p++] - '0';
        if (p < format.size() && format[p] >= '0' && format[p] <= '9') n = n * 10 + (format[p++] - '0');
    }
    if (p != format.size()) return 0;
    digits = n;
    return ch;
}

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// Start of section `section` (0 positive, 1 negative, 2 zero) of a custom format;
// a missing or empty section falls back to the first.
size_t FindSection(std::string_view format, int section) {
    // The result is an offset into the format, not a section number. A ';' inside quotes or after
    // a backslash does not separate: section 1 of "0;(0)" is offset 2, and section 1 of "0;;none"
    // is empty and gives 0.
    if (section == 0) return 0;
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i++];
        if (ch == '\'' || ch == '"') {
            while (i < format.size() && format[i++] != ch) {
            }
        } else if (ch == '\\') {
            if (i < format.size()) ++i;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (i < format.size() && format[i] != ';') return i;
            return 0;
        }
    }
    return 0;
}

// Custom numeric formats (.NET NumberToStringFormat without the exponent part).
bool NumberToStringFormat(std::string& out, Number& n, std::string_view format) {
    // The section is measured completely before anything is written, because rounding, zero
    // padding and grouping depend on how many placeholders it holds and where its point is.
    size_t section = FindSection(format, n.digits[0] == 0 ? 2 : (n.negative ? 1 : 0));
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0x7FFFFFFF;
    int lastDigit = 0;
    bool thousandSeps = false;
    // Runs a second time only if rounding turned the value into zero and zero has its own section.
    // By then the digits are empty, so the second pass cannot restart again.
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        thousandSeps = false;
        int thousandPos = -1;
        int thousandCount = 0;
        int scaleAdjust = 0;
        size_t i = section;
        while (i < format.size() && format[i] != ';') {
            const char ch = format[i++];
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // The positions of the first and last '0' bound the range where zeros are
                    // forced; '#' outside it prints nothing for a missing digit.
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // Commas count only between the first digit placeholder and the point.
                    // Adjacent ones are counted together, while one at a new position proves that
                    // the earlier comma lay inside the integer part and so asks for grouping.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (i < format.size() && format[i++] != ch) {
                    }
                    break;
                case '\\':
                    if (i < format.size()) ++i;
                    break;
                case 'E':
                case 'e':
                    if (i < format.size() &&
                        (format[i] == '0' || ((format[i] == '+' || format[i] == '-') && i + 1 < format.size() &&
                                              format[i + 1] == '0'))) {
                        return false;  // custom exponent parts are not supported
                    }
                    break;
                default:
                    if (ch == kPerMille[0] && format.substr(i - 1, kPerMille.size()) == kPerMille) scaleAdjust += 3;
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas right before the point divide by 1000 each; elsewhere they switch grouping
            // on. "0,," shows 5000000 as "5", "#,##0" shows it as "5,000,000".
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (n.digits[0] != 0) {
            n.scale += scaleAdjust;
            // digitCount - decimalPos is the number of decimals the section can show, so rounding
            // happens after percent and comma scaling.
            RoundNumber(n, n.scale + digitCount - decimalPos);
            // 0.4 under "0;-0;none" rounds to zero here, so the scan restarts with the third
            // section and the result is "none".
            if (n.digits[0] == 0) {
                const size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // From here positions count down from the left: 1 is the units digit, 0 the first decimal, -1
    // the second. firstDigit becomes the highest position that must show a zero, lastDigit the
    // negated number of forced decimals: "000.0#" gives 3 and -1.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = n.scale > decimalPos ? n.scale : decimalPos;
    // Positive when the number has more integer digits than the section has placeholders, negative
    // when it has fewer.
    int adjust = n.scale - decimalPos;
    int groupedDigits = 0;
    if (thousandSeps) {
        // Integer digits that will really be printed, padding included. It keeps a comma from
        // appearing before the number: 12 is "12" under "#,##0", but "0,012" under "0,000".
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        groupedDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
    }
    const auto separatorAfter = [&](int pos) {
        return thousandSeps && pos > 1 && (pos - 1) % 3 == 0 && pos - 1 < groupedDigits;
    };

    // A negative section of its own carries the sign in its literals: -5 under "0;(0)" prints
    // "(5)" without a minus.
    if (n.negative && section == 0) out += '-';
    const char* dig = n.digits;
    bool decimalWritten = false;
    size_t i = section;
    while (i < format.size() && format[i] != ';') {
        const char ch = format[i++];
        // Surplus integer digits all come out at the first placeholder or point. 1234567 under
        // "#,##0" has three more than the four placeholders, so the first '#' writes them and then
        // its own digit.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                out += *dig != 0 ? *dig++ : '0';
                if (separatorAfter(digPos)) out += ',';
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = 0;
                // This placeholder stands to the left of the first stored digit, so it shows a
                // zero within the forced range and nothing beyond it.
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : 0;
                } else {
                    // Stored digits come first; once they run out, zeros continue only as far as
                    // the last '0' of the section.
                    c = *dig != 0 ? *dig++ : (digPos > lastDigit ? '0' : 0);
                }
                if (c != 0) {
                    out += c;
                    if (separatorAfter(digPos)) out += ',';
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // A point needs a decimal behind it, forced or real: 5 under "0.##" prints "5",
                // under "0.00" it prints "5.00".
                if (lastDigit < 0 || (decimalPos < digitCount && *dig != 0)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (i < format.size() && format[i] != ch) out += format[i++];
                if (i < format.size()) ++i;
                break;
            case '\\':
                if (i < format.size()) out += format[i++];
                break;
            default:
                out += ch;
                break;
        }
    }
    return true;
}

bool AppendNonFinite(std::string& out, double v) {
    if (std::isnan(v)) {
        out += kNaN;
        return true;
    }
    if (std::isinf(v)) {
        out += v > 0 ? kPositiveInfinity : kNegativeInfinity;
        return true;
    }
    return false;
}

// Rebuilds the value from its kept digits, 123.45 as ".12345e3", to test whether they identify the
// double.
double NumberToDouble(const Number& n) {
    if (n.digits[0] == 0) return n.negative ? -0.0 : 0.0;
    char buf[48];
    char* p = buf;
    if (n.negative) *p++ = '-';
    *p++ = '.';
    for (const char* d = n.digits; *d != 0; ++d) *p++ = *d;
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, n.scale).ptr;
    // Stays 0 if the text is out of range, as when the largest double is rounded up to 15 digits.
    // The comparison in FormatFloating then fails and more digits are used.
    double v = 0;
    std::from_chars(buf, p, v);
    return v;
}

bool FormatFloating(std::string& out, double v, bool isFloat, std::string_view format) {
    int digits = -1;
    const char fmt = ParseFormatSpecifier(format, digits);
    // Comes before any use of the specifier, so NaN and infinities succeed even with a format that
    // is not supported.
    if (AppendNonFinite(out, v)) return true;
    const int basePrecision = isFloat ? kFloatPrecision : kDoublePrecision;
    // 9 and 17 significant digits are enough to tell every float and every double apart.
    const int widePrecision = isFloat ? 9 : 17;
    int precision = basePrecision;
    Number n;
    switch (fmt) {
        case 'R':
        case 'r': {
            // The short form is used if it reads back as the same value. A float is compared as a
            // float, since its 7 digits rarely match the widened double.
            DoubleToNumber(v, basePrecision, n);
            const double back = NumberToDouble(n);
            const bool roundTrips = isFloat ? static_cast<float>(back) == static_cast<float>(v) : back == v;
            if (!roundTrips) DoubleToNumber(v, widePrecision, n);
            NumberToString(out, n, 'G', n.precision);
            return true;
        }
        case 'E':
        case 'e':
            // "E" counts decimals without the leading digit, hence the limit one lower than for
            // "G".
            if (digits > basePrecision - 1) precision = widePrecision;
            break;
        case 'G':
        case 'g':
            if (digits > basePrecision) precision = widePrecision;
            break;
        default:
            break;
    }
    DoubleToNumber(v, precision, n);
    const size_t mark = out.size();
    const bool ok = fmt != 0 ? NumberToString(out, n, fmt, digits) : NumberToStringFormat(out, n, format);
    // Drops what was written before the format was turned down, so a false result leaves `out` as
    // it came in.
    if (!ok) out.resize(mark);
    return ok;
}

// The sign is not part of minDigits: -5 with 2 gives "-05". Zero produces no digits of its own, so
// minDigits must be at least 1 for it to print "0".
void AppendDecimal(std::string& out, uint64_t magnitude, bool negative, int minDigits) {
    char buf[24];
    int len = 0;
    while (magnitude != 0) {
        buf[len++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (negative) out += '-';
    for (int i = len; i < minDigits; ++i) out += '0';
    while (len > 0) out += buf[--len];
}

// hexBits is the two's complement pattern in the width of the argument type, because "X" prints
// the bits and not the magnitude: an int32_t of -1 gives "FFFFFFFF".
bool FormatInteger(std::string& out, uint64_t magnitude, bool negative, uint64_t hexBits, int precision,
                   std::string_view format) {
    int digits = -1;
    const char fmt = ParseFormatSpecifier(format, digits);
    // Plain "G" writes every digit directly. With a count it goes through a Number, so 12345 in
    // "G3" becomes "1.23E+04".
    if ((fmt == 'G' || fmt == 'g') && digits < 1) {
        AppendDecimal(out, magnitude, negative, 1);
        return true;
    }
    if (fmt == 'D' || fmt == 'd') {
        AppendDecimal(out, magnitude, negative, digits < 1 ? 1 : digits);
        return true;
    }
    if (fmt == 'X' || fmt == 'x') {
        const char* hex = fmt == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        char buf[16];
        int len = 0;
        do {
            buf[len++] = hex[hexBits & 0xF];
            hexBits >>= 4;
        } while (hexBits != 0);
        for (int i = len; i < digits; ++i) out += '0';
        while (len > 0) out += buf[--len];
        return true;
    }
    Number n;
    IntToNumber(magnitude, negative, precision, n);
    const size_t mark = out.size();
    const bool ok = fmt != 0 ? NumberToString(out, n, fmt, digits) : NumberToStringFormat(out, n, format);
    if (!ok) out.resize(mark);
    return ok;
}

// Negating as unsigned makes INT64_MIN yield 2^63, where a signed negation would overflow.
uint64_t Magnitude(int64_t v) { return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// The -1 makes "G" use the precision just stored in n, so both steps keep the same number of
// digits.
void AppendGeneralDigits(std::string& out, double v, int precision) {
    if (AppendNonFinite(out, v)) return;
    Number n;
    DoubleToNumber(v, precision, n);
    NumberToString(out, n, 'G', -1);
}

// Code points of a UTF-8 text: the width .NET pads to counts characters.
size_t CharCount(std::string_view s) {
    size_t count = 0;
    for (const char c : s) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

bool IsWhite(char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// After the number: white space, then nothing but NUL characters.
bool OnlyTrailingWhite(std::string_view s, size_t p) {
    while (p < s.size() && IsWhite(s[p])) ++p;
    while (p < s.size() && s[p] == '\0') ++p;
    return p == s.size();
}

// Failed parses leave 0 in `out`; `error` is written only on failure, so a successful parse keeps
// whatever it held.
bool Fail(double& out, std::string& error, std::string_view message) {
    out = 0;
    error.assign(message);
    return false;
}

}  // namespace

// ---- Plain conversions ----

// The string-returning forms: the append form into a fresh string.
template <class T>
std::string Built(void (*append)(std::string&, T), T v) {
    // T is settled by the value passed, which selects the matching overload where an append
    // function has several.
    std::string s;
    append(s, v);
    return s;
}

void AppendGeneral(std::string& out, double v) { AppendGeneralDigits(out, v, kDoublePrecision); }
std::string General(double v) { return Built(AppendGeneral, v); }
void AppendGeneral(std::string& out, float v) { AppendGeneralDigits(out, v, kFloatPrecision); }
std::string General(float v) { return Built(AppendGeneral, v); }

// Four significant digits with an exponent beyond that: 12345.6 becomes "1.235E+04".
void AppendG4(std::string& out, double v) { FormatFloating(out, v, false, "G4"); }
std::string G4(double v) { return Built(AppendG4, v); }
void AppendG4(std::string& out, float v) { FormatFloating(out, v, true, "G4"); }
std::string G4(float v) { return Built(AppendG4, v); }

void AppendZero(std::string& out, double v) {
    if (AppendNonFinite(out, v)) return;
    // Whole amounts below 10^15 have no more digits than the format keeps:
    // they print as the integer they are (the store writes many of them).
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        // The bound keeps the cast within int64_t, and -0.0 becomes the integer 0, so it prints
        // without a sign.
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(v)).ptr;
        out.append(buf, static_cast<size_t>(end - buf));
        return;
    }
    Number n;
    DoubleToNumber(v, kDoublePrecision, n);
    // Keeping `scale` digits rounds to a whole number, halves away from zero: 2.5 gives "3" and
    // 0.3 gives zero.
    if (n.digits[0] != 0) RoundNumber(n, n.scale);
    if (n.digits[0] == 0) {
        out += '0';
        return;
    }
    // Tested after the zero case, so -0.3 prints "0".
    if (n.negative) out += '-';
    // The significant digits, then zeros up to the units (huge amounts are
    // hundreds of digits long: append them in one go).
    int significant = 0;
    while (significant < n.scale && n.digits[significant] != 0) ++significant;
    out.append(n.digits, static_cast<size_t>(significant));
    // Not negative, because after rounding no digit stands behind the units. 1e300 is the digit 1
    // followed by 300 zeros.
    out.append(static_cast<size_t>(n.scale - significant), '0');
}
std::string Zero(double v) { return Built(AppendZero, v); }

void AppendTwoDigits(std::string& out, int v) { AppendDecimal(out, Magnitude(v), v < 0, 2); }
std::string TwoDigits(int v) { return Built(AppendTwoDigits, v); }
// The custom format rounds first: 4.5 gives "05".
void AppendTwoDigits(std::string& out, double v) { FormatFloating(out, v, false, "00"); }
std::string TwoDigits(double v) { return Built(AppendTwoDigits, v); }

void AppendPercent0(std::string& out, double v) { FormatFloating(out, v, false, "p0"); }
std::string Percent0(double v) { return Built(AppendPercent0, v); }
void AppendPercent0(std::string& out, float v) { FormatFloating(out, v, true, "p0"); }
std::string Percent0(float v) { return Built(AppendPercent0, v); }

void AppendInt(std::string& out, int64_t v) { AppendDecimal(out, Magnitude(v), v < 0, 1); }
std::string Int(int64_t v) { return Built(AppendInt, v); }

// ---- ToString(format) ----

bool AppendNumber(std::string& out, double v, std::string_view format) {
    return FormatFloating(out, v, false, format);
}
bool AppendNumber(std::string& out, float v, std::string_view format) { return FormatFloating(out, v, true, format); }
bool AppendNumber(std::string& out, int32_t v, std::string_view format) {
    // Widening through uint32_t keeps a negative value to 8 hex digits instead of 16.
    return FormatInteger(out, Magnitude(v), v < 0, static_cast<uint32_t>(v), kInt32Precision, format);
}
bool AppendNumber(std::string& out, int64_t v, std::string_view format) {
    return FormatInteger(out, Magnitude(v), v < 0, static_cast<uint64_t>(v), kInt64Precision, format);
}
bool AppendNumber(std::string& out, uint64_t v, std::string_view format) {
    return FormatInteger(out, v, false, v, kUInt64Precision, format);
}

// ---- Composite formatting ----

bool Arg::AppendTo(std::string& out, std::string_view format) const {
    // Bool, Char and Text take no notice of the format and succeed; only the numeric kinds can
    // turn one down.
    switch (kind_) {
        case Kind::Int32:
            return AppendNumber(out, static_cast<int32_t>(i_), format);
        case Kind::Int64:
            return AppendNumber(out, i_, format);
        case Kind::UInt64:
            return AppendNumber(out, u_, format);
        case Kind::Float:
            return AppendNumber(out, f_, format);
        case Kind::Double:
            return AppendNumber(out, d_, format);
        case Kind::Bool:
            out += i_ != 0 ? "True" : "False";
            return true;
        case Kind::Char:
            out += static_cast<char>(i_);
            return true;
        case Kind::Text:
            out += text_;
            return true;
    }
    return false;
}

// False means that some placeholder or brace could not be handled. The rest of the text is still
// produced, so `out` is usable either way.
bool AppendFormatArgs(std::string& out, std::string_view composite, std::span<const Arg> args) {
    const size_t len = composite.size();
    bool ok = true;
    size_t pos = 0;
    // A placeholder that cannot be filled is copied as written, through its "}".
    const auto copyBad = [&](size_t start) {
        const size_t close = composite.find('}', start + 1);
        const size_t end = close == std::string_view::npos ? len : close + 1;
        out.append(composite.substr(start, end - start));
        pos = end;
        ok = false;
    };
    // Format texts are short; one that is longer is cut, the placeholder then fails.
    char formatBuf[128];
    while (pos < len) {
        const char ch = composite[pos];
        if (ch == '}') {
            out += '}';
            if (pos + 1 < len && composite[pos + 1] == '}') {
                pos += 2;
            } else {
                ++pos;  // a lone "}" stays as written
                ok = false;
            }
            continue;
        }
        if (ch != '{') {
            out += ch;
            ++pos;
            continue;
        }
        if (pos + 1 < len && composite[pos + 1] == '{') {
            out += '{';
            pos += 2;
            continue;
        }
        const size_t start = pos;
        size_t p = pos + 1;
        if (p == len || composite[p] < '0' || composite[p] > '9') {
            copyBad(start);
            continue;
        }
        size_t index = 0;
        // Stopping once a million is reached prevents overflow; digits left over then fail the
        // check for the closing brace.
        while (p < len && composite[p] >= '0' && composite[p] <= '9' && index < 1000000) {
            index = index * 10 + static_cast<size_t>(composite[p] - '0');
            ++p;
        }
        while (p < len && composite[p] == ' ') ++p;
        bool leftJustify = false;
        size_t width = 0;
        bool bad = false;
        if (p < len && composite[p] == ',') {
            ++p;
            while (p < len && composite[p] == ' ') ++p;
            if (p < len && composite[p] == '-') {
                leftJustify = true;
                ++p;
            }
            if (p == len || composite[p] < '0' || composite[p] > '9') bad = true;
            while (!bad && p < len && composite[p] >= '0' && composite[p] <= '9' && width < 1000000) {
                width = width * 10 + static_cast<size_t>(composite[p] - '0');
                ++p;
            }
            while (p < len && composite[p] == ' ') ++p;
        }
        size_t formatLen = 0;
        if (!bad && p < len && composite[p] == ':') {
            ++p;
            // The format is copied rather than sliced because doubled braces stand for one. A
            // single "}" ends it, and p steps back so the common check below finds that brace.
            for (;;) {
                if (p == len) {
                    bad = true;
                    break;
                }
                const char c = composite[p++];
                if (c == '{') {
                    if (p < len && composite[p] == '{') {
                        ++p;
                    } else {
                        bad = true;
                        break;
                    }
                } else if (c == '}') {
                    if (p < len && composite[p] == '}') {
                        ++p;
                    } else {
                        --p;
                        break;
                    }
                }
                if (formatLen == sizeof formatBuf) {
                    bad = true;
                    break;
                }
                formatBuf[formatLen++] = c;
            }
        }
        if (bad || p == len || composite[p] != '}' || index >= args.size()) {
            copyBad(start);
            continue;
        }
        const size_t mark = out.size();
        // A failed argument has added nothing to `out`, so the placeholder can be copied in its
        // place without cleaning up.
        if (!args[index].AppendTo(out, std::string_view(formatBuf, formatLen))) {
            copyBad(start);
            continue;
        }
        // Only this argument's text is measured, and width never shortens it. 42 becomes "   42"
        // with {0,5} and "42   " with {0,-5}.
        const size_t written = CharCount(std::string_view(out).substr(mark));
        if (width > written) {
            if (leftJustify) {
                out.append(width - written, ' ');
            } else {
                out.insert(mark, width - written, ' ');
            }
        }
        pos = p + 1;
    }
    return ok;
}

// ---- Parsing ----

bool ParseDouble(std::string_view s, double& out, std::string& error) {
    const size_t len = s.size();
    size_t p = 0;
    while (p < len && IsWhite(s[p])) ++p;
    bool negative = false;
    if (p < len && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    // Significant digits (leading zeros dropped) for from_chars, which rounds
    // correctly; past kMaxDigits only "was anything non-zero dropped" matters.
    constexpr int kMaxDigits = 800;
    char digits[kMaxDigits + 1];
    int count = 0;
    bool dropped = false;
    bool anyDigit = false;
    bool decimalSeen = false;
    int64_t scale = 0;  // value = 0.digits x 10^(scale + exponent)
    while (p < len) {
        const char c = s[p];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros are not stored, but those after the point lower the scale: "0.00123"
            // gives the digits "123" and scale -2, "120.5" gives "1205" and scale 3.
            if (c != '0' || count > 0) {
                if (count < kMaxDigits) {
                    digits[count++] = c;
                } else if (c != '0') {
                    dropped = true;
                }
                // Integer digits count towards the scale even when they are no longer stored, so
                // long inputs keep their size.
                if (!decimalSeen) ++scale;
            } else if (decimalSeen) {
                --scale;
            }
            ++p;
        } else if (c == '.' && !decimalSeen) {
            decimalSeen = true;
            ++p;
        } else if (c == ',' && anyDigit && !decimalSeen) {
            // Group commas are skipped wherever they stand between the first digit and the point,
            // without checking group sizes: "1,2,3" reads as 123.
            ++p;
        } else {
            break;
        }
    }
    int64_t exponent = 0;
    if (anyDigit && p < len && (s[p] == 'e' || s[p] == 'E')) {
        size_t q = p + 1;
        bool expNegative = false;
        if (q < len && (s[q] == '+' || s[q] == '-')) {
            expNegative = s[q] == '-';
            ++q;
        }
        // An 'e' without digits is not consumed, so "1e" fails the check for trailing text below.
        if (q < len && s[q] >= '0' && s[q] <= '9') {
            while (q < len && s[q] >= '0' && s[q] <= '9') {
                // Growth stops here to keep a long exponent from overflowing.
                if (exponent < 100000) exponent = exponent * 10 + (s[q] - '0');
                ++q;
            }
            if (expNegative) exponent = -exponent;
            p = q;
        }
    }
    if (!anyDigit || !OnlyTrailingWhite(s, p)) {
        // The named values are tried only once the number syntax has failed. They must match
        // exactly, case included, and "+Infinity" is not among them.
        const std::string_view trimmed = TrimWhite(s);
        if (trimmed == kPositiveInfinity) {
            out = std::numeric_limits<double>::infinity();
            return true;
        }
        if (trimmed == kNegativeInfinity) {
            out = -std::numeric_limits<double>::infinity();
            return true;
        }
        if (trimmed == kNaN) {
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        return Fail(out, error, kFormatErrorText);
    }
    // Only zeros were read, so the exponent is irrelevant: "0e999" is zero and not an overflow.
    if (count == 0) {
        out = negative ? -0.0 : 0.0;
        return true;
    }
    const int64_t magnitude = scale + exponent;  // the value lies in [10^(magnitude-1), 10^magnitude)
    // These bounds lie well outside the range of double, so the result is certain without
    // converting; they also keep the exponent short enough for the text buffer.
    if (magnitude > 310) return Fail(out, error, kDoubleOverflowText);
    if (magnitude < -330) {
        out = negative ? -0.0 : 0.0;
        return true;
    }
    // Stands for the non-zero digits cut off, so that a value slightly above a halfway point is
    // not rounded as if it were exactly on it. The array has one spare place for it.
    if (dropped) digits[count++] = '1';
    char text[kMaxDigits + 16];
    char* t = text;
    if (negative) *t++ = '-';
    std::memcpy(t, digits, static_cast<size_t>(count));
    t += count;
    *t++ = 'e';
    // The digits are written as a whole number, so their count is taken off: "1205" with scale 3
    // becomes 1205e-1.
    t = std::to_chars(t, text + sizeof text, magnitude - count).ptr;
    double value = 0;
    const auto res = std::from_chars(text, t, value);
    // The same error code covers values that are too large and too small; the sign of the
    // magnitude tells them apart, and the small ones become a signed zero.
    if (res.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) return Fail(out, error, kDoubleOverflowText);
        value = negative ? -0.0 : 0.0;
    } else if (std::isinf(value)) {
        return Fail(out, error, kDoubleOverflowText);
    }
    out = value;
    return true;
}

// Takes a sign and digits only; commas, points and exponents are format errors.
bool ParseLong(std::string_view s, int64_t& out, std::string& error) {
    const size_t len = s.size();
    size_t p = 0;
    while (p < len && IsWhite(s[p])) ++p;
    bool negative = false;
    if (p < len && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    const size_t first = p;
    uint64_t magnitude = 0;
    bool overflow = false;
    constexpr uint64_t kLimit = uint64_t{1} << 63;  // |INT64_MIN|
    while (p < len && s[p] >= '0' && s[p] <= '9') {
        const auto digit = static_cast<uint64_t>(s[p] - '0');
        if (!overflow) {
            // Rearranged from magnitude * 10 + digit > kLimit so that the test itself cannot
            // overflow.
            if (magnitude > (kLimit - digit) / 10) {
                overflow = true;
            } else {
                magnitude = magnitude * 10 + digit;
            }
        }
        // Scanning continues after an overflow, so that text with stray characters behind a huge
        // number is reported as a format error and not as an overflow.
        ++p;
    }
    if (p == first || !OnlyTrailingWhite(s, p)) {
        out = 0;
        error.assign(kFormatErrorText);
        return false;
    }
    // 2^63 fits only with a minus sign: "-9223372036854775808" is accepted, the same digits
    // without the sign are not.
    if (overflow || (!negative && magnitude == kLimit)) {
        out = 0;
        error.assign(kInt64OverflowText);
        return false;
    }
    // Negated as unsigned because the magnitude 2^63 has no positive int64_t counterpart.
    out = negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

}  // namespace engine::fmt
