#pragma once
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Number formatting and parsing exactly as the game's platform does it under the
// "en-US" culture: the .NET Framework / Mono rules (ToString(format), string.Format,
// double.Parse, long.Parse). Money, timers and stored numbers all go through here,
// so the texts match the original game's.
//
// How a double becomes digits (the .NET Framework rule, kept on purpose):
//   1. the value is rounded to 15 significant digits (float: 7). Here that step is
//      exact (the old runtime only approximated it, so a rare value may differ there
//      in its last digit); an exact tie goes away from zero, like every rounding of
//      that runtime's digit strings;
//   2. the format then rounds that digit string again where it needs to (G4, "0",
//      p0, F2, ...), halves away from zero.
// So 2.5 -> "3" with "0", 0.125 -> "13%" with "p0", and a double just under a
// decimal half that shows as the half at 15 digits rounds up as well
// (0.49999999999999994 -> "1" with "0"), as on the original platform.
//
// Culture: en-US. Decimal point ".", group separator "," in groups of 3, minus "-",
// plus "+", percent "n%" / "-n%", currency "$n" / "($n)", "NaN", "Infinity",
// "-Infinity". Negative zero and values that round to zero print without a sign.
//
// Supported format strings (same meaning as .NET):
//   standard: G[n] (empty = G), F[n], N[n], P[n], E[n], R, C[n]; for integers also D[n]
//             and X[n]. Precision is at most two digits, as in .NET Framework.
//   custom:   digit placeholders "0" and "#", ".", "," (grouping, or scaling by 1000
//             right before the point), "%", "‰", quoted literals '...' "...", "\"
//             escapes, ";" sections (positive;negative;zero) and any other literal
//             characters. Exponent parts ("E+0") of custom formats are not supported:
//             such a format is rejected.
// An unsupported standard specifier (for example "D" on a double) is rejected: the
// Append... functions return false and leave the buffer unchanged. NaN and the
// infinities print their symbols under every format, as .NET does.
//
// Every Append... function appends to the caller's buffer and allocates only when
// that buffer has to grow, so per-frame label code can reuse one buffer.
namespace engine::fmt {

// ---- Plain conversions (value.ToString() and the fixed formats the game uses) ----

// double.ToString(): "G" with 15 significant digits. 0.1 -> "0.1", 1e20 -> "1E+20",
// 1e-5 -> "1E-05", 0.0001 -> "0.0001" (scientific when the exponent is >= 15 or <= -5).
void AppendGeneral(std::string& out, double v);
std::string General(double v);
// float.ToString(): "G" with 7 significant digits.
void AppendGeneral(std::string& out, float v);
std::string General(float v);

// ToString("G4").
void AppendG4(std::string& out, double v);
std::string G4(double v);
void AppendG4(std::string& out, float v);
std::string G4(float v);

// ToString("0"): the whole number, halves away from zero, at most 15 significant
// digits then zeros (1234567890123456789 -> "1234567890123460000"); -0.4 -> "0".
void AppendZero(std::string& out, double v);
std::string Zero(double v);

// ToString("00"): at least two digits (5 -> "05", -5 -> "-05", 123 -> "123").
void AppendTwoDigits(std::string& out, int v);
std::string TwoDigits(int v);
void AppendTwoDigits(std::string& out, double v);
std::string TwoDigits(double v);

// ToString("p0"): 0.25 -> "25%", -0.25 -> "-25%", 12.3456 -> "1,235%".
void AppendPercent0(std::string& out, double v);
std::string Percent0(double v);
void AppendPercent0(std::string& out, float v);
std::string Percent0(float v);

// Decimal digits of an integer (int.ToString(), long.ToString()).
void AppendInt(std::string& out, int64_t v);
std::string Int(int64_t v);

// ---- value.ToString(format) for any supported format string ----

// Return false (buffer unchanged) when the format is not supported for the type.
bool AppendNumber(std::string& out, double v, std::string_view format);
bool AppendNumber(std::string& out, float v, std::string_view format);
bool AppendNumber(std::string& out, int32_t v, std::string_view format);
bool AppendNumber(std::string& out, int64_t v, std::string_view format);
bool AppendNumber(std::string& out, uint64_t v, std::string_view format);

// ---- Composite formatting: string.Format(composite, args...) ----

// One argument of a composite format. Built implicitly from the usual types; a
// string argument is only viewed, so it must outlive the call (temporaries in the
// call expression do).
class Arg {
public:
    enum class Kind : uint8_t { Int32, Int64, UInt64, Float, Double, Bool, Char, Text };

