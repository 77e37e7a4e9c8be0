#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Text;
}

// Label texts of the world, built into caller-owned buffers so that labels
// refreshed every frame allocate nothing once their buffers have grown.
class WorldText {
public:
    // The plain money text (1.23K).
    static void AppendGold(std::string& out, double amount);
    // The fixed-digit money text (1.230K).
    static void AppendGoldFixed(std::string& out, double amount);
    // A remaining time span of `ticks` (100 ns) as HH:MM:SS; days are dropped
    // and a span that has run out reads 00:00:00.
    static void AppendCountdown(std::string& out, int64_t ticks);
    // The whole seconds a countdown of `ticks` shows (0 once it has run out);
    // the label changes only when this does.
    static int64_t CountdownSecond(int64_t ticks);
    static void AppendInt(std::string& out, long long value);
    // Sets the label when it exists.
    static void Set(engine::Text* label, const std::string& text);
};
