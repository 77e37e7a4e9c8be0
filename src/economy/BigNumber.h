#pragma once
#include <array>
#include <string>
#include <string_view>

namespace MathSelf {

namespace detail {
// unitList2 is the literal "a,b,...,z" split on ",", done at compile time so the
// table is ready before any static initialiser formats money.
template <size_t N>
constexpr std::array<std::string_view, N> SplitOnComma(std::string_view text) {
    std::array<std::string_view, N> parts{};
    size_t part = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size() && part < N; ++i) {
        if (i == text.size() || text[i] == ',') {
            parts[part++] = text.substr(start, i - start);
            start = i + 1;
        }
    }
    return parts;
}
}  // namespace detail

// The one display rule for money: an amount as at most three integer
// digits and a unit ("K", "M", "B", "T", then "aa" to "zz"), in the short unit form
// (ToString(), 1.23K) or the fixed-digit form (ToValue(true), 1.230K).
//
// Choices made where the rule itself says nothing:
// - An amount at MaxAmount or beyond (+Infinity) reads "max" in both forms: the
//   wallet stops there. -Infinity and NaN print as the platform prints them,
//   without a unit.
// - In the fixed-digit form, a unit value that reaches 1000 at four significant
//   digits (999.95 up to 1000 after the division) moves on to the next unit:
//   999 960 000 gives "1.000B", not "1000M", so the text keeps at most three integer
//   digits. The short unit form keeps "1000K" for 999 960.
// - An index outside 0..680 (also a negative one) logs "数值超出范围" and gives "aaa".
//
// Texts of up to 15 characters (every amount with a unit) are built without a heap
// allocation; the Append... forms write into a reused buffer.
class BigNumber {
public:
    static constexpr std::array<std::string_view, 5> unitList{"", "K", "M", "B", "T"};
    static constexpr std::array<std::string_view, 26> unitList2 =
        detail::SplitOnComma<26>("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z");
    static constexpr int SaveNumber = 4;
    // The most gold the game holds: the largest double that the store's
    // 15-digit text reads back unchanged (the largest double itself would be
    // written rounded up, beyond any double). It and anything above read "max".
    static constexpr double MaxAmount = 1.79769313486231e308;

    double num = 0;
    bool isSave = false;

    BigNumber() = default;
    explicit BigNumber(double num) : num(num) {}

    // ToValue(0, 0): the short unit form unless ToValue(true) was called on this value.
    std::string ToString() const;
    // Sets isSave = needReturnForm, then ToValue(0, 0).
    std::string ToValue(bool needReturnForm);
    // The formatting step; with index 0 the value argument is ignored and num used.
    std::string ToValue(int index, double value) const;

    static std::string GetUnit(int index);
    static std::string SaveNumStr(double number, int digits);

    // The same texts appended to a caller's buffer.
    void AppendTo(std::string& out) const { AppendValue(out, 0, 0); }
    void AppendValue(std::string& out, int index, double value) const;
    static void AppendSaveNumStr(std::string& out, double number, int digits);
    // GetUnit without the copy (same error log).
    static std::string_view UnitText(int index);

    friend BigNumber operator+(const BigNumber& a, const BigNumber& b) { return BigNumber(a.num + b.num); }
    friend BigNumber operator-(const BigNumber& a, const BigNumber& b) { return BigNumber(a.num - b.num); }
    friend BigNumber operator*(const BigNumber& a, const BigNumber& b) { return BigNumber(a.num * b.num); }
    friend BigNumber operator/(const BigNumber& a, const BigNumber& b) { return BigNumber(a.num / b.num); }
};

}  // namespace MathSelf
