#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace balance {

// What one simulator run plays and where it writes.
struct BalanceOptions {
    double hours = 24;                // wall-clock hours simulated
    uint32_t seed = 1;                // seed of the game's random source
    float frameSeconds = 0.1f;        // length of one model frame
    double sampleSeconds = 30;        // spacing of the CSV rows
    std::filesystem::path assets;     // folder holding Config/
    std::string csvFile;              // empty: no CSV
    std::string svgFile;              // empty: no chart
    bool ads = true;                  // the player watches rewarded ads
    double sessionMinutes = 0;        // 0: one session for the whole run
    double awayMinutes = 0;           // time away between two sessions
    bool progress = true;             // percentage line on stderr

    static const char* Usage();
    // nullopt with `error` set when the arguments are not understood; `help`
    // is set for --help.
    static std::optional<BalanceOptions> Parse(const std::vector<std::string>& args, std::string& error, bool& help);
};

}  // namespace balance