    template <class T>
        requires std::integral<T> && (!std::same_as<T, bool>) && (!std::same_as<T, char>)
    Arg(T v) {  // implicit on purpose: arguments convert like C#'s params object[]
        if constexpr (std::is_signed_v<T> || sizeof(T) < 4) {
            kind_ = sizeof(T) <= 4 ? Kind::Int32 : Kind::Int64;
            i_ = static_cast<int64_t>(v);
        } else if constexpr (sizeof(T) == 4) {
            kind_ = Kind::Int64;  // a uint32 fits an int64 and prints the same
            i_ = static_cast<int64_t>(v);
        } else {
            kind_ = Kind::UInt64;
            u_ = static_cast<uint64_t>(v);
        }
    }
    Arg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}
    Arg(char c) : kind_(Kind::Char), i_(static_cast<unsigned char>(c)) {}
    Arg(float v) : kind_(Kind::Float), f_(v) {}
    Arg(double v) : kind_(Kind::Double), d_(v) {}
    Arg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    Arg(const std::string& s) : kind_(Kind::Text), text_(s) {}
    Arg(const char* s) : kind_(Kind::Text), text_(s ? std::string_view(s) : std::string_view()) {}

    Kind kind() const { return kind_; }
    // Appends the argument formatted with `format` (empty = the plain ToString()).
    // Texts, booleans ("True"/"False") and characters ignore the format, as in .NET.
    // False (buffer unchanged) when the format is not supported for a number.
    bool AppendTo(std::string& out, std::string_view format) const;

private:
    Kind kind_ = Kind::Int32;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    float f_ = 0;
    double d_ = 0;
    std::string_view text_;
};

// Appends the composite format with its placeholders "{index[,alignment][:format]}"
// filled in; "{{" and "}}" stand for "{" and "}".
//
// Malformed input never throws and never crashes. A placeholder that cannot be
// filled (no closing brace, index not a number or beyond the arguments, bad
// alignment, unsupported format) is copied to the output as written, up to and
// including its closing brace (or to the end of the text when it has none), a lone
// "}" is copied as is, the rest of the text is still formatted, and the function
// returns false. A format text longer than 128 characters counts as unsupported.
// Nothing is logged: the caller knows what the text was for.
bool AppendFormatArgs(std::string& out, std::string_view composite, std::span<const Arg> args);

template <class... A>
bool AppendFormat(std::string& out, std::string_view composite, const A&... args) {
    const std::array<Arg, sizeof...(A)> list{Arg(args)...};
    return AppendFormatArgs(out, composite, std::span<const Arg>(list.data(), list.size()));
}

// string.Format(composite, args...) with the malformed-input rule of AppendFormatArgs.
template <class... A>
std::string Format(std::string_view composite, const A&... args) {
    std::string out;
    AppendFormat(out, composite, args...);
    return out;
}

// ---- Parsing (double.Parse / long.Parse under en-US) ----

inline constexpr std::string_view kFormatErrorText = "Input string was not in a correct format.";
inline constexpr std::string_view kDoubleOverflowText = "Value was either too large or too small for a Double.";
inline constexpr std::string_view kInt64OverflowText = "Value was either too large or too small for an Int64.";

// double.Parse: optional white space (tab, LF, VT, FF, CR, space) around the number,
// one optional leading sign, digits with "," allowed between integer digits, an
// optional "." fraction and an optional exponent ("e"/"E", optional sign, digits).
// The whole trimmed text "Infinity", "-Infinity" or "NaN" (case as written) is
// accepted. Values too small become 0; values too large fail with
// kDoubleOverflowText, as on .NET Framework. On failure out = 0 and error holds the
// .NET message; on success error is left untouched.
bool ParseDouble(std::string_view s, double& out, std::string& error);

// long.Parse: optional white space around, one optional leading sign, decimal digits
// only. Out of range fails with kInt64OverflowText, any other text with
// kFormatErrorText. On failure out = 0.
bool ParseLong(std::string_view s, int64_t& out, std::string& error);

}  // namespace engine::fmt
