/*
 * Formats amounts and time spans by appending to the caller's string, so existing content stays
 * and clearing a reused buffer is up to the caller.
 */
#include "world/WorldText.h"

#include <charconv>

#include "economy/BigNumber.h"
#include "engine/Clock.h"
#include "engine/ui/Text.h"

void WorldText::AppendGold(std::string& out, double amount) { MathSelf::BigNumber(amount).AppendTo(out); }

void WorldText::AppendGoldFixed(std::string& out, double amount) {
    MathSelf::BigNumber number(amount);
    number.isSave = true;
    number.AppendTo(out);
}

void WorldText::AppendInt(std::string& out, long long value) {
    // A 64-bit value takes at most 20 characters including its sign, so to_chars has enough room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

int64_t WorldText::CountdownSecond(int64_t ticks) { return ticks > 0 ? ticks / engine::kTicksPerSecond : 0; }

void WorldText::AppendCountdown(std::string& out, int64_t ticks) {
    const int64_t seconds = CountdownSecond(ticks);
    // 3725 seconds give 1, 2 and 5, shown as 01:02:05; 90000 seconds (25 hours) wrap to 01:00:00.
    const int parts[3] = {static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                          static_cast<int>(seconds % 60)};
    for (int i = 0; i < 3; ++i) {
        if (i) out += ':';
        out += static_cast<char>('0' + parts[i] / 10);
        out += static_cast<char>('0' + parts[i] % 10);
    }
}

void WorldText::Set(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
