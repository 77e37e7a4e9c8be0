// gildworks-balance --hours H [--seed N] [--csv FILE] [--svg FILE] [--assets DIR]
//
// Plays the real economy headless with a greedy player for H hours and prints
// when each workshop and factory unlocked and when the first resets came.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BalanceOptions.h"
#include "BalanceReport.h"
#include "BalanceSim.h"

#ifndef GW_SOURCE_ASSETS
#define GW_SOURCE_ASSETS "assets"
#endif

// Exit status is 0 after a full run or a help request, 1 when the tables do not load or a report
// file cannot be written, and 2 for a bad command line.
int main(int argc, char** argv) {
    std::string error;
    bool help = false;
    auto options = balance::BalanceOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error, help);
    if (!options) {
        // An empty result covers both a help request and a parse error; only the help flag tells
        // them apart.
        if (help) {
            std::fputs(balance::BalanceOptions::Usage(), stdout);
            return 0;
        }
        std::fprintf(stderr, "gildworks-balance: %s\n%s", error.c_str(), balance::BalanceOptions::Usage());
        return 2;
    }
    // The fallback has to be filled in before the simulation is built from these options.
    if (options->assets.empty()) options->assets = GW_SOURCE_ASSETS;

    const auto started = std::chrono::steady_clock::now();
    balance::BalanceSim sim(*options);
    if (!sim.Start(error)) {
        std::fprintf(stderr, "gildworks-balance: the tables do not load: %s\n", error.c_str());
        return 1;
    }
    const double hours = options->hours;
    const bool showProgress = options->progress;
    // The callback gets the finished share as a fraction: 0.25 of an 8 hour run shows as 25% (2.0
    // of 8.0 h). The carriage return redraws the same line.
    sim.Run([&](double done) {
        if (!showProgress) return;
        std::fprintf(stderr, "\rgildworks-balance: %3.0f%% (%.1f of %.1f h)", done * 100.0, done * hours, hours);
        std::fflush(stderr);
    });
    // Taken before the report is built, so the time covers loading and simulating only.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    if (showProgress) std::fputc('\n', stderr);

    balance::BalanceReport report(sim);
    std::fputs(report.MilestoneTable().c_str(), stdout);
    std::fputs("\n", stdout);
    std::fputs(report.DiamondTable().c_str(), stdout);
    std::printf("simulated %.1f h in %.2f s (%ld frames of %.3g s)\n", sim.Seconds() / 3600.0, took.count(),
                sim.Frames(), static_cast<double>(options->frameSeconds));

    // A failed CSV write is remembered here but does not stop the SVG from being tried.
    int status = 0;
    if (!options->csvFile.empty() && !balance::BalanceReport::Write(options->csvFile, report.Csv(), error)) {
        std::fprintf(stderr, "gildworks-balance: %s\n", error.c_str());
        status = 1;
    }
    if (!options->svgFile.empty() && !balance::BalanceReport::Write(options->svgFile, report.Svg(), error)) {
        std::fprintf(stderr, "gildworks-balance: %s\n", error.c_str());
        status = 1;
    }
    return status;
}
