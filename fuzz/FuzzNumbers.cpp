// Number parsing and formatting on arbitrary input: the first line is parsed
// as a double and as a long, the second is used as a format string (and as a
// composite format) for the values parsed, the money display formats them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "economy/BigNumber.h"
#include "engine/Format.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nl = input.find('\n');
    const std::string_view number = input.substr(0, nl);
    const std::string_view format = nl == std::string_view::npos ? std::string_view("G") : input.substr(nl + 1);

    std::string error;
    double d = 0;
    int64_t l = 0;
    const bool isDouble = engine::fmt::ParseDouble(number, d, error);
    const bool isLong = engine::fmt::ParseLong(number, l, error);

    std::string out;
    engine::fmt::AppendNumber(out, d, format);
    engine::fmt::AppendNumber(out, l, format);
    engine::fmt::AppendNumber(out, static_cast<int32_t>(l), format);
    engine::fmt::AppendNumber(out, static_cast<uint64_t>(l), format);
    if (std::isnan(d) || std::fabs(d) <= std::numeric_limits<float>::max())
        engine::fmt::AppendNumber(out, static_cast<float>(d), format);
    engine::fmt::AppendFormat(out, format, d, l);
    engine::fmt::AppendGeneral(out, d);
    engine::fmt::AppendG4(out, d);
    engine::fmt::AppendZero(out, d);
    engine::fmt::AppendTwoDigits(out, d);
    engine::fmt::AppendPercent0(out, d);
    engine::fmt::AppendInt(out, l);

    // What the game writes it must read back.
    if (isDouble) {
        std::string text = engine::fmt::Zero(d);
        double back = 0;
        engine::fmt::ParseDouble(text, back, error);
    }
    if (isLong) {
        int64_t back = 0;
        engine::fmt::ParseLong(engine::fmt::Int(l), back, error);
        if (back != l) __builtin_trap();
    }

    MathSelf::BigNumber money(d);
    out += money.ToString();
    out += money.ToValue(true);
    out += money.ToValue(static_cast<int>(static_cast<uint64_t>(l) % 32), d);
    out += MathSelf::BigNumber::GetUnit(static_cast<int>(l % 64));
    out += MathSelf::BigNumber::SaveNumStr(d, static_cast<int>(static_cast<uint64_t>(l) % 8));
    return 0;
}
