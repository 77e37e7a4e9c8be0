#include "economy/BigNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Format.h"
#include "engine/Log.h"

namespace MathSelf {
namespace {

constexpr int kLastTwoLetterIndex = 5 + 26 * 26 - 1;  // "zz"
constexpr std::string_view kOutOfRangeUnit = "aaa";
constexpr std::string_view kMaxText = "max";

// The two-letter units "aa".."zz" side by side, built from unitList2: unit j (index
// j + 5) is unitList2[j / 26] followed by unitList2[j % 26].
constexpr std::array<char, 2 * 26 * 26> kLetterPairs = [] {
    std::array<char, 2 * 26 * 26> pairs{};
    for (size_t j = 0; j < 26 * 26; ++j) {
        pairs[2 * j] = BigNumber::unitList2[j / 26][0];
        pairs[2 * j + 1] = BigNumber::unitList2[j % 26][0];
    }
    return pairs;
}();

// Math.Round(value) of the platform: to the nearest integer, exact halves to even.
double RoundHalfEven(double x) {
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return std::round(x);
}

// Math.Round(value, decimals, ToEven) of the platform: scale, round, scale back;
// magnitudes from 1e16 on are returned as they are.
double RoundDecimals(double value, int decimals) {
    if (!(std::fabs(value) < 1e16)) return value;
    const double power10 = decimals == 1 ? 10.0 : 100.0;
    return RoundHalfEven(value * power10) / power10;
}

}  // namespace

std::string_view BigNumber::UnitText(int index) {
    if (index >= 0 && index < 5) return unitList[static_cast<size_t>(index)];
    if (index < 0 || index > kLastTwoLetterIndex) {
        engine::Log::Error("数值超出范围");
        return kOutOfRangeUnit;
    }
    const auto j = static_cast<size_t>(index - 5);
    return std::string_view(kLetterPairs.data() + 2 * j, 2);
}

std::string BigNumber::GetUnit(int index) { return std::string(UnitText(index)); }

void BigNumber::AppendSaveNumStr(std::string& out, double number, int digits) {
    const size_t mark = out.size();
    // s = number.ToString("G{0}" filled with digits)
    char format[16] = "G";
    const auto end = std::to_chars(format + 1, format + sizeof format, digits).ptr;
    engine::fmt::AppendNumber(out, number, std::string_view(format, static_cast<size_t>(end - format)));
    const std::string_view s(out.data() + mark, out.size() - mark);
    if (s.find('.') != std::string_view::npos) {
        // Significant part: from the first digit 1-9 on, without the point.
        const size_t first = s.find_first_of("123456789");
        int n = 0;
        if (first != std::string_view::npos) {
            for (const char c : s.substr(first)) n += c != '.';
        }
        if (n < digits) out.append(static_cast<size_t>(digits - n), '0');
    } else {
        const int n = static_cast<int>(s.size());
        if (n < digits) {
            out += '.';
            out.append(static_cast<size_t>(digits - n), '0');
        }
    }
}

std::string BigNumber::SaveNumStr(double number, int digits) {
    std::string s;
    AppendSaveNumStr(s, number, digits);
    return s;
}

void BigNumber::AppendValue(std::string& out, int index, double value) const {
    if (index == 0) value = num;
    // Money stops at MaxAmount (the wallet holds it there); such an amount,
    // or a price beyond it, reads "max".
    if (value >= MaxAmount) {
        out += kMaxText;
        return;
    }
    while (value >= 1000) {
        value /= 1000;
        ++index;
    }
    const std::string_view unit = UnitText(index);
    if (!unit.empty() && isSave) {
        const size_t mark = out.size();
        AppendSaveNumStr(out, value, SaveNumber);
        if (std::string_view(out).substr(mark) == "1000") {
            out.resize(mark);
            AppendSaveNumStr(out, 1.0, SaveNumber);
            out += UnitText(index + 1);
            return;
        }
        out += unit;
        return;
    }
    const int decimals = unit.empty() ? 2 : (value > 100 ? 1 : 2);
    engine::fmt::AppendGeneral(out, RoundDecimals(value, decimals));
    out += unit;
}

std::string BigNumber::ToValue(int index, double value) const {
    std::string s;
    AppendValue(s, index, value);
    return s;
}

std::string BigNumber::ToString() const { return ToValue(0, 0); }

std::string BigNumber::ToValue(bool needReturnForm) {
    isSave = needReturnForm;
    return ToValue(0, 0);
}

}  // namespace MathSelf
