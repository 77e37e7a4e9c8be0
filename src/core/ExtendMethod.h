#pragma once
#include <cstdint>
#include <string_view>

// Static helpers shared by the whole game.
class ExtendMethod {
public:
    ExtendMethod() = delete;

    // ---- numbers read back from the preference store (en-US)

    // Ordinary decimal or exponent notation. On failure `value` is 0, the
    // error line "<str> Error:<reason>" is written and the result is false;
    // callers use `value` either way, so an unreadable number counts as 0.
    static bool TryDoubleParse(std::string_view str, double& value);
    // An optional sign and decimal digits, with the same fallback.
    static bool TryLongParse(std::string_view str, int64_t& value);
};
